// The plain pairwise rescan and Friedel count, as a reference for the hashed one.
#pragma once
#include "axswap/friedel_pairs.h"

namespace axswaptest {

inline axswap::FriedelCounts PairwiseCount(axswap::ReflectionList &list) {
  axswap::FriedelCounts c;
  auto &rows = list.rows;
  const size_t n = rows.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    if (rows[i].rescanned)
      continue;
    for (size_t j = i + 1; j < n; ++j)
      if (rows[j].hkl == rows[i].hkl) {
        rows[j].rescanned = true;
        ++c.rescanned;
      }
  }
  for (size_t i = 0; i < n; ++i) {
    if (rows[i].rescanned)
      continue;
    for (size_t j = i + 1; j < n; ++j)
      if (!rows[j].rescanned && rows[j].hkl[0] == -rows[i].hkl[0] &&
          rows[j].hkl[1] == -rows[i].hkl[1] && rows[j].hkl[2] == -rows[i].hkl[2])
        ++c.pairs;
  }
  return c;
}

} // namespace axswaptest
