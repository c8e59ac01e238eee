// Comparing an instruction's keyword without copying the line.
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

} // namespace orva
