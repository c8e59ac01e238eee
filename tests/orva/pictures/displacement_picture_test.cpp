#include "orva/view/displacement_picture.h"
#include "orva/view/view_model.h"
#include "recording_canvas.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace picturetest;
using namespace viewtest;

namespace {

// 400 x 300 pixels showing 15 angstrom: C1 anisotropic at the centre, C2 isotropic, C3 a
// copy of C1 (asymmetric unit of two atoms).
Workspace Scene() {
  Workspace ws = HandWorkspace();
  ws.View.PaintWidth = 400;
  ws.View.PaintHeight = 300;
  ws.View.PaintScale = 300;
  ws.View.ViewScale = ws.View.BaseViewScale = 15;
  ws.AsymAtomCount = 2;
  ws.AtomCount = 3;
  const char *labels[] = {"", "C1", "C2", "C1*1"};
  for (int i = 1; i <= 3; ++i) {
    ws.AtomLabels[i] = labels[i];
    ws.AtomElem[i] = 1;
  }
  ws.AtomAniso[1] = 1;
  ws.AtomU11[1] = 0.04;
  ws.AtomU22[1] = 0.09;
  ws.AtomU33[1] = -0.01; // non-positive: drawn from its absolute value
  ws.AtomAniso[2] = 0;
  ws.AtomU11[2] = 0.04;
  ws.AtomU22[2] = 0.5; // ignored for an isotropic atom
  SetCart(ws, NonH, 1, 0, 0, 0);
  SetCart(ws, NonH, 2, 3, 0, 0);
  SetCart(ws, NonH, 3, -3, 3, 0);
  return ws;
}

std::vector<Drawn> Balls(const RecordingCanvas &c) {
  return c.Of(Drawn::Ellipse);
}

} // namespace

TEST(DisplacementPicture, HalfAxesFollowThePairAndTheSizeFactor) {
  Workspace ws = Scene();
  // Round(25 x 45 x sqrt(U) / 15): 0.04 -> 15, 0.09 -> 22.5 -> 22, 0.01 -> 7.5 -> 8.
  struct Case {
    int atom, pair, factor, rx, ry;
  } cases[] = {{1, 1, 25, 15, 22}, {1, 2, 25, 22, 8},  {1, 3, 25, 8, 15},   {2, 1, 25, 15, 15},
               {2, 2, 25, 15, 15}, {2, 3, 25, 15, 15}, {1, 1, 100, 60, 90}, {1, 1, 1, 1, 1}};
  for (const Case &c : cases) {
    HalfAxes h = DisplacementHalfAxes(ws, c.atom, c.pair, c.factor);
    EXPECT_EQ(h.rx, c.rx) << c.atom << " pair " << c.pair << " F " << c.factor;
    EXPECT_EQ(h.ry, c.ry) << c.atom << " pair " << c.pair << " F " << c.factor;
  }
  ws.AtomU11[1] = 100; // far beyond 8 bits: clamped
  EXPECT_EQ(DisplacementHalfAxes(ws, 1, 1, 100).rx, 255);
}

