/*
 * Tests the structure imports one format at a time, using small fixture files and texts written
 * during the test. It covers the field and label helpers, and the CIF reader's cell, atoms,
 * hydrogens, elements, defaults, refusals and capacity error. It also covers FDAT cell decoding
 * and the XYZ, Cartesian and PDB readers. Each test builds a Program, which copies the program
 * data into a temporary folder and sizes a Workspace by the default limits. The test then passes
 * that Workspace and a file to ImportStructure and inspects the returned Workspace and the
 * ImportReport. Refusals are caught by exception type and matched on their message text.
 */
#include "common/errors.h"
#include "orva/exchange/import_readers.h"
#include "support/temp_dir.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orva;

namespace {

// A model as the program holds it before any open, with the shipped settings.
struct Program {
  // Temporary folder that receives the program data and becomes StartupDir, so every import in a
  // test reads its definition files from this copy; a test may overwrite one of them, as the
  // element test does with elems.inf.
  testsupport::TempDir dir;
  Workspace ws;
  Program() {
    testsupport::CopyProgramData(dir.path());
    ws.Paths.StartupDir = dir.path();
    ws.Limits = ArrayLimits::Defaults();
    // Limits are filled before Set_Array_MaxClick is called; the capacity test calls it again
    // after lowering AtmMax.
    ws.Set_Array_MaxClick();
  }
  // Looks the fixture up under orva/exchange and imports it with p.ws as the starting model; the
  // tests read the Workspace this returns.
  Workspace Import(ImportFormat f, const std::string &fixture, ImportReport &report) {
    return ImportStructure(ws, f, testsupport::FixturePath("orva/exchange/" + fixture), report);
  }
};

} // namespace

// Fields count from 1 with the label as field 1. In "C1   0.1  0.2 0.3 x", field 2 is 0.1 and
// field 4 is 0.3. Field 6 lies past the five words and gives an empty string. The field-to-end
// form keeps everything from field 4 on, the stray "x" included.
TEST(ImportFields, FieldRuleAndElementKey) {
  const std::string row = "C1   0.1  0.2 0.3 x";
  EXPECT_EQ(ImportLabel(row), "C1");
  EXPECT_EQ(ImportValueField(row, 2), "0.1");
  EXPECT_EQ(ImportValueField(row, 4), "0.3");
  EXPECT_EQ(ImportFieldToEnd(row, 4), "0.3 x");
  EXPECT_EQ(ImportValueField(row, 6), "");
  EXPECT_EQ(ImportLabel("word"), "word");
  struct Case {
    const char *label, *key;
  } cases[] = {{"C12", "C"},  {"C(3)", "C"}, {"C 1", "C"}, {"Cl1", "Cl"}, {"CL1", "CL"},
               {"HO1", "HO"}, {"C", "C"},    {"C1A", "C"}, {"H1A", "H"}};
  // The cases show the element key as the letters before the first non-letter, case kept: "Cl1"
  // gives Cl and "CL1" gives CL, while the letter after the digits of "C1A" and "H1A" is not part
  // of the key.
  for (const auto &c : cases)
    EXPECT_EQ(LabelElementKey(c.label), c.key) << c.label;
}

