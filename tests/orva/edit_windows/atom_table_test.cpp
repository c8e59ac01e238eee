// The atom table: grades, cell texts, cell edits, label sorts and the printed lines.
#include "orva/editing/atom_table.h"

#include "common/errors.h"
#include "editing_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orva;

TEST(AtomTableGrade, NonHAndHGrades) {
  struct Case {
    int aniso;
    double u11, u22, u33, u12;
    const char *grade;
  } cases[] = {
      {1, 0.2, 0.2, 0.2, 0, "*Large"},
      {1, 0.08, 0.08, 0.08, 0, "aBitLarge"},
      {1, 0.05, 0.05, 0.05, 0, "Normal"},
      {1, 0.02, 0.02, 0.02, 0.03, "###nonPos!"},
      {1, 0.3, 0.3, 0.3, 0, "**tooLarge"},
      {1, -0.01, -0.02, 0.03, 0, "###nonPos!"},
      {0, 0.25, 0, 0, 0, "*Large"},
      {0, 0.15, 0, 0, 0, "aBitLarge"},
      {0, 0.076, 0, 0, 0, "Normal"},
      {0, -0.01, 0, 0, 0, "###nonPos!"},
      {2, 0.05, 0, 0, 0, ""},
  };
  Workspace ws = editingtest::SmallStructure();
  for (const auto &c : cases) {
    // One workspace is reused for every case. Each case overwrites aniso, U11, U22, U33 and U12,
    // while U23 and U13 keep their values. With U11 = U22 = 0.02 and U12 = 0.03, the minor 0.02 *
    // 0.02 - 0.03 * 0.03 is negative, which gives the nonPos grade.
    ws.AtomAniso[1] = c.aniso;
    ws.AtomU11[1] = c.u11;
    ws.AtomU22[1] = c.u22;
    ws.AtomU33[1] = c.u33;
    ws.AtomU12[1] = c.u12;
    EXPECT_EQ(GradeNonH(ws, 1), c.grade) << c.u11 << " aniso " << c.aniso;
  }
  // A negative Uiso (a multiple of the parent's U) grades as Riding when the second argument is 3
  // and as empty when it is 0. Positive values are graded by size.
  EXPECT_EQ(GradeH(-1.2, 3), "Riding");
  EXPECT_EQ(GradeH(-1.2, 0), "");
  EXPECT_EQ(GradeH(0, 0), "Normal");
  EXPECT_EQ(GradeH(0.16, 0), "*Large");
}

TEST(AtomTableCells, TitlesRowsAndNumbers) {
  Workspace ws = editingtest::SmallStructure();
  ws.FracX[1][2] = -0.12345678;
  ws.HUiso[1] = -1.2;
  ws.HAfixGroup[1] = 1;
  // 11 rows: one title row, 7 non-H rows and 3 hydrogen rows.
  EXPECT_EQ(AtomTableRowCount(ws), 11);
  EXPECT_EQ(AtomTableCell(ws, 0, 0), "No.");
  EXPECT_EQ(AtomTableCell(ws, 0, 17), "POSTV?");
  // Coordinates are rounded to seven decimals: -0.12345678 becomes -0.1234568.
  EXPECT_EQ(AtomTableCell(ws, 2, 3), "-0.1234568");
  EXPECT_EQ(AtomTableCell(ws, 2, 1), "C2");
  // Column 15 repeats the label and is a second place where an atom can be renamed.
  EXPECT_EQ(AtomTableCell(ws, 2, 15), "C2");
  EXPECT_EQ(AtomTableCell(ws, 8, 0), "8"); // H rows numbered on
  EXPECT_EQ(AtomTableCell(ws, 8, 1), "H1");
  // The hydrogen's Uiso shows as typed. The anisotropic U column and ANI? are empty for an H row,
  // and HAfixGroup makes its grade Riding.
  EXPECT_EQ(AtomTableCell(ws, 8, 7), "-1.2");
  EXPECT_EQ(AtomTableCell(ws, 8, 9), "");
  EXPECT_EQ(AtomTableCell(ws, 8, 16), "");
  EXPECT_EQ(AtomTableCell(ws, 8, 17), "Riding");
}

