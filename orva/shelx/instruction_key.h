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

// An instruction row (blanks around it removed) carries on when it ends in "=", unless it is a
// TITL or REM line; the next row continues it when that begins with a blank.
inline bool CarriesOnToNextRow(std::string_view row) {
  return EndsInEquals(row) && !KeyIs(row, "TITL") && !KeyIs(row.substr(0, 3), "REM");
}

} // namespace orva
