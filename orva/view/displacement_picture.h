// The displacement images: screen-aligned ellipses from two diagonal displacement parameters
// in place of the balls; no hydrogen atoms, peaks, rings or overlays.
#pragma once
#include "common/canvas.h"
#include "orva/model/workspace.h"
#include "orva/view/renderer.h"

#include <string>

namespace orva {

// Caption of the U pair (1 U11/U22, 2 U22/U33, 3 U33/U11).
std::string DisplacementCaption(int pair);
// Half-axes (pixels, screen x and y) of asymmetric-unit atom a: Round(F x 45 x sqrt|U| /
// ViewScale), clamped to 255; an atom that is not anisotropic takes its Uiso for both.
struct HalfAxes {
  int rx = 0, ry = 0;
};
HalfAxes DisplacementHalfAxes(const Workspace &ws, int a, int pair, int sizeFactor);

// The picture on the main surface; ws.EllipsePair and ws.EllipseSizeFactor choose the pair
// and the size.
void DrawDisplacementPicture(Workspace &ws, common::Canvas &canvas, const RenderOptions &o);

} // namespace orva
