// What an import refuses and how it says so, the UNIT rules and site shares, and the FDAT
// space-group setting.
#include "import_program.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace orva;
using importtest::Program;
namespace fs = std::filesystem;

namespace {

std::string Cif(const std::string &a, const std::string &angles, const std::string &rows) {
  return "data_x\n_cell_length_a " + a + "\n_cell_length_b 10\n_cell_length_c 10\n" + angles +
         "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n" +
         rows;
}
const std::string kRight = "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n";

} // namespace

TEST(ImportMessages, NameTheFileLineAndItem) {
  Program p;
  std::string good = "data_good\n";
  for (int i = 0; i < 8; ++i)
    good += "_journal_note_" + std::to_string(i) + " 'nothing'\n";
  good += Cif("10", kRight, "C1 0.1 0.2 0.3\n").substr(7) + "\nC2 0.1 0.2 abc\n"; // line 23
  struct Case {
    ImportFormat format;
    const char *name;
    std::string text, message;
  } cases[] = {
      {ImportFormat::Cif, "good.cif", good,
       "good.cif, line 23, _atom_site_fract_z: 'abc' is not a number"},
      {ImportFormat::Cif, "cell.cif", Cif("10.2x(3)", kRight, "C1 0 0 0\n"),
       "cell.cif, line 2, _cell_length_a: '10.2x' is not a number"},
      {ImportFormat::Cartesian, "m.abc", "C1 0 0 0\nO2 1.0 x1 0\n",
       "m.abc, line 2, Y: 'x1' is not a number"},
      {ImportFormat::Xyz, "c.xyz", "10 10 10 90 9o 90\nC1 0 0 0\n",
       "c.xyz, line 1, beta: '9o' is not a number"},
      {ImportFormat::Cif, "z.cif", Cif("10", kRight + "_cell_formula_units_Z 4.5\n", "C1 0 0 0\n"),
       "z.cif, line 8, _cell_formula_units_Z: '4.5' is not a whole number"},
      {ImportFormat::Pdb, "p.pdb",
       "HETATM    1 C1   UNK  0001       1.000   1.000   1.000\n"
       "HETATM    2 O1   UNK  0001       1.000   1.0x0   1.000\n",
       "p.pdb, line 2, Y (columns 39-46): '1.0x0' is not a number"},
  };
  // Refusal returns the text of the refusal message, which must match each case exactly.
  for (const auto &c : cases)
    EXPECT_EQ(p.Refusal(c.format, c.name, c.text), c.message) << c.name;
}

TEST(ImportMessages, ValuesOnTheNextLineAndUnknownOccupanciesAreRead) {
  Program p;
  // The cell's a on the line after its tag; occupancy "?" and site order "." stand for 1.
  Workspace ws = p.Import(ImportFormat::Cif, "symmetry.cif");
  EXPECT_DOUBLE_EQ(ws.Cell.CellA, 5.64109); // from the second block: the first has no atoms
  ASSERT_EQ(ws.AsymAtomCount, 3);
  EXPECT_DOUBLE_EQ(ws.AtomOcc[1], 0.25); // occupancy 1 at site order 4
  EXPECT_DOUBLE_EQ(ws.AtomOcc[2], 0.25); // "?" at site order 4
  EXPECT_DOUBLE_EQ(ws.AtomOcc[3], 0.5);  // site order "."
}

