// Global edition: one operation applied to every atom of a list collected from the atom list;
// and the overall shift of all coordinates by whole cell translations.
#pragma once
#include "orva/editing/apply.h"
#include "orva/editing/rename_delete.h"
#include "orva/model/workspace.h"

#include <array>
#include <string>
#include <vector>

namespace orva {

// A row of the atom lists: label, kind ("1" non-H, "2" H), index within the kind.
using GlobalRow = std::array<std::string, 3>;

// Every atom of the asymmetric unit, non-H atoms first.
std::vector<GlobalRow> GlobalAtomRows(const Workspace &ws);
// The selected list: an empty list is one row of empty cells.
bool IsEmptyList(const std::vector<GlobalRow> &list);
// Appends `rows` that are not in the list yet, in order.
void AddRows(std::vector<GlobalRow> &list, const std::vector<GlobalRow> &rows);
// Removes rows [first..last] (0-based); a list left without rows becomes one empty row.
void RemoveRows(std::vector<GlobalRow> &list, int first, int last);
// Every H atom of `atoms` (the left list), or an empty list when there is none.
std::vector<GlobalRow> HydrogenRows(const std::vector<GlobalRow> &atoms);

// The operations, numbered as their boxes CheckBox1..CheckBox14.
enum class GlobalOp {
  None = 0,
  Delete,
  Population,
  FixXYZ,
  UnfixXYZ,
  FixPopulation,
  UnfixPopulation,
  FixU11,
  UnfixU11,
  FixAllUij,
  UnfixAllUij,
  ReleaseAfix,
  DeleteAllHs,
  AnisoIntoIso,
  SetFvar,
};

struct GlobalInputs {
  std::string occupancy = "0.5"; // Edit1
  std::string uiso = "0.05";     // Edit2
  std::string code = "21";       // Edit3
  int param = 4;                 // SpinEdit3
};

struct GlobalResult {
  std::vector<std::string> messages;
  bool runApplyDelete = false; // the marked atoms are removed by GlobalDelete
  bool redraw = false;
};

// Runs `op` on the atoms of `list`. Throws ConversionError (atoms handled before keep their
// changes; with the empty list nothing changes).
GlobalResult ApplyGlobal(Workspace &ws, GlobalOp op, const std::vector<GlobalRow> &list,
                         const GlobalInputs &in);

// The rows of `selected` that still name an atom of `atoms` (the list filled again after the
// model changed): the same row, else the one row of that label and kind; the others are dropped.
std::vector<GlobalRow> FollowRows(const std::vector<GlobalRow> &selected,
                                  const std::vector<GlobalRow> &atoms);

// The window's Delete: the atoms marked by ApplyGlobal go, with the lines that name them
// (`confirm` asked first), then the free variables, bonds and cell contents follow. The main
// window's mode and picks take no part; the selection is emptied when atoms went. While
// symmetry copies are shown nothing is deleted and the marks are cleared.
ApplyResult GlobalDelete(Workspace &ws, const ConfirmFunction &confirm);

// Adds whole cell translations to every atom, H atom and peak of the asymmetric unit; the
// symmetry copies are dropped from the display lists.
void ShiftAllCoordinates(Workspace &ws, int sx, int sy, int sz);
// The shift cannot reach a coordinate that refers to a free variable (the file writes the
// code, not the value): kShiftTiedCoordinates with the labels of the atoms whose shifted
// coordinates do so, or an empty text.
std::string ShiftTiedMessage(const Workspace &ws, int sx, int sy, int sz);

extern const char *const kNoHAtom;
extern const char *const kFvarFirstDefined;
extern const char *const kIsoTreated;
extern const char *const kGlobalHAniso;
extern const char *const kShiftTiedCoordinates; // followed by the labels

} // namespace orva
