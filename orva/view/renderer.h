// The molecule renderer: draws the displayed model on a canvas at every call, from scratch.
#pragma once
#include "common/canvas.h"
#include "orva/model/workspace.h"

namespace orva {

// Main-window control values the renderer reads at every call.
struct RenderOptions {
  int DepthSlab = 10;         // SpinEdit11: the slab half-width in twentieths of ViewScale
  int LabelSize = 6;          // SpinEdit26: label size factor
  double PeakThreshold = 0.0; // "PksThr": peaks at or below it are neither drawn nor labelled
};

enum class Picture { Normal, Stereo, Ellipse, Sadi };

// The pixel sizes of a picture: label font, BallRadius, MarkRadius, each multiplied by
// scaleNum / scaleDen (the stereo images' scale) before it is rounded.
struct RenderSizes {
  int labelFont = 0, ball = 0, mark = 0;
};
RenderSizes ComputeSizes(const Workspace &ws, const RenderOptions &o, int scaleNum = 1,
                         int scaleDen = 1);

// True when a point of view depth z is inside the depth slab (strictly).
inline bool InsideSlab(const ViewState &v, int depthSlab, double z) {
  double a = z < 0 ? -z : z;
  return a < v.ViewScale * depthSlab / 20;
}
// Peak of display index i passes the height filter.
bool PeakPasses(const Workspace &ws, int i, double threshold);
// Label text of displayed peak i: its number in the asymmetric unit, "*" and the copy.
std::string PeakLabel(const Workspace &ws, int i);

// Marks every picked atom and chooses the picture: SADI, then Ellipse, then Stereo, else
// the normal one.
Picture PrepareDraw(Workspace &ws);

// The whole drawing of one call on one surface. The stereo pair needs two surfaces: a window
// draws it with DrawStereoPicture (stereo_picture.h); on one canvas it is the normal picture.
void DrawMolecule(Workspace &ws, common::Canvas &canvas, const RenderOptions &o);
void DrawNormalPicture(Workspace &ws, common::Canvas &canvas, const RenderOptions &o);

inline constexpr int PureRed = 255;
inline constexpr int PureBlue = 16711680;

} // namespace orva
