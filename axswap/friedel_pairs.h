// Rescanned reflections and Friedel pairs, in one pass over the list.
#pragma once
#include "axswap/reflection_list.h"

#include <filesystem>
#include <string>

namespace axswap {

struct FriedelCounts {
  long long rescanned = 0; // n: rows whose indices repeat an earlier unmarked row
  long long pairs = 0;     // p: unmarked pairs i < j with hkl(j) = -hkl(i)
};

// Marks every row that repeats an earlier unmarked row as rescanned (marks already set
// stay) and counts the Friedel pairs among the unmarked rows. Gives the same marks and
// counts as comparing every pair of rows in order.
FriedelCounts CountRescansAndFriedelPairs(ReflectionList &list);

std::string FriedelMessage(const FriedelCounts &counts);
// Writes Flack.orv in `folder` anew. Throws common::FileError.
void WriteFlackReport(const std::filesystem::path &folder, const FriedelCounts &counts);

} // namespace axswap
