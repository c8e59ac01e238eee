#include "orva/model/file_buffer.h"

#include "common/text_file.h"

namespace orva {

std::vector<std::string> LoadFileBuffer(const std::filesystem::path &file) {
  auto lines = common::ReadLines(file);
  for (auto &line : lines)
    line = common::TrimControl(line);
  return lines;
}

bool HasTitlHead(const std::vector<std::string> &buffer) {
  return !buffer.empty() && common::UpperAscii(buffer[0].substr(0, 4)) == "TITL";
}

} // namespace orva
