/*
 * Draws the structure picture onto a canvas in fixed layers. The constructor projects each counted
 * atom, hydrogen atom and peak once into screen positions and an in-slab flag. Every drawing step
 * reads those cached values, so the workspace coordinates have to stay unchanged between
 * construction and drawing. DrawWhole clears the surface and sets the sizes first, then draws
 * labels, bonds, the cell box, peaks and balls, and the pick overlays last so they lie on top.
 * Several overlays also write back to the workspace: the picked distance and the centroid of four
 * picks.
 */
#include "orva/view/picture_steps.h"

#include "common/number_text.h"
#include "orva/view/bonds.h"
#include "orva/view/geometry.h"

#include <algorithm>
#include <cmath>

namespace orva {

namespace {

int ClampFont(double f) {
  // The value is held to 0..255 and then truncated toward zero, so 12.9 gives 12.
  return f > 255 ? 255 : f < 0 ? 0 : static_cast<int>(f);
}

std::string Fixed3(double d) {
  // Rounds half to even at three decimals before formatting. For example, 1.23456 becomes 1234.56,
  // which rounds to 1235 and prints as 1.235.
  return common::FormatFixed(common::RoundHalfEven(d * 1000) / 1000, 0, 3);
}

} // namespace

PictureSteps::PictureSteps(Workspace &ws, common::Canvas &canvas, const RenderOptions &o,
                           StepVariant v)
    : ws_(ws), c_(canvas), o_(o), v_(v) {
  // A non-positive denominator resets the fraction to 1/1. This keeps Scaled and the axis-label
  // font from dividing by zero or flipping sign.
  if (v_.scaleDen <= 0)
    v_.scaleNum = v_.scaleDen = 1;
  for (int k = NonH; k <= Peak; ++k)
    Project(k);
}

void PictureSteps::Project(int kind) {
  int n = kind == NonH ? ws_.AtomCount : kind == Hydrogen ? ws_.HCount : ws_.PeakCount;
  // The cap is the shortest of the three coordinate arrays minus one, because index 0 is unused. A
  // count larger than the stored data is cut to it.
  int cap = static_cast<int>(std::min(
                {ws_.CartX[kind].size(), ws_.CartY[kind].size(), ws_.CartZ[kind].size()})) -
            1;
  // With nothing loaded the count becomes 0, so every later loop over this kind draws nothing.
  n = Loaded() ? std::max(0, std::min(n, cap)) : 0;
  count_[kind] = n;
  Projected &p = p_[kind];
  // The arrays are sized n + 1 so they keep the 1-based indexing of the workspace arrays.
  p.x.assign(static_cast<size_t>(n) + 1, 0);
  p.y.assign(static_cast<size_t>(n) + 1, 0);
  p.in.assign(static_cast<size_t>(n) + 1, 0);
  const ViewState &view = ws_.View;
  for (int i = 1; i <= n; ++i) {
    p.x[static_cast<size_t>(i)] = ScreenX(view, ws_.CartX[kind][i]);
    p.y[static_cast<size_t>(i)] = ScreenY(view, ws_.CartY[kind][i]);
    p.in[static_cast<size_t>(i)] = InsideSlab(view, o_.DepthSlab, ws_.CartZ[kind][i]);
  }
}

int PictureSteps::Scaled(double w) const {
  if (v_.scaleNum == v_.scaleDen)
    return static_cast<int>(std::nearbyint(w)); // the unscaled pictures, once per pen
  return static_cast<int>(std::nearbyint(w * v_.scaleNum / v_.scaleDen));
}

int PictureSteps::ElementColor(int i) const {
  // An element index outside the colour table, or an atom with no element entry, gets colour 0.
  int e = i < static_cast<int>(ws_.AtomElem.size()) ? ws_.AtomElem[i] : 0;
  return e >= 0 && e < static_cast<int>(ws_.ElemColors.size()) ? ws_.ElemColors[e] : 0;
}

std::string PictureSteps::PartSuffix(const Table<int> &parts, int i, int asym) const {
  if (!ws_.Modes.PART)
    return {};
  // Generated copies follow the asymmetric atoms in blocks of asym. With asym 5, atom 12 maps to
  // (11 % 5) + 1 = 2 and shows atom 2's PART as "<" followed by that number.
  int src = asym > 0 ? (i - 1) % asym + 1 : i; // copies show their source atom's PART
  int part = src < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(src)] : 0;
  return "<" + std::to_string(part);
}

