// Letters that mark atoms related by symmetry, given to codes in order of first appearance.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace presslet {

inline constexpr int kLetterCount = 208;

// Letter of entry n (from 1): "a".."z", then "a2".."z2", ... "z8"; past 208 the scheme goes
// on ("a9", "a10", ...), so every code keeps a letter of its own.
std::string SymmetryLetter(int n);

// The distinct symmetry codes met so far; codes are stored and compared whole.
class SymmetryCodeTable {
public:
  // The letter of `code`, adding it when it is new.
  std::string Check(std::string_view code);
  const std::vector<std::string> &Codes() const { return codes_; }
  bool Empty() const { return codes_.empty(); }
  void Clear();

private:
  std::vector<std::string> codes_;
  std::unordered_map<std::string, int> index_;
};

// The list of the 208 letters ("symmetry_operation No.27 : a2").
std::vector<std::string> LetterListLines();

} // namespace presslet
