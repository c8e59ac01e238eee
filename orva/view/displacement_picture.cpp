/*
 * Draws the displacement picture: once a structure is loaded, the cell box and bonds are drawn,
 * then each displayed non-hydrogen atom gets a screen-aligned ellipse sized from two of its
 * diagonal U values, a caption naming the pair, and optional labels. DisplacementHalfAxes turns an
 * asymmetric-unit atom into pixel half-axes. DrawDisplacementPicture calls PictureSteps in order
 * (Clear, Loaded, then Sizes before any Size) and sets the canvas pen, brush and font state before
 * each drawing call.
 */
#include "orva/view/displacement_picture.h"

#include "orva/view/geometry.h"
#include "orva/view/picture_steps.h"

#include <cmath>

namespace orva {

// Any pair other than 2 or 3 takes the U11/U22 caption, which matches the default branch of
// DisplacementHalfAxes.
std::string DisplacementCaption(int pair) {
  switch (pair) {
  case 2:
    return "Image for U22 and U33";
  case 3:
    return "Image for U33 and U11";
  default:
    return "Image for U11 and U22";
  }
}

HalfAxes DisplacementHalfAxes(const Workspace &ws, int a, int pair, int sizeFactor) {
  // An index outside a table reads as 0, so that axis comes out as 0 pixels.
  auto at = [a](const Table<double> &t) {
    return a >= 0 && a < static_cast<int>(t.size()) ? t[static_cast<size_t>(a)] : 0.0;
  };
  // Example: F=1, U=0.04 and ViewScale=1 give 45 × 0.2 = 9 pixels. A ViewScale that is not
  // positive, or is NaN, gives 0 instead of dividing. A negative U uses its magnitude.
  auto axis = [&](double u) {
    if (!(ws.View.ViewScale > 0))
      return 0;
    return ClampSize8(
        std::nearbyint(sizeFactor * 45 * std::sqrt(std::fabs(u)) / ws.View.ViewScale));
  };
  // Only a flag of exactly 1 counts as anisotropic. Every other atom uses U11 for both axes, so it
  // is drawn as a circle.
  const bool aniso = a >= 0 && a < static_cast<int>(ws.AtomAniso.size()) &&
                     ws.AtomAniso[static_cast<size_t>(a)] == 1;
  const double u11 = at(ws.AtomU11);
  if (!aniso)
    return {axis(u11), axis(u11)};
  const double u22 = at(ws.AtomU22), u33 = at(ws.AtomU33);
  switch (pair) {
  case 2:
    return {axis(u22), axis(u33)};
  case 3:
    return {axis(u33), axis(u11)};
  default:
    return {axis(u11), axis(u22)};
  }
}

void DrawDisplacementPicture(Workspace &ws, common::Canvas &canvas, const RenderOptions &o) {
  PictureSteps p(ws, canvas, o);
  p.Clear();
  if (!p.Loaded())
    return;
  p.Sizes();
  const double root = std::sqrt(ws.View.ViewScale);
  // Example: Size(2)=20 and ViewScale=4 give 20/2 + 7 = 17 pixels, which is handed to CellBox.
  const int rise = ClampSize8(std::nearbyint(p.Size(2) / root + 7));
  canvas.state.penStyle = common::PenStyle::Solid;
  p.CellBox(rise);
  p.AtomBonds();

  // The caption takes the label colour: on its own it would inherit whatever came before.
  canvas.state.fontSize = 10;
  canvas.state.fontColor = p.Color(5);
  canvas.TextOut(ws.View.PaintWidth - 200, ws.View.PaintHeight - 30,
                 DisplacementCaption(ws.EllipsePair));
  // The label font is restored so that the per-atom labels below do not inherit the caption's size
  // 10.
  canvas.state.fontSize = p.LabelFont();

  // A count of 0 or less is taken as 1, so the modulo below never divides by zero.
  const int asym = ws.AsymAtomCount > 0 ? ws.AsymAtomCount : 1;
  for (int i = 1; i <= p.Count(NonH); ++i) {
    if (!p.In(NonH, i))
      continue;
    p.Pen(p.Size(7), p.ElementColor(i));
    p.Brush(p.Color(1));
    // Example: with 5 asymmetric atoms, display index 7 maps to (6 mod 5) + 1 = 2.
    const int a = (i - 1) % asym + 1; // copies take their source atom's parameters
    const HalfAxes h = DisplacementHalfAxes(ws, a, ws.EllipsePair, ws.EllipseSizeFactor);
    // An atom that is not anisotropic is outlined in Color(8) instead of its element colour.
    if (!(a < static_cast<int>(ws.AtomAniso.size()) && ws.AtomAniso[static_cast<size_t>(a)] == 1))
      canvas.state.penColor = p.Color(8);
    const int sx = p.X(NonH, i), sy = p.Y(NonH, i);
    canvas.Ellipse(sx - h.rx, sy - h.ry, sx + h.rx, sy + h.ry);
  }

  // Labels are drawn in a second pass after every ellipse, so no ellipse covers them.
  if (ws.Switches.ShowLab && p.Count(NonH) > 0) {
    const int m = p.Mark();
    for (int i = 1; i <= p.Count(NonH); ++i) {
      if (!p.In(NonH, i))
        continue;
      canvas.state.fontColor = p.Color(5);
      canvas.TextOut(p.X(NonH, i) - m, p.Y(NonH, i) - m,
                     ws.AtomLabels[i] + p.PartSuffix(ws.AtomPart, i, ws.AsymAtomCount));
    }
  }
}

} // namespace orva