void PictureSteps::Pen(int formWidth, int color) {
  c_.state.penWidth = Scaled(formWidth);
  c_.state.penColor = color;
}

void PictureSteps::Brush(int color) {
  c_.state.brushColor = color;
  c_.state.brushStyle = common::BrushStyle::Solid;
}

void PictureSteps::Line(int x1, int y1, int x2, int y2) {
  c_.MoveTo(x1, y1);
  c_.LineTo(x2, y2);
}

bool PictureSteps::PickOk(int n) const {
  // PickList slot 0 is unused. A pick is accepted only when its kind is NonH, Hydrogen or Peak and
  // its index lies within the projected count of that kind.
  if (n < 1 || n >= static_cast<int>(ws_.PickList.size()))
    return false;
  int k = ws_.PickList[n][0], i = ws_.PickList[n][1];
  return k >= NonH && k <= Peak && i >= 1 && i <= count_[k];
}

double PictureSteps::PickCart(int n, int axis) const {
  int k = ws_.PickList[n][0], i = ws_.PickList[n][1];
  // Reads without any checks, so it expects a pick that PickOk accepts.
  return (axis == 0 ? ws_.CartX : axis == 1 ? ws_.CartY : ws_.CartZ)[k][i];
}

int PictureSteps::Flag(int kind, int i) const {
  return i < static_cast<int>(ws_.SelFlags[kind].size()) ? ws_.SelFlags[kind][i] : 0;
}

bool PictureSteps::BondEnds(int k1, int i1, int k2, int i2) const {
  // A bond is drawn only when both ends are counted and both lie inside the depth slab.
  return i1 >= 1 && i1 <= count_[k1] && i2 >= 1 && i2 <= count_[k2] && In(k1, i1) && In(k2, i2);
}

void PictureSteps::DrawWhole() {
  // The surface is cleared even when nothing is loaded, so an empty workspace gives a blank
  // picture.
  Clear();
  if (!Loaded())
    return;
  if (v_.selectionCount)
    SelectionCount();
  // Sizes must come before Labels and every other step that uses mark_, ball_ or the label font.
  Sizes();
  Labels();
  PeakBonds();
  HydrogenBonds();
  CellBox();
  AtomBonds();
  Peaks();
  Atoms();
  DistanceOverlay();
  VectorOverlay();
  BondDistanceOverlay();
  AlignOverlay();
  HydrogenLabels();
}

void PictureSteps::Clear() {
  c_.state.penColor = Color(2);
  Brush(Color(1));
  // The rectangle reaches 3 pixels beyond each edge, so its outline lies outside the visible area
  // and only the fill shows.
  c_.Rectangle(-3, -3, ws_.View.PaintWidth + 3, ws_.View.PaintHeight + 3);
}

void PictureSteps::SelectionCount() {
  c_.state.fontColor = 0;
  c_.state.fontSize = 10;
  // The count is written 220 pixels left of the right edge, and only when something is picked.
  if (ws_.PickCount > 0)
    c_.TextOut(ws_.View.PaintWidth - 220, 0, "NSelect=" + std::to_string(ws_.PickCount));
}

void PictureSteps::Sizes() {
  const RenderSizes s = ComputeSizes(ws_, o_, v_.scaleNum, v_.scaleDen);
  labelFont_ = s.labelFont;
  ball_ = s.ball;
  mark_ = s.mark;
  c_.state.fontSize = labelFont_;
}

void PictureSteps::Ring(int x, int y) {
  Brush(Color(1));
  // Selected items get a ring in colour 8, or pure red in the align-vector mode.
  Pen(Size(5), ws_.Modes.AlignVec ? PureRed : Color(8));
  Circle(x, y, mark_);
}

