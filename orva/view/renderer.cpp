#include "orva/view/renderer.h"

#include "common/number_text.h"
#include "orva/view/bonds.h"
#include "orva/view/displacement_picture.h"
#include "orva/view/geometry.h"
#include "orva/view/restraint_pick_picture.h"

#include <cmath>
#include <vector>

namespace orva {

RenderSizes ComputeSizes(const Workspace &ws, const RenderOptions &o) {
  RenderSizes s;
  double root = std::sqrt(ws.View.ViewScale);
  if (!(root > 0))
    return s;
  double font = std::nearbyint(o.LabelSize / 5.0 * 36 / root);
  s.labelFont = font > 255 ? 255 : font < 0 ? 0 : static_cast<int>(font);
  double ballSize = ws.Graphics.Sizes[2];
  s.ball = ClampSize8(std::nearbyint(ballSize / root));
  s.mark = ClampSize8(std::nearbyint(ballSize / root + 2));
  return s;
}

bool PeakPasses(const Workspace &ws, int i, double threshold) {
  int asym = ws.AsymPeakCount > 0 ? ws.AsymPeakCount : 1;
  size_t p = static_cast<size_t>((i - 1) % asym + 1);
  return p < ws.PeakHeights.size() && ws.PeakHeights[p] > threshold;
}

std::string PeakLabel(const Workspace &ws, int i) {
  int asym = ws.AsymPeakCount > 0 ? ws.AsymPeakCount : 1;
  int p = (i - 1) % asym + 1, c = (i - 1) / asym;
  std::string t = std::to_string(p);
  if (c > 0)
    t += "*" + std::to_string(c);
  return t;
}

Picture PrepareDraw(Workspace &ws) {
  for (int n = 1; n <= ws.PickCount && n < static_cast<int>(ws.PickList.size()); ++n) {
    int kind = ws.PickList[n][0], index = ws.PickList[n][1];
    if (kind >= NonH && kind <= Peak && index >= 0 &&
        index < static_cast<int>(ws.SelFlags[kind].size()))
      ws.SelFlags[kind][index] = 1;
  }
  if (ws.Modes.SADI)
    return Picture::Sadi;
  if (ws.Switches.Ellipse)
    return Picture::Ellipse;
  if (ws.Switches.Stereo)
    return Picture::Stereo;
  return Picture::Normal;
}

void DrawMolecule(Workspace &ws, common::Canvas &canvas, const RenderOptions &o) {
  switch (PrepareDraw(ws)) {
  case Picture::Sadi:
    DrawRestraintPickPicture(ws, canvas, o);
    break;
  case Picture::Ellipse:
    DrawDisplacementPicture(ws, canvas, o);
    break;
  case Picture::Stereo: // needs two surfaces: the window draws it with DrawStereoPicture
  case Picture::Normal:
    DrawNormalPicture(ws, canvas, o);
    break;
  }
}

namespace {

// Screen points of one kind, projected once per picture.
struct Projected {
  std::vector<int> x, y;
  std::vector<char> in;
};

class NormalPicture {
public:
  NormalPicture(Workspace &ws, common::Canvas &c, const RenderOptions &o)
      : ws_(ws), c_(c), o_(o), v_(ws.View), g_(ws.Graphics) {}

