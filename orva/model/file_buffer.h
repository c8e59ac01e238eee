// The file buffer: the lines of an instruction or result file as the open commands see them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace orva {

// Where the TITL line of a file stands. SHELXL ignores empty lines, lines beginning with a
// blank and REM lines before it; anything else before it, or no TITL at all, is no head.
struct TitlHead {
  bool Found = false;
  size_t Row = 0;           // the TITL line
  std::vector<size_t> Kept; // the lines before it that are not empty, in order
};
TitlHead FindTitlHead(const std::vector<std::string> &lines);

// The lines in the order the program reads them: the TITL line, the kept lines before it
// (where SHELXL reads them as comments too), then the rest. `lineNumbers`, when given, gets
// the 1-based line of the file of each. Lines without a TITL head stay as they are.
// `head` is FindTitlHead of `lines`.
std::vector<std::string> TitlFirst(std::vector<std::string> lines, const TitlHead &head,
                                   std::vector<int> *lineNumbers = nullptr);

// Every line of the file with leading and trailing characters below code 33 removed, the
// TITL line first (see TitlFirst). Throws FileError when the file cannot be read.
std::vector<std::string> LoadFileBuffer(const std::filesystem::path &file);

// True when the lines begin with a TITL head (see FindTitlHead); for a buffer of
// LoadFileBuffer, when its first line begins with TITL.
bool HasTitlHead(const std::vector<std::string> &buffer);

} // namespace orva