// Each refusal message must name the file. The three 120-degree angles describe a cell with zero
// volume.
TEST(ImportLimits, ValuesNoCrystalHasAreRefused) {
  Program p;
  const std::string atoms = "C1 0.1 0.1 0.1\n";
  struct Case {
    ImportFormat format;
    const char *name;
    std::string text;
  } cases[] = {
      {ImportFormat::Cif, "a0.cif", Cif("0", kRight, atoms)},
      {ImportFormat::Cif, "neg.cif", Cif("-5", kRight, atoms)},
      {ImportFormat::Cif, "a1001.cif", Cif("1001", kRight, atoms)},
      {ImportFormat::Cif, "a1e300.cif", Cif("1e300", kRight, atoms)},
      {ImportFormat::Cif, "angle0.cif",
       Cif("10", "_cell_angle_alpha 0\n_cell_angle_beta 90\n_cell_angle_gamma 90\n", atoms)},
      {ImportFormat::Cif, "angle180.cif",
       Cif("10", "_cell_angle_alpha 90\n_cell_angle_beta 180\n_cell_angle_gamma 90\n", atoms)},
      {ImportFormat::Cif, "flat.cif",
       Cif("10", "_cell_angle_alpha 120\n_cell_angle_beta 120\n_cell_angle_gamma 120\n", atoms)},
      {ImportFormat::Cif, "far.cif", Cif("10", kRight, "C1 1000.1 0 0\n")},
      {ImportFormat::Cif, "far13.cif", Cif("10", kRight, "C1 1e13 0 0\n")},
      {ImportFormat::Xyz, "angle200.xyz", "10 10 10 90 200 90\nC1 0 0 0\n"},
      {ImportFormat::Cartesian, "far.abc", "C1 0 0 0\nO2 0 10000.5 0\n"},
      {ImportFormat::Pdb, "far.pdb", "HETATM    1 C1   UNK  0001    10001.00   1.000   1.000\n"},
  };
  for (const auto &c : cases) {
    std::string m = p.Refusal(c.format, c.name, c.text);
    EXPECT_NE(m.find(c.name), std::string::npos) << c.name << ": " << m;
  }
  EXPECT_EQ(p.Refusal(ImportFormat::Cif, "far.cif", Cif("10", kRight, "C1 1e13 0 0\n")),
            "far.cif, line 13, _atom_site_fract_x: the fractional coordinate '1e13' is 5 or more "
            "away from 0, which SHELXL reads as a fixed or coded parameter. Nothing was "
            "imported.");
  // The limits themselves are still a crystal's.
  EXPECT_EQ(p.Refusal(ImportFormat::Cif, "edge.cif",
                      Cif("1000",
                          "_cell_angle_alpha 179\n_cell_angle_beta 90\n"
                          "_cell_angle_gamma 90\n",
                          "C1 4.9 0 0\n")),
            "");
}

TEST(ImportHeader, UnitFollowsTheFirstRuleTheFileAllows) {
  Program p;
  // Joins each SFAC symbol with its count. fmt's {:f} gives six decimals and the text is cut to
  // five characters: 4 becomes "4.000000" and then "4.000", and 24 becomes "24.00".
  auto unit = [](const Workspace &ws) {
    std::string t;
    for (int k = 1; k <= ws.SfacCount; ++k)
      t += (k > 1 ? " " : "") + ws.SfacSymbols[static_cast<size_t>(k)] + "=" +
           fmt::format("{:f}", ws.UnitCounts[static_cast<size_t>(k)]).substr(0, 5);
    return t;
  };
  // Z times the formula sum.
  EXPECT_EQ(unit(p.Import(ImportFormat::Cif, "formula.cif")), "O=4.000 C=8.000 H=24.00");
  // Occupation times the operators of the symmetry loop over the site symmetry order.
  EXPECT_EQ(unit(p.Import(ImportFormat::Cif, "symmetry.cif")), "CL=1.000 NA=3.000");
  // Atoms times Z.
  EXPECT_EQ(unit(p.Import(ImportFormat::Cif, "count.cif")), "FE=2.000 CL=4.000");
  // An XYZ file gives no Z: 1.
  ImportReport report;
  // The first line of an XYZ file holds a, b, c and the three angles. No Z is given, so Z is 1,
  // which the ZERR line at header index 2 shows with zero esds.
  Workspace xyz =
      ImportStructure(p.ws, ImportFormat::Xyz,
                      p.work.Write("a.xyz", "10 12 14 90 100 90\nC1 .1 .2 .3\nC2 0 0 0\n"), report);
  EXPECT_DOUBLE_EQ(xyz.Cell.CellZ, 1.0);
  EXPECT_EQ(unit(xyz), "C=2.000");
  EXPECT_EQ(xyz.Doc.HeaderLines[2], "ZERR 1 0 0 0 0 0 0");
}