  void Draw() {
    Clear();
    if (!(v_.ViewScale > 0))
      return; // nothing loaded yet: the background only
    for (int k = NonH; k <= Peak; ++k)
      Project(k);
    SelectionCount();
    sizes_ = ComputeSizes(ws_, o_);
    c_.state.fontSize = sizes_.labelFont;
    const ViewSwitches &sw = ws_.Switches;
    const bool peaks = sw.ShowPks && Count(Peak) > 0;
    const bool hs = sw.ShowHs && Count(Hydrogen) > 0;
    if (sw.ShowLab)
      Labels(peaks, hs);
    if (peaks)
      PeakBonds();
    if (hs)
      HydrogenBonds();
    if (sw.ShowCell)
      CellBox();
    AtomBonds();
    if (peaks)
      Peaks();
    Atoms();
    DistanceOverlay();
    VectorOverlay();
    BondDistanceOverlay();
    AlignOverlay();
    if (sw.ShowLab && sw.ShowHs && !sw.HideHLb && Count(Hydrogen) > 0)
      HydrogenLabels();
  }

private:
  int Count(int kind) const { return count_[kind]; }
  int Color(int n) const { return g_.Colors[static_cast<size_t>(n)]; }
  int Size(int n) const { return g_.Sizes[static_cast<size_t>(n)]; }
  void Pen(int width, int color) {
    c_.state.penWidth = width;
    c_.state.penColor = color;
  }
  void Brush(int color) {
    c_.state.brushColor = color;
    c_.state.brushStyle = common::BrushStyle::Solid;
  }
  void NoBrush() { c_.state.brushStyle = common::BrushStyle::Clear; }
  void Circle(int x, int y, int r) { c_.Ellipse(x - r, y - r, x + r, y + r); }
  void Line(int x1, int y1, int x2, int y2) {
    c_.MoveTo(x1, y1);
    c_.LineTo(x2, y2);
  }
  bool In(int kind, int i) const {
    return ws_.View.ViewScale > 0 && p_[kind].in[static_cast<size_t>(i)];
  }
  int X(int kind, int i) const { return p_[kind].x[static_cast<size_t>(i)]; }
  int Y(int kind, int i) const { return p_[kind].y[static_cast<size_t>(i)]; }

  void Project(int kind) {
    int n = kind == NonH ? ws_.AtomCount : kind == Hydrogen ? ws_.HCount : ws_.PeakCount;
    int cap = static_cast<int>(std::min(
                  {ws_.CartX[kind].size(), ws_.CartY[kind].size(), ws_.CartZ[kind].size()})) -
              1;
    n = std::max(0, std::min(n, cap));
    count_[kind] = n;
    Projected &p = p_[kind];
    p.x.resize(static_cast<size_t>(n) + 1);
    p.y.resize(static_cast<size_t>(n) + 1);
    p.in.resize(static_cast<size_t>(n) + 1);
    p.in[0] = 0;
    for (int i = 1; i <= n; ++i) {
      p.x[static_cast<size_t>(i)] = ScreenX(v_, ws_.CartX[kind][i]);
      p.y[static_cast<size_t>(i)] = ScreenY(v_, ws_.CartY[kind][i]);
      p.in[static_cast<size_t>(i)] = InsideSlab(v_, o_.DepthSlab, ws_.CartZ[kind][i]);
    }
  }
  // A pick that names a displayed atom.
  bool PickOk(int n) const {
    if (n < 1 || n >= static_cast<int>(ws_.PickList.size()))
      return false;
    int k = ws_.PickList[n][0], i = ws_.PickList[n][1];
    return k >= NonH && k <= Peak && i >= 1 && i <= count_[k];
  }
  bool PickIn(int n) const { return PickOk(n) && In(ws_.PickList[n][0], ws_.PickList[n][1]); }
  double PickCart(int n, int axis) const {
    int k = ws_.PickList[n][0], i = ws_.PickList[n][1];
    return (axis == 0 ? ws_.CartX : axis == 1 ? ws_.CartY : ws_.CartZ)[k][i];
  }
  int PX(int n) const { return X(ws_.PickList[n][0], ws_.PickList[n][1]); }
  int PY(int n) const { return Y(ws_.PickList[n][0], ws_.PickList[n][1]); }
  int Flag(int kind, int i) const {
    return i < static_cast<int>(ws_.SelFlags[kind].size()) ? ws_.SelFlags[kind][i] : 0;
  }
  std::string PartSuffix(const std::vector<int> &parts, int i, int asym) const {
    if (!ws_.Modes.PART)
      return {};
    int src = asym > 0 ? (i - 1) % asym + 1 : i; // copies show their source atom's PART
    int part = src < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(src)] : 0;
    return "<" + std::to_string(part);
  }
  int ElementColor(int i) const {
    int e = i < static_cast<int>(ws_.AtomElem.size()) ? ws_.AtomElem[i] : 0;
    return e >= 0 && e < static_cast<int>(ws_.ElemColors.size()) ? ws_.ElemColors[e] : 0;
  }
  int AsymValue(const std::vector<int> &t, int i) const {
    return i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : 0;
  }