void PictureSteps::Labels() {
  if (!ws_.Switches.ShowLab)
    return;
  const int m = mark_;
  if (PeaksShown()) {
    c_.state.fontColor = Color(7);
    // Labels sit mark_ pixels to the right of and above each point. Peaks below the threshold get
    // no label.
    for (int i = 1; i <= Count(Peak); ++i)
      if (In(Peak, i) && PeakPasses(ws_, i, o_.PeakThreshold))
        c_.TextOut(X(Peak, i) + m, Y(Peak, i) - m, PeakLabel(ws_, i));
  }
  if (HydrogensShown() && !ws_.Switches.HideHLb) {
    c_.state.fontColor = Color(6);
    // In this variant the hydrogen labels are written here, and HydrogenLabels returns at once, so
    // each label is drawn only once.
    if (v_.hydrogenLabelsInsteadOfSpots) {
      NoBrush();
      for (int i = 1; i <= Count(Hydrogen); ++i)
        if (In(Hydrogen, i))
          c_.TextOut(X(Hydrogen, i) + m, Y(Hydrogen, i) - m,
                     ws_.HLabels[i] + PartSuffix(ws_.HPart, i, ws_.AsymHCount));
    } else {
      for (int i = 1; i <= Count(Hydrogen); ++i) {
        if (!In(Hydrogen, i))
          continue;
        // A small blue spot of radius mark/3 marks each hydrogen, after which the pen goes back to
        // the hydrogen bond colour.
        if (ws_.Switches.ViewHs) {
          c_.state.penColor = PureBlue;
          Circle(X(Hydrogen, i), Y(Hydrogen, i), m / 3);
          c_.state.penColor = Color(3);
        }
        // Ring changes the pen, so the hydrogen bond pen is set again after each ring.
        if (Flag(Hydrogen, i) == 1) {
          Ring(X(Hydrogen, i), Y(Hydrogen, i));
          Pen(Size(3), Color(3));
        }
      }
    }
  }
  c_.state.fontColor = Color(5);
  for (int i = 1; i <= Count(NonH); ++i)
    if (In(NonH, i))
      c_.TextOut(X(NonH, i) + m, Y(NonH, i) - m,
                 ws_.AtomLabels[i] + PartSuffix(ws_.AtomPart, i, ws_.AsymAtomCount));
}

void PictureSteps::PeakBonds() {
  if (!PeaksShown())
    return;
  Pen(Size(4), Color(4));
  c_.state.penStyle = common::PenStyle::Dot;
  const double t = o_.PeakThreshold;
  // PkBonds1 pairs a peak with an atom, and PkBonds2 pairs two peaks. Every peak end must pass the
  // threshold, so hiding a weak peak also hides its bonds.
  for (const auto &b : ws_.Bonds[PkBonds1])
    if (BondEnds(Peak, b[0], NonH, b[1]) && PeakPasses(ws_, b[0], t))
      Line(X(Peak, b[0]), Y(Peak, b[0]), X(NonH, b[1]), Y(NonH, b[1]));
  for (const auto &b : ws_.Bonds[PkBonds2])
    if (BondEnds(Peak, b[0], Peak, b[1]) && PeakPasses(ws_, b[0], t) && PeakPasses(ws_, b[1], t))
      Line(X(Peak, b[0]), Y(Peak, b[0]), X(Peak, b[1]), Y(Peak, b[1]));
  // The solid style is restored so that later layers are not drawn dotted.
  c_.state.penStyle = common::PenStyle::Solid;
}

