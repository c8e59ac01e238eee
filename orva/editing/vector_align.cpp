/*
 * Computes the view turns that carry a vector onto a chosen axis: a Z turn by its azimuth measured
 * from -X, a Y turn by its elevation, then at most one quarter or half turn for the target axis
 * and sign.
 */
#include "orva/editing/vector_align.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orva {

std::vector<ViewTurn> AlignVectorTurns(double vx, double vy, double vz, int axis, bool positive) {
  std::vector<ViewTurn> turns;
  const double rho = std::sqrt(vx * vx + vy * vy), r = std::sqrt(vx * vx + vy * vy + vz * vz);
  if (!(r > 0))
    return turns;
  // Along the view direction the first turn has no defined angle: none is needed.
  double t1 = rho > 0 ? std::acos(std::clamp(-vx / rho, -1.0, 1.0)) : 0.0;
  // The acos angle lies in 0..pi; the sign of vy chooses its direction, so vy = 0 counts as
  // negative.
  if (vy <= 0)
    t1 = -t1;
  turns.push_back({'Z', t1});
  double t2 = std::acos(std::clamp(rho / r, -1.0, 1.0));
  if (vz > 0)
    t2 = -t2;
  turns.push_back({'Y', t2});
  const double pi = std::numbers::pi;
  if (positive) {
    if (axis == 1)
      turns.push_back({'Z', pi});
    else if (axis == 2)
      turns.push_back({'Z', -pi / 2});
    else if (axis == 3)
      turns.push_back({'Y', pi / 2});
  } else {
    if (axis == 2)
      turns.push_back({'Z', pi / 2});
    else if (axis == 3)
      turns.push_back({'Y', -pi / 2});
  }
  return turns;
}

} // namespace orva
