#include "orva/view/working_coordinates.h"

#include "orva/view/geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace orva {

std::vector<ListedCoordinate> ListedCoordinates(const Workspace &ws, ListingOptions opt) {
  std::vector<ListedCoordinate> out;
  out.reserve(static_cast<size_t>(std::max(0, ws.AtomCount) + std::max(0, ws.HCount)));
  const ReferencePoints &rp = ws.RefPoints;
  // Point 9 of row 2 is the view image of the cell origin; it turns and moves with the atoms.
  const double ox = rp.X[2][9], oy = rp.Y[2][9], oz = rp.Z[2][9];
  auto add = [&](int kind, int count, const Table<std::string> &labels, const Table<int> &elems) {
    for (int i = 1; i <= count; ++i) {
      const size_t s = static_cast<size_t>(i);
      if (s >= ws.CartX[kind].size() || s >= labels.size() || (opt.sfac && s >= elems.size()))
        break;
      const double dx = ws.CartX[kind][s] - ox, dy = ws.CartY[kind][s] - oy,
                   dz = ws.CartZ[kind][s] - oz;
      ListedCoordinate c{labels[s], CartToFracComponent(rp, 1, dx, dy, dz),
                         CartToFracComponent(rp, 2, dx, dy, dz),
                         CartToFracComponent(rp, 3, dx, dy, dz)};
      c.kind = kind;
      c.index = i;
      if (opt.sfac)
        c.sfac = elems[s];
      out.push_back(std::move(c));
    }
  };
  add(NonH, ws.AtomCount, ws.AtomLabels, ws.AtomElem);
  add(Hydrogen, ws.HCount, ws.HLabels, ws.HElem);
  return out;
}

namespace {

// A value whose whole part needs more than the 12 characters: stars across them, since any
// cut of its digits would read as another number.
const char *const NoRoom = "************";

} // namespace

// The general number text (15 significant digits, no trailing zeros, no exponent) built in
// stack buffers: a large structure's list formats three values per atom.
std::string ListedCoordinateText(double v) {
  if (std::isnan(v))
    return "NaN";
  if (std::isinf(v))
    return v < 0 ? "-Inf" : "Inf";
  if (std::fabs(v) < 1e-10)
    v = 0;
  if (v == 0)
    return "0";
  char e[40];
  const size_t elen =
      static_cast<size_t>(fmt::format_to_n(e, sizeof e - 1, "{:.14e}", std::fabs(v)).out - e);
  e[std::min(elen, sizeof e - 1)] = 0;
  // e reads d.dddddddddddddde+XX
  char digits[15];
  int nd = 0;
  digits[nd++] = e[0];
  for (const char *p = e + 2; *p >= '0' && *p <= '9' && nd < 15; ++p)
    digits[nd++] = *p;
  const char *ep = std::strchr(e, 'e');
  if (!ep)
    return NoRoom;
  int exponent = 0;
  std::from_chars(ep + (ep[1] == '+' ? 2 : 1), e + std::strlen(e), exponent);
  // The whole part: exponent + 1 digits and the sign.
  if (exponent + 1 + (v < 0 ? 1 : 0) > 12)
    return NoRoom;
  while (nd > 1 && digits[nd - 1] == '0')
    --nd;
  char t[48];
  int n = 0;
  if (v < 0)
    t[n++] = '-';
  int point = -1;
  if (exponent < 0) {
    t[n++] = '0';
    point = n;
    t[n++] = '.';
    for (int z = 0; z < -exponent - 1; ++z)
      t[n++] = '0';
    for (int d = 0; d < nd; ++d)
      t[n++] = digits[d];
  } else {
    for (int d = 0; d < std::max(nd, exponent + 1); ++d) {
      if (d == exponent + 1) {
        point = n;
        t[n++] = '.';
      }
      t[n++] = d < nd ? digits[d] : '0';
    }
  }
  if (n <= 12)
    return std::string(t, static_cast<size_t>(n));
  // Rounded at the last place that 12 characters show, so turning noise such as
  // 0.74999999999999911 reads 0.75 rather than a cut 0.7499999999. A cut text would read as
  // another number: where rounding carries into one more digit, one decimal fewer, and stars
  // when not even the whole number fits.
  for (int decimals = std::max(12 - (point < 0 ? n : point) - 1, 0); decimals >= 0; --decimals) {
    char f[64];
    size_t m =
        std::min(static_cast<size_t>(fmt::format_to_n(f, sizeof f, "{:.{}f}", v, decimals).out - f),
                 sizeof f);
    if (decimals > 0) {
      while (m > 0 && f[m - 1] == '0')
        --m;
      if (m > 0 && f[m - 1] == '.')
        --m;
    }
    if (m == 2 && f[0] == '-' && f[1] == '0')
      return "0";
    if (m <= 12)
      return std::string(f, m);
  }
  return NoRoom;
}

std::vector<std::array<std::string, 4>> ListedCoordinateRows(const Workspace &ws) {
  std::vector<ListedCoordinate> listed = ListedCoordinates(ws);
  std::vector<std::array<std::string, 4>> rows;
  rows.reserve(listed.size() + 1);
  rows.push_back({"Label", "X", "Y", "Z"});
  for (auto &c : listed)
    rows.push_back({std::move(c.label), ListedCoordinateText(c.x), ListedCoordinateText(c.y),
                    ListedCoordinateText(c.z)});
  return rows;
}

} // namespace orva
