// The HFIX/AFIX code rules: what the two digits m and n mean, and the code they make.
#pragma once
#include <string>

namespace orva {

inline constexpr int HfixMMin = 1, HfixMMax = 16, HfixNMin = 1, HfixNMax = 9;

// The description of m (1..16) and of n (1..9); empty outside the range.
const std::string &HfixMText(int m);
const std::string &HfixNText(int n);
// The n that choosing m sets (3 for riding groups, 7 for rotating ones); 0 leaves n as it is.
int HfixAutoN(int m);
// "AFIX  " followed by m and n without separator, e.g. "AFIX  137".
std::string AfixCodeText(int m, int n);

} // namespace orva