  void Clear() {
    c_.state.penColor = Color(2);
    Brush(Color(1));
    c_.Rectangle(-3, -3, v_.PaintWidth + 3, v_.PaintHeight + 3);
  }

  void SelectionCount() {
    c_.state.fontColor = 0;
    c_.state.fontSize = 10;
    if (ws_.PickCount > 0)
      c_.TextOut(v_.PaintWidth - 220, 0, "NSelect=" + std::to_string(ws_.PickCount));
  }

  // Ring around a selected point: the selection colour, or red while aligning a vector.
  void Ring(int x, int y) {
    Brush(Color(1));
    Pen(Size(5), ws_.Modes.AlignVec ? PureRed : Color(8));
    Circle(x, y, sizes_.mark);
  }

  void Labels(bool peaks, bool hs) {
    const int m = sizes_.mark;
    if (peaks) {
      c_.state.fontColor = Color(7);
      for (int i = 1; i <= Count(Peak); ++i)
        if (In(Peak, i) && PeakPasses(ws_, i, o_.PeakThreshold))
          c_.TextOut(X(Peak, i) + m, Y(Peak, i) - m, PeakLabel(ws_, i));
    }
    if (hs && !ws_.Switches.HideHLb) {
      c_.state.fontColor = Color(6);
      for (int i = 1; i <= Count(Hydrogen); ++i) {
        if (!In(Hydrogen, i))
          continue;
        if (ws_.Switches.ViewHs) {
          c_.state.penColor = PureBlue;
          Circle(X(Hydrogen, i), Y(Hydrogen, i), m / 3);
          c_.state.penColor = Color(3);
        }
        if (Flag(Hydrogen, i) == 1) {
          Ring(X(Hydrogen, i), Y(Hydrogen, i));
          Pen(Size(3), Color(3));
        }
      }
    }
    c_.state.fontColor = Color(5);
    for (int i = 1; i <= Count(NonH); ++i)
      if (In(NonH, i))
        c_.TextOut(X(NonH, i) + m, Y(NonH, i) - m,
                   ws_.AtomLabels[i] + PartSuffix(ws_.AtomPart, i, ws_.AsymAtomCount));
  }

  bool BondEnds(int k1, int i1, int k2, int i2) const {
    return i1 >= 1 && i1 <= count_[k1] && i2 >= 1 && i2 <= count_[k2] && In(k1, i1) && In(k2, i2);
  }

  void PeakBonds() {
    Pen(Size(4), Color(4));
    c_.state.penStyle = common::PenStyle::Dot;
    for (const auto &b : ws_.Bonds[PkBonds1])
      if (BondEnds(Peak, b[0], NonH, b[1]) && PeakPasses(ws_, b[0], o_.PeakThreshold))
        Line(X(Peak, b[0]), Y(Peak, b[0]), X(NonH, b[1]), Y(NonH, b[1]));
    for (const auto &b : ws_.Bonds[PkBonds2])
      if (BondEnds(Peak, b[0], Peak, b[1]) && PeakPasses(ws_, b[0], o_.PeakThreshold) &&
          PeakPasses(ws_, b[1], o_.PeakThreshold))
        Line(X(Peak, b[0]), Y(Peak, b[0]), X(Peak, b[1]), Y(Peak, b[1]));
    c_.state.penStyle = common::PenStyle::Solid;
  }

  void HydrogenBonds() {
    Pen(Size(3), Color(3));
    for (const auto &b : ws_.Bonds[HBonds]) {
      if (!BondEnds(Hydrogen, b[0], NonH, b[1]))
        continue;
      Line(X(Hydrogen, b[0]), Y(Hydrogen, b[0]), X(NonH, b[1]), Y(NonH, b[1]));
      if (Flag(Hydrogen, b[0]) == 1) {
        Ring(X(Hydrogen, b[0]), Y(Hydrogen, b[0]));
        Pen(Size(3), Color(3));
      }
    }
  }

