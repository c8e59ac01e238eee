/*
 * Checks that Table<T> acts as a resizable vector whose unwritten rows read as value-initialised.
 * It covers copies that own their rows, shrinking then growing, references that stay put while
 * other rows are written, and insert and erase. It also checks the element rows and the
 * limit-sized tables that a Workspace copy carries with it.
 */
#include "orva/model/workspace.h"

#include <gtest/gtest.h>

#include <string>

using namespace orva;

TEST(ModelTable, ReadsLikeAVectorOfItsSize) {
  Table<std::string> t(1001);
  const Table<std::string> &view = t;
  EXPECT_EQ(t.size(), 1001u);
  EXPECT_EQ(view[1000], "") << "a row never written reads empty";
  t[700] = "C1";
  EXPECT_EQ(view[700], "C1");
  EXPECT_EQ(view[699], "");
  EXPECT_EQ(view[701], "");

  Table<std::string> copy = t;
  EXPECT_EQ(copy, t);
  copy[700] = "C2";
  EXPECT_EQ(t[700], "C1") << "a copy owns its rows";
  EXPECT_NE(copy, t);

  // Shrinking to 650 drops row 700, so growing back to 1001 value-initialises it instead of
  // restoring "C1".
  t.resize(650);
  t.resize(1001);
  EXPECT_EQ(view[700], "") << "rows dropped by a smaller size come back empty";

  std::vector<std::string> rows(view.begin() + 699, view.begin() + 702);
  EXPECT_EQ(rows, (std::vector<std::string>{"", "", ""}));

  // Rows on both sides of where storage is split, dropped and grown again.
  Table<int> n(200);
  for (size_t i : {15u, 16u, 47u, 48u, 111u, 112u})
    n[i] = static_cast<int>(i);
  // resize(47) keeps rows 0 to 46, so 15 and 16 survive while 47, 48 and 112 come back as 0.
  n.resize(47);
  n.resize(200);
  EXPECT_EQ(n[15], 15);
  EXPECT_EQ(n[16], 16);
  EXPECT_EQ(n[47], 0);
  EXPECT_EQ(n[48], 0);
  EXPECT_EQ(n[112], 0);
}

// Copying a Workspace copies its element rows, so editing or appending in the copy leaves the
// original's two rows unchanged.
TEST(ModelTable, ElementRowsCopiedWithAModelChangeOnlyThere) {
  Workspace a;
  a.ElementDefinitions = {{{"Lab 1", "Lab 2", "Lab 3", "AW", "Radius", "Color Code"}},
                          {{"C", "C", "c", "12.011", "0.77", "100"}}};
  Workspace b = a;
  b.ElementDefinitions[1].Fields[4] = "0.5";
  EXPECT_EQ(a.ElementDefinitions[1].Fields[4], "0.77");
  EXPECT_EQ(b.ElementDefinitions[1].Fields[4], "0.5");
  b.ElementDefinitions.push_back({});
  EXPECT_EQ(a.ElementDefinitions.size(), 2u);
  EXPECT_EQ(b.ElementDefinitions.size(), 3u);
  const std::vector<ElementDefinition> &rows = a.ElementDefinitions;
  EXPECT_EQ(rows[1].Fields[0], "C");
}

TEST(ModelTable, ARowStaysInPlaceWhileOthersAreWritten) {
  Table<double> t(10001);
  double &first = t[1];
  first = 0.25;
  for (size_t i = 2; i < t.size(); ++i)
    t[i] = static_cast<double>(i);
  // Row 1 keeps its address after 9999 other rows are written.
  EXPECT_EQ(&first, &t[1]);
  EXPECT_EQ(first, 0.25);
  // Shifting rows up, as inserting an atom does, reads each row before the next is made.
  for (size_t i = t.size() - 1; i > 1; --i)
    t[i] = t[i - 1];
  // Going down from the top, t[2] takes row 1's 0.25 and t[10000] takes 9999 before row 9999 is
  // overwritten.
  EXPECT_EQ(t[2], 0.25);
  EXPECT_EQ(t[10000], 9999.0);
}

TEST(ModelTable, InsertEraseAndFillKeepTheSize) {
  Table<std::string> h(6);
  h[0] = "TITL", h[1] = "CELL", h[2] = "L.S. 4";
  // An empty range erases nothing. The insert at 2 then grows the table to 7 rows and moves "L.S.
  // 4" to row 3.
  h.erase(h.begin() + 1, h.begin() + 1); // nothing removed
  h.insert(h.begin() + 2, "DFIX 1.5 C1 C2");
  EXPECT_EQ(h.size(), 7u);
  EXPECT_EQ(h[1], "CELL");
  EXPECT_EQ(h[2], "DFIX 1.5 C1 C2");
  EXPECT_EQ(h[3], "L.S. 4");
  h.erase(h.begin());
  EXPECT_EQ(h.size(), 6u);
  EXPECT_EQ(h[0], "CELL");
  EXPECT_EQ(h[5], "");

  Table<int> marks(200);
  std::fill(marks.begin(), marks.end(), 1);
  EXPECT_EQ(marks[199], 1);
  marks.assign(200, 0);
  EXPECT_EQ(marks[199], 0);
}

// A refused file leaves the model it was to replace whole, rows past the counts included.
TEST(ModelTable, AModelCopiedBySizeKeepsEveryRow) {
  Workspace ws;
  ws.Limits = ArrayLimits::Defaults();
  // Set_Array_MaxClick sizes the tables from the default limits. The copy must then carry rows
  // such as 9000, far past any atom count.
  ws.Set_Array_MaxClick();
  ws.AtomLabels[3] = "O3";
  ws.CartX[NonH][9000] = 1.5;
  ws.ParamCodes[1][999][4] = 10;
  Workspace copy = ws;
  EXPECT_EQ(copy.AtomLabels, ws.AtomLabels);
  EXPECT_EQ(copy.CartX[NonH][9000], 1.5);
  EXPECT_EQ(copy.ParamCodes[1][999][4], 10);
  EXPECT_EQ(copy.CartX[NonH].size(), 10001u);
}
