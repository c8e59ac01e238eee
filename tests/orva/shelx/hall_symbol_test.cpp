// Hall symbols against gemmi's reading of every setting it lists, and their table entries.
#include "orva/shelx/hall_symbol.h"

#include <gemmi/symmetry.hpp>
#include <gtest/gtest.h>
#include <set>

using namespace orva;

namespace {

// Converts gemmi's operators of a setting into CardOperators. Rotations are divided by
// gemmi::Op::DEN, and translations are reduced modulo 24 into 0..23 (−12 becomes 12), so they
// compare with what HallSymbolOperators returns.
std::set<CardOperator> GemmiOperators(const gemmi::SpaceGroup &sg) {
  std::set<CardOperator> out;
  for (const gemmi::Op &g : sg.operations()) {
    CardOperator o;
    for (size_t i = 0; i < 3; ++i) {
      for (size_t j = 0; j < 3; ++j)
        o.r[i][j] = g.rot[i][j] / gemmi::Op::DEN;
      o.t[i] = ((g.tran[i] % 24) + 24) % 24;
    }
    out.insert(o);
  }
  return out;
}

} // namespace

TEST(HallSymbol, EverySettingGivesGemmisOperators) {
  int compared = 0;
  for (const gemmi::SpaceGroup &sg : gemmi::spacegroup_tables::main) {
    SCOPED_TRACE(sg.hall);
    auto ops = HallSymbolOperators(sg.hall);
    ASSERT_TRUE(ops.has_value());
    // Comparing as sets drops order and repeats, which is why the next line also compares sizes.
    EXPECT_EQ(std::set<CardOperator>(ops->begin(), ops->end()), GemmiOperators(sg));
    EXPECT_EQ(ops->size(), GemmiOperators(sg).size()); // no operator twice
    ++compared;
  }
  // Keeps an empty or cut table from passing without comparing anything.
  EXPECT_GT(compared, 500);
}

// Empty text, an unknown lattice letter, a Hermann–Mauguin symbol and broken origin shifts must
// all yield no operators.
TEST(HallSymbol, WhatIsNoHallSymbolIsRefused) {
  for (const char *text : {"", "Q 2", "P 5", "P 2q", "P 2 (0 0", "P 21/c", "P 2 (1 2)"})
    EXPECT_FALSE(HallSymbolOperators(text).has_value()) << text;
}
