/*
 * Finds and frames symmetry copies for the packing view. ParsePackingRange turns the six range
 * texts into numbers. PackingSearch applies each symmetry operator to the centroid, walks integer
 * cell translations, and keeps every image lying strictly inside the bounds, up to a limit.
 * PackFraming re-centres the view coordinates on the cell and sets ViewScale from its diagonal.
 * Both PackingSearch and PackFraming change the workspace: the first uses reference point 9 of row
 * 1 as scratch, and the second shifts the reference points and every displayed item.
 */
#include "orva/view/packing.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "orva/view/expansion.h"

#include <algorithm>
#include <cmath>

namespace orva {

namespace {

double Bound(const std::string &text) {
  std::string t = text;
  // A comma becomes a point, so "0,5" reads as 0.5. Infinities and NaN are refused just like
  // unparsable text, and the error quotes the original text.
  std::replace(t.begin(), t.end(), ',', '.');
  double v = 0;
  if (!common::TryParseDouble(t, v) || !std::isfinite(v))
    throw common::ConversionError("'" + text + "' is not a valid floating point value");
  return v;
}

int Translation(double v) {
  // The value is rounded half to even and then clamped to -128..127, so even a huge bound gives a
  // short, finite loop.
  return static_cast<int>(std::clamp(common::RoundHalfEven(v), -128.0, 127.0));
}

} // namespace

PackingBounds ParsePackingRange(const PackingViewRange &range) {
  PackingBounds b;
  for (int a = 0; a < 3; ++a) {
    // The edit texts come in pairs: 1 and 2 for a, 3 and 4 for b, 5 and 6 for c. Slot 0 is not
    // read.
    b.lo[a] = Bound(range.Edits[static_cast<size_t>(2 * a + 1)]);
    b.hi[a] = Bound(range.Edits[static_cast<size_t>(2 * a + 2)]);
  }
  return b;
}

std::string PackedCapacityMessage(int limit) {
  return "Sorry, the number of units packed exceeds the Maximum (" + std::to_string(limit) + ")!!";
}

PackingResult PackingSearch(Workspace &ws, const PackingBounds &bounds, int limit) {
  PackingResult result;
  ReferencePoints &rp = ws.RefPoints;
  const SymmetryTable &sym = ws.Symmetry;
  const double c[3] = {rp.X[1][0], rp.Y[1][0], rp.Z[1][0]};
  int from[3], to[3];
  for (int a = 0; a < 3; ++a) {
    // Two extra cells on each side cover images whose untranslated coordinate lies outside the
    // bounds. For example, bounds -0.5..1.5 round to 0 and 2, so the loop runs -2..4.
    from[a] = std::max(-128, Translation(bounds.lo[a]) - 2);
    to[a] = std::min(127, Translation(bounds.hi[a]) + 2);
  }
  // Both comparisons are strict, so an image lying exactly on a bound is left out.
  auto inside = [&](int a, double v) { return bounds.lo[a] < v && v < bounds.hi[a]; };
  for (int op = 1; op <= sym.SymmetryOperatorCount(); ++op) {
    // Each coordinate of the image depends on one translation only, so a translation that
    // puts it outside skips every inner one: the same units, in the same order.
    double base[3];
    ApplyUnit(sym, ExpansionUnit{op, 0, 0, 0, {}}, c[0], c[1], c[2], base);
    for (int ta = from[0]; ta <= to[0]; ++ta) {
      const double x = base[0] + ta;
      rp.X[1][9] = x;
      if (!inside(0, x))
        continue;
      for (int tb = from[1]; tb <= to[1]; ++tb) {
        const double y = base[1] + tb;
        rp.Y[1][9] = y;
        if (!inside(1, y))
          continue;
        for (int tc = from[2]; tc <= to[2]; ++tc) {
          const double z = base[2] + tc;
          rp.Z[1][9] = z;
          // The identity operator with zero translation is the original molecule and is never
          // listed. The z scratch value is still written first.
          if (op == 1 && ta == 0 && tb == 0 && tc == 0)
            continue;
          if (!inside(2, z))
            continue;
          // The check comes before the push, so at most limit units are kept. full is set only
          // when one more unit qualifies.
          if (static_cast<int>(result.units.size()) >= limit) {
            result.full = true;
            return result;
          }
          result.units.push_back({op, ta, tb, tc,
                                  UnitText(sym.Operators[static_cast<size_t>(op - 1)],
                                           sym.TranslationUnitText, ta, tb, tc)});
        }
      }
    }
  }
  return result;
}

void PackFraming(Workspace &ws) {
  ReferencePoints &rp = ws.RefPoints;
  // d is half the vector from corner 1 to corner 7, which are opposite ends of a body diagonal of
  // the box drawn by CellBox.
  const double d[3] = {(rp.X[2][7] - rp.X[2][1]) / 2, (rp.Y[2][7] - rp.Y[2][1]) / 2,
                       (rp.Z[2][7] - rp.Z[2][1]) / 2};
  // 3|d| equals 1.5 body diagonals. A cubic cell with side 10 has a diagonal of 17.32, which gives
  // a scale of 25.98. A zero or non-finite result keeps the old ViewScale.
  const double scale = 3 * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (scale > 0 && std::isfinite(scale))
    ws.View.ViewScale = scale;
  const double cx = (rp.X[2][1] + rp.X[2][7]) / 2, cy = (rp.Y[2][1] + rp.Y[2][7]) / 2,
               cz = (rp.Z[2][1] + rp.Z[2][7]) / 2;
  for (int p = 1; p <= 9; ++p) {
    rp.X[2][p] -= cx;
    rp.Y[2][p] -= cy;
    rp.Z[2][p] -= cz;
  }
  const int counts[4] = {0, ws.AtomCount, ws.HCount, ws.PeakCount};
  for (int kind = NonH; kind <= Peak; ++kind) {
    // Counts are clamped to the stored coordinates, with index 0 unused, as in the navigation
    // code.
    const int n = std::min(counts[kind], static_cast<int>(ws.CartX[kind].size()) - 1);
    for (int i = 1; i <= n; ++i) {
      ws.CartX[kind][i] -= cx;
      ws.CartY[kind][i] -= cy;
      ws.CartZ[kind][i] -= cz;
    }
  }
}

} // namespace orva
