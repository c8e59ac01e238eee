/*
 * Computes a picture's pixel sizes from the view scale, filters and labels peaks by their number
 * in the asymmetric unit, and chooses which picture a draw call makes. DrawMolecule first runs
 * PrepareDraw, which marks the picks in SelFlags and names the picture, then hands the canvas to
 * the restraint-pick, displacement or normal drawer. On a single canvas the stereo choice falls
 * through to the normal picture. ComputeSizes gives zero sizes until ViewScale is positive.
 */
#include "orva/view/renderer.h"

#include "orva/view/displacement_picture.h"
#include "orva/view/geometry.h"
#include "orva/view/picture_steps.h"
#include "orva/view/restraint_pick_picture.h"

#include <cmath>

namespace orva {

RenderSizes ComputeSizes(const Workspace &ws, const RenderOptions &o, int scaleNum, int scaleDen) {
  RenderSizes s;
  double root = std::sqrt(ws.View.ViewScale);
  // The negated test also turns a NaN root away, so a zero, negative or NaN ViewScale leaves all
  // three sizes at 0.
  if (!(root > 0))
    return s;
  // The product is taken before the division, as the stereo images have always sized.
  double font = std::nearbyint(o.LabelSize / 5.0 * 36 / root * scaleNum / scaleDen);
  // For example, LabelSize 6 and ViewScale 36 give root 6 and 6 / 5 x 36 / 6 = 7.2, so the font is
  // 7. The result is held to 0..255.
  s.labelFont = font > 255 ? 255 : font < 0 ? 0 : static_cast<int>(font);
  double ballSize = ws.Graphics.Sizes[2];
  s.ball = ClampSize8(std::nearbyint(ballSize / root * scaleNum / scaleDen));
  // The mark is the ball plus 2 pixels before scaling: Sizes[2] = 12 and ViewScale 9 give ball 4
  // and mark 6 at scale 1.
  s.mark = ClampSize8(std::nearbyint((ballSize / root + 2) * scaleNum / scaleDen));
  return s;
}

bool PeakPasses(const Workspace &ws, int i, double threshold) {
  int asym = ws.AsymPeakCount > 0 ? ws.AsymPeakCount : 1;
  // Display index i maps to its asymmetric-unit number: with 5 peaks, i = 7 gives 2. An
  // AsymPeakCount of 0 counts as 1, which maps every index to 1.
  size_t p = static_cast<size_t>((i - 1) % asym + 1);
  // A number beyond the height table fails, and so does a height that only equals the threshold.
  return p < ws.PeakHeights.size() && ws.PeakHeights[p] > threshold;
}

std::string PeakLabel(const Workspace &ws, int i) {
  int asym = ws.AsymPeakCount > 0 ? ws.AsymPeakCount : 1;
  // With 5 peaks, i = 12 gives p = 2 and copy c = 2, so the label is "2*2". Copy 0 shows the bare
  // number, as in "3".
  int p = (i - 1) % asym + 1, c = (i - 1) / asym;
  std::string t = std::to_string(p);
  if (c > 0)
    t += "*" + std::to_string(c);
  return t;
}

Picture PrepareDraw(Workspace &ws) {
  // Picks run from 1 to PickCount; entry 0 is not read. Entries whose kind or index lies out of
  // range are skipped. Flags are only set here, never cleared.
  for (int n = 1; n <= ws.PickCount && n < static_cast<int>(ws.PickList.size()); ++n) {
    int kind = ws.PickList[n][0], index = ws.PickList[n][1];
    if (kind >= NonH && kind <= Peak && index >= 0 &&
        index < static_cast<int>(ws.SelFlags[kind].size()))
      ws.SelFlags[kind][index] = 1;
  }
  // SADI wins over Ellipse, and Ellipse wins over Stereo.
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

void DrawNormalPicture(Workspace &ws, common::Canvas &canvas, const RenderOptions &o) {
  PictureSteps(ws, canvas, o).DrawWhole();
}

} // namespace orva
