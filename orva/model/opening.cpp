/*
 * Support for the open commands: dirinf keeps the working folder in the program folder, the file
 * list is gathered from a folder's entries, the result file name follows from the current file,
 * and ClearPeaks empties the pick lists and the peak tables of a Workspace.
 */
#include "orva/model/opening.h"

#include "common/text_file.h"

#include <algorithm>

namespace orva {
namespace fs = std::filesystem;

fs::path ExistingFolderOr(const fs::path &folder, const fs::path &startupDir) {
  // With an error_code, a folder that cannot be checked counts as missing instead of throwing.
  std::error_code ec;
  if (!folder.empty() && fs::is_directory(folder, ec))
    return folder;
  return startupDir;
}

std::optional<fs::path> RememberedFolder(const fs::path &startupDir) {
  fs::path file = startupDir / "dirinf";
  std::error_code ec;
  if (!fs::is_regular_file(file, ec))
    return std::nullopt;
  auto lines = common::ReadLines(file);
  // An empty file or first line gives an empty path, and so startupDir.
  std::string first = lines.empty() ? std::string() : common::TrimControl(lines[0]);
  return ExistingFolderOr(fs::path(first), startupDir);
}

void WriteDirinf(const fs::path &startupDir, const fs::path &workDir) {
  common::WriteLines(startupDir / "dirinf", {workDir.string()});
}

std::vector<std::string> FileListNames(const fs::path &folder, const fs::path &currentFile) {
  std::vector<std::string> ins, res, family;
  const std::string stem = currentFile.empty()
                               ? std::string()
                               : common::SiblingPath(currentFile.filename(), ".").string();
  std::error_code ec;
  // When the folders cannot be compared, ec is set and no family is listed.
  bool sameFolder = !currentFile.empty() &&
                    fs::equivalent(fs::absolute(currentFile).parent_path(), folder, ec) && !ec;
  for (const auto &entry : fs::directory_iterator(folder, ec)) {
    std::error_code fec;
    if (!entry.is_regular_file(fec))
      continue;
    std::string name = entry.path().filename().string();
    std::string ext = common::LowerAscii(entry.path().extension().string());
    if (ext == ".ins")
      ins.push_back(name);
    if (ext == ".res")
      res.push_back(name);
    // A stem of one character is never matched. Example: current file /w/abc.res gives the stem
    // 'abc.', so abc.ins is listed under .ins and again in the family.
    if (sameFolder && stem.size() > 1 && name.size() > stem.size() &&
        name.compare(0, stem.size(), stem) == 0)
      family.push_back(name);
  }
  std::vector<std::string> out;
  for (auto *group : {&ins, &res, &family}) {
    std::sort(group->begin(), group->end());
    out.insert(out.end(), group->begin(), group->end());
  }
  return out;
}

fs::path ResultFileName(const fs::path &currentFile) {
  std::string s = currentFile.string();
  // The test is on the whole path text, so any name ending in those letters counts, with or
  // without a dot: b.RES stays, a.ins becomes a.res.
  if (s.size() >= 3 && common::UpperAscii(s.substr(s.size() - 3)) == "RES")
    return currentFile;
  return common::SiblingPath(currentFile, ".res");
}

namespace {

void ClearPicks(Table<std::array<int, 2>> &picks, PerKind<int> &selFlags) {
  // A pick is a kind and an index; kinds 1 to 3 with an index inside that kind's SelFlags clear
  // that mark, other picks are only zeroed.
  size_t n = std::min<size_t>(picks.size(), 101); // entries 1..100 (entry 0 unused)
  for (size_t i = 0; i < n; ++i) {
    auto [kind, index] = picks[i];
    if (kind >= 1 && kind <= 3 && index >= 0 &&
        static_cast<size_t>(index) < selFlags[static_cast<size_t>(kind)].size())
      selFlags[static_cast<size_t>(kind)][static_cast<size_t>(index)] = 0;
    picks[i] = {0, 0};
  }
}

template <class T> void ZeroUpTo(Table<T> &v, int last) {
  // Entries 0 to last: last -1 clears none, and a last past the table stops at its end.
  const size_t n = static_cast<size_t>(std::clamp<long>(last + 1, 0, static_cast<long>(v.size())));
  for (size_t i = 0; i < n; ++i)
    v[i] = T{};
}

} // namespace

void ClearPeaks(Workspace &ws) {
  ClearPicks(ws.PickList, ws.SelFlags);
  ws.PickCount = 0;
  ClearPicks(ws.PickList2, ws.SelFlags);
  ws.PickCount2 = 0;
  // PeakCount must still hold the old count here; it is zeroed only after the tables.
  ZeroUpTo(ws.FracX[Peak], ws.PeakCount);
  ZeroUpTo(ws.FracY[Peak], ws.PeakCount);
  ZeroUpTo(ws.FracZ[Peak], ws.PeakCount);
  ZeroUpTo(ws.PeakHeights, ws.PeakCount);
  ZeroUpTo(ws.DeleteMarks[Peak], ws.PeakCount);
  ws.PeakCount = 0;
  ws.AsymPeakCount = 0;
}

} // namespace orva
