// Imports of real files: every CIF against gemmi's reading of its atom-site loop, every
// coordinate file against its own atom count.
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/exchange/import_readers.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <gemmi/cif.hpp>
#include <gemmi/numb.hpp>
#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;
namespace cif = gemmi::cif;

namespace {

Workspace Start(const fs::path &prog) {
  testsupport::CopyProgramData(prog);
  Workspace ws;
  ws.Paths.StartupDir = prog;
  ws.Limits = ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  return ws;
}

std::vector<fs::path> Files(const fs::path &dir, std::initializer_list<const char *> exts) {
  std::vector<fs::path> files;
  for (const auto &e : fs::directory_iterator(dir)) {
    std::string ext = common::LowerAscii(e.path().extension().string());
    if (e.is_regular_file() && std::find(exts.begin(), exts.end(), ext) != exts.end())
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace

TEST(ExchangeRealFiles, EveryCifImportsItsAtomSiteLoop) {
  const fs::path dir =
      testsupport::RealFilesDir("ORVA_CIF_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures/cif");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real CIFs (set ORVA_CIF_FIXTURES)";
  auto files = Files(dir, {".cif"});
  if (files.empty())
    GTEST_SKIP() << "no .cif files in " << dir;
  for (const fs::path &original : files) {
    SCOPED_TRACE(original.filename().string());
    testsupport::TempDir prog, work;
    fs::path file = work / original.filename().string();
    fs::copy_file(original, file);
    Workspace start = Start(prog.path());
    ImportReport report;
    Workspace ws = ImportStructure(start, ImportFormat::Cif, file, report);

    cif::Document doc = cif::read_file(file.string());
    cif::Block *block = nullptr;
    for (cif::Block &b : doc.blocks)
      if (!block && b.find_loop("_atom_site_label").length() > 0)
        block = &b;
    ASSERT_NE(block, nullptr);
    cif::Table table =
        block->find("_atom_site_", {"label", "fract_x", "fract_y", "fract_z", "?occupancy"});
    ASSERT_TRUE(table.ok());
    EXPECT_EQ(static_cast<size_t>(ws.AsymAtomCount + ws.AsymHCount) + report.DroppedLabels.size(),
              table.length());
    EXPECT_GT(ws.AsymAtomCount, 0);
    EXPECT_EQ(ws.AtomCount, ws.AsymAtomCount);
    if (const std::string *a = block->find_value("_cell_length_a")) {
      EXPECT_DOUBLE_EQ(ws.Cell.CellA, gemmi::cif::as_number(*a));
    }
    auto check = [&](int kind, int i, const std::string &label, double occ) {
      for (auto row : table) {
        if (cif::as_string(row[0]) != label)
          continue;
        EXPECT_NEAR(ws.FracX[kind][i], gemmi::cif::as_number(row[1]), 1e-9) << label;
        EXPECT_NEAR(ws.FracY[kind][i], gemmi::cif::as_number(row[2]), 1e-9) << label;
        EXPECT_NEAR(ws.FracZ[kind][i], gemmi::cif::as_number(row[3]), 1e-9) << label;
        if (row.has(4)) {
          EXPECT_NEAR(occ, gemmi::cif::as_number(row[4]), 1e-9) << label;
        }
        return;
      }
      ADD_FAILURE() << "label " << label << " not in the loop";
    };
    for (int i = 1; i <= ws.AsymAtomCount; ++i)
      check(NonH, i, ws.AtomLabels[static_cast<size_t>(i)], ws.AtomOcc[static_cast<size_t>(i)]);
    for (int j = 1; j <= ws.AsymHCount; ++j)
      check(Hydrogen, j, ws.HLabels[static_cast<size_t>(j)], ws.HOcc[static_cast<size_t>(j)]);
  }
}

TEST(ExchangeRealFiles, EveryCoordinateFileImportsItsAtoms) {
  const fs::path dir = testsupport::RealFilesDir("ORVA_COORD_FIXTURES",
                                                 fs::path(SUITE_SHARED_DIR) / "fixtures/coords");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real coordinate files (set ORVA_COORD_FIXTURES)";
  auto files = Files(dir, {".pdb", ".xyz", ".abc"});
  if (files.empty())
    GTEST_SKIP() << "no .pdb, .xyz or .abc files in " << dir;
  for (const fs::path &original : files) {
    SCOPED_TRACE(original.filename().string());
    testsupport::TempDir prog, work;
    fs::path file = work / original.filename().string();
    fs::copy_file(original, file);
    Workspace start = Start(prog.path());
    auto lines = common::ReadLines(file);
    ImportReport report;
    std::string ext = common::LowerAscii(file.extension().string());
    size_t expected = 0;
    Workspace ws;
    if (ext == ".pdb") {
      for (const auto &l : lines) {
        if (l.substr(0, 3) == "TER")
          break;
        expected += l.substr(0, 6) == "ATOM  " || l.substr(0, 6) == "HETATM";
      }
      ws = ImportStructure(start, ImportFormat::Pdb, file, report);
      EXPECT_EQ(static_cast<size_t>(ws.AsymAtomCount + ws.AsymHCount) + report.DroppedLabels.size(),
                expected);
    } else if (!lines.empty() && ImportFieldStarts(common::TrimControl(lines[0])).size() >= 6) {
      ws = ImportStructure(start, ImportFormat::Xyz, file, report);
      expected = lines.size() - 1;
      EXPECT_EQ(static_cast<size_t>(ws.AsymAtomCount + ws.AsymHCount) + report.DroppedLabels.size(),
                expected);
    } else {
      // The common layout: an atom count, a comment, then element and X Y Z in angstrom.
      ws = ImportStructure(start, ImportFormat::Cartesian, file, report);
      int count = 0;
      if (!lines.empty() && common::TryParseInt(common::TrimControl(lines[0]), count)) {
        EXPECT_EQ(ws.AsymAtomCount + ws.AsymHCount, count);
      }
      EXPECT_TRUE(ws.CartesianMode);
    }
    EXPECT_GT(ws.AsymAtomCount + ws.AsymHCount, 0);
  }
}
