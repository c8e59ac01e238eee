/*
 * Computes Ueq for one non-H atom from its six Uij and the cell lengths and angles. An isotropic
 * atom gets its single stored value back, and a cell with no usable volume falls back to the plain
 * mean of the diagonal terms.
 */
#include "orva/editing/equivalent_u.h"

#include <algorithm>
#include <cmath>

namespace orva {

double EquivalentIsotropicU(const Workspace &ws, int i) {
  const size_t k = static_cast<size_t>(i);
  // Only an AtomAniso flag of 1 marks six Uij; for any other flag, AtomU11 holds the atom's Uiso.
  if (ws.AtomAniso[k] != 1)
    return ws.AtomU11[k];
  const CellParams &c = ws.Cell;
  const double d = 3.14159265358979323846 / 180;
  const double ca = std::cos(c.CellAlpha * d), cb = std::cos(c.CellBeta * d),
               cg = std::cos(c.CellGamma * d), sa = std::sin(c.CellAlpha * d),
               sb = std::sin(c.CellBeta * d), sg = std::sin(c.CellGamma * d);
  // Rounding can push this volume term slightly below zero for a nearly flat cell, so it is
  // clamped before the square root.
  const double v = std::sqrt(std::max(0.0, 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg));
  // Zero or negative edges, or a flat cell, would divide by zero just below.
  if (c.CellA <= 0 || c.CellB <= 0 || c.CellC <= 0 || v <= 0)
    return (ws.AtomU11[k] + ws.AtomU22[k] + ws.AtomU33[k]) / 3;
  // Reciprocal lengths a*, b*, c*.
  const double as = sa / (c.CellA * v), bs = sb / (c.CellB * v), cs = sg / (c.CellC * v);
  const double a = c.CellA, b = c.CellB, cc = c.CellC;
  // In an orthogonal cell v = 1, a* = 1/a and every cosine is 0, so this reduces to (U11 + U22 +
  // U33) / 3.
  return (ws.AtomU11[k] * a * a * as * as + ws.AtomU22[k] * b * b * bs * bs +
          ws.AtomU33[k] * cc * cc * cs * cs + 2 * ws.AtomU12[k] * a * b * as * bs * cg +
          2 * ws.AtomU13[k] * a * cc * as * cs * cb + 2 * ws.AtomU23[k] * b * cc * bs * cs * ca) /
         3;
}

} // namespace orva