void PictureSteps::HydrogenBonds() {
  if (!HydrogensShown())
    return;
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

void PictureSteps::CellBox(int labelRise) {
  if (!ws_.Switches.ShowCell || !Loaded())
    return;
  Pen(Size(6), Color(10));
  const ReferencePoints &rp = ws_.RefPoints;
  int px[9], py[9];
  // Corners 1..8 of row 2 are projected without any slab test, so the box is always drawn whole.
  for (int n = 1; n <= 8; ++n) {
    px[n] = ScreenX(ws_.View, rp.X[2][n]);
    py[n] = ScreenY(ws_.View, rp.Y[2][n]);
  }
  c_.MoveTo(px[1], py[1]);
  // Traces the face 1-2-3-4, rises to 5, traces the face 5-6-7-8, and the three lines below add
  // the remaining edges 2-6, 3-7 and 4-8.
  for (int n : {2, 3, 4, 1, 5, 6, 7, 8, 5})
    c_.LineTo(px[n], py[n]);
  Line(px[2], py[2], px[6], py[6]);
  Line(px[3], py[3], px[7], py[7]);
  Line(px[4], py[4], px[8], py[8]);
  if (ws_.Switches.LabAxes) {
    c_.state.fontColor = Color(10);
    // The font shrinks with the square root of ViewScale: a fraction of 1/1 and ViewScale 16 give
    // 64 / 4 = 16.
    c_.state.fontSize =
        ClampFont(std::nearbyint(64.0 * v_.scaleNum / v_.scaleDen / std::sqrt(ws_.View.ViewScale)));
    const int m = mark_;
    c_.TextOut(px[1] + m, py[1] - labelRise, "0");
    c_.TextOut(px[2] + m, py[2] - labelRise, "A");
    c_.TextOut(px[4] + m, py[4] - labelRise, "B");
    c_.TextOut(px[5] + m, py[5] - labelRise, "C");
    // The label font is restored for the layers drawn after the cell box.
    c_.state.fontSize = labelFont_;
  }
}

void PictureSteps::AtomBonds() {
  // Atom bonds are drawn before peaks and balls, so the balls cover the bond ends.
  Pen(Size(1), Color(2));
  for (const auto &b : ws_.Bonds[NhBonds])
    if (BondEnds(NonH, b[0], NonH, b[1]))
      Line(X(NonH, b[0]), Y(NonH, b[0]), X(NonH, b[1]), Y(NonH, b[1]));
}

void PictureSteps::PairLines() {
  if (ws_.PickCount <= 1)
    return;
  Pen(Size(1), Color(8));
  // Picks are joined in consecutive pairs 1-2, 3-4 and so on. An odd last pick stays unjoined.
  for (int k = 1; k <= ws_.PickCount / 2; ++k)
    if (PickIn(2 * k - 1) && PickIn(2 * k))
      Line(PX(2 * k - 1), PY(2 * k - 1), PX(2 * k), PY(2 * k));
  c_.state.penColor = Color(2);
  // The pen is set back to width 1 directly, without scaling.
  c_.state.penWidth = 1;
}

void PictureSteps::Peaks() {
  if (!PeaksShown())
    return;
  Pen(Size(4), Color(4));
  Brush(Color(1));
  // A peak's radius is 0.7 of the atom ball radius, passed through ClampSize8.
  int r = ClampSize8(std::nearbyint(0.7 * ball_));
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

void PictureSteps::Atoms() {
  const int r = ball_;
  // r12 and r02 give the two crossed ellipses, 1.2r long and 0.2r wide.
  const int r12 = static_cast<int>(std::nearbyint(1.2 * r)),
            r02 = static_cast<int>(std::nearbyint(0.2 * r));
  for (int i = 1; i <= Count(NonH); ++i) {
    if (!In(NonH, i))
      continue;
    const int sx = X(NonH, i), sy = Y(NonH, i);
    const int flag = Flag(NonH, i);
    // A flag of 1 draws the selection ring. Any other positive flag draws a ring in colour 9.
    if (flag > 0) {
      Brush(Color(1));
      Pen(Size(5), flag == 1 ? (ws_.Modes.AlignVec ? PureRed : Color(8)) : Color(9));
      Circle(sx, sy, mark_);
    }
    // Only atoms of the asymmetric unit show the aniso and AFIX state. Copies are treated as aniso
    // 1 and are filled in their element colour.
    const bool asym = i <= ws_.AsymAtomCount;
    auto value = [&](const Table<int> &t) {
      return i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : 0;
    };
    const int aniso = asym ? value(ws_.AtomAniso) : 1;
    Pen(Size(1), ElementColor(i));
    // Aniso 0 gives a ball filled with the background colour, so it looks hollow.
    Brush(asym && aniso == 0 ? Color(1) : ElementColor(i));
    Circle(sx, sy, r);
    // AFIX group -1 draws an X that reaches 2r from the centre in each corner direction.
    if (asym && value(ws_.AtomAfixGroup) == -1) {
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

void PictureSteps::Midpoint(int a, int b, int &x, int &y) const {
  x = ScreenX(ws_.View, (PickCart(a, 0) + PickCart(b, 0)) / 2);
  y = ScreenY(ws_.View, (PickCart(a, 1) + PickCart(b, 1)) / 2);
}

void PictureSteps::OverlayPen(int color) {
  Pen(Size(5), color);
  c_.state.fontColor = color;
  NoBrush();
}

void PictureSteps::DistanceOverlay() {
  // The overlay needs exactly two picks, and both must be inside the slab.
  if (!ws_.Modes.Distance || ws_.PickCount != 2 || !PickIn(1) || !PickIn(2))
    return;
  OverlayPen(Color(11));
  Line(PX(1), PY(1), PX(2), PY(2));
  int mx, my;
  Midpoint(1, 2, mx, my);
  c_.TextOut(mx + mark_, my, Fixed3(ws_.PickedDistance));
}

void PictureSteps::VectorOverlay() {
  if (!ws_.Modes.AngV1V2 || ws_.PickCount < 2 || !PickIn(1) || !PickIn(2))
    return;
  OverlayPen(Color(11));
  Line(PX(1), PY(1), PX(2), PY(2));
  // Without four valid picks only Vector1's line is drawn, and the centroid and angle are left
  // unchanged.
  if (ws_.PickCount != 4 || !PickOk(3) || !PickOk(4))
    return;
  Line(PX(3), PY(3), PX(4), PY(4));
  double cen[3];
  for (int a = 0; a < 3; ++a)
    cen[a] = (PickCart(1, a) + PickCart(2, a) + PickCart(3, a) + PickCart(4, a)) / 4;
  // The centroid of the four picks is stored in the workspace for code outside this drawing.
  ws_.PickCentroidX = cen[0];
  ws_.PickCentroidY = cen[1];
  ws_.PickCentroidZ = cen[2];
  c_.state.fontColor = PureRed;
  int mx, my;
  Midpoint(1, 2, mx, my);
  c_.TextOut(mx + mark_, my, "Vector1");
  Midpoint(3, 4, mx, my);
  c_.TextOut(mx + mark_, my, "Vector2");
  // The angle text starts 100 pixels left of the projected centroid.
  c_.TextOut(ScreenX(ws_.View, cen[0]) + mark_ - 100, ScreenY(ws_.View, cen[1]),
             "Vec1/Vec2 Angle = " + Fixed3(VectorAngle(ws_, 1, 2, 3, 4)) + " (deg)");
  c_.state.fontColor = Color(11);
}

void PictureSteps::BondDistanceOverlay() {
  const int k1 = ws_.DistAtom1Set, i1 = ws_.DistAtom1Index, k2 = ws_.DistAtom2Set,
            i2 = ws_.DistAtom2Index;
  // Zero kinds or indices mean unset; ResetNavigationState writes those zeros.
  if (!ws_.Modes.DispBond || !k1 || !i1 || !k2 || !i2)
    return;
  if (k1 < NonH || k1 > Peak || k2 < NonH || k2 > Peak || !BondEnds(k1, i1, k2, i2))
    return;
  // The distance is recomputed on every draw, so PickedDistance follows the current pair.
  ws_.PickedDistance = AtomDistance(ws_, k1, i1, k2, i2);
  OverlayPen(v_.bondDistanceColor);
  Line(X(k1, i1), Y(k1, i1), X(k2, i2), Y(k2, i2));
  int mx = ScreenX(ws_.View, (ws_.CartX[k1][i1] + ws_.CartX[k2][i2]) / 2);
  int my = ScreenY(ws_.View, (ws_.CartY[k1][i1] + ws_.CartY[k2][i2]) / 2);
  c_.TextOut(mx + mark_, my, Fixed3(ws_.PickedDistance));
}

void PictureSteps::AlignOverlay() {
  if (!ws_.Modes.AlignVec || ws_.PickCount != 2 || !PickIn(1) || !PickIn(2))
    return;
  OverlayPen(PureRed);
  // The "Origin" label is written 9 pixels below the first pick.
  c_.TextOut(PX(1), PY(1) + 9, "Origin");
  Line(PX(1), PY(1), PX(2), PY(2));
  int mx, my;
  Midpoint(1, 2, mx, my);
  c_.TextOut(mx + mark_, my + 9,
             "Align to " + ws_.Modes.Label8 + " in the " + ws_.Modes.Label9 + " direction");
}

void PictureSteps::HydrogenLabels() {
  const ViewSwitches &sw = ws_.Switches;
  // This step is skipped in the variant where Labels already wrote the hydrogen labels. Otherwise
  // it needs labels shown, hydrogens shown, hydrogen labels not hidden, and at least one hydrogen.
  if (v_.hydrogenLabelsInsteadOfSpots ||
      !(sw.ShowLab && sw.ShowHs && !sw.HideHLb && Count(Hydrogen) > 0))
    return;
  c_.state.fontColor = Color(6);
  NoBrush();
  for (int i = 1; i <= Count(Hydrogen); ++i)
    if (In(Hydrogen, i))
      c_.TextOut(X(Hydrogen, i) + mark_, Y(Hydrogen, i) - mark_,
                 ws_.HLabels[i] + PartSuffix(ws_.HPart, i, ws_.AsymHCount));
}

} // namespace orva
