/*
 * Places the view around the asymmetric unit. UnitCellClick takes the centroid of the fractional
 * coordinates and the cell that holds it, stores the centroid, that cell's eight corners and the
 * origin in row 1 of the reference points, and writes a packing range of that cell widened by a
 * tenth on each side. DetectMaxMin reads row 1: it converts those points to Cartesian row 2
 * relative to the centroid, shifts every atom by the same amount and derives the view scale from
 * the farthest shown atom.
 */
#include "orva/view/unit_cell.h"

#include "common/number_text.h"
#include "orva/view/geometry.h"

#include <cmath>

namespace orva {

int CellIndex(double c) {
  // For example, c = 2.7 gives 2 and c = -0.3 gives trunc(-1.3) = -1. An exact negative whole
  // number such as -1.0 gives -2.
  double t = std::trunc(c < 0 ? c - 1 : c);
  // NaN fails both comparisons, and values beyond ±1e9 also return 0 before the cast to int.
  if (!(t > -1e9 && t < 1e9))
    return 0; // no cell for a coordinate that is not a number
  return static_cast<int>(t);
}

namespace {

// Sums entries 1..count; on a count of zero or less it returns false and leaves out unchanged.
bool MeanOf(const Workspace &ws, int kind, int count, double out[3]) {
  if (count <= 0)
    return false;
  double s[3] = {0, 0, 0};
  for (int i = 1; i <= count; ++i) {
    s[0] += ws.FracX[kind][i];
    s[1] += ws.FracY[kind][i];
    s[2] += ws.FracZ[kind][i];
  }
  for (int a = 0; a < 3; ++a)
    out[a] = s[a] / count;
  return true;
}

} // namespace

void UnitCellClick(Workspace &ws) {
  ReferencePoints &rp = ws.RefPoints;
  rp.X[1][10] = rp.Y[1][10] = rp.Z[1][10] = 0;
  double c[3] = {0, 0, 0};
  // If all three counts are zero, c stays at zero, the cell origin.
  if (!MeanOf(ws, NonH, ws.AsymAtomCount, c) && !MeanOf(ws, Hydrogen, ws.AsymHCount, c))
    MeanOf(ws, Peak, ws.AsymPeakCount, c);
  rp.X[1][0] = c[0];
  rp.Y[1][0] = c[1];
  rp.Z[1][0] = c[2];
  int i = CellIndex(c[0]), j = CellIndex(c[1]), k = CellIndex(c[2]);
  // Row 0 pads the table so corner[p] matches point p: points 1 to 4 go round the face at z = 0,
  // and points 5 to 8 the face at z = 1.
  const int corner[9][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int p = 1; p <= 8; ++p) {
    rp.X[1][p] = i + corner[p][0];
    rp.Y[1][p] = j + corner[p][1];
    rp.Z[1][p] = k + corner[p][2];
  }
  const int idx[3] = {i, j, k};
  for (int a = 0; a < 3; ++a) {
    // For example, index 0 gives the texts -0.1 and 1.1 and the spinners -1 and 11, the same
    // bounds in tenths.
    ws.PackingRange.Edits[2 * a + 1] = common::FormatGeneral(idx[a] - 0.1);
    ws.PackingRange.Edits[2 * a + 2] = common::FormatGeneral((idx[a] + 1) + 0.1);
    ws.PackingRange.Spins[2 * a + 1] = common::RoundToInt(10.0 * idx[a]) - 1;
    ws.PackingRange.Spins[2 * a + 2] = common::RoundToInt(10.0 * (idx[a] + 1)) + 1;
  }
}

void DetectMaxMin(Workspace &ws) {
  ReferencePoints &rp = ws.RefPoints;
  const CellParams &cell = ws.Cell;
  auto setRow2 = [&](int p, double x, double y, double z) {
    rp.X[2][p] = x;
    rp.Y[2][p] = y;
    rp.Z[2][p] = z;
  };
  // Point 0, the centroid in Cartesian form, becomes the shift subtracted from every later point
  // and atom.
  setRow2(0, CellPointToCart(cell, rp, 1, 1, 0), CellPointToCart(cell, rp, 1, 2, 0),
          CellPointToCart(cell, rp, 1, 3, 0));
  const double cx = rp.X[2][0], cy = rp.Y[2][0], cz = rp.Z[2][0];
  for (int p = 1; p <= 8; ++p)
    setRow2(p, CellPointToCart(cell, rp, 1, 1, p) - cx, CellPointToCart(cell, rp, 1, 2, p) - cy,
            CellPointToCart(cell, rp, 1, 3, p) - cz);
  // Point 10 of row 1 (the origin) is stored as point 9 of row 2.
  setRow2(9, CellPointToCart(cell, rp, 1, 1, 10) - cx, CellPointToCart(cell, rp, 1, 2, 10) - cy,
          CellPointToCart(cell, rp, 1, 3, 10) - cz);
  ws.View.ViewCenterX = cx;
  ws.View.ViewCenterY = cy;
  ws.View.ViewCenterZ = cz;

  const int counts[4] = {0, ws.AsymAtomCount, ws.AsymHCount, ws.AsymPeakCount};
  for (int kind = NonH; kind <= Peak; ++kind) {
    for (int i = 1; i <= counts[kind]; ++i) {
      ws.CartX[kind][i] = FracToCart(ws, kind, 1, i) - cx;
      ws.CartY[kind][i] = FracToCart(ws, kind, 2, i) - cy;
      ws.CartZ[kind][i] = FracToCart(ws, kind, 3, i) - cz;
      // Selection flags are cleared unless group moving is on.
      if (!ws.Modes.MoveGrp)
        ws.SelFlags[kind][i] = 0;
    }
  }
  ws.CartX[NonH][0] = ws.CartY[NonH][0] = ws.CartZ[NonH][0] = 0;

  // Extent: twice the largest distance of a shown atom from the view origin.
  double maximum = 0;
  auto measure = [&](int kind) {
    for (int i = 1; i <= counts[kind]; ++i) {
      double x = ws.CartX[kind][i], y = ws.CartY[kind][i], z = ws.CartZ[kind][i];
      // Twice the distance, so the extent spans both sides of the centre. For example, the
      // farthest atom at 5 gives 10, and a scale of 11 after the factor 1.1.
      double d = 2 * std::sqrt(x * x + y * y + z * z);
      if (d > maximum)
        maximum = d;
    }
  };
  measure(NonH);
  if (ws.Switches.ShowHs)
    measure(Hydrogen);
  if (ws.Switches.ShowPks)
    measure(Peak);
  ws.View.ViewScale = maximum * 1.1;
  // One atom alone at the centre has no extent; the projection divides by the scale.
  if (!(ws.View.ViewScale > 1e-6) || !std::isfinite(ws.View.ViewScale))
    ws.View.ViewScale = 1.0;
  ws.View.BaseViewScale = ws.View.ViewScale;
}

} // namespace orva
