/*
 * Keeps the last used folder as the first line of a small text file in the start folder. Reading
 * yields nothing when the file is missing, empty, starts with a blank line or cannot be read.
 * Writing replaces the whole file.
 */
#include "axswap/last_folder.h"

#include "common/errors.h"
#include "common/text_file.h"

namespace axswap {

std::optional<std::filesystem::path> ReadLastFolder(const std::filesystem::path &startFolder) {
  std::filesystem::path file = startFolder / kLastFolderFileName;
  // The error_code overload reports a lookup failure as false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return std::nullopt;
  try {
    std::vector<std::string> lines = common::ReadLines(file);
    if (lines.empty())
      return std::nullopt;
    const std::string &line = lines.front();
    if (line.empty())
      return std::nullopt;
    return std::filesystem::path(line);
  } catch (const common::FileError &) {
    return std::nullopt;
  }
}

void WriteLastFolder(const std::filesystem::path &startFolder,
                     const std::filesystem::path &folder) {
  common::WriteLines(startFolder / kLastFolderFileName, {folder.string()});
}

} // namespace axswap
