// The one-line memory of the last folder, `dirinf` in the start folder.
#pragma once
#include <filesystem>
#include <optional>

namespace axswap {

inline constexpr const char *kLastFolderFileName = "dirinf";

// The folder named on the first line of <startFolder>/dirinf, when the file exists and
// the line is not empty.
std::optional<std::filesystem::path> ReadLastFolder(const std::filesystem::path &startFolder);
// Rewrites <startFolder>/dirinf with the one line `folder`. Throws common::FileError.
void WriteLastFolder(const std::filesystem::path &startFolder, const std::filesystem::path &folder);

} // namespace axswap
