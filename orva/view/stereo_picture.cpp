#include "orva/view/stereo_picture.h"

#include "orva/view/geometry.h"
#include "orva/view/navigation.h"
#include "orva/view/picture_steps.h"

namespace orva {

void DrawStereoPicture(Workspace &ws, common::Canvas &left, common::Canvas &right,
                       const RenderOptions &o, const StereoSurfaces &s) {
  ViewState &v = ws.View;
  const int s0 = v.PaintScale;
  v.PaintHeight = s.imageHeight;
  v.PaintWidth = s.imageWidth;
  v.PaintScale = s.imageWidth;

  // Each image is the normal picture without the selection count, scaled, with the hydrogen
  // labels drawn in the spot step and the bond-distance overlay in the distance colour.
  StepVariant variant;
  variant.scaleNum = 2 * s.imageWidth;
  variant.scaleDen = s0 > 0 ? s0 : 1; // no frame yet: the images show the background only
  variant.hydrogenLabelsInsteadOfSpots = true;
  variant.bondDistanceColor = ws.Graphics.Colors[11];
  variant.selectionCount = false;

  PictureSteps(ws, left, o, variant).DrawWhole();

  const double angle = ws.Graphics.Sizes[9] / DegPerRad;
  // The right image is drawn from the turned model; the saved positions put it back exactly.
  const PerKind<double> x = ws.CartX, y = ws.CartY, z = ws.CartZ;
  const ReferencePoints points = ws.RefPoints;
  v.RotAngle = angle;
  RotateAboutY(ws, -v.RotAngle);
  PictureSteps(ws, right, o, variant).DrawWhole();
  v.RotAngle = -angle;
  ws.CartX = x;
  ws.CartY = y;
  ws.CartZ = z;
  ws.RefPoints = points;

  v.PaintHeight = s.mainHeight;
  v.PaintWidth = s.mainWidth;
  v.PaintScale = s.mainHeight < s.mainWidth ? s.mainHeight : s.mainWidth;
}

} // namespace orva