TEST(AtomTableEdit, OneCellRenamesAndWritesFields) {
  Workspace ws = editingtest::SmallStructure();
  // The text is trimmed and upper-cased, so " c3 " clashes with C3. The cell is refused and no
  // refresh is asked for.
  CellEditResult r = ApplyOneCell(ws, 1, 1, " c3 ", false);
  EXPECT_EQ(r.message, kNameInUse);
  EXPECT_FALSE(r.refresh);
  EXPECT_EQ(ws.AtomLabels[1], "C1");

  // "c1" upper-cases to the current label, so r.renamed stays empty.
  r = ApplyOneCell(ws, 15, 1, "c1", false); // same name: nothing to rename
  EXPECT_TRUE(r.renamed.empty());
  EXPECT_EQ(ws.AtomLabels[1], "C1");

  r = ApplyOneCell(ws, 1, 1, "c17", true); // multi-cell mode never renames
  EXPECT_EQ(ws.AtomLabels[1], "C1");

  r = ApplyOneCell(ws, 15, 1, "c17", false);
  ASSERT_EQ(r.renamed.size(), 1u);
  EXPECT_EQ(r.renamed[0].OldLabel, "C1");
  EXPECT_EQ(r.renamed[0].NewLabel, "C17");
  EXPECT_EQ(ws.AtomLabels[1], "C17");

  EXPECT_EQ(ApplyOneCell(ws, 6, 2, "  ", false).message, "No Value in the ValueBox!");
  ApplyOneCell(ws, 6, 2, "0.75", false);
  EXPECT_DOUBLE_EQ(ws.AtomOcc[2], 0.75);
  // A hydrogen row ignores the columns of anisotropic U and ANI?.
  ws.AtomU22[1] = 0.5;
  // Row 8 is H1. C1's U arrays use the same index 1, so U22[1] staying 0.5 shows the hydrogen edit
  // did not reach them.
  ApplyOneCell(ws, 8, 8, "0.9", false);
  ApplyOneCell(ws, 16, 8, "1", false);
  EXPECT_DOUBLE_EQ(ws.AtomU22[1], 0.5);
  // An SFAC number outside the SFAC list is refused.
  EXPECT_FALSE(ApplyOneCell(ws, 2, 3, "9", false).message.empty());
  EXPECT_EQ(ws.AtomElem[3], 1);
  // A number that fails to convert throws instead of returning a message.
  EXPECT_THROW(ApplyOneCell(ws, 3, 3, "0.1a", false), common::ConversionError);
  // Block: the label as typed, but one atom of a residue holds it: the second is refused.
  r = ApplyMultiCells(ws, 15, 4, 15, 5, "Cx");
  EXPECT_EQ(ws.AtomLabels[4], "Cx");
  EXPECT_EQ(ws.AtomLabels[5], "C5");
  // The first row of the block keeps its new label. The message reports the clash on the second
  // row.
  EXPECT_EQ(r.message, kNameInUse);
}

