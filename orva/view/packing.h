// The packing view: every symmetry copy whose centroid lies inside the packing range, and
// the framing of the unit cell.
#pragma once
#include "orva/model/workspace.h"

#include <string>
#include <vector>

namespace orva {

// The six bounds of "Packing View Range" as numbers: lower and upper along a, b, c.
struct PackingBounds {
  double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
};
// Reads the six edit texts (a decimal comma is taken as a point). Throws ConversionError.
PackingBounds ParsePackingRange(const PackingViewRange &range);

struct PackingResult {
  std::vector<ExpansionUnit> units;
  bool full = false; // more units qualified than `limit`: the first ones are held
};
// Every unit (operator, then translations along a, b, c from round(lower) - 2 to
// round(upper) + 2, c innermost; translations kept within -128..127) whose image of the
// centroid (reference point 0 of row 1) lies strictly inside the bounds, in search order.
// The last image tried is left in reference point 9 of row 1.
PackingResult PackingSearch(Workspace &ws, const PackingBounds &bounds, int limit);
// "Sorry, the number of units packed exceeds the Maximum (<limit>)!!"
std::string PackedCapacityMessage(int limit);

// Frames the unit cell: ViewScale := 1.5 body diagonals, and its centre is subtracted from
// reference points 1..9 of row 2 and from every displayed atom, hydrogen atom and peak.
// BaseViewScale stays.
void PackFraming(Workspace &ws);

} // namespace orva
