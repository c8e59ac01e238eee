/*
 * Checks DecodeLine, which splits a CIF line on blanks and tabs, keeps a quoted value whole, caps
 * the tokens and their length, and answers Token requests by 1-based index.
 */
#include "presslet/cif_line_tokens.h"

#include <gtest/gtest.h>

using presslet::DecodeLine;

// A quote counts only at the start of a token. "C1'" stays as written, "''" comes back with its
// quotes, and an unclosed quote keeps the rest of the line with the quote.
TEST(CifLineTokens, SplitsOnBlanksAndTabsAndKeepsQuotedTextWhole) {
  struct Case {
    const char *line;
    std::vector<std::string> tokens;
  } cases[] = {
      {"C1 O1 1.234(3) . ?", {"C1", "O1", "1.234(3)", ".", "?"}},
      {"'x, -y, z+1/2'", {"x, -y, z+1/2"}},
      {"  C1   O1 ", {"C1", "O1"}},
      {"C1\tO1\t1.234(3)", {"C1", "O1", "1.234(3)"}},
      {"C1' O1'", {"C1'", "O1'"}},
      {"''", {"''"}},
      {"'a b' c", {"a b", "c"}},
      {"'unclosed text", {"'unclosed text"}},
      {"x", {"x"}},
      {"", {}},
      {" ", {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(DecodeLine(c.line).tokens, c.tokens) << c.line;
}

TEST(CifLineTokens, CapsTokensAndTheirLengthAndGivesEmptyPastTheCount) {
  std::string line;
  for (int i = 1; i <= 21; ++i)
    line += "t" + std::to_string(i) + " ";
  auto t = DecodeLine(line);
  // Of 21 tokens only the first 20 are kept; index 0 and indices past the count give "".
  EXPECT_EQ(t.Count(), 20);
  EXPECT_EQ(t.Token(20), "t20");
  EXPECT_EQ(t.Token(21), "");
  EXPECT_EQ(t.Token(0), "");
  // A 100-character token is cut to its first 80 characters.
  EXPECT_EQ(DecodeLine(std::string(100, 'a')).Token(1), std::string(80, 'a'));
}
