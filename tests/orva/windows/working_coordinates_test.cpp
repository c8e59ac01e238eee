#include "orva/view/geometry.h"
#include "orva/view/navigation.h"
#include "orva/view/unit_cell.h"
#include "orva/view/view_model.h"
#include "orva/view/working_coordinates.h"

#include "common/number_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>
#include <limits>
#include <random>

using namespace orva;
using Row = std::array<std::string, 4>;

namespace {

// A monoclinic cell with an atom at (0.25, 0.5, 0.75), one on x = 0, an H atom, a peak, and
// the inversion copy of the first atom through (1/2, 1/2, 1/2).
Workspace Displayed() {
  Workspace ws = viewtest::HandWorkspace(10, 11, 12, 90, 105, 90);
  viewtest::AddAtom(ws, "C1", 1, 0.25, 0.5, 0.75);
  viewtest::AddAtom(ws, "C2", 1, 0, 0.3, 0.1);
  viewtest::AddH(ws, "H2", 0.1, 0.35, 0.12);
  viewtest::AddPeak(ws, 1.2, 0.4, 0.4, 0.4);
  UnitCellClick(ws);
  DetectMaxMin(ws);
  ws.AtomCount = 3;
  ws.AtomLabels[3] = "C1*2";
  ws.FracX[NonH][3] = 0.75;
  ws.FracY[NonH][3] = 0.5;
  ws.FracZ[NonH][3] = 0.25;
  ws.CartX[NonH][3] = FracToCart(ws, NonH, 1, 3) - ws.View.ViewCenterX;
  ws.CartY[NonH][3] = FracToCart(ws, NonH, 2, 3) - ws.View.ViewCenterY;
  ws.CartZ[NonH][3] = FracToCart(ws, NonH, 3, 3) - ws.View.ViewCenterZ;
  return ws;
}

} // namespace

TEST(WorkingCoordinates, TrueFractionsWhateverTheView) {
  Workspace ws = Displayed();
  ws.Switches.ShowHs = false; // hydrogen atoms are listed all the same
  const std::vector<Row> expected{{"Label", "X", "Y", "Z"},
                                  {"C1", "0.25", "0.5", "0.75"},
                                  {"C2", "0", "0.3", "0.1"},
                                  {"C1*2", "0.75", "0.5", "0.25"},
                                  {"H2", "0.1", "0.35", "0.12"}};
  EXPECT_EQ(ListedCoordinateRows(ws), expected) << "unturned";
  for (int step = 0; step < 40; ++step) { // many small turns gather rounding noise
    RotateAboutX(ws, 0.031);
    RotateAboutY(ws, -0.047);
    RotateAboutZ(ws, 0.113);
  }
  ShiftAlong(ws, 1, 2.5);
  ShiftAlong(ws, 3, -1.25);
  ws.View.ViewScale *= 3; // zoom
  EXPECT_EQ(ListedCoordinateRows(ws), expected) << "turned, shifted and zoomed";
  EXPECT_EQ(ListedCoordinateRows(ws).size(), static_cast<size_t>(ws.AtomCount + ws.HCount + 1))
      << "no peaks";
}

TEST(WorkingCoordinates, TextRule) {
  const std::pair<double, const char *> cases[] = {
      {-6.285672468267237e-17, "0"},
      {1e-11, "0"},
      {0.2499999999999997, "0.25"},
      {0.123456789012345, "0.123456789"},
      {-0.5, "-0.5"},
      {1e-7, "0.0000001"},
      {-1.234567890123, "-1.23456789"},
      {12, "12"},
      {0.74999999999999911, "0.75"},
      {0.1234567891678, "0.1234567892"},
      {-0.99999999999999, "-1"},
  };
  for (const auto &[v, text] : cases)
    EXPECT_EQ(ListedCoordinateText(v), text) << v;
}

// Cases at the edges of the 12-character rule: signs of zero, halves at the last place shown
// (exact binary ties go to the even digit), carries into a new digit.
TEST(WorkingCoordinates, TextRuleAtItsEdges) {
  const std::pair<double, const char *> cases[] = {
      {-0.0, "0"},
      {-5e-11, "0"},
      {1e-10, "0.0000000001"},
      {2.5e-10, "0.0000000003"},
      {0.12345678905, "0.1234567891"},
      {1.00048828125, "1.0004882812"},
      {1.00146484375, "1.0014648438"},
      {-1.00048828125, "-1.000488281"},
      {9.99999999999, "10"},
      {-9.999999999996, "-10"},
      {99999.9999999, "100000"},
      {0.000012345678912, "0.0000123457"},
      {12345.678901234, "12345.678901"},
      {0.30000000000000004, "0.3"},
      {123456.5, "123456.5"},
      {123456789012.5, "123456789012"},
      {-12345678901.26, "-12345678901"},
      {12345678901.7, "12345678902"}, // no room for a decimal: rounded, not cut after the point
      {-1234567890.96, "-1234567891"},
  };
  for (const auto &[v, text] : cases)
    EXPECT_EQ(ListedCoordinateText(v), text) << std::setprecision(17) << v;
}

// A value whose whole part does not fit 12 characters shows stars across them; NaN and
// infinity show as such, never as another number.
TEST(WorkingCoordinates, ValuesWithoutTextInTwelveColumns) {
  const std::pair<double, const char *> cases[] = {
      {1e15, "************"},
      {1234567890123.0, "************"},
      {-123456789012.0, "************"},
      {1e21, "************"},
      {-1e25, "************"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Inf"},
      {-std::numeric_limits<double>::infinity(), "-Inf"},
      {999999999999.0, "999999999999"},
      {-99999999999.0, "-99999999999"},
      // Rounded, the whole part takes a thirteenth character: stars, never a cut text.
      {999999999999.6, "************"},
      {-99999999999.6, "************"},
  };
  for (const auto &[v, text] : cases)
    EXPECT_EQ(ListedCoordinateText(v), text) << std::setprecision(17) << v;
}

// The text equals the 12-character rule worked on the general number text, over values of
// every size and over short values carrying rounding noise.
TEST(WorkingCoordinates, TextFollowsTheGeneralTextOverManyValues) {
  auto rule = [](double v) {
    if (std::fabs(v) < 1e-10)
      v = 0;
    std::string t = common::FormatGeneralNoExponent(v);
    if (t.size() <= 12)
      return t;
    const size_t point = t.find('.');
    const int room = 12 - static_cast<int>(point == std::string::npos ? t.size() : point) - 1;
    for (int decimals = std::max(room, 0); decimals >= 0; --decimals) {
      std::string r = common::FormatFixed(v, 0, decimals);
      if (decimals > 0) {
        while (r.back() == '0')
          r.pop_back();
        if (r.back() == '.')
          r.pop_back();
      }
      if (r == "-0")
        r = "0";
      if (r.size() <= 12)
        return r;
    }
    return std::string(12, '*');
  };
  std::mt19937_64 rng(17);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> scale(-12, 24);
  for (int n = 0; n < 50000; ++n) {
    double v = unit(rng) * std::pow(10.0, scale(rng));
    if (n % 3 == 0) // noise on a short value
      v = std::nearbyint(v * 64) / 64 + 1e-15 * unit(rng);
    ASSERT_EQ(ListedCoordinateText(v), rule(v)) << std::setprecision(17) << v;
  }
}
