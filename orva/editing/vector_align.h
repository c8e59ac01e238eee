// Turning the view so that the vector from the first to the second picked atom lies along a
// chosen axis.
#pragma once
#include "orva/model/workspace.h"

#include <vector>

namespace orva {

struct ViewTurn {
  char axis; // 'Z' or 'Y': the rotation procedure to run
  double angle;
  bool operator==(const ViewTurn &) const = default;
};

// The turns for vector V: about Z into the XZ plane with negative X, about Y onto -X, then the
// final turn for `axis` (1 X, 2 Y, 3 Z) and `positive`. A vector along the view direction
// skips the Z turn; a zero vector gives no turn.
std::vector<ViewTurn> AlignVectorTurns(double vx, double vy, double vz, int axis, bool positive);

} // namespace orva
