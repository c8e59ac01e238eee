// The atom selection: the pick list and its flags, and the commands that clear, invert,
// remember and restore it.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <filesystem>
#include <vector>

namespace orva {

using PickEntry = std::array<int, 2>; // (AtomKind, display index)

// The display count of a kind (AtomCount, HCount, PeakCount).
int DisplayCount(const Workspace &ws, int kind);
int AsymCount(const Workspace &ws, int kind);

bool IsPicked(const Workspace &ws, int kind, int index);
// Appends (kind, index) as a new entry with flag 1; the list grows past its table when needed.
void Pick(Workspace &ws, int kind, int index);
// Removes entry n (1-based): its flag becomes 0 and the entries behind it move up.
void DropEntry(Workspace &ws, int n);
// Removes the entry of (kind, index) if there is one.
void DropAtom(Workspace &ws, int kind, int index);
// Sets entry n (1-based, at most PickCount + 1) without touching other flags.
void SetEntry(Workspace &ws, int n, int kind, int index);

// "Releasing the selection": every entry's flag 0 and PickCount 0, the entries stay.
void ReleaseSelection(Workspace &ws);
// A mode change: every entry of both lists loses its flag and is zeroed; both counts 0.
void EmptySelection(Workspace &ws);

// "ClearSel": every displayed atom's flag 0, both counts 0, the SelectionMemory emptied,
// LocateAdjustMode off. Returns whether a redraw is due (atoms are shown).
bool ClearSelection(Workspace &ws);
// "RvrsSlct": every displayed non-hydrogen and hydrogen atom that is not picked becomes the
// selection; peaks drop out; a group-move destination is forgotten.
void ReverseSelection(Workspace &ws);

// selection_mem.txt: the count, then "kind TAB index" per entry, CR LF.
std::filesystem::path SelectionMemFile(const Workspace &ws);
void WriteSelectionMem(const std::filesystem::path &file, const std::vector<PickEntry> &entries);
// Reads the two numbers of each line as free-format integers; throws ConversionError or
// FileError.
std::vector<PickEntry> ReadSelectionMem(const std::filesystem::path &file);
// "ReSelect": installs the remembered selection when the file exists. Entries that name no
// displayed atom (a stale file, another structure of the folder) are left out.
void ReSelect(Workspace &ws);

// MemSelect: remembers the selection (file and SavedPickList) and releases it.
void MemSelect(Workspace &ws);
// MemUnselc: remembers every displayed non-hydrogen and hydrogen atom that is not picked;
// afterwards nothing is picked.
void MemUnselect(Workspace &ws);

// The SelectionMemory: copy of the selection, and its restoring.
void KeepSelectionMemory(Workspace &ws);
void RestoreSelectionMemory(Workspace &ws);

} // namespace orva
