/*
 * Gives each distinct symmetry code a letter in order of first appearance. Check finds a known
 * code in index_, or appends a new one to codes_ and records its 1-based position; SymmetryLetter
 * turns that position into text.
 */
#include "presslet/symmetry_letters.h"

namespace presslet {

std::string SymmetryLetter(int n) {
  if (n < 1)
    return std::string();
  std::string letter(1, static_cast<char>('a' + (n - 1) % 26));
  // For n = 27, (26 / 26) + 1 = 2, so the letter is "a2". Positions 1 to 26 get no number.
  const int round = (n - 1) / 26 + 1;
  if (round > 1)
    letter += std::to_string(round);
  return letter;
}

std::string SymmetryCodeTable::Check(std::string_view code) {
  std::string key(code);
  auto it = index_.find(key);
  if (it != index_.end())
    return SymmetryLetter(it->second);
  codes_.push_back(key);
  const int n = static_cast<int>(codes_.size());
  index_.emplace(std::move(key), n);
  return SymmetryLetter(n);
}

void SymmetryCodeTable::Clear() {
  codes_.clear();
  index_.clear();
}

std::vector<std::string> LetterListLines() {
  std::vector<std::string> lines;
  lines.reserve(kLetterCount);
  for (int i = 1; i <= kLetterCount; ++i)
    lines.push_back("symmetry_operation No." + std::to_string(i) + " : " + SymmetryLetter(i));
  return lines;
}

} // namespace presslet
