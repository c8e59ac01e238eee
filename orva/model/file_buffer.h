// The file buffer: the lines of an instruction or result file as the open commands see them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace orva {

// Every line of the file with leading and trailing characters below code 33 removed.
// Throws FileError when the file cannot be read.
std::vector<std::string> LoadFileBuffer(const std::filesystem::path &file);

// True when the first line, upper-cased, begins with "TITL".
bool HasTitlHead(const std::vector<std::string> &buffer);

} // namespace orva
