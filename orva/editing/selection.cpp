/*
 * Keeps the 1-based pick list (PickList with PickCount live entries) in step with the per-kind
 * flag vectors SelFlags. Pick appends an entry and sets its flag, and the drop, release, empty and
 * clear commands zero flags and counts. ReverseSelection and MemUnselect work out the complement
 * over the displayed atoms of kinds 1 and 2. MemSelect and MemUnselect store a list in
 * SavedPickList and in selection_mem.txt, which ReSelect reads back and reinstalls where the
 * entries are still in range. KeepSelectionMemory and RestoreSelectionMemory hold an in-memory
 * copy instead.
 */
#include "orva/editing/selection.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"

#include <sstream>
#include <string>

namespace orva {
namespace {

// Grows the flag vector with zeros until index is valid and returns a reference for the caller to
// assign; kind itself is not checked here.
int &Flag(Workspace &ws, int kind, int index) {
  auto &v = ws.SelFlags[kind];
  if (index >= static_cast<int>(v.size()))
    v.resize(index + 1, 0);
  return v[index];
}

// Kinds or indices out of range are ignored, and the vector is never grown.
void ClearFlag(Workspace &ws, int kind, int index) {
  if (kind >= 1 && kind <= 3 && index >= 0 && index < static_cast<int>(ws.SelFlags[kind].size()))
    ws.SelFlags[kind][index] = 0;
}

// Copies entries 1..PickCount and skips slot 0; PickList must hold at least PickCount + 1 slots.
std::vector<PickEntry> Entries(const Workspace &ws) {
  return {ws.PickList.begin() + 1, ws.PickList.begin() + 1 + ws.PickCount};
}

// Old flags are not cleared here, so callers clear them first; each Pick sets the new flag.
void InstallEntries(Workspace &ws, const std::vector<PickEntry> &entries) {
  ws.PickCount = 0;
  for (const auto &e : entries)
    Pick(ws, e[0], e[1]);
}

// Gives every kind 1 atom, then every kind 2 atom, in ascending order, that is not in `picked`;
// peaks are never included.
std::vector<PickEntry> UnpickedAtoms(const Workspace &ws, const std::vector<PickEntry> &picked) {
  std::vector<PickEntry> out;
  for (int kind : {1, 2})
    for (int i = 1; i <= DisplayCount(ws, kind); ++i) {
      bool in = false;
      for (const auto &e : picked)
        if (e[0] == kind && e[1] == i)
          in = true;
      if (!in)
        out.push_back({kind, i});
    }
  return out;
}

} // namespace

int DisplayCount(const Workspace &ws, int kind) {
  return kind == 1 ? ws.AtomCount : kind == 2 ? ws.HCount : kind == 3 ? ws.PeakCount : 0;
}

int AsymCount(const Workspace &ws, int kind) {
  return kind == 1   ? ws.AsymAtomCount
         : kind == 2 ? ws.AsymHCount
         : kind == 3 ? ws.AsymPeakCount
                     : 0;
}

bool IsPicked(const Workspace &ws, int kind, int index) {
  return kind >= 1 && kind <= 3 && index >= 0 &&
         index < static_cast<int>(ws.SelFlags[kind].size()) && ws.SelFlags[kind][index] == 1;
}

void SetEntry(Workspace &ws, int n, int kind, int index) {
  if (n >= static_cast<int>(ws.PickList.size()))
    ws.PickList.resize(n + 1, PickEntry{0, 0});
  ws.PickList[n] = {kind, index};
}

void Pick(Workspace &ws, int kind, int index) {
  SetEntry(ws, ws.PickCount + 1, kind, index);
  ++ws.PickCount;
  // Picking an atom twice gives two entries but still one flag.
  Flag(ws, kind, index) = 1;
}

void DropEntry(Workspace &ws, int n) {
  if (n < 1 || n > ws.PickCount)
    return;
  ClearFlag(ws, ws.PickList[n][0], ws.PickList[n][1]);
  // Shifts the later entries up one; the old last slot stays behind, past the new count.
  for (int j = n; j < ws.PickCount; ++j)
    ws.PickList[j] = ws.PickList[j + 1];
  --ws.PickCount;
}

void DropAtom(Workspace &ws, int kind, int index) {
  for (int n = 1; n <= ws.PickCount; ++n)
    if (ws.PickList[n][0] == kind && ws.PickList[n][1] == index) {
      DropEntry(ws, n);
      return;
    }
  // Reached only when no entry names the atom; a stray flag is still cleared.
  ClearFlag(ws, kind, index);
}

void ReleaseSelection(Workspace &ws) {
  for (int n = 1; n <= ws.PickCount; ++n)
    ClearFlag(ws, ws.PickList[n][0], ws.PickList[n][1]);
  ws.PickCount = 0;
}

void EmptySelection(Workspace &ws) {
  for (int n = 1; n <= ws.PickCount; ++n) {
    ClearFlag(ws, ws.PickList[n][0], ws.PickList[n][1]);
    ws.PickList[n] = {0, 0};
  }
  // PickCount2 is checked against the size of PickList2 as well, so a count larger than the list
  // cannot index past it.
  for (int n = 1; n <= ws.PickCount2 && n < static_cast<int>(ws.PickList2.size()); ++n) {
    ClearFlag(ws, ws.PickList2[n][0], ws.PickList2[n][1]);
    ws.PickList2[n] = {0, 0};
  }
  ws.PickCount = 0;
  ws.PickCount2 = 0;
}

bool ClearSelection(Workspace &ws) {
  for (int kind = 1; kind <= 3; ++kind)
    for (int i = 1; i <= DisplayCount(ws, kind); ++i)
      ClearFlag(ws, kind, i);
  ws.PickCount = 0;
  ws.PickCount2 = 0;
  ws.SelectionMemory.reset();
  ws.LocateAdjustMode = false;
  return ws.AtomCount + ws.HCount > 0;
}

void ReverseSelection(Workspace &ws) {
  if (ws.PickCount <= 0)
    return;
  // The copy is taken first because InstallEntries overwrites PickList.
  const std::vector<PickEntry> copy = Entries(ws);
  for (const auto &e : copy)
    ClearFlag(ws, e[0], e[1]);
  for (int n = 1; n <= ws.PickCount2 && n < static_cast<int>(ws.PickList2.size()); ++n)
    ClearFlag(ws, ws.PickList2[n][0], ws.PickList2[n][1]);
  ws.PickCount2 = 0;
  // Example: with 3 atoms and 2 H shown and picks (1,2) and (3,1), the new selection is (1,1),
  // (1,3), (2,1), (2,2).
  InstallEntries(ws, UnpickedAtoms(ws, copy));
}

std::filesystem::path SelectionMemFile(const Workspace &ws) {
  return ws.Paths.WorkDir / "selection_mem.txt";
}

void WriteSelectionMem(const std::filesystem::path &file, const std::vector<PickEntry> &entries) {
  std::vector<std::string> lines{std::to_string(entries.size())};
  for (const auto &e : entries)
    lines.push_back(std::to_string(e[0]) + "\t" + std::to_string(e[1]));
  common::WriteLines(file, lines);
}

std::vector<PickEntry> ReadSelectionMem(const std::filesystem::path &file) {
  const auto lines = common::ReadLines(file);
  auto numbers = [](const std::string &line, int want) {
    std::istringstream in(line);
    std::vector<int> out;
    std::string f;
    // Takes at most `want` tokens, so extra ones are ignored; fewer throws.
    while (static_cast<int>(out.size()) < want && in >> f)
      out.push_back(common::ParseInt(f));
    if (static_cast<int>(out.size()) < want)
      throw common::ConversionError("'" + line + "' is not a valid integer value");
    return out;
  };
  if (lines.empty())
    return {};
  const int count = numbers(lines[0], 1)[0];
  std::vector<PickEntry> out;
  for (int n = 1; n <= count; ++n) {
    // The file needs the count line plus `count` entry lines; a shorter file throws.
    if (n >= static_cast<int>(lines.size()))
      throw common::FileError("Read beyond end of file: " + common::ShownPath(file));
    auto v = numbers(lines[n], 2);
    out.push_back({v[0], v[1]});
  }
  return out;
}

void ReSelect(Workspace &ws) {
  const auto file = SelectionMemFile(ws);
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    // When the file exists it replaces SavedPickList, with slot 0 as a placeholder; otherwise the
    // list from an earlier MemSelect or MemUnselect is used.
    ws.SavedPickList.assign(1, PickEntry{0, 0});
    for (const auto &e : ReadSelectionMem(file))
      ws.SavedPickList.push_back(e);
    ws.SavedPickCount = static_cast<int>(ws.SavedPickList.size()) - 1;
  }
  std::vector<PickEntry> keep;
  for (int n = 1; n <= ws.SavedPickCount && n < static_cast<int>(ws.SavedPickList.size()); ++n) {
    const auto &e = ws.SavedPickList[n];
    // Peaks (kind 3) survive here if their index is still displayed.
    if (e[0] >= 1 && e[0] <= 3 && e[1] >= 1 && e[1] <= DisplayCount(ws, e[0]))
      keep.push_back(e);
  }
  // Releasing first clears the old flags before the kept entries are picked.
  ReleaseSelection(ws);
  InstallEntries(ws, keep);
}