TEST(AtomTableSort, ElementRankNumeralAndSuffix) {
  Workspace ws = editingtest::SmallStructure();
  ws.SfacCount = 2;
  ws.SfacSymbols[1] = "C";
  ws.SfacSymbols[2] = "N";
  // N is heavier than C, so N sorts first. XX3 has no SFAC entry and goes last.
  ws.ElemWeights[1] = 12.011;
  ws.ElemWeights[2] = 14.007;
  const char *labels[] = {"C2", "C12A", "C12", "C1'", "N1", "XX3", "C2"};
  for (int i = 1; i <= 7; ++i) {
    ws.AtomLabels[i] = labels[i - 1];
    ws.AtomOcc[i] = i;          // shows where each record went
    ws.ParamCodes[1][i][4] = i; // the codes move too
  }
  ws.HAnchor.assign(4, 0);
  ws.HAnchor[1] = 5; // H1 followed N1 in the file
  SortGrid g = SortLabels(ws, 1);
  const char *sorted[] = {"N1", "C1'", "C2", "C2", "C12", "C12A", "XX3"};
  // Each occupancy is the atom's old record number. N1 came from record 5 and C1' from record 4.
  // The two C2 atoms come from records 1 and 7 and keep that order. C12 (record 3) sorts before
  // C12A (record 2): numerals are compared first, then suffixes.
  const double occ[] = {5, 4, 1, 7, 3, 2, 6};
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(ws.AtomLabels[i], sorted[i - 1]);
    EXPECT_DOUBLE_EQ(ws.AtomOcc[i], occ[i - 1]);
    EXPECT_DOUBLE_EQ(ws.ParamCodes[1][i][4], occ[i - 1]);
  }
  // H1's anchor follows N1 from record 5 to record 1.
  EXPECT_EQ(ws.HAnchor[1], 1);
  EXPECT_EQ(g[1][2], "1"); // C12A: E 1, D 2, S 1
  EXPECT_EQ(g[1][3], "2");
  EXPECT_EQ(g[1][4], "1");
  EXPECT_EQ(g[3][7], "-1"); // C1': the suffix is no letter
  EXPECT_EQ(g[0][10], "N1");
}

TEST(AtomTableSort, LabelWithoutElementStopsBeforeMoving) {
  Workspace ws = editingtest::SmallStructure();
  // "12" has no element letters. The sort throws before anything moves, so O9, which would sort
  // first, stays in record 1.
  ws.AtomLabels[3] = "12";
  ws.AtomLabels[1] = "O9";
  EXPECT_THROW(SortLabels(ws, 1), common::ConversionError);
  EXPECT_EQ(ws.AtomLabels[1], "O9");
  EXPECT_FALSE(HasFreeHydrogen([] {
    Workspace w = editingtest::SmallStructure();
    // Every hydrogen lies in AFIX group 1, so no free hydrogen is left.
    for (int h = 1; h <= 3; ++h)
      w.HAfixGroup[h] = 1;
    return w;
  }()));
}

TEST(AtomTableSort, SimplifyNumberingGivesPairsForTheInstructionLines) {
  Workspace ws = editingtest::SmallStructure();
  SortLabels(ws, 1);
  // After the sort O1 is in record 1. The old C1, now in record 2, becomes C2, and that rename is
  // the first old/new pair returned.
  auto changes = SimplifyNumbering(ws);
  EXPECT_EQ(ws.AtomLabels[1], "O1");
  EXPECT_EQ(ws.AtomLabels[2], "C2");
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes[0].OldLabel, "C1");
  EXPECT_EQ(changes[0].NewLabel, "C2");
}

TEST(AtomTablePrint, CellsPaddedToTheirWidths) {
  Workspace ws = editingtest::SmallStructure();
  auto lines = AtomTablePrintLines(ws);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0].substr(0, 17), "No.  Label  SFAC ");
  // Every atom row is 5 + 7 + 5 + 100 + 28 + 10 = 155 characters wide.
  EXPECT_EQ(lines[1].size(), 5u + 7 + 5 + 100 + 28 + 10);
  ws.AtomLabels[1] = "VERYLONGX";
  // A label longer than its 7-character column is not cut. The next cell starts right after it.
  EXPECT_EQ(AtomTablePrintLines(ws)[1].substr(5, 10), "VERYLONGX1"); // shifts the rest
}

