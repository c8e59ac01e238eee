#include "orva/shelx/free_variables.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

TEST(FreeVariables, DecodeAndEncodeBack) {
  std::vector<double> fv = {0, 1.0, 0.6, 0.8};
  struct Case {
    double coded, value, code, written;
  } cases[] = {
      {0.25, 0.25, 0, 0.25},        {11.0, 1.0, 10, 11.0},     {10.5, 0.5, 10, 10.5},
      {21.0, 0.6, 21, 21.0},        {-21.0, 0.4, -21, -21.0},  {30.5, 0.4, 30.5, 30.5},
      {-1.2, -1.2, 0, -1.2},        {8.0, -2.0, 10, 8.0},      {20.0, 0, 20, 20.0},
      {-10.25, -0.25, -10, -10.25}, {-13.0, -3.0, -10, -13.0}, {9.75, -0.25, 10, 9.75},
  };
  for (const Case &c : cases) {
    DecodedParam d = DecodeParam(c.coded, fv, 3);
    EXPECT_NEAR(d.Value, c.value, 1e-12) << c.coded;
    EXPECT_EQ(d.Code, c.code) << c.coded;
    EXPECT_NEAR(EncodeParam(d.Code, d.Value), c.written, 1e-12) << c.coded;
    EXPECT_EQ(d.MissingFvar, 0);
  }
}

TEST(FreeVariables, ACodeBeyondTheFreeVariablesReadsNothingPastTheTable) {
  std::vector<double> fv = {0, 1.0, 0.6};
  DecodedParam d = DecodeParam(41.0, fv, 2);
  EXPECT_EQ(d.MissingFvar, 4);
  EXPECT_EQ(d.Code, 41.0);
  EXPECT_EQ(d.Value, 0);
}

TEST(FreeVariables, FvarLinesOfSevenAndNoExponent) {
  EXPECT_EQ(FvarLines({0, 0.051234, 0.5, -0.25}, 3),
            std::vector<std::string>{"FVAR       0.05123   0.50000  -0.25000"});
  EXPECT_EQ(FvarField(1), "   1.00000");
  EXPECT_EQ(FvarField(0.000009), "   0.00000");
  EXPECT_EQ(FvarField(1.5e-7), "   0.00000");
  EXPECT_EQ(FvarField(-3e-9), "  -0.00000");
  std::vector<double> eight = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  auto lines = FvarLines(eight, 8);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "FVAR       8.00000");
  EXPECT_EQ(FvarLines(std::vector<double>(15, 0.5), 14).size(), 2u) << "no empty third line";
}

} // namespace
} // namespace orva
