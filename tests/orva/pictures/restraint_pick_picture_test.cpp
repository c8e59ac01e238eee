#include "common/pacing.h"
#include "orva/view/bonds.h"
#include "orva/view/restraint_pick_picture.h"
#include "orva/view/view_model.h"
#include "recording_canvas.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace picturetest;
using namespace viewtest;

namespace {

// Six atoms on a row 60 pixels apart (4 angstrom across 300 pixels), atom 6 behind the slab;
// one H atom bonded to atom 1; the SADI mode on.
Workspace Scene() {
  Workspace ws = HandWorkspace();
  ws.View.PaintWidth = 400;
  ws.View.PaintHeight = 300;
  ws.View.PaintScale = 300;
  ws.View.ViewScale = ws.View.BaseViewScale = 4;
  ws.AsymAtomCount = ws.AtomCount = 6;
  for (int i = 1; i <= 6; ++i) {
    ws.AtomLabels[i] = "C" + std::to_string(i);
    ws.AtomElem[i] = 1;
    ws.AtomAniso[i] = 1;
    SetCart(ws, NonH, i, 0.8 * (i - 3.5), 0, i == 6 ? 3.0 : 0.0); // column 60 i - 10
  }
  ws.AsymHCount = ws.HCount = 1;
  ws.HLabels[1] = "H1";
  SetCart(ws, Hydrogen, 1, -1.5, 1, 0);
  ws.Bonds[NhBonds] = {{1, 2}};
  ws.Bonds[HBonds] = {{1, 1}};
  ws.Switches.HideHLb = false;
  ws.Switches.ShowCell = true;
  ws.Modes.SADI = true;
  return ws;
}

void Pick(Workspace &ws, std::initializer_list<int> atoms) {
  ws.PickCount = 0;
  for (int a : atoms)
    ws.PickList[++ws.PickCount] = {NonH, a};
}

std::vector<Drawn> PairLines(const RecordingCanvas &c) {
  std::vector<Drawn> r;
  for (const Drawn &d : c.Of(Drawn::Line))
    if (d.state.penColor == Sel1)
      r.push_back(d);
  return r;
}

} // namespace

TEST(RestraintPickPicture, PicksAreJoinedInPairsInsideTheSlab) {
  struct Case {
    std::initializer_list<int> picks;
    std::vector<std::array<int, 2>> lines; // pairs of atoms joined
  } cases[] = {
      {{1, 2, 3, 4, 5}, {{1, 2}, {3, 4}}}, // the fifth pick only carries its ring
      {{1, 6, 3, 4}, {{3, 4}}},            // atom 6 is outside the slab
      {{1}, {}},
  };
  for (const Case &k : cases) {
    Workspace ws = Scene();
    Pick(ws, k.picks);
    RecordingCanvas c;
    DrawMolecule(ws, c, RenderOptions{});
    auto lines = PairLines(c);
    ASSERT_EQ(lines.size(), k.lines.size()) << ws.PickCount;
    for (size_t n = 0; n < lines.size(); ++n) {
      EXPECT_EQ(lines[n].x1, 60 * k.lines[n][0] - 10);
      EXPECT_EQ(lines[n].x2, 60 * k.lines[n][1] - 10);
      EXPECT_EQ(lines[n].state.penWidth, 2); // the nonH-bond width
    }
    // Every pick inside the slab has its ring.
    int rings = 0;
    for (const Drawn &e : c.Of(Drawn::Ellipse))
      rings += e.state.penColor == Sel1 && e.x2 - e.x1 == 24;
    int inside = 0;
    for (int a : k.picks)
      inside += a != 6;
    EXPECT_EQ(rings, inside);
  }
}

TEST(RestraintPickPicture, TwoStagesWithPausesNoCellBoxNoOverlays) {
  Workspace ws = Scene();
  Pick(ws, {1, 2});
  ws.Modes.Distance = true; // its overlay is not drawn in this picture
  ws.PickedDistance = 1.5;
  common::SetPausesEnabled(false);
  common::ResetPauseCount();
  RecordingCanvas c;
  std::vector<size_t> shown;
  DrawRestraintPickPicture(ws, c, RenderOptions{}, [&] { shown.push_back(c.calls.size()); });
  EXPECT_EQ(common::PauseCount(), 2);
  ASSERT_EQ(shown.size(), 2u);
  // The first stage holds the clearing, the count and the labels only.
  for (size_t n = 0; n < shown[0]; ++n)
    EXPECT_TRUE(c.calls[n].kind == Drawn::Text || c.calls[n].kind == Drawn::Rect);
  EXPECT_NE(c.TextNamed("NSelect=2"), nullptr);
  const Drawn *h1 = c.TextNamed("H1");
  ASSERT_NE(h1, nullptr); // hydrogen labels in place of the spots, on a clear brush
  EXPECT_EQ(h1->state.brushStyle, common::BrushStyle::Clear);
  EXPECT_EQ(shown[1], c.calls.size());
  EXPECT_EQ(c.LinesInColor(CellBox), 0);
  EXPECT_EQ(c.LinesInColor(DistanceColor), 0);
  EXPECT_EQ(c.TextNamed("1.500"), nullptr);
  EXPECT_EQ(c.LinesInColor(HStick), 1);
  EXPECT_EQ(c.LinesInColor(BondColor), 1);
}