  void CellBox() {
    Pen(Size(6), Color(10));
    const ReferencePoints &rp = ws_.RefPoints;
    int px[9], py[9];
    for (int n = 1; n <= 8; ++n) {
      px[n] = ScreenX(v_, rp.X[2][n]);
      py[n] = ScreenY(v_, rp.Y[2][n]);
    }
    c_.MoveTo(px[1], py[1]);
    for (int n : {2, 3, 4, 1, 5, 6, 7, 8, 5})
      c_.LineTo(px[n], py[n]);
    Line(px[2], py[2], px[6], py[6]);
    Line(px[3], py[3], px[7], py[7]);
    Line(px[4], py[4], px[8], py[8]);
    if (ws_.Switches.LabAxes) {
      c_.state.fontColor = Color(10);
      double f = std::nearbyint(64 / std::sqrt(v_.ViewScale));
      c_.state.fontSize = f > 255 ? 255 : static_cast<int>(f);
      const int m = sizes_.mark;
      c_.TextOut(px[1] + m, py[1], "0");
      c_.TextOut(px[2] + m, py[2], "A");
      c_.TextOut(px[4] + m, py[4], "B");
      c_.TextOut(px[5] + m, py[5], "C");
      c_.state.fontSize = sizes_.labelFont;
    }
  }

  void AtomBonds() {
    Pen(Size(1), Color(2));
    for (const auto &b : ws_.Bonds[NhBonds])
      if (BondEnds(NonH, b[0], NonH, b[1]))
        Line(X(NonH, b[0]), Y(NonH, b[0]), X(NonH, b[1]), Y(NonH, b[1]));
  }

  void Peaks() {
    Pen(Size(4), Color(4));
    Brush(Color(1));
    int r = ClampSize8(std::nearbyint(0.7 * sizes_.ball));
    for (int i = 1; i <= Count(Peak); ++i) {
      if (!In(Peak, i) || !PeakPasses(ws_, i, o_.PeakThreshold))
        continue;
      if (Flag(Peak, i) == 1) {
        Ring(X(Peak, i), Y(Peak, i));
        Pen(Size(4), Color(4));
      }
      Circle(X(Peak, i), Y(Peak, i), r);
    }
  }

  void Atoms() {
    const int r = sizes_.ball;
    const int r12 = static_cast<int>(std::nearbyint(1.2 * r)),
              r02 = static_cast<int>(std::nearbyint(0.2 * r));
    for (int i = 1; i <= Count(NonH); ++i) {
      if (!In(NonH, i))
        continue;
      const int sx = X(NonH, i), sy = Y(NonH, i);
      const int flag = Flag(NonH, i);
      if (flag > 0) {
        Brush(Color(1));
        int color = flag == 1 ? (ws_.Modes.AlignVec ? PureRed : Color(8)) : Color(9);
        Pen(Size(5), color);
        Circle(sx, sy, sizes_.mark);
      }
      const bool asym = i <= ws_.AsymAtomCount;
      const int aniso = asym ? AsymValue(ws_.AtomAniso, i) : 1;
      Pen(Size(1), ElementColor(i));
      Brush(asym && aniso == 0 ? Color(1) : ElementColor(i));
      Circle(sx, sy, r);
      if (asym && AsymValue(ws_.AtomAfixGroup, i) == -1) {
        Pen(Size(3), Color(3));
        Line(sx - 2 * r, sy - 2 * r, sx + 2 * r, sy + 2 * r);
        Line(sx - 2 * r, sy + 2 * r, sx + 2 * r, sy - 2 * r);
      }
      if (asym && aniso == -1) {
        c_.state.penColor = Color(3);
        c_.Ellipse(sx - r12, sy - r02, sx + r12, sy + r02);
        c_.Ellipse(sx - r02, sy - r12, sx + r02, sy + r12);
      }
    }
  }

  static std::string Fixed3(double d) {
    return common::FormatFixed(common::RoundHalfEven(d * 1000) / 1000, 0, 3);
  }
  // Projection of the midpoint of two picks.
  void Midpoint(int a, int b, int &x, int &y) const {
    x = ScreenX(v_, (PickCart(a, 0) + PickCart(b, 0)) / 2);
    y = ScreenY(v_, (PickCart(a, 1) + PickCart(b, 1)) / 2);
  }
  void OverlayPen(int color) {
    Pen(Size(5), color);
    c_.state.fontColor = color;
    NoBrush();
  }

