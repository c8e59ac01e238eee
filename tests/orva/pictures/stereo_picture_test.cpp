/*
 * Tests DrawStereoPicture, which draws the workspace onto a left and a right canvas sized by a
 * StereoSurfaces value. The tests check ball, pen and font sizes, which overlays appear, how far
 * the right image turns, and that Adjust-held atoms do not turn. They also check that the view
 * sizes, rotation angle and Cartesian coordinates are as before once drawing ends. Scene gives two
 * carbons and one hydrogen, with 4 angstrom across the view.
 */
#include "orva/view/bonds.h"
#include "orva/view/geometry.h"
#include "orva/view/stereo_picture.h"
#include "orva/view/view_model.h"
#include "recording_canvas.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orva;
using namespace picturetest;
using namespace viewtest;

namespace {

// The main surface 800 x 560 (PaintScale 560) showing 4 angstrom; C1 in front of the centre,
// C2 at the centre, H1 bonded to C2.
Workspace Scene() {
  Workspace ws = HandWorkspace();
  ws.View.PaintWidth = 800;
  ws.View.PaintHeight = 560;
  ws.View.PaintScale = 560;
  ws.View.ViewScale = ws.View.BaseViewScale = 4;
  ws.AsymAtomCount = ws.AtomCount = 2;
  for (int i = 1; i <= 2; ++i) {
    ws.AtomLabels[i] = "C" + std::to_string(i);
    ws.AtomElem[i] = 1;
    ws.AtomAniso[i] = 1;
  }
  // C1 sits 1 angstrom to the right of C2 and 1 angstrom in front of it, so turning about the view
  // y axis moves C1 sideways.
  SetCart(ws, NonH, 1, 1, 0, 1);
  SetCart(ws, NonH, 2, 0, 0, 0);
  ws.AsymHCount = ws.HCount = 1;
  ws.HLabels[1] = "H1";
  SetCart(ws, Hydrogen, 1, 0, 1, 0);
  ws.Bonds[NhBonds] = {{1, 2}};
  ws.Bonds[HBonds] = {{1, 2}};
  ws.Switches.HideHLb = false;
  ws.Switches.Stereo = true;
  return ws;
}

// With these values the image centre is at x = 140 and 1 angstrom spans 280 / 4 = 70 pixels.
const StereoSurfaces Defaults{280, 560, 800, 560};

// Atom balls are told apart from other ellipses by their pen colour.
std::vector<Drawn> Balls(const RecordingCanvas &c, int color) {
  std::vector<Drawn> r;
  for (const Drawn &d : c.Of(Drawn::Ellipse))
    if (d.state.penColor == color)
      r.push_back(d);
  return r;
}

int CountText(const RecordingCanvas &c, const std::string &t) {
  int n = 0;
  for (const Drawn &d : c.Of(Drawn::Text))
    n += d.text == t;
  return n;
}

} // namespace

TEST(StereoPicture, DefaultsKeepTheNormalSizesAndRestoreTheModelAndProjection) {
  Workspace ws = Scene();
  // Picking C2 and setting both distance atoms checks which overlays appear: the bond distance
  // line is drawn, the NSelect count text is not.
  ws.PickList[1] = {NonH, 2};
  ws.PickCount = 1;
  ws.Modes.DispBond = true;
  ws.DistAtom1Set = ws.DistAtom2Set = NonH;
  ws.DistAtom1Index = 1;
  ws.DistAtom2Index = 2;
  // This copy is compared against the coordinates once drawing ends.
  const Workspace before = ws;
  RecordingCanvas left, right;
  PrepareDraw(ws);
  DrawStereoPicture(ws, left, right, RenderOptions{}, Defaults);

  for (const RecordingCanvas *c : {&left, &right}) {
    auto balls = Balls(*c, Carbon);
    ASSERT_EQ(balls.size(), 2u);
    EXPECT_EQ(balls[1].x2 - balls[1].x1, 20); // BallRadius 10, as in the normal picture
    EXPECT_EQ(balls[1].state.penWidth, 2);
    EXPECT_EQ(balls[1].x1, 140 - 10);  // C2 at the image centre
    EXPECT_EQ(CountText(*c, "H1"), 1); // once, in the spot step
    EXPECT_EQ(c->TextNamed("NSelect=1"), nullptr);
    EXPECT_EQ(c->LinesInColor(DistanceColor), 1); // the bond-distance overlay
    EXPECT_EQ(c->LinesInColor(PureBlue), 0);
    // The first cleared rectangle ends 3 pixels past the 280-pixel image.
    EXPECT_EQ(c->Of(Drawn::Rect)[0].x2, 283); // cleared over the image
  }
  EXPECT_EQ(ws.View.PaintWidth, 800);
  EXPECT_EQ(ws.View.PaintHeight, 560);
  EXPECT_EQ(ws.View.PaintScale, 560);
  // RotAngle ends at minus 5 degrees in radians.
  EXPECT_DOUBLE_EQ(ws.View.RotAngle, -5 / DegPerRad);
  for (int k = NonH; k <= Hydrogen; ++k)
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(ws.CartX[k][i], before.CartX[k][i]);
      EXPECT_EQ(ws.CartZ[k][i], before.CartZ[k][i]);
    }
}

