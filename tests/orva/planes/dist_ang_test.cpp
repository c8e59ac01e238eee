// The Dist/Ang neighbour table: its numbers and its rows.
#include "orva/editing/dist_ang.h"
#include "orva/view/bonds.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orva;

namespace {

// Atom 1 at the origin with neighbours at the given Cartesian positions, bonded in order.
Workspace Star(const std::vector<std::array<double, 3>> &neighbours) {
  Workspace ws;
  ws.Limits = ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  ws.AtomCount = ws.AsymAtomCount = 1 + static_cast<int>(neighbours.size());
  ws.AtomLabels[1] = "C1";
  for (size_t n = 0; n < neighbours.size(); ++n) {
    const int i = static_cast<int>(n) + 2;
    ws.AtomLabels[i] = "X" + std::to_string(i);
    ws.CartX[NonH][i] = neighbours[n][0];
    ws.CartY[NonH][i] = neighbours[n][1];
    ws.CartZ[NonH][i] = neighbours[n][2];
    ws.Bonds[NhBonds].push_back({1, i});
  }
  return ws;
}

} // namespace

TEST(DistAngTable, EveryDistanceHasThreeDecimalsAndEveryAngleTwo) {
  // 1.5 and 2.55 A at 90 degrees, 2.1312 A at 120.1 degrees from the first.
  const double c = std::cos(120.1 / 57.29577951308232), s = std::sin(120.1 / 57.29577951308232);
  Workspace ws = Star({{1.5, 0, 0}, {0, 2.55, 0}, {2.1312 * c, 0, 2.1312 * s}});
  const auto rows = DistAngTable(ws, NonH, 1, 0);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1][1], "1.500");
  EXPECT_EQ(rows[1][3], "2.550");
  EXPECT_EQ(rows[1][5], "90.00");
  EXPECT_EQ(rows[2][3], "2.131");
  EXPECT_EQ(rows[2][5], "120.10");
  EXPECT_EQ(rows[3][5], "90.00");
}

TEST(DistAngTable, CopiesOnTheAtomsSiteOrOnANeighboursSiteAreNoNeighbours) {
  // X3 sits on C1 (its copy on a special position), X4 within 0.01 A of X2.
  Workspace ws = Star({{1.5, 0, 0}, {0.004, 0, 0.005}, {1.5, 0.006, 0}, {0, 1.5, 0}});
  const auto nb = DistAngNeighbours(ws, NonH, 1, 0);
  ASSERT_EQ(nb.size(), 2u);
  EXPECT_EQ(nb[0][1], 2);
  EXPECT_EQ(nb[1][1], 5);
  const auto rows = DistAngTable(ws, NonH, 1, 0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][5], "90.00");
  // 0.011 A away is another site.
  Workspace apart = Star({{1.5, 0, 0}, {1.511, 0, 0}});
  EXPECT_EQ(DistAngNeighbours(apart, NonH, 1, 0).size(), 2u);
}

TEST(DistAngTable, FewerThanTwoNeighboursGiveOneTextAcrossTheRow) {
  const auto rows = DistAngTable(Star({{1.5, 0, 0}}), NonH, 1, 0);
  ASSERT_EQ(rows.size(), 2u);
  const std::array<std::string, 6> one{"Not Enough Bonds Here To Show!", "", "", "", "", ""};
  EXPECT_EQ(rows[1], one);
}