TEST(DisplacementPicture, EllipsesColoursCopiesCaptionAndLabels) {
  for (int pair : {1, 2, 3}) {
    Workspace ws = Scene();
    ws.EllipsePair = pair;
    RecordingCanvas c;
    DrawDisplacementPicture(ws, c, RenderOptions{});
    auto balls = Balls(c);
    ASSERT_EQ(balls.size(), 3u) << pair;
    // C1 at (200, 150) in its element colour, filled with the background.
    HalfAxes h1 = DisplacementHalfAxes(ws, 1, pair, 25);
    EXPECT_EQ(balls[0].x1, 200 - h1.rx);
    EXPECT_EQ(balls[0].y2, 150 + h1.ry);
    EXPECT_EQ(balls[0].state.penColor, Carbon);
    EXPECT_EQ(balls[0].state.brushColor, Background);
    // The isotropic atom: a circle of its Uiso in the Selection-1 colour, in every pair.
    EXPECT_EQ(balls[1].x2 - balls[1].x1, 30);
    EXPECT_EQ(balls[1].y2 - balls[1].y1, 30);
    EXPECT_EQ(balls[1].state.penColor, Sel1);
    // The copy shows its source atom's ellipse.
    EXPECT_EQ(balls[2].x2 - balls[2].x1, balls[0].x2 - balls[0].x1);
    EXPECT_EQ(balls[2].y2 - balls[2].y1, balls[0].y2 - balls[0].y1);
    EXPECT_EQ(balls[2].state.penColor, Carbon);
    const Drawn *caption = c.TextNamed(DisplacementCaption(pair));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->x1, 200);
    EXPECT_EQ(caption->y1, 270);
    EXPECT_EQ(caption->state.fontSize, 10);
  }
  EXPECT_EQ(DisplacementCaption(1), "Image for U11 and U22");
  EXPECT_EQ(DisplacementCaption(2), "Image for U22 and U33");
  EXPECT_EQ(DisplacementCaption(3), "Image for U33 and U11");
}

TEST(DisplacementPicture, LabelsAboveLeftOnlyWithShowLabAndNoHydrogensPeaksOrRings) {
  Workspace ws = Scene();
  ws.AsymHCount = ws.HCount = 1;
  ws.HLabels[1] = "H1";
  SetCart(ws, Hydrogen, 1, 1, 1, 0);
  ws.AsymPeakCount = ws.PeakCount = 1;
  ws.PeakHeights[1] = 5;
  SetCart(ws, Peak, 1, -1, -1, 0);
  ws.PickList[1] = {NonH, 1};
  ws.PickCount = 1;
  ws.Modes.PART = true;
  ws.AtomPart[1] = 2;
  RecordingCanvas c;
  PrepareDraw(ws);
  DrawDisplacementPicture(ws, c, RenderOptions{});
  // MarkRadius = Round(20 / sqrt(15) + 2) = 7.
  const Drawn *c1 = c.TextNamed("C1<2");
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->x1, 193);
  EXPECT_EQ(c1->y1, 143);
  EXPECT_EQ(c1->state.fontColor, NonHLabel);
  EXPECT_EQ(c.TextNamed("H1"), nullptr);
  EXPECT_EQ(c.TextNamed("1"), nullptr);
  EXPECT_EQ(Balls(c).size(), 3u); // no ring, no peak, no hydrogen spot

  ws.Switches.ShowLab = false;
  RecordingCanvas bare;
  DrawDisplacementPicture(ws, bare, RenderOptions{});
  EXPECT_EQ(bare.Of(Drawn::Text).size(), 1u);
  EXPECT_NE(bare.TextNamed("Image for U11 and U22"), nullptr);
}

TEST(DisplacementPicture, CellAxisLabelsAreRaised) {
  Workspace ws = Scene();
  ws.Switches.ShowCell = ws.Switches.LabAxes = true;
  ws.RefPoints.X[2][1] = ws.RefPoints.Y[2][1] = 0; // origin at the centre
  RecordingCanvas c;
  DrawDisplacementPicture(ws, c, RenderOptions{});
  const Drawn *zero = c.TextNamed("0");
  ASSERT_NE(zero, nullptr);
  // Raised by Round(20 / sqrt(15) + 7) = 12; right of it by MarkRadius 7.
  EXPECT_EQ(zero->x1, 207);
  EXPECT_EQ(zero->y1, 138);
  EXPECT_EQ(zero->state.fontSize, 17); // Round(64 / sqrt(15))
  EXPECT_EQ(c.LinesInColor(CellBox), 12);
}

TEST(DisplacementPicture, BeforeAnyStructureOnlyTheBackground) {
  Workspace ws = HandWorkspace();
  ws.Switches.Ellipse = true;
  RecordingCanvas c;
  DrawMolecule(ws, c, RenderOptions{});
  ASSERT_EQ(c.calls.size(), 1u);
  EXPECT_EQ(c.calls[0].kind, Drawn::Rect);
}
