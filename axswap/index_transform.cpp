/*
 * Changes the indices of every reflection row. ApplyPermutation reorders each row's h, k and l,
 * and ApplyIndexMatrix multiplies each index row by the matrix. The matrix is refused, and the
 * list left untouched, when it is singular or any result is not a whole int. Both set
 * indicesChanged, which makes FormatHklFile leave out the text after column 32.
 */
#include "axswap/index_transform.h"

#include "common/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace axswap {

const std::array<NamedPermutation, 5> kPermutations = {{
    {"acb", {0, 2, 1}},
    {"bac", {1, 0, 2}},
    {"bca", {1, 2, 0}},
    {"cba", {2, 1, 0}},
    {"cab", {2, 0, 1}},
}};

void ApplyPermutation(ReflectionList &list, const PermutationSource &source) {
  for (ReflectionRow &row : list.rows) {
    // A copy is needed because the row is overwritten in place. Example: bca {1, 2, 0} turns (1,
    // 2, 3) into (2, 3, 1).
    std::array<int, 3> old = row.hkl;
    for (int i = 0; i < 3; ++i)
      row.hkl[i] = old[source[i]];
  }
  list.indicesChanged = true;
}

IndexMatrix ParseIndexMatrix(const std::array<std::string, 9> &boxes) {
  IndexMatrix a{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      a[i][j] = common::ParseDouble(boxes[3 * i + j]);
  return a;
}

namespace {

bool Singular(const IndexMatrix &a) {
  double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  // m is the largest entry, and the tolerance grows with m cubed, the scale of the determinant.
  double m = 0;
  for (const auto &r : a)
    for (double v : r)
      m = std::max(m, std::fabs(v));
  // Typed fractions such as 0.333333 leave rounding noise in a determinant that is 0.
  return !std::isfinite(det) || std::fabs(det) <= 1e-12 * std::max(1.0, m * m * m);
}

// Whole when the 15-digit text of the value, read back, equals its rounded value.
bool WholeIndex(double value, int &out) {
  if (!std::isfinite(value))
    return false;
  // The round trip through 15-digit text absorbs noise, so 2.9999999999999996 reads back as 3 and
  // counts as whole.
  double back = common::ParseDouble(common::FormatGeneral(value));
  if (back != common::RoundHalfEven(back))
    return false;
  if (std::fabs(back) > static_cast<double>(std::numeric_limits<int>::max()))
    return false;
  out = static_cast<int>(back);
  return true;
}

} // namespace

bool ApplyIndexMatrix(ReflectionList &list, const IndexMatrix &a) {
  // A singular matrix passes the whole test but merges reflections beyond undo.
  if (Singular(a))
    return false;
  // Results are gathered first so that a refusal partway through leaves every row unchanged.
  std::vector<std::array<int, 3>> result(list.rows.size());
  for (size_t r = 0; r < list.rows.size(); ++r) {
    const auto &hkl = list.rows[r].hkl;
    for (int j = 0; j < 3; ++j) {
      double v = hkl[0] * a[0][j] + hkl[1] * a[1][j] + hkl[2] * a[2][j];
      if (!WholeIndex(v, result[r][j]))
        return false;
    }
  }
  for (size_t r = 0; r < list.rows.size(); ++r)
    list.rows[r].hkl = result[r];
  list.indicesChanged = true;
  return true;
}

} // namespace axswap
