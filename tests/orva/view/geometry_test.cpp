/*
 * Tests the geometric helpers behind the view. It covers projecting view coordinates to screen
 * pixels and converting fractional coordinates to Cartesian through the cell's orthogonalisation
 * rows. It also covers bond and vector angles, distances, the mouse pick distance, recovering
 * fractional components from the rotated reference points, and the redraw delay. Surface builds a
 * bare ViewState whose pixel scale is PaintScale / ViewScale.
 */
#include "orva/view/geometry.h"
#include "orva/view/navigation.h"
#include "view_model.h"

#include <gtest/gtest.h>

using namespace orva;

namespace {

ViewState Surface(int w, int h, double scale) {
  ViewState v;
  v.PaintWidth = w;
  v.PaintHeight = h;
  // PaintScale is the shorter side, so a square view fits either orientation.
  v.PaintScale = std::min(w, h);
  v.ViewScale = scale;
  return v;
}

TEST(ScreenHelpers, ProjectionRoundsHalvesToEvenAndClamps) {
  // PaintScale / ViewScale = 1 pixel per angstrom; 801 wide: centre column 400.
  ViewState v = Surface(801, 601, 601);
  struct Case {
    double at;
    int column, row;
  } cases[] = {{0, 400, 300},        {0.5, 400, 300},      {1.5, 402, 298},  {-0.5, 400, 300},
               {-1.5, 398, 302},     {2.5, 402, 298},      {0.49, 400, 300}, {0.51, 401, 299},
               {1e9, 32767, -32768}, {-1e9, -32768, 32767}};
  for (const auto &c : cases) {
    EXPECT_EQ(ScreenX(v, c.at), c.column) << c.at;
    EXPECT_EQ(ScreenY(v, c.at), c.row) << c.at;
  }
  // A ViewScale of 0 puts every point at the centre instead of dividing by zero.
  ViewState empty = Surface(801, 601, 0);
  EXPECT_EQ(ScreenX(empty, 3.0), 400);
  EXPECT_EQ(ScreenY(empty, 3.0), 300);
}

TEST(ScreenHelpers, FracToCartFollowsTheCellRows) {
  // Monoclinic a 5, b 6, c 7, beta 100, worked by hand: row 3 = (7 cos 100, 0, 7 sin 100).
  Workspace ws = viewtest::HandWorkspace();
  auto &m = ws.Cell.OrthoMatrix;
  for (auto &row : m)
    for (double &e : row)
      e = 0;
  m[1][1] = 5;
  m[2][2] = 6;
  m[3][1] = -1.21553724366851;
  m[3][3] = 6.89365427108547;
  viewtest::AddAtom(ws, "C1", 1, 0.5, 0.25, 0.2);
  // Cartesian x sums each fractional coordinate times row entry 1: 0.5·5 + 0.2·(-1.2155...) = 2.5
  // - 0.2431.... y is 0.25·6 = 1.5, and z is 0.2·6.8937... = 1.3787....
  EXPECT_NEAR(FracToCart(ws, NonH, 1, 1), 2.5 - 0.243107448733702, 1e-12);
  EXPECT_NEAR(FracToCart(ws, NonH, 2, 1), 1.5, 1e-12);
  EXPECT_NEAR(FracToCart(ws, NonH, 3, 1), 1.378730854217094, 1e-12);
  // The test cell builder gives the same rows.
  Workspace built = viewtest::HandWorkspace(5, 6, 7, 90, 100, 90);
  EXPECT_NEAR(built.Cell.OrthoMatrix[3][1], m[3][1], 1e-12);
  EXPECT_NEAR(built.Cell.OrthoMatrix[3][3], m[3][3], 1e-12);
}

TEST(ScreenHelpers, AnglesDistancesAndPickDistance) {
  Workspace ws = viewtest::HandWorkspace();
  ws.AtomCount = 6;
  viewtest::SetCart(ws, NonH, 1, 0, 0, 0);
  viewtest::SetCart(ws, NonH, 2, 1, 0, 0);
  viewtest::SetCart(ws, NonH, 3, 1, 1, 0);
  viewtest::SetCart(ws, NonH, 4, 2, 0, 0);
  viewtest::SetCart(ws, NonH, 5, 1, 1, 5); // differs from 3 only in depth
  viewtest::SetCart(ws, NonH, 6, 1, 0, 0); // coincides with 2
  // BondAngle is measured at the middle atom: 1-2-3 has a right angle, and 1-2-4 lies on a
  // straight line.
  EXPECT_NEAR(BondAngle(ws, NonH, 1, NonH, 2, NonH, 3), 90, 1e-12);
  EXPECT_NEAR(BondAngle(ws, NonH, 1, NonH, 2, NonH, 4), 180, 1e-9);
  EXPECT_EQ(BondAngle(ws, NonH, 2, NonH, 6, NonH, 3), 0); // coincident atoms: no NaN
  EXPECT_NEAR(AtomDistance(ws, NonH, 1, NonH, 3), std::sqrt(2.0), 1e-15);

  auto picks = [&](std::array<int, 4> atoms) {
    for (int n = 0; n < 4; ++n)
      ws.PickList[n + 1] = {NonH, atoms[n]};
  };
  struct Case {
    std::array<int, 4> atoms;
    double angle;
  } cases[] = {{{1, 2, 2, 3}, 90}, {{1, 2, 1, 4}, 0}, {{1, 2, 4, 1}, 180}, {{2, 6, 1, 2}, 0}};
  for (const auto &c : cases) {
    picks(c.atoms);
    double a = VectorAngle(ws, 1, 2, 3, 4);
    EXPECT_FALSE(std::isnan(a));
    EXPECT_NEAR(a, c.angle, 1e-6) << c.atoms[0] << c.atoms[1] << c.atoms[2] << c.atoms[3];
  }
  // Arguments just outside [-1, 1] from rounding are clamped, not turned into NaN.
  EXPECT_EQ(ArcCosDeg(1 + 1e-15), 0);
  EXPECT_NEAR(ArcCosDeg(-1 - 1e-15), 180, 1e-12);

  // Odd width: the mouse centre is 400.5 (real division), unlike ScreenX.
  ws.View = Surface(801, 601, 601);
  EXPECT_NEAR(ScreenPickDistance(ws, NonH, 1, 400.5, 300.5), 0, 1e-12);
  // Atom 3 at (1, 1) projects to (401.5, 299.5) from the 400.5, 300.5 centre. Atom 5 differs only
  // in z, and the equal results show depth is ignored.
  EXPECT_EQ(ScreenPickDistance(ws, NonH, 3, 401.5, 299.5),
            ScreenPickDistance(ws, NonH, 5, 401.5, 299.5));
  EXPECT_NEAR(ScreenPickDistance(ws, NonH, 3, 401.5, 299.5), 0, 1e-12);
}

TEST(ScreenHelpers, CartToFracComponentRecoversCellAxesInAnyOrientation) {
  Workspace ws = viewtest::HandWorkspace(7, 9, 11, 80, 105, 95);
  viewtest::AddAtom(ws, "C1", 1, 0.2, 0.3, 0.4);
  viewtest::Frame(ws);
  RotateAboutX(ws, 0.4);
  RotateAboutY(ws, -1.1);
  RotateAboutZ(ws, 2.3);
  ShiftAlong(ws, 2, 3.5);
  const ReferencePoints &rp = ws.RefPoints;
  // The cell corner is the origin here, so point 1 is the origin image (point 9).
  double d[3] = {rp.X[2][2] - rp.X[2][9], rp.Y[2][2] - rp.Y[2][9], rp.Z[2][2] - rp.Z[2][9]};
  EXPECT_NEAR(CartToFracComponent(rp, 1, d[0], d[1], d[2]), 1, 1e-12);
  EXPECT_NEAR(CartToFracComponent(rp, 2, d[0], d[1], d[2]), 0, 1e-12);
  EXPECT_NEAR(CartToFracComponent(rp, 3, d[0], d[1], d[2]), 0, 1e-12);
  // The atom's own fractional coordinates come back from its view position.
  double a[3] = {ws.CartX[NonH][1] - rp.X[2][9], ws.CartY[NonH][1] - rp.Y[2][9],
                 ws.CartZ[NonH][1] - rp.Z[2][9]};
  EXPECT_NEAR(CartToFracComponent(rp, 1, a[0], a[1], a[2]), 0.2, 1e-12);
  EXPECT_NEAR(CartToFracComponent(rp, 3, a[0], a[1], a[2]), 0.4, 1e-12);
  // Component numbers outside 1..3 give 0.
  for (int k : {0, 4})
    EXPECT_EQ(CartToFracComponent(rp, k, d[0], d[1], d[2]), 0);
  ReferencePoints flat; // all corners at one point: no division by zero
  EXPECT_EQ(CartToFracComponent(flat, 1, 1, 2, 3), 0);
}

TEST(ScreenHelpers, RedrawDelay) {
  ViewState v;
  struct Case {
    int n;
    double step, k1, k2;
    int ms;
  } cases[] = {{100, 0, 1.0, 1.2, 60},
               {100, 0, 0.8, 1.6, 80},
               {100, 0, 0.8, 1.0, 50},
               {100, 4, 1.0, 1.0, 70},
               {0, 3, 1.0, 1.2, 0}};
  for (const auto &c : cases) {
    v.DelayFactor1 = c.k1;
    v.DelayFactor2 = c.k2;
    EXPECT_EQ(RedrawDelay(v, c.n, c.step), c.ms) << c.n << " " << c.step;
  }
  EXPECT_EQ(DegPerRad, 57.29577951308232);
}

} // namespace
