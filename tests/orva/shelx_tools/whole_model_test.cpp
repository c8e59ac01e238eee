/*
 * Tests three whole-model operations on a Workspace: inverting the structure, the caveat text
 * shown before an inversion, and reading the peak list of another result file over the current
 * model. Each test starts from Model, which fills coordinate rows for non-H atoms, hydrogens and
 * peaks. Model also sets each total count above its asymmetric count, as if symmetry copies were
 * on show. The tests then check counts, coordinates, caveat wording, pick lists and that a failed
 * read leaves the peaks as they were.
 */
#include "orva/shelx/whole_model.h"

#include "common/errors.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

// Kind k runs 1..3, and counts[0] only pads the array so it can be indexed by kind. Each value
// depends on both row and kind, for example k 1, i 2 gives (0.21, -0.4, 2.3), so rows swapped
// between kinds would show.
Workspace Model(int atoms, int hs, int peaks) {
  Workspace ws;
  ws.Limits = ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  const int counts[4] = {0, atoms, hs, peaks};
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= counts[k]; ++i) {
      ws.FracX[k][i] = 0.1 * i + 0.01 * k;
      ws.FracY[k][i] = -0.2 * i;
      ws.FracZ[k][i] = 0.3 + i;
    }
  ws.AsymAtomCount = atoms, ws.AsymHCount = hs, ws.AsymPeakCount = peaks;
  ws.AtomCount = atoms + 4, ws.HCount = hs + 2, ws.PeakCount = peaks + 1; // copies shown
  return ws;
}

TEST(WholeModel, InvertingTwiceRestoresTheCoordinatesAndDropsTheCopies) {
  Workspace ws = Model(3, 2, 2), start = ws;
  InvertStructure(ws);
  // After the inversion each total count is back at its asymmetric count (3, 2, 2), so the copies
  // are gone.
  EXPECT_EQ(ws.AtomCount, 3);
  EXPECT_EQ(ws.HCount, 2);
  EXPECT_EQ(ws.PeakCount, 2);
  EXPECT_DOUBLE_EQ(ws.FracX[1][2], 1 - start.FracX[1][2]);
  EXPECT_DOUBLE_EQ(ws.FracY[3][1], 1 - start.FracY[3][1]);
  InvertStructure(ws);
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= 2; ++i) {
      // A tolerance is used because 1 - (1 - x) need not give back x bit for bit.
      EXPECT_NEAR(ws.FracX[k][i], start.FracX[k][i], 1e-12);
      EXPECT_NEAR(ws.FracZ[k][i], start.FracZ[k][i], 1e-12);
    }
}

TEST(WholeModel, InvertCaveatsFollowTheHeaderOperators) {
  struct Case {
    const char *group;
    std::vector<std::string> lines;
    bool warned;
  } cases[] = {
      {"P21", {"LATT -1", "SYMM -X, 1/2+Y, -Z"}, false},
      {"P21/c", {"LATT 1", "SYMM -X, 0.5+Y, 0.5-Z"}, false},
      {"P41", {"LATT -1", "SYMM -X, -Y, 1/2+Z", "SYMM -Y, X, 1/4+Z", "SYMM Y, -X, 3/4+Z"}, true},
      {"Fdd2",
       {"LATT -4", "SYMM -X, -Y, Z", "SYMM 1/4+X, 1/4-Y, 1/4+Z", "SYMM 1/4-X, 1/4+Y, 1/4+Z"},
       true},
      {"I-42d",
       {"LATT -2", "SYMM -X, -Y, Z", "SYMM Y, -X, -Z", "SYMM -Y, X, -Z", "SYMM 1/2-X, Y, 3/4-Z",
        "SYMM 1/2+X, -Y, 3/4-Z", "SYMM 1/2-Y, -X, 3/4+Z", "SYMM 1/2+Y, X, 3/4+Z"},
       true},
      {"I41/a (centric, origin at -1)",
       {"LATT 2", "SYMM -X, 1/2-Y, Z", "SYMM 3/4-Y, 1/4+X, 1/4+Z", "SYMM 3/4+Y, 3/4-X, 3/4+Z"},
       false},
  };
  for (const auto &c : cases) {
    Workspace ws = Model(2, 0, 0);
    ws.Doc.HeaderLines = {"TITL x", "CELL 0.7 5 5 5 90 90 90"};
    for (const auto &l : c.lines)
      ws.Doc.HeaderLines.push_back(l);
    ws.Doc.HeaderLines.push_back("L.S. 4");
    ws.Doc.HeaderCount = static_cast<int>(ws.Doc.HeaderLines.size());
    // The group chosen in the panel does not matter.
    ws.SpaceGroup.Group = 76, ws.SpaceGroup.Name = "P41", ws.SpaceGroup.NameRed = false;
    // Only the presence of the warning phrase is checked. Per the table, the header's own LATT and
    // SYMM lines decide it, and the P41 group set on the workspace just above does not.
    EXPECT_EQ(InvertCaveat(ws).find("enantiomorphic space group or an origin shift") !=
                  std::string::npos,
              c.warned)
        << c.group;
  }
  Workspace ws = Model(2, 0, 0);
  ws.AtomLabels[2] = "O7";
  // With code 21 in ParamCodes at index 2, the caveat is expected to name O7, the label at that
  // same index, as tied.
  ws.ParamCodes[1][2][1] = 21;
  EXPECT_NE(InvertCaveat(ws).find("The coordinates of O7 are tied"), std::string::npos)
      << InvertCaveat(ws);
}