TEST(CifImport, ShelxlLoopGivesBareIsotropicModel) {
  Program p;
  // The header and tail set here stand for a file opened earlier; the import must keep them, as
  // checked near the end.
  p.ws.Doc.HeaderLines[0] = "TITL old";
  p.ws.Doc.HeaderCount = 1;
  p.ws.Doc.TailLine = "HKLF 4";
  ImportReport report;
  Workspace ws = p.Import(ImportFormat::Cif, "shelxl_like.cif", report);
  EXPECT_DOUBLE_EQ(ws.Cell.CellA, 10.1234); // not the "_cell_length_ab" row
  EXPECT_DOUBLE_EQ(ws.Cell.CellC, 12.0);
  EXPECT_DOUBLE_EQ(ws.Cell.CellBeta, 100.5);
  EXPECT_DOUBLE_EQ(ws.Cell.CellZ, 2.0);
  // OrthoMatrix[3][1] holds c·cos(beta) with beta turned from degrees to radians: 12 × cos(100.5°)
  // is about −2.187.
  EXPECT_NEAR(ws.Cell.OrthoMatrix[3][1], 12.0 * std::cos(100.5 / 57.29577951308232), 1e-12);
  ASSERT_EQ(ws.AsymAtomCount, 4); // C1 CL1 Cl2 HO2; Q1 names no element
  EXPECT_EQ(ws.AtomCount, 4);
  // All four atoms are counted as isotropic.
  EXPECT_EQ(ws.IsoCount, 4);
  EXPECT_EQ(ws.AtomLabels[1], "C1");
  // Atom arrays are indexed from 1, so index 1 is the first imported row.
  EXPECT_DOUBLE_EQ(ws.FracX[NonH][1], 0.12345);
  EXPECT_DOUBLE_EQ(ws.FracZ[NonH][1], 0.3);
  EXPECT_DOUBLE_EQ(ws.AtomOcc[1], 1.0);
  EXPECT_DOUBLE_EQ(ws.AtomOcc[2], 0.5);
  EXPECT_EQ(ws.AtomElem[2], ws.AtomElem[3]); // CL1 and Cl1 are one element
  // The label key "HO" becomes an SFAC symbol of its own rather than hydrogen.
  EXPECT_EQ(ws.SfacSymbols[static_cast<size_t>(ws.AtomElem[4])], "HO");
  // The H1A row goes to the separate hydrogen arrays, again from index 1.
  ASSERT_EQ(ws.AsymHCount, 1);
  EXPECT_EQ(ws.HLabels[1], "H1A");
  EXPECT_EQ(ws.SfacSymbols[static_cast<size_t>(ws.HElem[1])], "H");
  EXPECT_DOUBLE_EQ(ws.HUiso[1], 0.05);
  EXPECT_EQ(report.DroppedLabels, std::vector<std::string>{"Q1"});
  // Import defaults.
  EXPECT_DOUBLE_EQ(ws.AtomU11[1], 0.05);
  // Besides U11 of 0.05, the other displacement terms are zero and the anisotropic flag is off.
  EXPECT_DOUBLE_EQ(ws.AtomU22[1], 0.0);
  EXPECT_EQ(ws.AtomAniso[1], 0);
  // Of the ten parameter codes of the first atom only the fourth is 10, the others 0; the first
  // hydrogen's fourth code is 10 as well.
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(ws.ParamCodes[NonH][1][static_cast<size_t>(k)], k == 4 ? 10 : 0);
  EXPECT_EQ(ws.ParamCodes[Hydrogen][1][4], 10);
  // SFAC C, CL, HO, H; without a formula or symmetry loop UNIT counts atoms times Z.
  ASSERT_EQ(ws.SfacCount, 4);
  // Two chlorine atoms (CL1 and Cl2, one element) times Z = 2 give the UNIT count 4.
  EXPECT_EQ(ws.UnitCounts[static_cast<size_t>(ws.AtomElem[2])], 4);
  // The title of the file opened last stays; the buffer holds the scratch rows.
  EXPECT_EQ(ws.Doc.HeaderLines[0], "TITL old");
  EXPECT_EQ(ws.Doc.TailLine, "HKLF 4");
  // The first buffer row carries label, x, y, z and occupancy separated by three blanks, the
  // coordinate written as read.
  ASSERT_EQ(ws.Doc.FileBuffer.size(), 6u);
  EXPECT_EQ(ws.Doc.FileBuffer[0], "C1   0.12345   0.2   0.3   1");
  EXPECT_FALSE(ws.CartesianMode);
  // The import leaves no ciftemp.txt in the current directory.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "ciftemp.txt"));
}

TEST(CifImport, LoopColumnsCountFromTheLoopHead) {
  Program p;
  ImportReport report;
  Workspace ws = p.Import(ImportFormat::Cif, "type_first.cif", report);
  ASSERT_EQ(ws.AsymAtomCount, 2);
  EXPECT_EQ(ws.AtomLabels[1], "N1");
  EXPECT_DOUBLE_EQ(ws.FracX[NonH][2], 0.4);
  EXPECT_DOUBLE_EQ(ws.FracZ[NonH][2], 0.6);
  EXPECT_DOUBLE_EQ(ws.AtomOcc[1], 1.0); // the occupancy item after the loop is not its column
  EXPECT_DOUBLE_EQ(ws.Cell.CellZ, 1.0); // no Z item
}

