// An instruction row's keyword and whether it carries on, without copying the row.
#pragma once
#include <cstddef>
#include <string_view>

namespace orva {

// The line's first four characters (fewer when it is shorter), upper-cased, equal `key`.
inline bool KeyIs(std::string_view s, std::string_view key) {
  s = s.substr(0, 4);
  if (s.size() != key.size())
    return false;
  for (std::size_t k = 0; k < s.size(); ++k) {
    char c = s[k];
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    if (c != key[k])
      return false;
  }
  return true;
}

// The text of a row before its "!" comment ends in "=" (blanks after it aside).
inline bool EndsInEquals(std::string_view s) {
  s = s.substr(0, s.find('!'));
  std::size_t e = s.size();
  while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= ' ')
    --e;
  return e > 0 && s[e - 1] == '=';
}

// An instruction row carries on when it ends in "=", unless it is a TITL or REM line; the next
// row continues it when that is a continuation row.
inline bool CarriesOnToNextRow(std::string_view row) {
  std::size_t k = 0;
  while (k < row.size() && static_cast<unsigned char>(row[k]) <= ' ')
    ++k;
  row.remove_prefix(k);
  return EndsInEquals(row) && !KeyIs(row, "TITL") && !KeyIs(row.substr(0, 3), "REM");
}

// A row (as held) that begins with a blank or a tab and holds more than blanks: it goes on with
// the instruction of a row before that carries on, and is a comment otherwise.
inline bool IsContinuationRow(std::string_view row) {
  if (row.empty() || (row[0] != ' ' && row[0] != '\t'))
    return false;
  for (char c : row)
    if (static_cast<unsigned char>(c) > ' ')
      return true;
  return false;
}

} // namespace orva
