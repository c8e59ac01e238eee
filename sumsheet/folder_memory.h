// Sumsheet's folders: the start folder, which keeps "dirinfo", and the folder of the last CIF.
#pragma once
#include <filesystem>
#include <optional>

namespace sumsheet {

class FolderMemory {
public:
  // Where the open dialog starts. Until a CIF has been chosen, `current` becomes the start
  // folder. A remembered folder that no longer exists is passed over.
  std::filesystem::path BeginOpen(const std::filesystem::path &current);
  // A CIF was chosen: its folder becomes the last folder and is written to "dirinfo"
  // (silently skipped when the start folder refuses it).
  void Chosen(const std::filesystem::path &file);
  // The folder of the CIF opened last (the start folder before that).
  std::filesystem::path LastFolder() const;
  std::filesystem::path DirInfoPath() const;

private:
  std::filesystem::path start_;
  std::optional<std::filesystem::path> last_;
};

} // namespace sumsheet
