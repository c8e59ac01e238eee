/*
 * Exercises the helpers that insert, replace and remove header lines while keeping HeaderRows in
 * step with HeaderLines and HeaderCount. HeaderRows holds the row of each marker keyword, such as
 * CELL, L.S., FMAP or WGHT. Each test builds a document through Header, edits it, and checks the
 * rows; one test also checks that a fresh DeriveHeaderRows finds the same rows. A row of 0 means
 * the keyword is absent, since row 0 is the TITL line.
 */
#include "orva/shelx/header_lines.h"

#include "common/errors.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

// DeriveHeaderRows runs last, so Rows matches the lines given.
InsDocument Header(const std::vector<std::string> &lines) {
  InsDocument d;
  d.HeaderLines = lines;
  d.HeaderCount = static_cast<int>(lines.size());
  DeriveHeaderRows(d);
  return d;
}

const std::vector<std::string> Typical = {"TITL x",
                                          "CELL 1 2 3 4 90 90 90",
                                          "ZERR 1 0 0 0 0 0 0",
                                          "LATT 1",
                                          "SFAC C",
                                          "UNIT 4",
                                          "L.S. 10",
                                          "BOND",
                                          "FMAP 2",
                                          "PLAN 20",
                                          "WGHT 0.1"};

TEST(HeaderLines, InsertBeforeLsMovesTheMarkersBehind) {
  InsDocument d = Header(Typical);
  // 500 is the cmd_max bound. The lines go in at the L.S. row, 6, and every marker from there
  // moves down by the two lines inserted: L.S. goes from 6 to 8 and WGHT from 10 to 12.
  int row = InsertHeaderLines(d, 500, {"DFIX 1.5 C1 C2", "DFIX 1.5 C2 C3"});
  EXPECT_EQ(row, 6);
  EXPECT_EQ(d.HeaderLines[6], "DFIX 1.5 C1 C2");
  EXPECT_EQ(d.HeaderLines[7], "DFIX 1.5 C2 C3");
  EXPECT_EQ(d.HeaderLines[8], "L.S. 10");
  EXPECT_EQ(d.HeaderCount, 13);
  HeaderRows want;
  want.CellRow = 1, want.ZerrRow = 2, want.SfacRow = 4, want.UnitRow = 5, want.LsRow = 8;
  want.FmapRow = 10, want.PlanRow = 11, want.WghtRow = 12;
  EXPECT_EQ(d.Rows, want);
  // The markers still name their keywords, as a fresh derivation finds them.
  InsDocument again = d;
  DeriveHeaderRows(again);
  EXPECT_EQ(again.Rows, d.Rows);
}

TEST(HeaderLines, WithoutLsTheLinesCloseTheHeaderAndTitlStaysFirst) {
  InsDocument d = Header({"TITL x", "CELL 1 2 3 4 90 90 90", "SFAC C", "UNIT 4"});
  // With no L.S. the line goes at the end of the header, row 4, after the old last row.
  int row = InsertHeaderLines(d, 500, {"REM SPCG x"});
  EXPECT_EQ(row, 4);
  EXPECT_EQ(d.HeaderLines[0], "TITL x");
  EXPECT_EQ(d.HeaderLines[4], "REM SPCG x");
  EXPECT_EQ(d.Rows.LsRow, 0);
  EXPECT_EQ(d.Rows.UnitRow, 3);
}

TEST(HeaderLines, ReplaceMovesEveryMarkerBehindAndRemoveDerivesThemAgain) {
  InsDocument d = Header({"TITL x", "CELL 1 2 3 4 90 90 90", "HTAB", "REM SPCG   P1    1    1",
                          "L.S. 4", "FMAP 2", "TWO LAST CELL 1"});
  // Row 2 becomes three rows, so the count is 7 − 1 + 3 = 9, and SPCG, L.S. and FMAP move from 3,
  // 4 and 5 to 5, 6 and 7. CELL above is untouched, and "TWO LAST CELL 1" is not taken as CELL.
  ReplaceHeaderLine(d, 500, 2, {"HTAB O1 O2", "HTAB O1 O3", "HTAB O4 O2"});
  EXPECT_EQ(d.HeaderCount, 9);
  EXPECT_EQ(d.Rows.SpcgRow, 5);
  EXPECT_EQ(d.Rows.LsRow, 6);
  EXPECT_EQ(d.Rows.FmapRow, 7);
  EXPECT_EQ(d.Rows.CellRow, 1);

  // Removing a marker's own row clears that marker rather than pointing it at the next row, and
  // every marker below moves up by one.
  RemoveHeaderLine(d, d.Rows.FmapRow);
  EXPECT_EQ(d.Rows.FmapRow, 0) << "never the line that followed";
  RemoveHeaderLine(d, d.Rows.SpcgRow);
  EXPECT_EQ(d.Rows.SpcgRow, 0);
  EXPECT_EQ(d.Rows.LsRow, 5);
  EXPECT_EQ(d.HeaderLines[5], "L.S. 4");
}

// The later CELL line wins, a keyword after leading blanks marks nothing, and "l.s." counts, so
// matching ignores case.
TEST(HeaderLines, TheLastOfTwoLinesIsTheMarkerAndBlanksHideKeywords) {
  InsDocument d = Header({"TITL x", "CELL 1 1 1 1 90 90 90", "CELL 2 2 2 2 90 90 90",
                          "     CELL continued", " FMAP 2", "l.s. 4"});
  EXPECT_EQ(d.Rows.CellRow, 2);
  EXPECT_EQ(d.Rows.FmapRow, 0);
  EXPECT_EQ(d.Rows.LsRow, 5);
}

TEST(HeaderLines, AnInsertionPastCmdMaxIsRefusedAndChangesNothing) {
  InsDocument d = Header(Typical); // 11 lines; cmd_max 11 holds 12
  // Eleven lines plus one is twelve, which cmd_max 11 still allows.
  EXPECT_NO_THROW(InsertHeaderLines(d, 11, {"ANIS"}));
  // before is taken after the accepted insertion; the refused one must throw before changing
  // anything, leaving d equal to it.
  InsDocument before = d;
  try {
    InsertHeaderLines(d, 11, {"ANIS"});
    FAIL();
  } catch (const common::CapacityError &e) {
    EXPECT_STREQ(e.what(),
                 "The number of instruction lines (cmd_max) exceeds the Maximum allowed (11)!!");
  }
  EXPECT_EQ(d.HeaderCount, before.HeaderCount);
  EXPECT_EQ(d.Rows, before.Rows);
}

} // namespace
} // namespace orva