TEST(StereoPicture, RightImageIsTurnedByMinusTheAngleExceptAtomsHeldInAdjust) {
  // Worked value: at 30 degrees sin(a) + cos(a) = -0.5 + 0.866 = 0.366, and 70 x 0.366 = 25.6
  // rounds to 26, so rightX is 166. At 5 degrees the sum is 0.909, giving 64 and rightX 204.
  for (int degrees : {5, 30}) {
    for (bool adjust : {false, true}) {
      Workspace ws = Scene();
      ws.Graphics.Sizes[9] = degrees;
      ws.Modes.Adjust = adjust;
      ws.PickList[1] = {NonH, 1};
      ws.PickCount = 1;
      RecordingCanvas left, right;
      PrepareDraw(ws);
      DrawStereoPicture(ws, left, right, RenderOptions{}, Defaults);
      const int leftX = (Balls(left, Carbon)[0].x1 + Balls(left, Carbon)[0].x2) / 2;
      const int rightX = (Balls(right, Carbon)[0].x1 + Balls(right, Carbon)[0].x2) / 2;
      EXPECT_EQ(leftX, 140 + 70);
      const double a = -degrees / DegPerRad;
      const double turned = std::sin(a) * 1 + std::cos(a) * 1; // x of (1, 0, 1) about view y
      // With Adjust on, the picked C1 keeps its unturned column 210 in the right image.
      EXPECT_EQ(rightX, adjust ? 210 : 140 + static_cast<int>(std::nearbyint(280 * turned / 4)))
          << degrees << " " << adjust;
    }
  }
}

TEST(StereoPicture, WiderImagesScaleSizesAndPens) {
  // Separation 400 on a 400 x 400 main surface: StereoFactor 2.
  Workspace ws = Scene();
  // A 400-pixel view of 4 angstrom puts 1 angstrom at 100 pixels around the centre at 200.
  ws.View.PaintWidth = ws.View.PaintHeight = ws.View.PaintScale = 400;
  ws.Graphics.Sizes[1] = 3;
  ws.Switches.ShowCell = ws.Switches.LabAxes = true;
  RecordingCanvas left, right;
  DrawStereoPicture(ws, left, right, RenderOptions{}, {400, 400, 400, 400});
  auto balls = Balls(left, Carbon);
  ASSERT_EQ(balls.size(), 2u);
  // Per the comment, the rounded radius is 20, so the ball is 40 wide.
  EXPECT_EQ(balls[1].x2 - balls[1].x1, 40);            // Round(20 / 2 x 2) = 20
  // Sizes[1] = 3 sets the pen width that is scaled here.
  EXPECT_EQ(balls[1].state.penWidth, 6);               // Round(2 x 3 x 400 / 400)
  EXPECT_EQ(left.TextNamed("C1")->state.fontSize, 43); // Round(6 / 5 x 36 x 2 / 2)
  EXPECT_EQ(left.TextNamed("C1")->x1, 200 + 100 + 24); // MarkRadius Round(12 x 2)
  EXPECT_EQ(left.TextNamed("0")->state.fontSize, 64);  // Round(128 x 400 / 400 / 2)
  // The drawing may change PaintScale but must put it back to 400.
  EXPECT_EQ(ws.View.PaintScale, 400);
}
