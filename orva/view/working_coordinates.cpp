#include "orva/view/working_coordinates.h"

#include "common/number_text.h"
#include "orva/view/geometry.h"

#include <cmath>

namespace orva {

std::vector<ListedCoordinate> ListedCoordinates(const Workspace &ws, ListingOptions opt) {
  std::vector<ListedCoordinate> out;
  const ReferencePoints &rp = ws.RefPoints;
  // Point 9 of row 2 is the view image of the cell origin; it turns and moves with the atoms.
  const double ox = rp.X[2][9], oy = rp.Y[2][9], oz = rp.Z[2][9];
  auto add = [&](int kind, int count, const std::vector<std::string> &labels,
                 const std::vector<int> &elems) {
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

std::string ListedCoordinateText(double v) {
  if (std::fabs(v) < 1e-10)
    v = 0;
  std::string t = common::FormatGeneralNoExponent(v);
  if (t.size() <= 12)
    return t;
  // Rounded at the last place that 12 characters show, so turning noise such as
  // 0.74999999999999911 reads 0.75 rather than a cut 0.7499999999.
  const size_t point = t.find('.');
  const int intChars = static_cast<int>(point == std::string::npos ? t.size() : point);
  const int decimals = 12 - intChars - 1;
  if (decimals > 0) {
    std::string r = common::FormatFixed(v, 0, decimals);
    while (!r.empty() && r.back() == '0')
      r.pop_back();
    if (!r.empty() && r.back() == '.')
      r.pop_back();
    if (r == "-0")
      r = "0";
    t = r;
  }
  return t.size() > 12 ? t.substr(0, 12) : t;
}

std::vector<std::array<std::string, 4>> ListedCoordinateRows(const Workspace &ws) {
  std::vector<std::array<std::string, 4>> rows{{"Label", "X", "Y", "Z"}};
  for (const auto &c : ListedCoordinates(ws))
    rows.push_back(
        {c.label, ListedCoordinateText(c.x), ListedCoordinateText(c.y), ListedCoordinateText(c.z)});
  return rows;
}

} // namespace orva
