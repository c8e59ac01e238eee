#include "common/text_file.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/space_groups.h"
#include "orva/view/expansion.h"
#include "orva/view/packing.h"
#include "orva/view/unit_cell.h"
#include "support/temp_dir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace orva;

namespace {

// Every instruction and result file of the folder, read as an open reads it and given the
// operators of P-1 (inversion centres make special positions and close contacts): the grid
// search finds the units of the pairwise search, and the packing view's copies fit the table.
TEST(ExpansionRealFiles, SearchesAndCopiesOnEveryFile) {
  fs::path dir =
      testsupport::RealFilesDir("ORVA_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real SHELX files (ORVA_FIXTURES)";
  int seen = 0;
  for (const auto &entry : fs::directory_iterator(dir)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".ins" && ext != ".res")
      continue;
    SCOPED_TRACE(entry.path().filename().string());
    testsupport::TempDir tmp;
    testsupport::CopyProgramData(tmp.path());
    fs::path file = tmp / entry.path().filename().string();
    fs::copy_file(entry.path(), file);
    Workspace start;
    start.Paths.StartupDir = tmp.path();
    LoadSettingsAndSize(start, [](const std::string &) {});
    auto lines = common::ReadLines(file);
    while (!lines.empty() && common::TrimControl(lines.front()).empty())
      lines.erase(lines.begin());
    ReaderEvents events;
    Workspace ws;
    try {
      ws = ReadInstructionLines(start, file, lines, events);
    } catch (const std::exception &) {
      continue; // a file the reader refuses is the reader's concern
    }
    ++seen;
    auto group = BuiltInEntry(2, 1);
    ws.Symmetry.Operators = group->Operators;
    UnitCellClick(ws);
    DetectMaxMin(ws);

    auto units = ExpansionSearch(ws, 11, MaxConnectedUnits);
    EXPECT_LE(units.size(), static_cast<size_t>(MaxConnectedUnits));
    if (ws.AsymAtomCount <= 300) { // the pairwise reference is slow on the largest file
      auto pairwise = ExpansionSearchPairwise(ws, 11, MaxConnectedUnits);
      ASSERT_EQ(units.size(), pairwise.size());
      for (size_t k = 0; k < units.size(); ++k) {
        EXPECT_EQ(units[k].Operator, pairwise[k].Operator);
        EXPECT_EQ(units[k].TransA, pairwise[k].TransA);
        EXPECT_EQ(units[k].TransB, pairwise[k].TransB);
        EXPECT_EQ(units[k].TransC, pairwise[k].TransC);
      }
    }

    PackingResult packed = PackingSearch(ws, ParsePackingRange(ws.PackingRange), ws.Limits.SymMax);
    StoreUnits(ws, packed.units);
    ws.AppliedUnitCount = ws.ExpansionCount;
    std::vector<std::string> messages;
    AppendEnabledCopies(ws, [&](const std::string &m) { messages.push_back(m); });
    PackFraming(ws);
    EXPECT_LE(ws.AtomCount, ws.Limits.ExpMax);
    EXPECT_LE(ws.HCount, ws.Limits.ExpMax);
    EXPECT_LE(ws.PeakCount, ws.Limits.ExpMax);
    EXPECT_GE(ws.AtomCount, ws.AsymAtomCount);
    EXPECT_TRUE(std::isfinite(ws.View.ViewScale));
    for (int i = 1; i <= ws.AtomCount; ++i)
      ASSERT_TRUE(std::isfinite(ws.CartX[NonH][i]));
    // Each unit is a copy of the whole asymmetric unit unless the table became full.
    if (messages.empty()) {
      EXPECT_EQ(ws.AtomCount, ws.AsymAtomCount * (1 + ws.ExpansionCount));
    }
  }
  EXPECT_GT(seen, 0);
}

} // namespace