  void DistanceOverlay() {
    if (!ws_.Modes.Distance || ws_.PickCount != 2 || !PickIn(1) || !PickIn(2))
      return;
    OverlayPen(Color(11));
    Line(PX(1), PY(1), PX(2), PY(2));
    int mx, my;
    Midpoint(1, 2, mx, my);
    c_.TextOut(mx + sizes_.mark, my, Fixed3(ws_.PickedDistance));
  }

  void VectorOverlay() {
    if (!ws_.Modes.AngV1V2 || ws_.PickCount < 2 || !PickIn(1) || !PickIn(2))
      return;
    OverlayPen(Color(11));
    Line(PX(1), PY(1), PX(2), PY(2));
    if (ws_.PickCount != 4 || !PickOk(3) || !PickOk(4))
      return;
    Line(PX(3), PY(3), PX(4), PY(4));
    double cen[3];
    for (int a = 0; a < 3; ++a)
      cen[a] = (PickCart(1, a) + PickCart(2, a) + PickCart(3, a) + PickCart(4, a)) / 4;
    ws_.PickCentroidX = cen[0];
    ws_.PickCentroidY = cen[1];
    ws_.PickCentroidZ = cen[2];
    c_.state.fontColor = PureRed;
    int mx, my;
    Midpoint(1, 2, mx, my);
    c_.TextOut(mx + sizes_.mark, my, "Vector1");
    Midpoint(3, 4, mx, my);
    c_.TextOut(mx + sizes_.mark, my, "Vector2");
    c_.TextOut(ScreenX(v_, cen[0]) + sizes_.mark - 100, ScreenY(v_, cen[1]),
               "Vec1/Vec2 Angle = " + Fixed3(VectorAngle(ws_, 1, 2, 3, 4)) + " (deg)");
    c_.state.fontColor = Color(11);
  }

  void BondDistanceOverlay() {
    const int k1 = ws_.DistAtom1Set, i1 = ws_.DistAtom1Index, k2 = ws_.DistAtom2Set,
              i2 = ws_.DistAtom2Index;
    if (!ws_.Modes.DispBond || !k1 || !i1 || !k2 || !i2)
      return;
    if (k1 < NonH || k1 > Peak || k2 < NonH || k2 > Peak || !BondEnds(k1, i1, k2, i2))
      return;
    ws_.PickedDistance = AtomDistance(ws_, k1, i1, k2, i2);
    OverlayPen(PureBlue);
    Line(X(k1, i1), Y(k1, i1), X(k2, i2), Y(k2, i2));
    int mx = ScreenX(v_, (ws_.CartX[k1][i1] + ws_.CartX[k2][i2]) / 2);
    int my = ScreenY(v_, (ws_.CartY[k1][i1] + ws_.CartY[k2][i2]) / 2);
    c_.TextOut(mx + sizes_.mark, my, Fixed3(ws_.PickedDistance));
  }

  void AlignOverlay() {
    if (!ws_.Modes.AlignVec || ws_.PickCount != 2 || !PickIn(1) || !PickIn(2))
      return;
    OverlayPen(PureRed);
    c_.TextOut(PX(1), PY(1) + 9, "Origin");
    Line(PX(1), PY(1), PX(2), PY(2));
    int mx, my;
    Midpoint(1, 2, mx, my);
    c_.TextOut(mx + sizes_.mark, my + 9,
               "Align to " + ws_.Modes.Label8 + " in the " + ws_.Modes.Label9 + " direction");
  }

  void HydrogenLabels() {
    c_.state.fontColor = Color(6);
    NoBrush();
    const int m = sizes_.mark;
    for (int i = 1; i <= Count(Hydrogen); ++i)
      if (In(Hydrogen, i))
        c_.TextOut(X(Hydrogen, i) + m, Y(Hydrogen, i) - m,
                   ws_.HLabels[i] + PartSuffix(ws_.HPart, i, ws_.AsymHCount));
  }

  Workspace &ws_;
  common::Canvas &c_;
  const RenderOptions &o_;
  const ViewState &v_;
  const GraphicsSettings &g_;
  Projected p_[4];
  int count_[4] = {0, 0, 0, 0};
  RenderSizes sizes_;
};

} // namespace

void DrawNormalPicture(Workspace &ws, common::Canvas &canvas, const RenderOptions &o) {
  NormalPicture(ws, canvas, o).Draw();
}

} // namespace orva