TEST(FdatImport, SettingFollowsTheSymbolAndIndentedRecordsKeepTheirSecond) {
  Program p;
  // Pads the cell line to 60 columns, so the number 14 and the symbol follow at column 61. The
  // connectivity line comes next, then the atom records and END.
  auto fdat = [](const std::string &symbol, const std::string &records) {
    std::string cell = " 12345  5123  4999  9000  9500  9000";
    cell.resize(60, ' ');
    return "FDAT ENTRY\n" + cell + " 14" + symbol + "\nC  connectivity\n" + records + "END\n";
  };
  ImportReport report;
  Workspace n = ImportStructure(
      p.ws, ImportFormat::Fdat,
      p.work.Write("n.fdat",
                   fdat("P 21/N", "   C1 12345 -6789 50000    O1   10000  20000  30000\n")),
      report);
  // The symbol "P 21/N" selects setting 3 and is stored as "P21/n".
  EXPECT_EQ(n.SpaceGroup.Setting, 3);
  EXPECT_EQ(n.SpaceGroup.Name, "P21/n");
  // An indented record line carries two atoms, and both are kept.
  ASSERT_EQ(n.AsymAtomCount, 2); // the second record of an indented line is kept
  EXPECT_EQ(n.AtomLabels[2], "O1");
  // A P21/c file after the P21/n one: the same group number, the operators of P21/c.
  Workspace c =
      ImportStructure(n, ImportFormat::Fdat,
                      p.work.Write("c.fdat", fdat("P21/c", "C1   12345  -6789  50000\n")), report);
  EXPECT_EQ(c.SpaceGroup.Setting, 1);
  EXPECT_EQ(c.SpaceGroup.Name, "P21/c");
  ASSERT_EQ(c.Symmetry.SymmetryOperatorCount(), 4);
  EXPECT_EQ(c.Symmetry.Operators[1].T[0], 0); // -x, y+1/2, -z+1/2
}

TEST(ImportHeader, ElementLinesWithContinuationsAndFactorsAreReplacedWhole) {
  Program p;
  ReaderEvents events;
  // SFAC C H continues onto "  N" and the FE line carries scattering factors across a
  // continuation, which gives four elements.
  const std::vector<std::string> res = {
      "TITL old",
      "CELL 0.71073 5 6 7 90 90 90",
      "ZERR 2 0 0 0 0 0 0",
      "LATT -1",
      "SFAC C H =",
      "  N",
      "SFAC FE 11.7695 4.7611 7.3573 0.3072 3.5222 15.3535 2.3045 76.8805 1.0369 =",
      "   0.3463 0.8441 0.7760 0.0 0.0 0.0 0.0 0.0",
      "DISP FE 0.3463 0.8441 0.0",
      "UNIT 4 8 2 1",
      "L.S. 4",
      "FVAR 0.5",
      "C1 1 0.1 0.2 0.3 11 0.05",
      "HKLF 4",
      "END"};
  Workspace old = ReadInstructionLines(p.ws, p.work / "old.res", res, events);
  ASSERT_EQ(old.SfacCount, 4);
  ImportReport report;
  // The import replaces both SFAC lines and their continuations with one SFAC line and writes new
  // CELL and UNIT lines. TITL, ZERR, LATT, DISP and L.S. are kept.
  Workspace ws = ImportStructure(old, ImportFormat::Cif,
                                 testsupport::FixturePath("orva/exchange/count.cif"), report);
  std::vector<std::string> header(ws.Doc.HeaderLines.begin(),
                                  ws.Doc.HeaderLines.begin() + ws.Doc.HeaderCount);
  EXPECT_EQ(header, (std::vector<std::string>{"TITL old", "CELL 0.71073 10 11 12 90 90 90",
                                              "ZERR 2 0 0 0 0 0 0", "LATT -1", "SFAC FE CL",
                                              "DISP FE 0.3463 0.8441 0.0", "UNIT 2 4", "L.S. 4"}));
  // Header rows are counted from 0: SFAC is at row 4, UNIT at 6 and L.S. at 7.
  EXPECT_EQ(ws.Doc.Rows.SfacRow, 4);
  EXPECT_EQ(ws.Doc.Rows.UnitRow, 6);
  EXPECT_EQ(ws.Doc.Rows.LsRow, 7);
}
