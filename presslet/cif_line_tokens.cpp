/*
 * Cuts one CIF line into at most kMaxTokens tokens, left to right: blanks are skipped, a token
 * opened by a single quote runs through the next quote, and any other token runs to the next
 * blank. Token then reads the result by position counted from 1.
 */
#include "presslet/cif_line_tokens.h"

namespace presslet {

const std::string &CifLineTokens::Token(int n) const {
  // A static empty string, so a position out of range still returns a valid reference.
  static const std::string empty;
  if (n < 1 || n > Count())
    return empty;
  return tokens[static_cast<std::size_t>(n - 1)];
}

static bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

CifLineTokens DecodeLine(std::string_view line) {
  CifLineTokens out;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n && static_cast<int>(out.tokens.size()) < kMaxTokens) {
    while (i < n && IsBlank(line[i]))
      ++i;
    if (i >= n)
      break;
    std::size_t start = i;
    if (line[i] == '\'') {
      std::size_t close = line.find('\'', i + 1);
      // An unclosed quote takes the rest of the line into the token, opening quote included.
      i = (close == std::string_view::npos) ? n : close + 1;
    } else {
      while (i < n && !IsBlank(line[i]))
        ++i;
    }
    std::string token(line.substr(start, i - start));
    // Whatever follows a closing quote without a blank belongs to no token.
    while (i < n && !IsBlank(line[i]))
      ++i;
    if (token.size() > kMaxTokenLength)
      token.resize(kMaxTokenLength);
    if (token.size() > 2 && token.front() == '\'' && token.back() == '\'')
      token = token.substr(1, token.size() - 2);
    out.tokens.push_back(std::move(token));
  }
  return out;
}

} // namespace presslet
