/*
 * Checks UnitCellClick and DetectMaxMin on small hand-built structures. It covers the centroid of
 * the non-H atoms, the cell that centroid lies in, and the packing range written around that cell.
 * It also covers the fallbacks used when there are no non-H atoms, and how the view is centred on
 * the centroid and scaled to the kinds of atom shown. In the reference points, row 1 holds
 * fractional values and row 2 angstrom values; point 0 is the centroid.
 */
#include "orva/view/geometry.h"
#include "orva/view/unit_cell.h"
#include "view_model.h"

#include <gtest/gtest.h>

using namespace orva;

namespace {

TEST(UnitCell, CentroidCellAndPackingRange) {
  // Each case gives the centroid coordinate, its lower cell index, and the packing-range texts and
  // spin values expected on every axis. For example, -0.2 gives cell -1, texts "-1.1" and "0.1",
  // and spins -11 and 1 (ten times the texts).
  struct Case {
    double c;
    int lower;
    const char *edit1, *edit2;
    int spin1, spin2;
  } cases[] = {{0.73, 0, "-0.1", "1.1", -1, 11},    {0.999, 0, "-0.1", "1.1", -1, 11},
               {-0.2, -1, "-1.1", "0.1", -11, 1},   {-0.3, -1, "-1.1", "0.1", -11, 1},
               {-1.0, -2, "-2.1", "-0.9", -21, -9}, {1.0, 1, "0.9", "2.1", 9, 21},
               {12.5, 12, "11.9", "13.1", 119, 131}};
  for (const auto &c : cases) {
    Workspace ws = viewtest::HandWorkspace();
    // Two atoms whose mean is c along a, b and c.
    viewtest::AddAtom(ws, "C1", 1, c.c - 0.25, c.c - 0.25, c.c - 0.25);
    // Atoms at c - 0.25 and c + 0.25 average to exactly c on each axis.
    viewtest::AddAtom(ws, "C2", 1, c.c + 0.25, c.c + 0.25, c.c + 0.25);
    viewtest::AddH(ws, "H1", 5, 5, 5); // hydrogen atoms do not move the centroid
    UnitCellClick(ws);
    const ReferencePoints &rp = ws.RefPoints;
    EXPECT_NEAR(rp.X[1][0], c.c, 1e-12);
    EXPECT_EQ(CellIndex(c.c), c.lower) << c.c;
    // Corner 1 sits at the lower index, corner 2 one cell along a, corners 4 and 5 one along b and
    // c, and corner 7 is the opposite corner.
    EXPECT_EQ(rp.X[1][1], c.lower);
    EXPECT_EQ(rp.X[1][2], c.lower + 1);
    EXPECT_EQ(rp.Y[1][4], c.lower + 1);
    EXPECT_EQ(rp.Z[1][5], c.lower + 1);
    EXPECT_EQ(rp.X[1][7], c.lower + 1);
    EXPECT_EQ(rp.Z[1][7], c.lower + 1);
    for (int axis = 0; axis < 3; ++axis) {
      // Edits and Spins are 1-based, two slots per axis: a in 1 and 2, b in 3 and 4, c in 5 and 6.
      EXPECT_EQ(ws.PackingRange.Edits[2 * axis + 1], c.edit1) << c.c;
      EXPECT_EQ(ws.PackingRange.Edits[2 * axis + 2], c.edit2) << c.c;
      EXPECT_EQ(ws.PackingRange.Spins[2 * axis + 1], c.spin1) << c.c;
      EXPECT_EQ(ws.PackingRange.Spins[2 * axis + 2], c.spin2) << c.c;
    }
  }
}

TEST(UnitCell, CentroidFallsBackWhenThereAreNoAtoms) {
  // Without non-H atoms: the H atoms, then the peaks, then the cell origin. Never NaN.
  struct Case {
    bool h, peak;
    // The centroid coordinate expected on every axis.
    double expected;
  } cases[] = {{true, true, 0.3}, {false, true, 0.6}, {false, false, 0.0}};
  for (const auto &c : cases) {
    Workspace ws = viewtest::HandWorkspace();
    if (c.h)
      viewtest::AddH(ws, "H1", 0.3, 0.3, 0.3);
    if (c.peak)
      viewtest::AddPeak(ws, 1.0, 0.6, 0.6, 0.6);
    viewtest::Frame(ws);
    EXPECT_NEAR(ws.RefPoints.X[1][0], c.expected, 1e-12);
    EXPECT_NEAR(ws.RefPoints.Z[1][0], c.expected, 1e-12);
    // Even with nothing but the cell, the scale must come out finite and positive.
    EXPECT_TRUE(std::isfinite(ws.View.ViewScale));
    EXPECT_GT(ws.View.ViewScale, 0);
    if (c.peak) {
      EXPECT_TRUE(std::isfinite(ws.CartX[Peak][1]));
    }
  }
}

TEST(UnitCell, DetectMaxMinCentresFramesAndScales) {
  // An orthogonal cell, so fractional to angstrom is a plain scaling by 10, 12 and 14.
  Workspace ws = viewtest::HandWorkspace(10, 12, 14, 90, 90, 90);
  viewtest::AddAtom(ws, "C1", 1, 0.1, 0.2, 0.3);
  viewtest::AddAtom(ws, "C2", 1, 0.3, 0.2, 0.3);
  viewtest::AddH(ws, "H1", 0.2, 0.5, 0.3);
  viewtest::AddPeak(ws, 1.0, 0.2, 0.2, 0.9);
  // A mark set before framing, which DetectMaxMin clears outside group-move mode.
  ws.SelFlags[NonH][1] = 1;
  UnitCellClick(ws);
  ws.Switches.ShowHs = false;
  ws.Switches.ShowPks = false;
  DetectMaxMin(ws);
  // Centroid (0.2, 0.2, 0.3) = (2, 2.4, 4.2) angstrom.
  EXPECT_NEAR(ws.View.ViewCenterX, 2, 1e-12);
  EXPECT_NEAR(ws.View.ViewCenterZ, 4.2, 1e-12);
  // C1 at 0.1 * 10 = 1 angstrom, less the centroid's 2, gives -1.
  EXPECT_NEAR(ws.CartX[NonH][1], -1, 1e-12);
  EXPECT_NEAR(ws.CartX[NonH][2], 1, 1e-12);
  // H1 at 0.5 * 12 = 6, less 2.4, gives 3.6.
  EXPECT_NEAR(ws.CartY[Hydrogen][1], 3.6, 1e-12);
  // The peak at 0.9 * 14 = 12.6, less 4.2, gives 8.4.
  EXPECT_NEAR(ws.CartZ[Peak][1], 8.4, 1e-12);
  // Corner 1 is the origin, corner 7 the opposite corner, point 9 the origin image.
  EXPECT_NEAR(ws.RefPoints.X[2][1], -2, 1e-12);
  EXPECT_NEAR(ws.RefPoints.Y[2][7], 12 - 2.4, 1e-12);
  EXPECT_NEAR(ws.RefPoints.Z[2][9], -4.2, 1e-12);
  EXPECT_NEAR(ws.RefPoints.X[2][0], 2, 1e-12);
  EXPECT_EQ(ws.SelFlags[NonH][1], 0);
  // Only the shown kinds count for the extent, which grows with the far peak.
  EXPECT_NEAR(ws.View.ViewScale, 2 * 1 * 1.1, 1e-12);
  EXPECT_EQ(ws.View.BaseViewScale, ws.View.ViewScale);
  ws.Switches.ShowHs = true;
  DetectMaxMin(ws);
  EXPECT_NEAR(ws.View.ViewScale, 2 * 3.6 * 1.1, 1e-12);
  ws.Switches.ShowPks = true;
  DetectMaxMin(ws);
  EXPECT_NEAR(ws.View.ViewScale, 2 * 8.4 * 1.1, 1e-12);
  // Hiding the peaks again brings the scale back down, so the scale is recomputed on each call.
  ws.Switches.ShowPks = false;
  DetectMaxMin(ws);
  EXPECT_NEAR(ws.View.ViewScale, 2 * 3.6 * 1.1, 1e-12);

  // The group-move mode keeps its marks; copies keep their old coordinates.
  ws.SelFlags[NonH][2] = 2;
  ws.Modes.MoveGrp = true;
  // Raising AtomCount past AsymAtomCount makes atom 3 a copy, whose hand-set view coordinate must
  // survive.
  ws.AtomCount = 3;
  viewtest::SetCart(ws, NonH, 3, 9, 9, 9);
  DetectMaxMin(ws);
  EXPECT_EQ(ws.SelFlags[NonH][2], 2);
  EXPECT_EQ(ws.CartX[NonH][3], 9);
}

} // namespace
