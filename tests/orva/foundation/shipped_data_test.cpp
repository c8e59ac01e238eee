// The shipped settings files: read by the program's own readers, and the element facts
// checked against gemmi's element table.
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/model/settings_files.h"
#include "support/locale_guard.h"
#include "support/temp_dir.h"

#include <gemmi/elem.hpp>
#include <gtest/gtest.h>
#include <set>

using namespace orva;
using testsupport::TempDir;

// Loads the copied program data while a comma decimal mark is in force, so every value here is
// read under that locale.
TEST(GraphicsSettingsFile, ShippedFileReadsUnderCommaLocale) {
  testsupport::CommaLocale comma;
  TempDir dir;
  testsupport::CopyProgramData(dir.path());
  Workspace ws;
  ws.Paths.StartupDir = dir.path();
  std::vector<std::string> announced;
  // Every message the loader announces is collected, and a fresh folder must produce exactly one.
  LoadSettingsAndSize(ws, [&](const std::string &m) { announced.push_back(m); });
  EXPECT_EQ(announced.size(), 1u) << "array_max.inf is created in the fresh folder";
  std::array<int, 11> design{0, 2, 20, 1, 1, 1, 1, 1, 280, 5, 24};
  EXPECT_EQ(ws.Graphics.Sizes, design);
  EXPECT_NE(ws.Graphics.Colors[1], ws.Graphics.Colors[2]) << "bonds stand out on the background";
  // The label table holds 10001 rows, index 0 included.
  EXPECT_EQ(ws.AtomLabels.size(), 10001u);

  // Row 1 of ElementDefinitions must be carbon, and its radius fills ElemRadii[0].
  LoadElemsInfClick(ws);
  ASSERT_GT(ws.ElementDefinitions.size(), 100u);
  EXPECT_EQ(ws.ElementDefinitions[1].Fields[1], "C") << "carbon first: its radius serves peaks";
  EXPECT_NEAR(ws.ElemRadii[0], 0.77, 0.1);
}

// Each line of elems.inf is split on TABs into six fields and checked against gemmi's table:
// upper-case name, name, lower-case name, weight, covalent radius, then a 24-bit colour.
TEST(ShippedElemsInf, EveryElementWithGemmiWeightAndRadius) {
  auto lines = common::ReadLines(std::filesystem::path(SUITE_DATA_DIR) / "elems.inf");
  std::set<std::string> seen;
  for (size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(lines[k]);
    std::vector<std::string> f;
    size_t start = 0;
    // Fields are the text between TABs, and the tail after the last TAB is added after the loop.
    // Five TABs therefore always give six fields, empty ones included.
    for (size_t tab; (tab = lines[k].find('\t', start)) != std::string::npos; start = tab + 1)
      f.push_back(lines[k].substr(start, tab - start));
    f.push_back(lines[k].substr(start));
    ASSERT_EQ(f.size(), 6u);
    gemmi::Element e(f[1].c_str());
    ASSERT_NE(e.elem, gemmi::El::X);
    EXPECT_EQ(f[0], e.uname());
    EXPECT_EQ(f[1], e.name());
    EXPECT_EQ(f[2], common::LowerAscii(e.name()));
    EXPECT_DOUBLE_EQ(common::ParseDouble(f[3]), e.weight());
    EXPECT_NEAR(common::ParseDouble(f[4]), e.covalent_r(), 1e-6);
    int colour = common::ParseInt(f[5]);
    EXPECT_TRUE(colour >= 0 && colour <= 0xFFFFFF);
    // A second line for the same symbol fails the insert and so this check.
    EXPECT_TRUE(seen.insert(f[1]).second) << "each element once";
  }
  EXPECT_EQ(lines.at(0).substr(0, 2), "C\t");
  EXPECT_EQ(seen.size(), 104u) << "H to Lr and D";
  // Both ends of the list are checked: Lr is present, Rf is absent and deuterium is listed as its
  // own element.
  EXPECT_TRUE(seen.count("Lr") && seen.count("D") && !seen.count("Rf"));
}

// The maintenance view's access name is a setting of each installation, never shipped.
TEST(ShippedData, HoldsNoMaintenanceAccessName) {
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(SUITE_DATA_DIR) / "maintenance.inf"));
}
