/*
 * Tests view navigation on a small monoclinic model. It covers turns about the view axes and an
 * in-plane axis, and the step and pause arithmetic of the spinners and track bars. It also covers
 * Adjust mode, zoom scaling, the drawing-width buttons and the reset of navigation state.
 * Coordinates flattens every atom, hydrogen and peak position plus reference points 0..10 of set
 * 2, so a whole view can be compared after each change.
 */
#include "orva/view/navigation.h"
#include "view_model.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orva;

namespace {

Workspace Model() {
  Workspace ws = viewtest::HandWorkspace(8, 9, 10, 90, 100, 90);
  viewtest::AddAtom(ws, "C1", 1, 0.1, 0.2, 0.3);
  viewtest::AddAtom(ws, "C2", 1, 0.3, 0.1, 0.2);
  viewtest::AddAtom(ws, "C3", 1, 0.2, 0.4, 0.1);
  viewtest::AddH(ws, "H1", 0.15, 0.25, 0.35);
  viewtest::AddPeak(ws, 1, 0.4, 0.4, 0.4);
  viewtest::Frame(ws);
  return ws;
}

std::vector<double> Coordinates(const Workspace &ws) {
  std::vector<double> v;
  for (int kind = NonH; kind <= Peak; ++kind) {
    int n = kind == NonH ? ws.AtomCount : kind == Hydrogen ? ws.HCount : ws.PeakCount;
    for (int i = 1; i <= n; ++i)
      v.insert(v.end(), {ws.CartX[kind][i], ws.CartY[kind][i], ws.CartZ[kind][i]});
  }
  for (int p = 0; p <= 10; ++p)
    v.insert(v.end(), {ws.RefPoints.X[2][p], ws.RefPoints.Y[2][p], ws.RefPoints.Z[2][p]});
  return v;
}

void ExpectSame(const std::vector<double> &a, const std::vector<double> &b, double tol) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t n = 0; n < a.size(); ++n)
    EXPECT_NEAR(a[n], b[n], tol) << n;
}

TEST(Navigation, ThirtyDegreesAndBackRestoresTheView) {
  Workspace ws = Model();
  const auto before = Coordinates(ws);
  int last = 0;
  const int n = DisplayedCount(ws);
  for (int axis = 0; axis < 3; ++axis) {
    auto turn = [&](double a) {
      axis == 0 ? RotateAboutX(ws, a) : axis == 1 ? RotateAboutY(ws, a) : RotateAboutZ(ws, a);
    };
    // RotationStep turns the new position into a step from the last one and stores the new
    // position in last. From 0 to 30 the step is 30/57.2957... radians, and going back to 0 gives
    // the opposite step.
    double a = RotationStep(ws.View, last, 30, 1.0, 1.2, n);
    EXPECT_NEAR(a, 30 / 57.29577951308232, 1e-15);
    EXPECT_EQ(ws.View.RotAngle, a);
    turn(a);
    // The sum of C1's three coordinate changes must exceed 1e-3, so the turn really moved it.
    EXPECT_GT(std::fabs(Coordinates(ws)[0] - before[0]) +
                  std::fabs(Coordinates(ws)[1] - before[1]) +
                  std::fabs(Coordinates(ws)[2] - before[2]),
              1e-3);
    turn(RotationStep(ws.View, last, 0, 1.0, 1.2, n));
    EXPECT_EQ(last, 0);
    ExpectSame(Coordinates(ws), before, 1e-12);
  }
  // The 30 degree turn about X takes view (0, 1, 0) to (0, cos 30, sin 30); the centre stays.
  ws.AtomCount = 4;
  viewtest::SetCart(ws, NonH, 4, 0, 1, 0);
  RotateAboutX(ws, 30 / 57.29577951308232);
  EXPECT_NEAR(ws.CartY[NonH][4], std::sqrt(3.0) / 2, 1e-15);
  EXPECT_NEAR(ws.CartZ[NonH][4], 0.5, 1e-15);
  EXPECT_EQ(ws.RefPoints.X[2][0], before[before.size() - 33]);
}

TEST(Navigation, SharedLastPositionAndPauses) {
  ViewState v;
  int last = 0;
  // A spinner to 10, then the track bar of the same axis to 30: a 20 degree turn.
  RotationStep(v, last, 10, 1.0, 1.2, 100);
  // The last position is shared: after 10 the move to 30 gives a 20 degree step.
  EXPECT_NEAR(RotationStep(v, last, 30, 1.0, 1.2, 100) * 57.29577951308232, 20, 1e-12);
  // Zero steps of the reset: Round(6 sqrt n) for a track bar, Round(8 sqrt n) for SpinEdit4.
  RotationStep(v, last, 30, 1.0, 1.2, 100);
  EXPECT_EQ(v.RedrawPause, 60);
  RotationStep(v, last, 30, 0.8, 1.6, 100);
  EXPECT_EQ(v.RedrawPause, 80);
  v.ViewScale = 20;
  int shiftLast = 0;
  // From 0 to 50 with ViewScale 20 the track bar shift is 10. The spinner then moves from 50 to
  // 70, a change of 20, giving 20·20·100/40000 = 1, and stores 70.
  EXPECT_DOUBLE_EQ(ShiftStepFromTrackBar(v, shiftLast, 50), 10);
  EXPECT_DOUBLE_EQ(ShiftStepFromSpinner(v, shiftLast, 70, 100), 20 * 20 * 100 / 40000.0);
  EXPECT_EQ(shiftLast, 70);
  v.ShiftStep = 0;
  // With a zero shift step and n 100 the pause is 50 ms.
  EXPECT_EQ(ShiftPause(v, 100), 50);
}

