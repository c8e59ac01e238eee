/*
 * Tests the header editing behind the job-command list, on an eleven-line InsDocument whose row
 * markers DeriveHeaderRows fills in. JobCommandLine gives the text for each list index, and
 * InsertHeaderLines puts lines in at the L.S. row. MoveJobLine, RemoveHeaderLine and
 * ReplaceJobLine move, delete or retype one line. After each of them the SFAC, L.S. and PLAN
 * markers must still point at their lines, or be 0 once the line is gone. AddJobCommand is checked
 * for its TEMP rules: an existing TEMP line is overwritten rather than a second one added.
 */
#include "orva/shelx/job_commands.h"

#include "orva/shelx/header_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orva {
namespace {

// Rows: TITL 0, SFAC 4, DFIX 6, BOND 7, L.S. 8, PLAN 9, WGHT 10.
InsDocument Header() {
  InsDocument d;
  d.HeaderLines = {"TITL x",
                   "CELL 0.7 5 5 5 90 90 90",
                   "ZERR 4 0 0 0 0 0 0",
                   "LATT 1",
                   "SFAC C H",
                   "UNIT 4 4",
                   "DFIX 1.5 C1 C2",
                   "BOND",
                   "L.S. 10",
                   "PLAN 20",
                   "WGHT 0.1"};
  d.HeaderCount = static_cast<int>(d.HeaderLines.size());
  DeriveHeaderRows(d);
  return d;
}

TEST(JobCommands, TheSevenLines) {
  // Indices 0 and 8 lie outside the seven commands and give empty text.
  const char *want[] = {"", "ACTA", "BOND", "ANIS", "SPEC 0.2", "TEMP 23", "BOND $H", "CONF", ""};
  for (int n = 0; n <= 8; ++n)
    EXPECT_EQ(JobCommandLine(n), want[n]) << n;
}

TEST(JobCommands, InsertMoveAndDeleteKeepTheMarkersOnTheirLines) {
  InsDocument d = Header();
  ASSERT_EQ(d.Rows.LsRow, 8);
  // ACTA takes the old L.S. row 8, and the L.S. and PLAN markers each move down by one.
  InsertHeaderLines(d, 500, {JobCommandLine(1)});
  EXPECT_EQ(d.HeaderLines[8], "ACTA");
  EXPECT_EQ(d.Rows.LsRow, 9);
  EXPECT_EQ(d.Rows.PlanRow, 10);
  // L.S. up by one: its marker follows, and the next command goes before it there.
  EXPECT_EQ(MoveJobLine(d, 9, false), 8);
  EXPECT_EQ(d.HeaderLines[8], "L.S. 10");
  EXPECT_EQ(d.Rows.LsRow, 8);
  InsertHeaderLines(d, 500, {JobCommandLine(7)});
  EXPECT_EQ(d.HeaderLines[8], "CONF");
  EXPECT_EQ(d.HeaderLines[10], "ACTA");
  // Row 0 and the last row stay where they are.
  InsDocument before = d;
  // Row 1 cannot go above the TITL line, so -1 comes back and nothing changes.
  EXPECT_EQ(MoveJobLine(d, 1, false), -1);
  EXPECT_EQ(MoveJobLine(d, 0, true), -1);
  EXPECT_EQ(MoveJobLine(d, d.HeaderCount - 1, true), -1);
  EXPECT_EQ(d.HeaderLines, before.HeaderLines);
  EXPECT_EQ(d.Rows, before.Rows);
  // Deleting above SFAC lowers its marker; below it, SFAC stays; the L.S. line removed: 0.
  RemoveHeaderLine(d, 3);
  EXPECT_EQ(d.Rows.SfacRow, 3);
  RemoveHeaderLine(d, 6);
  EXPECT_EQ(d.Rows.SfacRow, 3);
  RemoveHeaderLine(d, d.Rows.LsRow);
  EXPECT_EQ(d.Rows.LsRow, 0);
  RemoveHeaderLine(d, 0);
  EXPECT_EQ(d.HeaderLines[0], "TITL x") << "the TITL line is never removed";
}

TEST(JobCommands, ApplyStoresTheLineTrimmedAndKeepsTheTitlFirst) {
  InsDocument d = Header();
  EXPECT_TRUE(ReplaceJobLine(d, 7, "   ACTA 50  "));
  EXPECT_EQ(d.HeaderLines[7], "ACTA 50");
  // A changed keyword moves its marker: PLAN typed over BOND is found, the old one forgotten.
  EXPECT_TRUE(ReplaceJobLine(d, 9, "REM no plan"));
  EXPECT_EQ(d.Rows.PlanRow, 0);
  // Row 0 accepts only a TITL line, in any letter case; row 11 is past the last row, so false.
  EXPECT_FALSE(ReplaceJobLine(d, 0, "REM not a title"));
  EXPECT_EQ(d.HeaderLines[0], "TITL x");
  EXPECT_TRUE(ReplaceJobLine(d, 0, "titl new"));
  EXPECT_FALSE(ReplaceJobLine(d, 11, "BOND"));
}

TEST(JobCommands, TempIsInDegreesCelsiusAndReplacesTheTempLine) {
  InsDocument d = Header();
  int ls = d.Rows.LsRow;
  // Index 5 is the TEMP command; with no TEMP line yet, it goes in at the L.S. row, and that row
  // is returned.
  EXPECT_EQ(AddJobCommand(d, 100, 5), ls);
  EXPECT_EQ(d.HeaderLines[ls], "TEMP 23");
  d.HeaderLines[ls] = "TEMP -173";
  int count = d.HeaderCount;
  // The TEMP line already at that row is overwritten, so the line count stays the same.
  EXPECT_EQ(AddJobCommand(d, 100, 5), ls) << "the TEMP line already there";
  EXPECT_EQ(d.HeaderCount, count);
  EXPECT_EQ(d.HeaderLines[ls], "TEMP 23");
  EXPECT_TRUE(IsTempLine("temp 100"));
  // A line with a leading blank does not count, and TEMP must stand as a word of its own; letter
  // case is ignored.
  EXPECT_FALSE(IsTempLine(" TEMP 100")) << "a comment";
  EXPECT_FALSE(IsTempLine("TEMPERATURE"));
}

TEST(JobCommands, TempLeavesOneTempLineWhereTheFirstStood) {
  InsDocument d = Header();
  // A result file of a run with two TEMP lines.
  d.HeaderLines.insert(d.HeaderLines.begin() + 2, "TEMP 23");
  // After both inserts: TEMP 2, SFAC 5, temp -100 8, L.S. 10, with 13 lines.
  d.HeaderLines.insert(d.HeaderLines.begin() + 8, "temp -100");
  d.HeaderCount += 2;
  DeriveHeaderRows(d);
  int ls = d.Rows.LsRow, sfac = d.Rows.SfacRow;
  EXPECT_EQ(AddJobCommand(d, 100, 5), 2);
  EXPECT_EQ(std::count_if(d.HeaderLines.begin(), d.HeaderLines.begin() + d.HeaderCount,
                          [](const std::string &l) { return IsTempLine(l); }),
            1);
  EXPECT_EQ(d.HeaderLines[2], "TEMP 23");
  EXPECT_EQ(d.HeaderCount, 12);
  EXPECT_EQ(d.Rows.SfacRow, sfac);
  EXPECT_EQ(d.Rows.LsRow, ls - 1) << "the second TEMP stood above L.S.";
  EXPECT_EQ(d.HeaderLines[d.Rows.LsRow], "L.S. 10");
}

TEST(JobCommands, ApplyKeepsTheLeadingBlanksOfCommentsAndContinuations) {
  InsDocument d = Header();
  d.HeaderLines[6] = "DFIX 1.5 C1 C2 =";
  d.HeaderLines.insert(d.HeaderLines.begin() + 7, "     C3 C4");
  d.HeaderLines.insert(d.HeaderLines.begin() + 8, " a comment");
  d.HeaderCount += 2;
  DeriveHeaderRows(d);
  // The line before ends in '=', so this line keeps its leading blanks.
  EXPECT_TRUE(ReplaceJobLine(d, 7, "C3 C5"));
  EXPECT_EQ(d.HeaderLines[7], "     C3 C5") << "still a continuation line";
  // A comment line keeps its leading blanks, and only its trailing blanks are cut.
  EXPECT_TRUE(ReplaceJobLine(d, 8, "  another comment  "));
  EXPECT_EQ(d.HeaderLines[8], "  another comment");
  EXPECT_TRUE(ReplaceJobLine(d, 9, "  BOND $H"));
  EXPECT_EQ(d.HeaderLines[9], "BOND $H") << "an instruction is stored trimmed";
}

} // namespace
} // namespace orva
