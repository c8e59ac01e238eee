/*
 * Checks how a coded SHELX parameter splits into a value and a code against a table of free
 * variables, how DecodeParam reports a code naming an undefined free variable, a half-way code or
 * one past int range, and how EncodeParam writes it back. FvarField, FvarLines and TypedFvarValue
 * are then checked for formatting FVAR values and reading typed ones. In every decode call fv[0]
 * is padding, so fv(2) is 0.6 and fv(3) is 0.8, and the last argument counts the defined free
 * variables.
 */
#include "common/errors.h"
#include "orva/shelx/free_variables.h"

#include "common/errors.h"
#include "common/number_text.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

TEST(FreeVariables, DecodeAndEncodeBack) {
  // Decoding splits |c| = 10m + p. With m 0, c itself is the value and the code is 0. With m 1,
  // the value is p with the code's sign: for 8.0, m is 1 and p is −2, so the value is −2 and the
  // code 10. With m 2 or more, the value is p·fv(m), or p·(1 − fv(m)) for a negative code: for
  // −21, m is 2 and p is 1, so 1·(1 − 0.6) = 0.4.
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
    // As the cases show, EncodeParam returns the value for code 0, adds the value to a code of ±10
    // (10 + −2 = 8, −10 + −3 = −13) and returns a free-variable code unchanged, so every coded
    // number comes back exactly.
    EXPECT_NEAR(EncodeParam(d.Code, d.Value), c.written, 1e-12) << c.coded;
    // No case here needs a free variable beyond the three counted.
    EXPECT_EQ(d.MissingFvar, 0);
  }
}

TEST(FreeVariables, CodesReadAsSHELXLReadsThem) {
  // |c| = 10m + p with m the nearest integer to |c| / 10, so |p| < 5.
  std::vector<double> fv = {0, 1.0, 0.6, 0.8};
  struct Case {
    double coded, value, code;
  } cases[] = {
      {26.0, -4 * 0.8, 26},     // -4 fv(3), not 6 fv(2)
      {-26.0, -4 * 0.2, -26},   // -4 (1 - fv(3))
      {16.0, -4 * 0.6, 16},     // tied to fv(2), not fixed at 6
      {-16.0, -4 * 0.4, -16},   //
      {19.5, -0.5 * 0.6, 19.5}, //
      {24.9, 4.9 * 0.6, 24.9},  //
      {6.0, -4.0, 10},          // fixed at -4, not free at 6
      {-6.0, 4.0, -10},         //
      {-14.0, -4.0, -10},       //
      {4.9, 4.9, 0},            //
      {-4.99, -4.99, 0},        //
      {36.0, -4 * 0.8 * 0, 36}, // fv(4) is not defined: 0, named
  };
  for (const Case &c : cases) {
    DecodedParam d = DecodeParam(c.coded, fv, 3);
    EXPECT_NEAR(d.Value, c.value, 1e-12) << c.coded;
    EXPECT_EQ(d.Code, c.code) << c.coded;
    EXPECT_NEAR(EncodeParam(d.Code, d.Value), c.coded, 1e-12) << c.coded;
    EXPECT_FALSE(d.HalfWay) << c.coded;
  }
  // 36 needs fv(4) and 16 needs fv(2), each beyond the count passed, so MissingFvar holds that m
  // while the value reads as 0.
  EXPECT_EQ(DecodeParam(36.0, fv, 3).MissingFvar, 4);
  EXPECT_EQ(DecodeParam(16.0, fv, 1).MissingFvar, 2);
  // FreeVariableOf returns m only from 2 up, so 10, −10 and 0 name none; 25 lies half-way and
  // gives 2, the lower reading.
  EXPECT_EQ(FreeVariableOf(26), 3);
  EXPECT_EQ(FreeVariableOf(-16), 2);
  EXPECT_EQ(FreeVariableOf(10), 0);
  EXPECT_EQ(FreeVariableOf(-10), 0);
  EXPECT_EQ(FreeVariableOf(0), 0);
  EXPECT_EQ(FreeVariableOf(21), 2);
  EXPECT_EQ(FreeVariableOf(25), 2);
}

// When |c| / 10 ends in .5, the lower m is kept with p = +5 and HalfWay is set: 25 reads 5·fv(2) =
// 3, −35 reads 5·(1 − fv(3)) = 1, and 15 has m 1, so it is fixed at 5 with code 10.
TEST(FreeVariables, ACodeHalfWayBetweenTwoReadingsIsReadAsBeforeAndNamed) {
  std::vector<double> fv = {0, 1.0, 0.6, 0.8};
  struct Case {
    double coded, value, code;
  } cases[] = {{25.0, 5 * 0.6, 25}, {-35.0, 5 * 0.2, -35}, {15.0, 5.0, 10}, {-15.0, -5.0, -10}};
  for (const Case &c : cases) {
    DecodedParam d = DecodeParam(c.coded, fv, 3);
    EXPECT_NEAR(d.Value, c.value, 1e-12) << c.coded;
    EXPECT_EQ(d.Code, c.code) << c.coded;
    EXPECT_TRUE(d.HalfWay) << c.coded;
  }
}

