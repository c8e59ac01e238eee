#include "common/ui/image_canvas.h"
#include "orva/view/bonds.h"
#include "orva/view/renderer.h"
#include "view_model.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace viewtest;

namespace {

// Records the texts drawn, for the label rules.
class TextRecorder : public common::Canvas {
public:
  std::vector<std::pair<std::array<int, 2>, std::string>> texts;
  int Width() const override { return 400; }
  int Height() const override { return 300; }
  void Ellipse(int, int, int, int) override {}
  void Rectangle(int, int, int, int) override {}
  void FillRect(int, int, int, int) override {}
  void TextOut(int x, int y, const std::string &t) override { texts.push_back({{x, y}, t}); }
  int TextWidth(const std::string &) override { return 0; }
  int TextHeight(const std::string &) override { return 0; }
  bool Has(const std::string &t) const {
    for (const auto &e : texts)
      if (e.second == t)
        return true;
    return false;
  }

protected:
  void DrawLine(int, int, int, int) override {}
};

// 400 x 300 pixels showing 4 angstrom across 300 pixels: 75 pixels per angstrom, centre
// (200, 150); ball radius Round(20 / 2) = 10, ring radius 12.
Workspace Scene() {
  Workspace ws = HandWorkspace();
  ws.AsymAtomCount = ws.AtomCount = 4;
  const char *labels[] = {"", "C1", "C2", "C3", "C4"};
  for (int i = 1; i <= 4; ++i) {
    ws.AtomLabels[i] = labels[i];
    ws.AtomElem[i] = 1;
    ws.AtomAniso[i] = 1;
  }
  ws.AtomAniso[1] = 0;                 // isotropic: a hollow ball
  SetCart(ws, NonH, 1, -1, 0, 0);      // (125, 150)
  SetCart(ws, NonH, 2, 1, 0, 0);       // (275, 150)
  SetCart(ws, NonH, 3, -1, -1, 2.0);   // (125, 225), on the slab limit: hidden
  SetCart(ws, NonH, 4, 1, -1, -1.999); // (275, 225), just inside
  ws.AsymPeakCount = ws.PeakCount = 1;
  ws.PeakHeights[1] = 1.0;
  SetCart(ws, Peak, 1, 0, 1, 0); // (200, 75)
  ws.Bonds[NhBonds] = {{1, 2}, {3, 4}};
  ws.View.PaintWidth = 400;
  ws.View.PaintHeight = 300;
  ws.View.PaintScale = 300;
  ws.View.ViewScale = ws.View.BaseViewScale = 4;
  return ws;
}

int Pixel(const QImage &img, int x, int y) {
  QRgb p = img.pixel(x, y);
  return common::PlatformColor(qRed(p), qGreen(p), qBlue(p));
}

// Pixels in a box close to a colour (text is smoothed at its edges).
int CountNear(const QImage &img, QRect box, int color) {
  int n = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      int c = Pixel(img, x, y);
      if (std::abs(common::ColorRed(c) - common::ColorRed(color)) < 40 &&
          std::abs(common::ColorGreen(c) - common::ColorGreen(color)) < 40 &&
          std::abs(common::ColorBlue(c) - common::ColorBlue(color)) < 40)
        ++n;
    }
  return n;
}

QImage Render(Workspace &ws, const RenderOptions &o = {}) {
  common::ImageCanvas canvas(400, 300);
  DrawMolecule(ws, canvas, o);
  return canvas.Image().copy();
}

TEST(Renderer, BallsBondsLabelsPeaksAndRingsWhereThePictureSaysTheyGo) {
  Workspace ws = Scene();
  ws.PickCount = 1;
  ws.PickList[1] = {NonH, 2};
  QImage img = Render(ws);
  EXPECT_EQ(ws.SelFlags[NonH][2], 1);          // the entry marks every pick
  EXPECT_EQ(Pixel(img, 200, 150), BondColor);  // the C1-C2 bond
  EXPECT_EQ(Pixel(img, 125, 150), Background); // isotropic C1: hollow
  EXPECT_EQ(Pixel(img, 115, 150), Carbon);     // its outline
  EXPECT_EQ(Pixel(img, 275, 150), Carbon);     // anisotropic C2: filled
  EXPECT_EQ(Pixel(img, 275, 138), Sel1);       // the ring around the selected C2
  EXPECT_EQ(Pixel(img, 193, 75), PeakBond);    // the peak circle, radius Round(0.7 * 10)
  EXPECT_EQ(Pixel(img, 200, 75), Background);
  EXPECT_EQ(Pixel(img, 125, 225), Background); // C3 at |z| = the slab limit: not drawn
  EXPECT_EQ(Pixel(img, 200, 225), Background); // nor its bond
  EXPECT_EQ(Pixel(img, 275, 225), Carbon);     // C4 just inside
  EXPECT_GT(CountNear(img, QRect(137, 138, 40, 28), NonHLabel), 5); // "C1" at (sx + 12, sy - 12)
  EXPECT_GT(CountNear(img, QRect(212, 63, 20, 25), PeakLabelColor), 3); // "1" beside the peak
  EXPECT_GT(CountNear(img, QRect(180, 0, 80, 14), 0), 5);               // "NSelect=1"
  EXPECT_EQ(CountNear(img, QRect(137, 213, 30, 20), NonHLabel), 0);     // no label for C3

  // A peak whose height equals the threshold is neither drawn nor labelled.
  Workspace same = Scene();
  QImage hidden = Render(same, RenderOptions{10, 6, 1.0});
  EXPECT_EQ(Pixel(hidden, 193, 75), Background);
  EXPECT_EQ(CountNear(hidden, QRect(212, 63, 20, 25), PeakLabelColor), 0);
  // A wider slab shows C3 and its bond.
  Workspace wide = Scene();
  QImage deep = Render(wide, RenderOptions{11, 6, 0.0});
  EXPECT_EQ(Pixel(deep, 125, 225), Carbon);
  EXPECT_EQ(Pixel(deep, 200, 225), BondColor);
}

