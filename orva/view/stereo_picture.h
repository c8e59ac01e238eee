// The stereo pair: the normal picture twice, side by side, the right image turned about the
// view's vertical axis by the stereo angle.
#pragma once
#include "common/canvas.h"
#include "orva/model/workspace.h"
#include "orva/view/renderer.h"

namespace orva {

// Size of the two images (both take the left one's) and of the main drawing surface, whose
// projection is restored at the end.
struct StereoSurfaces {
  int imageWidth = 0, imageHeight = 0;
  int mainWidth = 0, mainHeight = 0;
};

// Draws the left image on `left`, turns the model by minus the stereo angle ("Stereo Angle"
// of the graphics settings), draws the right image on `right` and turns it back. The model
// ends exactly where it was, RotAngle at minus the stereo angle (radians).
void DrawStereoPicture(Workspace &ws, common::Canvas &left, common::Canvas &right,
                       const RenderOptions &o, const StereoSurfaces &s);

} // namespace orva