TEST(CifImport, RefusalsLeaveTheModel) {
  Program p;
  testsupport::TempDir d;
  struct Case {
    std::string text, message;
  } cases[] = {
      {"data_x\n_cell_length_a 5\n", "_cell_length_b is not found in this CIF!"},
      {"data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 90\n"
       "_cell_angle_beta 90\n_cell_angle_gamma 90\n",
       "_atom_site_label is not found"},
      {testsupport::ReadAll(testsupport::FixturePath("orva/exchange/no_fract_z.cif")),
       "no _atom_site_fract_z column"},
      {"data_x\n_cell_length_a 5a\n", "bad.cif, line 2, _cell_length_a: '5a' is not a number"},
  };
  for (const auto &c : cases) {
    auto file = d.Write("bad.cif", c.text);
    ImportReport report;
    try {
      ImportStructure(p.ws, ImportFormat::Cif, file, report);
      ADD_FAILURE() << c.message;
    } catch (const common::AppError &e) {
      // Contains rather than equals, so the message may carry more around the expected part.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// With AtmMax lowered to 2 the four non-H atoms of shelxl_like.cif exceed it; the exact message
// gives the file, the count, the limit and that nothing was imported.
TEST(CifImport, CapacityLimitsStopTheImport) {
  Program p;
  p.ws.Limits.AtmMax = 2;
  p.ws.Set_Array_MaxClick();
  ImportReport report;
  try {
    p.Import(ImportFormat::Cif, "shelxl_like.cif", report);
    ADD_FAILURE();
  } catch (const common::CapacityError &e) {
    EXPECT_STREQ(e.what(), "shelxl_like.cif holds 4 non-H atoms: The number of nonH atoms exceeds "
                           "the Maximum allowed (2)!! Nothing was imported.");
  }
}

TEST(ElementPass, MixedCaseFirstSpellingKeepsTwoLetterElements) {
  Program p;
  // A definitions file whose first spelling is written in mixed case.
  p.dir.Write("elems.inf", "C\tC\tc\t12.0\t0.77\t1\nCl\tCL\tcl\t35.45\t0.99\t2\n");
  testsupport::TempDir d;
  // CL1 and Cl2 spell one element two ways; C3 is the one-letter case.
  auto file = d.Write("x.abc", "CL1 1 2 3\nCl2 1 2 4\nC3 0 0 0\n");
  ImportReport report;
  Workspace ws = ImportStructure(p.ws, ImportFormat::Cartesian, file, report);
  ASSERT_EQ(ws.AsymAtomCount, 3);
  // The SFAC symbol follows the definitions file's first spelling, Cl, not the label's CL.
  EXPECT_EQ(ws.SfacSymbols[static_cast<size_t>(ws.AtomElem[1])], "Cl");
  EXPECT_TRUE(report.DroppedLabels.empty());
}

TEST(FdatImport, CellRecordsAndSpaceGroup) {
  Program p;
  ImportReport report;
  Workspace ws = p.Import(ImportFormat::Fdat, "small.fdat", report);
  EXPECT_NEAR(ws.Cell.CellA, 12.345, 1e-12);
  EXPECT_NEAR(ws.Cell.CellB, 5.123, 1e-12);
  EXPECT_NEAR(ws.Cell.CellC, 49.99, 1e-12);
  EXPECT_NEAR(ws.Cell.CellAlpha, 90.0, 1e-12);
  EXPECT_DOUBLE_EQ(ws.Cell.CellBeta, 90.0);
  EXPECT_NEAR(ws.Cell.CellGamma, 112.34, 1e-12);
  EXPECT_DOUBLE_EQ(ws.Cell.CellZ, 1.0); // the file gives none
  ASSERT_EQ(ws.AsymAtomCount, 2);
  EXPECT_EQ(ws.AtomLabels[1], "C1");
  EXPECT_DOUBLE_EQ(ws.FracX[NonH][1], 0.12345);
  EXPECT_DOUBLE_EQ(ws.FracY[NonH][1], -0.06789);
  EXPECT_DOUBLE_EQ(ws.FracZ[NonH][1], 0.5);
  EXPECT_EQ(ws.AtomLabels[2], "O1");
  EXPECT_EQ(ws.AsymHCount, 0); // a row of 20 characters or fewer holds no record
  EXPECT_EQ(ws.SpaceGroup.Group, 14);
  // Group 14 brings four symmetry operators.
  EXPECT_EQ(ws.Symmetry.SymmetryOperatorCount(), 4);
  // The header built for the import records the group, before L.S.
  EXPECT_EQ(ws.Doc.Rows.SpcgRow, ws.Doc.HeaderCount - 2);
  EXPECT_EQ(ws.Doc.Rows.LsRow, ws.Doc.HeaderCount - 1);
}

// One encoded integer gives both readings. For example, 4999 is 49.99 both as a length and as an
// angle. 5123 is 5.123 as a length but 51.23 as an angle, and 90 is 9.0 as a length but 90 as an
// angle.
TEST(FdatImport, DecodingOfCellFields) {
  struct Case {
    double in, length, angle;
  } cases[] = {{12345, 12.345, 12345 / 100.0},
               {5123, 5.123, 5123 / 100.0},
               {4999, 49.99, 4999 / 100.0},
               {9000, 9.0, 90.0},
               {90, 9.0, 90},
               {120, 12.0, 120},
               {11234, 11.234, 112.34},
               {1800, 18.0, 18.0},
               {180, 18.0, 180}};
  for (const auto &c : cases) {
    EXPECT_NEAR(DecodeFdatLength(c.in), c.length, 1e-12) << c.in;
    EXPECT_NEAR(DecodeFdatAngle(c.in), c.angle, 1e-12) << c.in;
  }
}

TEST(CoordinateImports, XyzCartesianAndPdb) {
  Program p;
  testsupport::TempDir d;
  ImportReport report;
  // The program's own XYZ cell line carries the space group after gamma.
  auto xyz = d.Write("a.xyz", "  10.000000 12.000000 14.000000  90.00000 100.00000  90.00000  "
                              "P21/c  No.14\r\nC1   0.1 0.2 0.3\r\n");
  // The line endings are CR LF; the cell comes from the first line and the atom's coordinates are
  // taken as fractions, so CartesianMode stays off.
  Workspace ws = ImportStructure(p.ws, ImportFormat::Xyz, xyz, report);
  ASSERT_EQ(ws.AsymAtomCount, 1);
  EXPECT_DOUBLE_EQ(ws.Cell.CellBeta, 100.0);
  EXPECT_DOUBLE_EQ(ws.Cell.CellGamma, 90.0);
  EXPECT_DOUBLE_EQ(ws.FracZ[NonH][1], 0.3);
  EXPECT_FALSE(ws.CartesianMode);
  // A first line holding only a count gives no cell here, and the import stops with
  // CommandStopped.
  auto noCell = d.Write("b.xyz", "45\nC 1 2 3\n");
  EXPECT_THROW(ImportStructure(p.ws, ImportFormat::Xyz, noCell, report), common::CommandStopped);

  // The second row runs two numbers together ("-100.12345-200.00000"), which the Cartesian import
  // reports as a ConversionError.
  auto abc = d.Write(
      "a.abc", "O1         1.20000  -0.50000   3.00000\nC2      -100.12345-200.00000   1.0\n");
  try {
    ImportStructure(p.ws, ImportFormat::Cartesian, abc, report);
    ADD_FAILURE();
  } catch (const common::ConversionError &) {
  }
  abc = d.Write("a.abc", "O1         1.20000  -0.50000   3.00000\n");
  // Without a cell the Cartesian import sets a 1 Å pseudo-cell: a and the last diagonal term of
  // the orthogonalisation matrix are 1, so the angstrom value −0.5 is stored unchanged as the
  // fraction.
  ws = ImportStructure(p.ws, ImportFormat::Cartesian, abc, report);
  ASSERT_EQ(ws.AsymAtomCount, 1);
  EXPECT_DOUBLE_EQ(ws.FracY[NonH][1], -0.5);
  EXPECT_DOUBLE_EQ(ws.Cell.CellA, 1.0);
  EXPECT_DOUBLE_EQ(ws.Cell.OrthoMatrix[3][3], 1.0);
  EXPECT_TRUE(ws.CartesianMode);

  // The joined "-100.123-100.456" still splits into two coordinates. The CONECT record adds no
  // atom, and the O1 row after TER is not imported. The ATOM row H1 lands in the hydrogen arrays.
  auto pdb = d.Write("a.pdb", "HEADER\n"
                              "REMARK generated by Orva2025d ; coordinates in angstrom\n"
                              "HETATM    1 C1   UNK  0001    -100.123-100.456   1.500\n"
                              "ATOM      2  H1  UNK A   1       0.000   1.000   2.000\n"
                              "CONECT    1    2\n"
                              "TER\n"
                              "HETATM    3  O1  UNK  0001       1.000   1.000   1.000\n");
  // The report is cleared so DroppedLabels holds only what this PDB import dropped.
  report = {};
  ws = ImportStructure(p.ws, ImportFormat::Pdb, pdb, report);
  ASSERT_EQ(ws.AsymAtomCount, 1);
  EXPECT_EQ(ws.AtomLabels[1], "C1");
  EXPECT_DOUBLE_EQ(ws.FracX[NonH][1], -100.123);
  EXPECT_DOUBLE_EQ(ws.FracY[NonH][1], -100.456);
  ASSERT_EQ(ws.AsymHCount, 1);
  EXPECT_DOUBLE_EQ(ws.FracZ[Hydrogen][1], 2.0);
  EXPECT_TRUE(ws.CartesianMode);
  EXPECT_TRUE(report.DroppedLabels.empty());
}
