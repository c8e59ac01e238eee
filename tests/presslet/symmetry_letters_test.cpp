/*
 * Checks that symmetry operation numbers become letters a to z, then the same letters with a round
 * number from 2 on. It also checks that a code table gives each new code the next letter, repeats
 * the letter for a code seen before and restarts at a after Clear.
 */
#include "presslet/symmetry_letters.h"

#include <gtest/gtest.h>

using namespace presslet;

TEST(SymmetryLetters, RunThroughTheAlphabetWithRoundNumbers) {
  // 235 is nine full rounds of 26 plus 1, so it takes the first letter with round number 10.
  std::pair<int, const char *> cases[] = {{1, "a"},   {26, "z"},   {27, "a2"},  {52, "z2"},
                                          {53, "a3"}, {208, "z8"}, {209, "a9"}, {235, "a10"}};
  for (auto [n, letter] : cases)
    EXPECT_EQ(SymmetryLetter(n), letter) << n;
  auto lines = LetterListLines();
  ASSERT_EQ(lines.size(), 208u);
  EXPECT_EQ(lines[0], "symmetry_operation No.1 : a");
  EXPECT_EQ(lines[26], "symmetry_operation No.27 : a2");
  EXPECT_EQ(lines[207], "symmetry_operation No.208 : z8");
}

TEST(SymmetryLetters, CodesKeepTheLetterOfTheirFirstAppearance) {
  SymmetryCodeTable t;
  EXPECT_EQ(t.Check("2_655"), "a");
  EXPECT_EQ(t.Check("3_666"), "b");
  EXPECT_EQ(t.Check("2_655"), "a");
  // Operator numbers of any length are codes like any other, compared whole.
  EXPECT_EQ(t.Check("1000_555"), "c");
  EXPECT_EQ(t.Check("1000_556"), "d");
  EXPECT_EQ(t.Check("1000_555"), "c");
  for (int i = 0; i < 300; ++i)
    t.Check("x" + std::to_string(i));
  // Four codes came before the loop, so x299, the 300th new code, is code number 304.
  EXPECT_EQ(t.Check("x299"), SymmetryLetter(304));
  t.Clear();
  EXPECT_EQ(t.Check("3_666"), "a");
}
