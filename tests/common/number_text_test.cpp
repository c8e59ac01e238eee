/*
 * Checks the number text helpers under a locale that uses a decimal comma. Parsing and formatting
 * always use a point. Conversion errors quote the offending text. General formatting gives up to
 * 15 significant digits and switches to an exponent below 1e-5. RoundToInt rounds halves to even.
 */
#include "common/errors.h"
#include "common/number_text.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>

using namespace common;

TEST(NumberText, ParsesWithPointWhateverTheLocale) {
  // The comma locale would turn a locale-aware parse of "0.25" into something else, so these
  // checks show the helpers ignore it.
  testsupport::CommaLocale comma;
  ASSERT_TRUE(comma.ok());
  EXPECT_DOUBLE_EQ(ParseDouble(" 0.25 "), 0.25);
  EXPECT_DOUBLE_EQ(ParseDouble("-10.25"), -10.25);
  EXPECT_DOUBLE_EQ(ParseDouble("1e-3"), 0.001);
  EXPECT_EQ(FormatFixed(0.25, 8, 4), "  0.2500");
  EXPECT_EQ(FormatGeneral(1.5), "1.5");
}

TEST(NumberText, ConversionMessagesNameTheText) {
  struct Case { const char* text; bool isInt; const char* message; };
  // Each bad text must throw ConversionError with the text quoted; an integer parse also rejects
  // "1.0".
  for (auto c : {Case{"0.12a", false, "'0.12a' is not a valid floating point value"},
                 Case{"", false, "'' is not a valid floating point value"},
                 Case{"1,5", false, "'1,5' is not a valid floating point value"},
                 Case{"12x", true, "'12x' is not a valid integer value"},
                 Case{"1.0", true, "'1.0' is not a valid integer value"}}) {
    try {
      if (c.isInt) ParseInt(c.text);
      else ParseDouble(c.text);
      ADD_FAILURE() << c.text << " converted";
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_EQ(ParseInt(" 2000"), 2000);
}

TEST(NumberText, GeneralTextHasFifteenDigits) {
  struct Case { double v; const char* text; };
  // Fifteen significant digits hide binary noise, so 0.1 + 0.02 prints as 0.12. Values below 1e-5
  // or very large ones use an E exponent, for example 1E-6 and 1E20.
  for (auto c : {Case{0.1 + 0.02, "0.12"}, Case{0.12000000000000001, "0.12"}, Case{100, "100"},
                 Case{-30.33333, "-30.33333"}, Case{1.0 / 3, "0.333333333333333"},
                 Case{0.00001, "0.00001"}, Case{0.000001, "1E-6"}, Case{1e20, "1E20"},
                 Case{123456789012345.0, "123456789012345"}, Case{0, "0"}, Case{-0.5, "-0.5"}}) {
    EXPECT_EQ(FormatGeneral(c.v), c.text) << c.v;
  }
  EXPECT_EQ(FormatGeneralNoExponent(0.000001), "0.000001");
}

// Halves go to the even neighbour: 0.5 gives 0, 2.5 gives 2 and -2.5 gives -2, while 2.6 still
// gives 3.
TEST(NumberText, RoundsHalfToEven) {
  EXPECT_EQ(RoundToInt(0.5), 0);
  EXPECT_EQ(RoundToInt(1.5), 2);
  EXPECT_EQ(RoundToInt(2.5), 2);
  EXPECT_EQ(RoundToInt(-2.5), -2);
  EXPECT_EQ(RoundToInt(2.6), 3);
}