TEST(Renderer, RingColours) {
  struct Case {
    int flag;
    bool alignVec;
    int color;
  } cases[] = {{1, false, Sel1}, {2, false, Sel2}, {1, true, PureRed}, {2, true, Sel2}};
  for (const auto &c : cases) {
    Workspace ws = Scene();
    ws.SelFlags[NonH][2] = c.flag;
    ws.Modes.AlignVec = c.alignVec;
    EXPECT_EQ(Pixel(Render(ws), 275, 138), c.color) << c.flag << c.alignVec;
  }
}

TEST(Renderer, LabelTexts) {
  Workspace ws = Scene();
  ws.Modes.PART = true;
  ws.AtomPart[2] = 2;
  ws.AtomCount = 6; // two copies of the asymmetric unit's first atoms
  ws.AtomLabels[5] = "C1*1";
  ws.AtomLabels[6] = "C2*1";
  SetCart(ws, NonH, 5, 0, 0.5, 0);
  SetCart(ws, NonH, 6, 0, -0.5, 0);
  TextRecorder rec;
  DrawMolecule(ws, rec, {});
  EXPECT_TRUE(rec.Has("C1<0"));
  EXPECT_TRUE(rec.Has("C2<2"));
  EXPECT_TRUE(rec.Has("C1*1<0"));
  EXPECT_TRUE(rec.Has("C2*1<2")); // a copy shows its source atom's PART
  EXPECT_FALSE(rec.Has("C3<0"));

  Workspace peaks = HandWorkspace();
  peaks.AsymPeakCount = 10;
  EXPECT_EQ(PeakLabel(peaks, 23), "3*2");
  EXPECT_EQ(PeakLabel(peaks, 10), "10");
  EXPECT_EQ(PeakLabel(peaks, 11), "1*1");
}

TEST(Renderer, OverlaysWriteWhatTheyMeasure) {
  Workspace ws = Scene();
  ws.Modes.Distance = true;
  ws.PickCount = 2;
  ws.PickList[1] = {NonH, 1};
  ws.PickList[2] = {NonH, 2};
  ws.PickedDistance = 1.52349;
  TextRecorder rec;
  DrawMolecule(ws, rec, {});
  EXPECT_TRUE(rec.Has("1.523"));
  EXPECT_TRUE(rec.Has("NSelect=2"));

  ws.Modes.Distance = false;
  ws.Modes.AngV1V2 = true;
  ws.PickCount = 4;
  ws.PickList[3] = {NonH, 1};
  ws.PickList[4] = {Peak, 1};
  TextRecorder angle;
  DrawMolecule(ws, angle, {});
  EXPECT_TRUE(angle.Has("Vec1/Vec2 Angle = 45.000 (deg)"));
  EXPECT_TRUE(angle.Has("Vector1"));
  EXPECT_NEAR(ws.PickCentroidX, (-1 + 1 - 1 + 0) / 4.0, 1e-15);
  EXPECT_NEAR(ws.PickCentroidY, 0.25, 1e-15);

  ws.Modes.AngV1V2 = false;
  ws.Modes.DispBond = true;
  ws.DistAtom1Set = NonH;
  ws.DistAtom1Index = 1;
  ws.DistAtom2Set = Peak;
  ws.DistAtom2Index = 1;
  TextRecorder bond;
  DrawMolecule(ws, bond, {});
  EXPECT_NEAR(ws.PickedDistance, std::sqrt(2.0), 1e-15);
  EXPECT_TRUE(bond.Has("1.414"));
}

TEST(Renderer, NothingLoadedDrawsTheBackgroundOnly) {
  Workspace ws = HandWorkspace();
  ws.View.PaintWidth = 400;
  ws.View.PaintHeight = 300;
  ws.View.PaintScale = 300;
  ws.View.ViewScale = 0;
  QImage img = Render(ws);
  EXPECT_EQ(CountNear(img, QRect(0, 0, 400, 300), Background), 400 * 300);
}

} // namespace