TEST(AtomTableSort, RefusedWhileAtomOrderMatters) {
  struct Case {
    std::vector<std::string> kept; // lines before C3
    bool refused;
  };
  // Ranges with > or <, continued lines ending in =, RESI, SAME in any form, MOVE and a numeric
  // ANIS make atom order matter. Named atom lists and REM lines do not.
  const Case cases[] = {{{"SIMU 0.02 C4 > C6"}, true},
                        {{"SIMU 0.02 C6 < C4"}, true},
                        {{"SADI C1 C2 C3 =", "     C4 > C6"}, true},
                        {{"RESI 1 BEN"}, true},
                        {{"SAME 0.02"}, true},
                        {{"MOVE 1 1 1 -1"}, true},
                        {{"ANIS 4"}, true},
                        // SAME pairs its atoms with those after it by file order, names or not.
                        {{"SAME C5 C6 O1"}, true},
                        {{"REM x", "SAME_2 0.02 C1 C2"}, true},
                        {{"SIMU 0.02 C4 C6", "ANIS C4", "REM C1 > C2", "REM SAME C1 C2"}, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kept[0]);
    Workspace ws = editingtest::SmallStructure();
    ws.AtomLabels[1] = "C9";
    // Each record gets an empty list of preceding lines, and the case's lines are attached before
    // record 3 (C3). Label C9 in record 1 shows whether a sort moved anything.
    ws.LinesBefore[1].assign(ws.AtomLabels.size(), {});
    ws.LinesBefore[1][3] = c.kept;
    const std::string refusal = LabelSortRefusal(ws);
    EXPECT_EQ(refusal.empty(), !c.refused) << refusal;
    if (c.refused) {
      EXPECT_THROW(SortLabels(ws, 1), common::CommandStopped);
      EXPECT_EQ(ws.AtomLabels[1], "C9"); // nothing moved
    } else {
      SortLabels(ws, 1);
      EXPECT_EQ(ws.AtomLabels[1], "O1");
    }
  }
  // Copies shown.
  Workspace ws = editingtest::SmallStructure();
  // An AtomCount above AsymAtomCount means symmetry copies are shown, and the refusal says so.
  ws.AtomCount = 2 * ws.AsymAtomCount;
  EXPECT_NE(LabelSortRefusal(ws).find("copies"), std::string::npos);
}

TEST(AtomTableEdit, AnIsotropicAtomTakesUeqFromItsUijAndTheCell) {
  Workspace ws = editingtest::SmallStructure();
  ws.Cell.CellA = 10, ws.Cell.CellB = 12, ws.Cell.CellC = 9;
  ws.Cell.CellAlpha = 90, ws.Cell.CellBeta = 95, ws.Cell.CellGamma = 90;
  ws.AtomAniso[2] = 1;
  ws.AtomU11[2] = 0.11, ws.AtomU22[2] = 0.07, ws.AtomU33[2] = 0.08;
  ws.AtomU23[2] = 0, ws.AtomU13[2] = 0.02, ws.AtomU12[2] = 0;
  ws.ParamCodes[1][2][5] = 31;
  ws.ParamCodes[1][2][7] = 41;
  // Monoclinic: a* = 1 / (a sin(beta)), b* = 1 / b, c* = 1 / (c sin(beta)).
  const double s2 = std::pow(std::sin(95 * M_PI / 180), 2), cb = std::cos(95 * M_PI / 180);
  // With beta = 95, s2 is about 0.99240 and cb about -0.08716, so ueq = (0.11084 + 0.07 + 0.08061
  // - 0.00351) / 3, about 0.08598.
  const double ueq = (0.11 / s2 + 0.07 + 0.08 / s2 + 2 * 0.02 * cb / s2) / 3;
  // Typing 0 in ANI? (column 16) makes the atom isotropic. U11 takes Ueq and the other five Uij
  // are zeroed.
  const CellEditResult r = ApplyOneCell(ws, 16, 2, "0", false);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(ws.AtomAniso[2], 0);
  EXPECT_NEAR(ws.AtomU11[2], ueq, 1e-12);
  for (double u : {ws.AtomU22[2], ws.AtomU33[2], ws.AtomU23[2], ws.AtomU13[2], ws.AtomU12[2]})
    EXPECT_EQ(u, 0);
  EXPECT_EQ(ws.ParamCodes[1][2][5], 31); // the Uiso keeps its code
  EXPECT_EQ(ws.ParamCodes[1][2][7], 0);  // no code for a parameter the atom no longer has
  // Already isotropic: nothing changes.
  ApplyOneCell(ws, 16, 2, "0", false);
  EXPECT_NEAR(ws.AtomU11[2], ueq, 1e-12);
}
