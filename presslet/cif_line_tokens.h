// Splits one CIF line into the tokens the loop readers take by position.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace presslet {

inline constexpr int kMaxTokens = 20;
inline constexpr std::size_t kMaxTokenLength = 80;

struct CifLineTokens {
  std::vector<std::string> tokens; // token 1 is tokens[0]
  int Count() const { return static_cast<int>(tokens.size()); }
  // Token n counted from 1; empty beyond the count, never a token of an earlier line.
  const std::string &Token(int n) const;
};

// Blanks and TABs separate tokens; a token opened by a single quote runs to the next one.
// At most 20 tokens of at most 80 characters; quoted tokens lose their quotes.
CifLineTokens DecodeLine(std::string_view line);

} // namespace presslet
