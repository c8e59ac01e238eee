// Coordinate and screen helpers shared by every geometric part of Orva.
#pragma once
#include "orva/model/workspace.h"

#include <cmath>
#include <cstdint>

namespace orva {

inline constexpr double DegPerRad = 57.29577951308232;

// Screen coordinates are kept in 16 bits: far-off points are clamped, never wrapped.
inline int ClampScreen(double v) {
  if (!(v > INT16_MIN))
    return std::isnan(v) ? 0 : INT16_MIN;
  if (v > INT16_MAX)
    return INT16_MAX;
  return static_cast<int>(v);
}

// Pixel sizes of the renderer are kept in 8 bits: clamped to 0..255.
inline int ClampSize8(double v) {
  if (!(v > 0))
    return 0;
  return v > 255 ? 255 : static_cast<int>(v);
}

// Column of a view x (angstrom); (PaintWidth div 2) + Round(PaintScale * x / ViewScale).
inline int ScreenX(const ViewState &v, double x) {
  if (v.ViewScale == 0)
    return v.PaintWidth / 2;
  return ClampScreen(v.PaintWidth / 2 + std::nearbyint(v.PaintScale * x / v.ViewScale));
}

// Row of a view y: screen rows grow downwards, view y upwards.
inline int ScreenY(const ViewState &v, double y) {
  if (v.ViewScale == 0)
    return v.PaintHeight / 2;
  return ClampScreen(v.PaintHeight / 2 - std::nearbyint(v.PaintScale * y / v.ViewScale));
}

// Absolute Cartesian component j (1..3) of atom i of a kind, from its fractional position.
double FracToCart(const Workspace &ws, int kind, int j, int i);
// Cartesian component j of a reference point of row 1 or 2.
double CellPointToCart(const CellParams &cell, const ReferencePoints &rp, int row, int j, int p);
// Distance of two displayed atoms (kind, display index).
double AtomDistance(const Workspace &ws, int k1, int i1, int k2, int i2);
// Angle at atom 2, degrees.
double BondAngle(const Workspace &ws, int k1, int i1, int k2, int i2, int k3, int i3);
// Angle between p1->p2 and p3->p4, positions in the PickList; degrees.
double VectorAngle(const Workspace &ws, int p1, int p2, int p3, int p4);
// Arc cosine in degrees; a cosine pushed just outside [-1, 1] by rounding is taken as +-1.
double ArcCosDeg(double t);
// In-plane distance (angstrom) from a mouse point (pixels) to a displayed atom.
double ScreenPickDistance(const Workspace &ws, int kind, int i, double mouseX, double mouseY);
// The same for the model turned about the view's y axis by -turn (radians), as the right
// stereo image draws it; an atom that the turn puts outside the depth slab is never near.
double TurnedPickDistance(const Workspace &ws, int kind, int i, double mouseX, double mouseY,
                          double turn, int depthSlab);
// Fractional component k (1..3) of a displacement in the current view frame; 0 otherwise
// and for a flat cell.
double CartToFracComponent(const ReferencePoints &rp, int k, double dX, double dY, double dZ);
// Pause in milliseconds after an animated redraw of n atoms by a step.
int RedrawDelay(const ViewState &v, int n, double step);

} // namespace orva
