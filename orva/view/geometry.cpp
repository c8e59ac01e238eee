/*
 * Turns fractional and view coordinates into distances, angles and pick distances, converts view
 * displacements back into fractional components, and sizes the pause after animated redraws.
 * Matrices and reference points are indexed from 1, and display tables by (kind, index) without
 * bounds checks.
 */
#include "orva/view/geometry.h"

#include "common/number_text.h"

#include <cmath>
#include <limits>

namespace orva {

double FracToCart(const Workspace &ws, int kind, int j, int i) {
  const auto &m = ws.Cell.OrthoMatrix;
  // Absolute coordinates: unlike view coordinates, the view centre is not subtracted.
  return m[1][j] * ws.FracX[kind][i] + m[2][j] * ws.FracY[kind][i] + m[3][j] * ws.FracZ[kind][i];
}

double CellPointToCart(const CellParams &cell, const ReferencePoints &rp, int row, int j, int p) {
  const auto &m = cell.OrthoMatrix;
  return m[1][j] * rp.X[row][p] + m[2][j] * rp.Y[row][p] + m[3][j] * rp.Z[row][p];
}

double AtomDistance(const Workspace &ws, int k1, int i1, int k2, int i2) {
  double dx = ws.CartX[k1][i1] - ws.CartX[k2][i2];
  double dy = ws.CartY[k1][i1] - ws.CartY[k2][i2];
  double dz = ws.CartZ[k1][i1] - ws.CartZ[k2][i2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double ArcCosDeg(double t) {
  if (std::isnan(t))
    return 0;
  if (t > 1)
    t = 1;
  if (t < -1)
    t = -1;
  // The atan2 form keeps precision near ±1, where acos loses it. Example: t=1 gives 0°, t=-1 gives
  // 180°, and NaN gives 0.
  return std::atan2(std::sqrt((1 + t) * (1 - t)), t) * DegPerRad;
}

double BondAngle(const Workspace &ws, int k1, int i1, int k2, int i2, int k3, int i3) {
  double a = AtomDistance(ws, k1, i1, k2, i2);
  double b = AtomDistance(ws, k2, i2, k3, i3);
  double c = AtomDistance(ws, k1, i1, k3, i3);
  if (a == 0 || b == 0)
    return 0; // coincident atoms
  // Law of cosines with a and b the arms at atom 2 and c the side opposite.
  return ArcCosDeg((a * a + b * b - c * c) / 2 / a / b);
}

double VectorAngle(const Workspace &ws, int p1, int p2, int p3, int p4) {
  auto pos = [&](int p, int axis) {
    // A PickList entry holds the kind in [0] and the display index in [1].
    int k = ws.PickList[p][0], i = ws.PickList[p][1];
    const auto &t = axis == 0 ? ws.CartX : axis == 1 ? ws.CartY : ws.CartZ;
    return t[k][i];
  };
  double u[3], v[3];
  for (int a = 0; a < 3; ++a) {
    u[a] = pos(p2, a) - pos(p1, a);
    v[a] = pos(p4, a) - pos(p3, a);
  }
  double uu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  double vv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero-length vector has no direction and gives 0.
  if (uu == 0 || vv == 0)
    return 0;
  return ArcCosDeg((u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / uu / vv);
}

double ScreenPickDistance(const Workspace &ws, int kind, int i, double mouseX, double mouseY) {
  const ViewState &v = ws.View;
  if (v.PaintScale == 0)
    return 0;
  // Pixel to angstrom, the inverse of ScreenX and ScreenY. Example: PaintWidth 800, mouseX 500,
  // ViewScale 10 and PaintScale 400 give (500-400) × 10/400 = 2.5.
  double mx = (mouseX - v.PaintWidth / 2.0) * v.ViewScale / v.PaintScale;
  double my = (v.PaintHeight / 2.0 - mouseY) * v.ViewScale / v.PaintScale;
  double dx = mx - ws.CartX[kind][i], dy = my - ws.CartY[kind][i];
  return std::sqrt(dx * dx + dy * dy);
}

double TurnedPickDistance(const Workspace &ws, int kind, int i, double mouseX, double mouseY,
                          double turn, int depthSlab) {
  const ViewState &v = ws.View;
  if (v.PaintScale == 0)
    return 0;
  const double c = std::cos(turn), s = std::sin(turn);
  const double x0 = ws.CartX[kind][i], z0 = ws.CartZ[kind][i];
  const double x = c * x0 - s * z0, z = c * z0 + s * x0;
  // Example: ViewScale 10 and depthSlab 20 keep atoms with |z| below 10. The negated test also
  // rejects NaN.
  if (depthSlab > 0 && !(v.ViewScale > std::fabs(z) * 2 * 10 / depthSlab))
    return std::numeric_limits<double>::infinity();
  double mx = (mouseX - v.PaintWidth / 2.0) * v.ViewScale / v.PaintScale;
  double my = (v.PaintHeight / 2.0 - mouseY) * v.ViewScale / v.PaintScale;
  double dx = mx - x, dy = my - ws.CartY[kind][i];
  return std::sqrt(dx * dx + dy * dy);
}

namespace {
double Det3(const double a[3], const double b[3], const double c[3]) {
  // Columns a, b, c.
  return a[0] * (b[1] * c[2] - c[1] * b[2]) - b[0] * (a[1] * c[2] - c[1] * a[2]) +
         c[0] * (a[1] * b[2] - b[1] * a[2]);
}
} // namespace

double CartToFracComponent(const ReferencePoints &rp, int k, double dX, double dY, double dZ) {
  if (k < 1 || k > 3)
    return 0;
  double e[3][3];
  // The edges from point 1 to corners 2, 4 and 5 of row 2 are the cell axes in the current frame.
  // Cramer's rule swaps column k for the displacement.
  const int corner[3] = {2, 4, 5};
  for (int n = 0; n < 3; ++n) {
    e[n][0] = rp.X[2][corner[n]] - rp.X[2][1];
    e[n][1] = rp.Y[2][corner[n]] - rp.Y[2][1];
    e[n][2] = rp.Z[2][corner[n]] - rp.Z[2][1];
  }
  double D = Det3(e[0], e[1], e[2]);
  if (D == 0 || !std::isfinite(D))
    return 0;
  const double d[3] = {dX, dY, dZ};
  const double *cols[3] = {e[0], e[1], e[2]};
  cols[k - 1] = d;
  return Det3(cols[0], cols[1], cols[2]) / D;
}

int RedrawDelay(const ViewState &v, int n, double step) {
  // Example: n=100, both factors 1 and step 25 give 10 × (5 + 5) = 100 ms. A negative step counts
  // as 0, large results stop at 32767 and NaN gives 0.
  double s = step * v.DelayFactor1;
  if (!(s > 0))
    s = 0;
  double ms = std::sqrt(static_cast<double>(std::max(0, n))) * v.DelayFactor2 * (std::sqrt(s) + 5);
  if (!(ms < 32767))
    return std::isnan(ms) ? 0 : 32767;
  return common::RoundToInt(ms);
}

} // namespace orva
