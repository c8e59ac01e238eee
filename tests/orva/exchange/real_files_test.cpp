// Imports of real files: every CIF against gemmi's reading of its atom-site loop, before and
// after a save and reopen; every coordinate file against its own atom count.
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/exchange/import_readers.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cctype>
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

namespace {

// The leading letters of a type symbol ("O2-" gives "O"), upper-cased.
std::string TypeElement(const std::string &type) {
  std::string e;
  for (char c : type) {
    if (!std::isalpha(static_cast<unsigned char>(c)) || e.size() == 2)
      break;
    e += c;
  }
  return common::UpperAscii(e);
}

double Number(const std::string &v, double otherwise) {
  if (cif::is_null(v))
    return otherwise;
  return cif::as_number(v);
}

} // namespace

TEST(RealFiles, CifImportRoundTrip) {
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
    // A different structure is open first: its header must not leak into the saved file.
    fs::path before = work / "before.res";
    fs::copy_file(testsupport::FixturePath("orva/exchange/before.res"), before);
    ReaderEvents opened;
    Workspace start = ReadInstructionFile(Start(prog.path()), before, opened);
    ImportReport report;
    Workspace ws = ImportStructure(start, ImportFormat::Cif, file, report);

    cif::Document doc = cif::read_file(file.string());
    cif::Block *block = nullptr;
    for (cif::Block &b : doc.blocks)
      if (!block && b.find_loop("_atom_site_label").length() > 0)
        block = &b;
    ASSERT_NE(block, nullptr);
    cif::Table table =
        block->find("_atom_site_", {"label", "fract_x", "fract_y", "fract_z", "?occupancy",
                                    "?site_symmetry_order", "?type_symbol"});
    ASSERT_TRUE(table.ok());
    const char *cellTags[6] = {"_cell_length_a",    "_cell_length_b",   "_cell_length_c",
                               "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    double cell[6];
    for (int i = 0; i < 6; ++i) {
      const std::string *v = block->find_value(cellTags[i]);
      ASSERT_NE(v, nullptr) << cellTags[i];
      cell[i] = cif::as_number(*v);
    }

    // Compares a model with the CIF: cell, every row's atom with its element, coordinates
    // and occupancy (the sof times the site symmetry order).
    auto compare = [&](const Workspace &m, double tolerance, const char *stage) {
      SCOPED_TRACE(stage);
      const double got[6] = {m.Cell.CellA,     m.Cell.CellB,    m.Cell.CellC,
                             m.Cell.CellAlpha, m.Cell.CellBeta, m.Cell.CellGamma};
      for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[i], cell[i], 1e-9) << cellTags[i];
      EXPECT_EQ(static_cast<size_t>(m.AsymAtomCount + m.AsymHCount) + report.DroppedLabels.size(),
                table.length());
      EXPECT_GT(m.AsymAtomCount, 0);
      size_t nonH = 0, h = 0;
      for (auto row : table) {
        std::string label = cif::as_string(row[0]);
        if (std::find(report.DroppedLabels.begin(), report.DroppedLabels.end(), label) !=
            report.DroppedLabels.end())
          continue;
        // Atoms keep the loop's order within each kind.
        bool isH = false;
        std::string symbol;
        if (nonH < static_cast<size_t>(m.AsymAtomCount) &&
            label.rfind(m.AtomLabels[nonH + 1], 0) == 0 && !m.AtomLabels[nonH + 1].empty()) {
          symbol = m.SfacSymbols[static_cast<size_t>(m.AtomElem[nonH + 1])];
        } else if (h < static_cast<size_t>(m.AsymHCount) && !m.HLabels[h + 1].empty() &&
                   label.rfind(m.HLabels[h + 1], 0) == 0) {
          isH = true;
          symbol = m.SfacSymbols[static_cast<size_t>(m.HElem[h + 1])];
        } else {
          ADD_FAILURE() << "label " << label << " not found in order";
          continue;
        }
        size_t i = isH ? ++h : ++nonH;
        int kind = isH ? Hydrogen : NonH;
        EXPECT_NEAR(m.FracX[kind][i], cif::as_number(row[1]), tolerance) << label;
        EXPECT_NEAR(m.FracY[kind][i], cif::as_number(row[2]), tolerance) << label;
        EXPECT_NEAR(m.FracZ[kind][i], cif::as_number(row[3]), tolerance) << label;
        double order = row.has(5) ? Number(row[5], 1) : 1;
        double occ = row.has(4) ? Number(row[4], 1) : 1;
        double sof = isH ? m.HOcc[i] : m.AtomOcc[i];
        EXPECT_NEAR(sof * order, occ, tolerance * order) << label;
        if (row.has(6) && !cif::is_null(row[6])) {
          EXPECT_EQ(common::UpperAscii(symbol), TypeElement(cif::as_string(row[6]))) << label;
        }
      }
    };
    compare(ws, 1e-9, "imported");

    SaveResult saved = SaveInstructionFile(ws, "2026/01/01 00:00:00");
    ReaderEvents events;
    Workspace back = ReadInstructionFile(start, saved.Written, events);
    compare(back, 1e-6, "saved and reopened");
    ASSERT_EQ(back.SfacCount, ws.SfacCount);
    for (int k = 1; k <= ws.SfacCount; ++k) {
      EXPECT_EQ(back.SfacSymbols[static_cast<size_t>(k)], ws.SfacSymbols[static_cast<size_t>(k)]);
      EXPECT_NEAR(back.UnitCounts[static_cast<size_t>(k)], ws.UnitCounts[static_cast<size_t>(k)],
                  5e-4);
    }
    EXPECT_DOUBLE_EQ(back.Cell.CellZ, ws.Cell.CellZ);
    EXPECT_EQ(back.AsymHCount, ws.AsymHCount);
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
