/*
 * Tests the peak table and peak deletion. PeakTableRows builds a heading row plus one row per
 * peak, with height, coordinates and the nearest bonded atom. DeletePeaks removes one peak or a
 * block, renumbers the table, and moves picks and selection flags to the new numbers.
 * PeakPrintLines writes rows as fixed-width text. The Peaks helper makes a workspace whose values
 * tell the original peak number.
 */
#include "orva/shelx/peak_table.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

// Peak i gets height 1 + i/10, FracX 0.123456789012·i and CartX i, so after a deletion CartX tells
// which original peak sits at an index. All arrays start at index 1.
Workspace Peaks(int n) {
  Workspace ws;
  ws.Limits = ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  ws.AsymAtomCount = ws.AtomCount = 2;
  ws.AtomLabels[1] = "C1", ws.AtomLabels[2] = "N2";
  for (int i = 1; i <= n; ++i) {
    ws.PeakHeights[i] = 1.0 + i / 10.0;
    ws.FracX[Peak][i] = 0.123456789012 * i;
    ws.FracY[Peak][i] = 0.5;
    ws.FracZ[Peak][i] = -0.25;
    ws.CartX[Peak][i] = i;
    ws.DeleteMarks[Peak][i] = 1;
  }
  ws.AsymPeakCount = ws.PeakCount = n;
  return ws;
}

TEST(PeakTable, RowsWithTheNearestBondedAtom) {
  Workspace ws = Peaks(3);
  // Each entry pairs a peak number with an atom number, and peak 3 has none. The lambda gives 1.5
  // to both atoms for peak 1, and for peak 2 gives 2.5 to atom 1 and 1.25 to atom 2.
  ws.Bonds[3] = {{1, 2}, {1, 1}, {2, 1}, {2, 2}};
  auto distance = [](int peak, int atom) { return peak == 1 ? 1.5 : (atom == 1 ? 2.5 : 1.25); };
  auto rows = PeakTableRows(ws, distance);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (PeakTableRow{"Peaks", "Height", "X", "Y", "Z", " ", "Nearest", "Distance"}));
  // 0.123456789012 is expected as "0.12345678", cut rather than rounded, which would give ...679.
  // Peak 1 keeps N2, the first of its two equal 1.5 distances.
  EXPECT_EQ(rows[1], (PeakTableRow{"Pk.1", "1.1", "0.12345678", "0.5", "-0.25", "", "N2", "1.5"}))
      << "the first of equal distances stays";
  EXPECT_EQ(rows[2][6], "N2");
  EXPECT_EQ(rows[2][7], "1.25");
  EXPECT_EQ(rows[3][6], "NONE");
  EXPECT_EQ(rows[3][7], "");
}

TEST(PeakTable, DeletingOnePeakOrABlock) {
  Workspace ws = Peaks(5);
  auto table = PeakTableRows(ws, [](int, int) { return 1.0; });
  ws.PickList[1] = {Peak, 4}, ws.PickList[2] = {NonH, 2}, ws.PickCount = 2;
  // Row 2 with count 1 deletes peak 2. Peaks 3 to 5 move down one, so index 2 now holds height 1.3
  // and CartX 3. The table keeps its heading plus four renumbered rows.
  ASSERT_TRUE(DeletePeaks(ws, 2, 1, &table));
  EXPECT_EQ(ws.AsymPeakCount, 4);
  EXPECT_EQ(ws.PeakCount, 4);
  EXPECT_DOUBLE_EQ(ws.CartX[Peak][2], 3) << "the old peak 3 is peak 2";
  EXPECT_DOUBLE_EQ(ws.PeakHeights[2], 1.3);
  EXPECT_EQ(ws.DeleteMarks[Peak][2], 0);
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[2][0], "Pk.2");
  EXPECT_EQ(table[2][1], "1.3");
  EXPECT_EQ(table[4][0], "Pk.4");
  EXPECT_EQ(ws.PickCount, 2) << "the pick of peak 4 is now the pick of peak 3";

  // Deleting rows 2 to 4 removes three of the four peaks, leaving one peak and a table of heading
  // plus one row.
  ASSERT_TRUE(DeletePeaks(ws, 2, 3, &table)) << "rows 2 to 4";
  EXPECT_EQ(ws.AsymPeakCount, 1);
  EXPECT_EQ(table.size(), 2u);

  // Rows beyond the last peak, or an empty table, delete nothing.
  EXPECT_FALSE(DeletePeaks(ws, 2, 1, &table));
  EXPECT_FALSE(DeletePeaks(ws, 0, 1, &table));
  // Row 1 exists, but a block of two runs past the last peak, so nothing is deleted.
  EXPECT_FALSE(DeletePeaks(ws, 1, 2, &table));
  EXPECT_EQ(ws.AsymPeakCount, 1);
  Workspace none = Peaks(0);
  EXPECT_FALSE(DeletePeaks(none, 1, 1, nullptr));
  EXPECT_EQ(none.AsymPeakCount, 0);
}

TEST(PeakTable, PicksOfLaterPeaksFollowTheirNewNumbers) {
  Workspace ws = Peaks(6);
  ws.PickList[1] = {Peak, 1}, ws.PickList[2] = {Peak, 3}, ws.PickList[3] = {Peak, 5};
  ws.PickList[4] = {NonH, 2}, ws.PickCount = 4;
  ws.SelFlags[Peak][5] = 1;
  // Deleting peaks 2 and 3 from six drops the pick of peak 3. The pick of peak 5 becomes peak 3,
  // peak 1 and the NonH pick stay, and the selection flag moves from 5 to 3.
  ASSERT_TRUE(DeletePeaks(ws, 2, 2, nullptr)) << "peaks 2 and 3";
  ASSERT_EQ(ws.PickCount, 3);
  EXPECT_EQ(ws.PickList[1], (std::array<int, 2>{Peak, 1}));
  EXPECT_EQ(ws.PickList[2], (std::array<int, 2>{Peak, 3})) << "the old peak 5";
  EXPECT_EQ(ws.PickList[3], (std::array<int, 2>{NonH, 2}));
  EXPECT_DOUBLE_EQ(ws.CartX[Peak][3], 5);
  EXPECT_EQ(ws.SelFlags[Peak][3], 1);
  EXPECT_EQ(ws.SelFlags[Peak][5], 0);
}

TEST(PeakTable, PrintedLines) {
  std::vector<PeakTableRow> t = {{"Pk.1", " 1.5 ", "abcdefghijklm", "", "", "", "C1", " 1.2 "}};
  auto lines = PeakPrintLines(t);
  ASSERT_EQ(lines.size(), 1u);
  // Each trimmed cell is padded to 12 characters: "Pk.1" gets 8 blanks. The 13-character cell is
  // written whole with no padding, the three empty cells give 36 blanks, and the last cell is not
  // padded.
  EXPECT_EQ(lines[0],
            "Pk.1        1.5         abcdefghijklm" + std::string(36, ' ') + "C1          1.2");
}

} // namespace
} // namespace orva
