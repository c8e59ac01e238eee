// Rescanned reflections and Friedel pairs: the hashed pass against the pairwise loops.
#include "axswap/friedel_pairs.h"
#include "pairwise_count.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <random>

using namespace axswap;

namespace {

// Each row carries only its indices; every other field keeps its default.
ReflectionList ListOf(const std::vector<std::array<int, 3>> &hkls) {
  ReflectionList list;
  for (const auto &hkl : hkls) {
    ReflectionRow r;
    r.hkl = hkl;
    list.rows.push_back(r);
  }
  return list;
}

std::vector<bool> Marks(const ReflectionList &list) {
  std::vector<bool> m;
  for (const auto &r : list.rows)
    m.push_back(r.rescanned);
  return m;
}

} // namespace

// There are three copies of 1 2 3: the first stays unmarked and the two repeats count as
// rescanned. 1 2 3 with -1 -2 -3 is the one pair, while 0 0 0 pairs with nothing.
TEST(FriedelPairs, ExampleCountsMarksAndReport) {
  ReflectionList list = ListOf({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {-1, -2, -3}, {0, 0, 0}});
  for (int run = 0; run < 2; ++run) { // marks stay, and a second run gives the same
    FriedelCounts c = CountRescansAndFriedelPairs(list);
    EXPECT_EQ(c.rescanned, 2);
    EXPECT_EQ(c.pairs, 1);
    EXPECT_EQ(Marks(list), (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(FriedelMessage(c), "The number of observed Friedel pairs is 1.  The number of "
                                 "rescanned reflections is 2. ");
  }
  testsupport::TempDir dir;
  // The report gives each count after a padded name, with CRLF line ends.
  WriteFlackReport(dir.path(), {2, 1});
  EXPECT_EQ(testsupport::ReadAll(dir / "Flack.orv"), "The_number_Friedel_pairs        1\r\n"
                                                     "The_number_reflns_rescanned     2\r\n");
}

TEST(FriedelPairs, SameAsPairwiseOnRandomLists) {
  struct Case {
    int rows, range;
    bool premarked; // marks left by an earlier count, set at random
    int offset;     // a far index on every third row: 100000 hashed, 600000 and more wide
  } cases[] = {{500, 2, false, 0},       {2000, 4, false, 0},     {2000, 3, true, 0},
               {1500, 3, false, 100000}, {1500, 3, true, 600000}, {1500, 2, true, -2000000000}};
  // A fixed seed makes every run build the same lists.
  std::mt19937 rng(7);
  for (const auto &c : cases) {
    std::uniform_int_distribution<int> idx(-c.range, c.range);
    ReflectionList list;
    for (int i = 0; i < c.rows; ++i) {
      ReflectionRow r;
      r.hkl = {idx(rng), idx(rng), idx(rng)};
      // A negative first index becomes -offset and any other becomes +offset. The last case thus
      // puts 2000000000 and -2000000000 near the two ends of int.
      if (c.offset && i % 3 == 0)
        r.hkl[0] = r.hkl[0] < 0 ? -c.offset : c.offset;
      r.rescanned = c.premarked && rng() % 4 == 0;
      list.rows.push_back(r);
    }
    // The pairwise count works on a copy, so both counts start from the same marks and their marks
    // can be compared afterwards.
    ReflectionList reference = list;
    FriedelCounts expected = axswaptest::PairwiseCount(reference);
    FriedelCounts got = CountRescansAndFriedelPairs(list);
    EXPECT_EQ(got.rescanned, expected.rescanned) << c.rows << " " << c.range;
    EXPECT_EQ(got.pairs, expected.pairs) << c.rows << " " << c.range;
    EXPECT_EQ(Marks(list), Marks(reference));
    // Each case must hold at least one pair, so the comparison is never made on empty results.
    EXPECT_GT(expected.pairs, 0);
  }
}