TEST(Navigation, AdjustKeepsSelectedAtomsAndMovesPeaks) {
  Workspace ws = Model();
  ws.Modes.Adjust = true;
  ws.SelFlags[NonH][1] = 1;
  ws.SelFlags[NonH][2] = 1;
  ws.SelFlags[Hydrogen][1] = 1;
  ws.SelFlags[Peak][1] = 1;
  const auto before = Coordinates(ws);
  RotateAboutZ(ws, 0.7);
  ShiftAlong(ws, 1, 2.0);
  const auto after = Coordinates(ws);
  // Values 0-5 are C1 and C2 and 9-11 are H1, all selected and unmoved. Value 6 is C3 and value 12
  // is the peak.
  for (int n : {0, 1, 2, 3, 4, 5, 9, 10, 11})
    EXPECT_EQ(after[n], before[n]) << n; // C1, C2, H1
  EXPECT_NE(after[6], before[6]);        // C3 turns
  EXPECT_NE(after[12], before[12]);      // the peak always moves
}

TEST(Navigation, InPlaneAxisAndZoom) {
  Workspace a = Model(), b = Model();
  // Direction 0 turns about the view's (0, 1, 0), so the result must match RotateAboutY within
  // rounding.
  RotateAboutInPlaneAxis(a, 0, 0.6); // direction 0: the axis (0, 1, 0)
  RotateAboutY(b, 0.6);
  ExpectSame(Coordinates(a), Coordinates(b), 1e-12);
  EXPECT_EQ(ZoomedScale(7.5, 100), 7.5);
  // Each zoom step past 100 divides the scale by 1.06, and each step below 100 multiplies it: 110
  // gives 7.5 / 1.06^10.
  EXPECT_NEAR(ZoomedScale(7.5, 110), 7.5 / std::pow(1.06, 10), 1e-12);
  EXPECT_NEAR(ZoomedScale(7.5, 90), 7.5 * std::pow(1.06, 10), 1e-12);
  EXPECT_NEAR(ZoomedScale(7.5, 300), 7.5 / std::pow(1.06, 200), 1e-15);
}

TEST(Navigation, DrawingWidthButtons) {
  // Bond widths 1..10 give the other widths 1, 1, 2, 2, 2, 3, 4, 4, 4, 5.
  const int half[11] = {0, 1, 1, 2, 2, 2, 3, 4, 4, 4, 5};
  for (int w = 1; w <= 10; ++w) {
    GraphicsSettings g;
    // Each case starts one below the target width and steps up. Width 1 is reached by stepping
    // down from 2, since it has no lower start.
    g.Sizes[1] = w - 1;
    g.Sizes[2] = 50;
    if (w == 1) {
      g.Sizes[1] = 2;
      DrawingWidthsDown(g);
    } else {
      DrawingWidthsUp(g);
    }
    ASSERT_EQ(g.Sizes[1], w);
    for (int n : {3, 4, 5, 6, 7})
      EXPECT_EQ(g.Sizes[static_cast<size_t>(n)], half[w]) << w;
  }
  GraphicsSettings g;
  g.Sizes[1] = 1;
  g.Sizes[2] = 10;
  // At width 1 the down step changes neither size. At width 10 the up step keeps width 10 but
  // still raises Sizes[2] from 95 to 100.
  DrawingWidthsDown(g);
  EXPECT_EQ(g.Sizes[1], 1);
  EXPECT_EQ(g.Sizes[2], 10);
  g.Sizes[1] = 10;
  g.Sizes[2] = 95;
  DrawingWidthsUp(g);
  EXPECT_EQ(g.Sizes[1], 10);
  EXPECT_EQ(g.Sizes[2], 100);
}

TEST(Navigation, ResetState) {
  Workspace ws = Model();
  ws.View.RotPosX = 30;
  ws.View.ShiftPosZ = -4;
  ws.PickCount = 2;
  ws.DistAtom1Set = ws.DistAtom1Index = 1;
  ws.View.DelayFactor1 = 0.8;
  ResetNavigationState(ws, 801, 600);
  EXPECT_EQ(ws.View.RotPosX, 0);
  EXPECT_EQ(ws.View.ShiftPosZ, 0);
  EXPECT_EQ(ws.PickCount, 0);
  EXPECT_EQ(ws.DistAtom1Set, 0);
  EXPECT_EQ(ws.View.DelayFactor1, 1.0);
  // PaintScale is the shorter side, 600, and MouseStartX is 801 halved in integers, 400.
  EXPECT_EQ(ws.View.PaintScale, 600);
  EXPECT_EQ(ws.View.MouseStartX, 400);
  ws.PickCount = 2;
  ws.Modes.MoveGrp = true; // a group move keeps its selection
  ResetNavigationState(ws, 801, 600);
  EXPECT_EQ(ws.PickCount, 2);
}

} // namespace
