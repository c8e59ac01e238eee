/*
 * Checks the fixed HFIX and AFIX lookups: the default n for each m from 1 to 16, the AFIX code
 * text made from m and n, and the m and n help texts, which are empty outside their ranges.
 */
#include "orva/shelx/hfix_rules.h"

#include <gtest/gtest.h>

using namespace orva;

TEST(HfixRules, ChoosingMSetsTheUsualN) {
  // m:              1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16
  const int autoN[] = {3, 3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 3, 3};
  for (int m = 1; m <= 16; ++m)
    EXPECT_EQ(HfixAutoN(m), autoN[m - 1]) << "m = " << m;
  // 0 and 17 lie just outside the 16-entry table, so both fall back to 0.
  EXPECT_EQ(HfixAutoN(0), 0);
  EXPECT_EQ(HfixAutoN(17), 0);
}

TEST(HfixRules, CodeAndTexts) {
  // m and n are written side by side with no separator, so m = 13 and n = 7 give "137".
  EXPECT_EQ(AfixCodeText(13, 7), "AFIX  137");
  EXPECT_EQ(AfixCodeText(3, 7), "AFIX  37");
  EXPECT_EQ(AfixCodeText(4, 3), "AFIX  43");
  for (int m = 1; m <= 16; ++m)
    EXPECT_EQ(HfixMText(m).rfind("(m=" + std::to_string(m), 0), 0u) << m;
  for (int n = 1; n <= 9; ++n)
    EXPECT_EQ(HfixNText(n).rfind("(n=" + std::to_string(n) + ")", 0), 0u) << n;
  EXPECT_EQ(HfixMText(7),
            "(m=7=6 In Shelxl-97) This is included for uppwards compatibility from Shelxl-76");
  EXPECT_EQ(HfixNText(6), "(n=6) The next atom is the \"pivot atom\" in  a rigid group");
  EXPECT_TRUE(HfixMText(0).empty());
  EXPECT_TRUE(HfixNText(10).empty());
}
