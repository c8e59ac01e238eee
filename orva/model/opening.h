// Helpers of the open commands: the working-folder memory (dirinf), the file list, the name of
// the result file, and clearing the selection and the peaks.
#pragma once
#include "orva/model/workspace.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// The folder remembered in StartupDir/dirinf (its first line), when the file exists. A folder
// that no longer exists gives `startupDir`, so the open still starts somewhere sensible.
std::optional<std::filesystem::path> RememberedFolder(const std::filesystem::path &startupDir);
// `folder` when it exists, else `startupDir`.
std::filesystem::path ExistingFolderOr(const std::filesystem::path &folder,
                                       const std::filesystem::path &startupDir);
// Rewrites StartupDir/dirinf with the one line `workDir`. Throws FileError.
void WriteDirinf(const std::filesystem::path &startupDir, const std::filesystem::path &workDir);

// The names of the file list of `folder`: every *.ins, then every *.res (extensions compared
// without regard to case), then every file of the family of `currentFile` (its name without
// its extension, followed by "." and any extension) when it lies in `folder`. Each group is
// sorted by name; a name may appear in a first group and in the family.
std::vector<std::string> FileListNames(const std::filesystem::path &folder,
                                       const std::filesystem::path &currentFile);

// The result file of `currentFile`: itself when it ends in "RES" (any case), else its name
// without its extension followed by ".res".
std::filesystem::path ResultFileName(const std::filesystem::path &currentFile);

// Clears the first 100 entries of both pick lists with the selection marks they point to,
// and every peak's coordinates, height and delete mark; no peaks are left.
void ClearPeaks(Workspace &ws);

} // namespace orva