void MemSelect(Workspace &ws) {
  const auto entries = Entries(ws);
  ws.SavedPickList.assign(1, PickEntry{0, 0});
  ws.SavedPickList.insert(ws.SavedPickList.end(), entries.begin(), entries.end());
  ws.SavedPickCount = static_cast<int>(entries.size());
  WriteSelectionMem(SelectionMemFile(ws), entries);
  ReleaseSelection(ws);
}

void MemUnselect(Workspace &ws) {
  const auto copy = Entries(ws);
  const auto inverse = UnpickedAtoms(ws, copy);
  WriteSelectionMem(SelectionMemFile(ws), inverse); // a write error leaves the selection
  ws.SavedPickList.assign(1, PickEntry{0, 0});
  ws.SavedPickList.insert(ws.SavedPickList.end(), inverse.begin(), inverse.end());
  ws.SavedPickCount = static_cast<int>(inverse.size());
  for (const auto &e : copy)
    ClearFlag(ws, e[0], e[1]);
  ws.PickCount2 = 0;
  ws.PickCount = 0;
}

void KeepSelectionMemory(Workspace &ws) {
  // An empty selection leaves the earlier memory in place.
  if (ws.PickCount > 0)
    ws.SelectionMemory = Entries(ws);
}

void RestoreSelectionMemory(Workspace &ws) {
  if (!ws.SelectionMemory)
    return;
  ws.PickCount = 0;
  // The pre-increment places the entries at 1..n.
  for (const auto &e : *ws.SelectionMemory)
    SetEntry(ws, ++ws.PickCount, e[0], e[1]);
  // The flags follow at the next redraw, as the renderer sets them from the list.
  for (const auto &e : *ws.SelectionMemory)
    if (e[0] >= 1 && e[0] <= 3 && e[1] >= 0)
      Flag(ws, e[0], e[1]) = 1;
}

} // namespace orva