TEST(WholeModel, OverlayPeaks) {
  std::vector<std::string> file = {"TITL other", "CELL 1 5 5 5 90 90 90", "FVAR 1",
                                   "C1 1 0.1 0.2 0.3 11 0.05"};
  file.push_back("REM Q1 is no peak here: the last Q1 row counts");
  file.push_back("Q1   1  0.5 0.5 0.5  11.0  0.05  9.99");
  for (int q = 1; q <= 10; ++q)
    file.push_back("Q" + std::to_string(q) + "   1  0." + std::to_string(q) +
                   "  0.25  -0.125  11.00000  0.05    1.2" + std::to_string(q));
  file.push_back("QUIT as a word");
  Workspace ws = Model(2, 1, 3);
  ws.PickList[1] = {Peak, 2}, ws.PickList[2] = {NonH, 1}, ws.PickCount = 2;
  ASSERT_TRUE(ReadOverlayPeaks(ws, file));
  // The new peak count also becomes the total count, so the copy of the old peaks (total 4 against
  // 3 asymmetric) is dropped.
  EXPECT_EQ(ws.AsymPeakCount, 10);
  EXPECT_EQ(ws.PeakCount, 10);
  EXPECT_EQ(ws.AsymAtomCount, 2) << "atoms untouched";
  // Peak 1 has 1.21, not the 9.99 of the earlier Q1 row, so the later Q1 row starts the list. Peak
  // 10's height text is "1.2" + "10", which gives 1.210.
  EXPECT_DOUBLE_EQ(ws.PeakHeights[1], 1.21);
  EXPECT_DOUBLE_EQ(ws.PeakHeights[10], 1.210);
  EXPECT_DOUBLE_EQ(ws.FracX[3][10], 0.10);
  EXPECT_DOUBLE_EQ(ws.FracZ[3][3], -0.125);
  EXPECT_EQ(ws.PickCount, 1) << "a picked old peak is released";
  EXPECT_EQ(ws.PickList[1][0], NonH);

  Workspace kept = ws;
  EXPECT_FALSE(ReadOverlayPeaks(kept, {"REM no title", "Q1 1 0 0 0 11 0.05 3"}));
  EXPECT_FALSE(ReadOverlayPeaks(kept, {"CELL 1", "TITL", "Q1 1 0 0 0 11 0.05 3"}));
  EXPECT_EQ(kept.AsymPeakCount, 10);
  EXPECT_TRUE(ReadOverlayPeaks(kept, {"TITL", "FVAR 1", "C1 1 0 0 0 11 0.05"}));
  EXPECT_EQ(kept.AsymPeakCount, 0) << "no Q1 row: every peak goes";

  // The conversion error from "0.2a" and the capacity error from AtmMax 5 against ten peaks both
  // leave the count at 10.
  Workspace bad = ws;
  EXPECT_THROW(ReadOverlayPeaks(bad, {"TITL", "Q1 1 0.1 0.2a 0.3 11 0.05 3"}),
               common::ConversionError);
  EXPECT_EQ(bad.AsymPeakCount, 10);
  bad.Limits.AtmMax = 5;
  EXPECT_THROW(ReadOverlayPeaks(bad, file), common::CapacityError);
  EXPECT_EQ(bad.AsymPeakCount, 10);
}

} // namespace
} // namespace orva