// fv holds only fv(1) and fv(2), and 41 needs fv(4), so the decoder reports 4, keeps the code and
// gives 0 instead of indexing past the vector.
TEST(FreeVariables, ACodeBeyondTheFreeVariablesReadsNothingPastTheTable) {
  std::vector<double> fv = {0, 1.0, 0.6};
  DecodedParam d = DecodeParam(41.0, fv, 2);
  EXPECT_EQ(d.MissingFvar, 4);
  EXPECT_EQ(d.Code, 41.0);
  EXPECT_EQ(d.Value, 0);
}

// m must fit an int: 2.15e10 gives m = 2.15e9, above 2147483647, and throws, while 2.1e10 gives
// 2100000000 and is still decoded.
TEST(FreeVariables, ACodePastTheIntegerFreeVariableNumbersIsRefused) {
  std::vector<double> fv = {0, 1.0};
  for (double c : {2.15e10, -2.15e10, 3e10, 1e300}) {
    EXPECT_THROW(DecodeParam(c, fv, 1), common::ConversionError) << c;
  }
  EXPECT_EQ(DecodeParam(2.1e10, fv, 1).MissingFvar, 2100000000) << "still an integer";
}

TEST(FreeVariables, FvarLinesOfSevenAndNoExponent) {
  // Every value keeps all its digits: at least five decimals, ten columns, one blank before
  // a longer text, never an exponent.
  EXPECT_EQ(FvarLines({0, 0.051234, 0.5, -0.25}, 3),
            std::vector<std::string>{"FVAR      0.051234   0.50000  -0.25000"});
  // The line above is "FVAR" and four blanks, then one field per free variable from fv(1) up to
  // the count. Each field is right-aligned in ten columns, and a text longer than that, such as
  // 1.5e-7 needing eleven, gets exactly one leading blank.
  struct Case {
    double value;
    const char *field;
  } cases[] = {
      {1, "   1.00000"},         {12.01658, "  12.01658"},    {0.085665, "  0.085665"},
      {0.000009, "  0.000009"},  {1.5e-7, " 0.00000015"},     {-3e-9, " -0.000000003"},
      {-0.123456, " -0.123456"}, {-0.1234567, " -0.1234567"}, {0, "   0.00000"},
      {-12.5, " -12.50000"},     {1234.5, " 1234.50000"},     {12345.5, " 12345.50000"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FvarField(c.value), c.field) << c.value;
  // EXPECT_EQ rather than EXPECT_NEAR: each field must carry every digit of its double.
  for (const Case &c : cases)
    EXPECT_EQ(common::ParseDouble(FvarField(c.value)), c.value) << "the value read back";
  // Seven fields fit a line, so counts of 8 and 14 each make two lines, and the second line for 8
  // holds only fv(8).
  std::vector<double> eight = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  auto lines = FvarLines(eight, 8);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "FVAR       8.00000");
  EXPECT_EQ(FvarLines(std::vector<double>(15, 0.5), 14).size(), 2u) << "no empty third line";
  // Longer texts: as many as fit in 80 columns, the rest on further lines.
  std::vector<double> longer(8, 0.123456789012345);
  // Each field is 18 characters after the 8-character prefix, and 8 + 4·18 = 80, so four fit a
  // line and seven values need two lines.
  lines = FvarLines(longer, 7);
  ASSERT_EQ(lines.size(), 2u);
  std::string four = "FVAR    ";
  for (int i = 0; i < 4; ++i)
    four += " 0.123456789012345";
  EXPECT_EQ(lines[0], four);
  EXPECT_EQ(lines[0].size(), 80u);
  for (const auto &l : lines)
    EXPECT_LE(l.size(), 80u);
}

// TypedFvarValue trims blanks and rounds the text to five decimals half away from zero by its
// decimal digits. So "0.123455" gives 0.12346 whatever its nearest double is, "2.5e-6" gives 0,
// "-2.675" is already short and stays, and "0.12a" throws ConversionError.
TEST(FreeVariables, TypedValuesRoundHalfAwayFromZeroOnTheirText) {
  struct Case {
    const char *text;
    double value;
  } cases[] = {
      {"0.123455", 0.12346}, {"-0.123455", -0.12346}, {"1.000005", 1.00001}, {"0.1234549", 0.12345},
      {"0.000005", 0.00001}, {"-0.000005", -0.00001}, {"2.5e-6", 0},         {"12", 12},
      {" 0.7 ", 0.7},        {"1.5E1", 15},           {"0.99999951", 1},     {"-2.675", -2.675},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TypedFvarValue(c.text), c.value) << c.text;
  EXPECT_THROW(TypedFvarValue("0.12a"), common::ConversionError);
}

} // namespace
} // namespace orva
