// The atom table: every atom of the asymmetric unit with its parameters and a grade of its
// displacement, the cell edits that write into the model, the label sorts and the print lines.
#pragma once
#include "orva/editing/rename_delete.h"
#include "orva/model/workspace.h"

#include <string>
#include <vector>

namespace orva {

extern const char *const kAtomTableTitles[18];

// A number as the table shows it: rounded to 7 decimals, general text, cut to 10 characters.
std::string Rounded7Text(double value);
// The displacement grade of non-H atom i ("" when the cell is not written).
std::string GradeNonH(const Workspace &ws, int i);
// The grade of an H atom with Uiso `uiso` in AFIX group `afixGroup` ("" when not written).
std::string GradeH(double uiso, int afixGroup);

// Rows: 0 the titles, 1..AsymAtomCount the non-H atoms, then the H atoms.
int AtomTableRowCount(const Workspace &ws);
std::string AtomTableCell(const Workspace &ws, int row, int col);

struct LabelChange {
  std::string OldLabel, NewLabel;
  int Residue = -1; // RESI number of the atom
};

// What a cell edit leaves the window to do.
struct CellEditResult {
  std::string message;
  bool refresh = false;             // DetectMaxMin, DetectConnection, fixing window, table
  std::vector<LabelChange> renamed; // to be carried into the instruction lines
};

// "Apply": the value box into cell (col, row); labels are renamed only outside the multi-cell
// mode. A value for a parameter tied to a free variable is refused (the model then holds the
// value the save writes); AFIX 0 frees the atom's whole group (ReleaseAfixGroup, which puts a
// rigid group to `confirm`). Throws ConversionError (cells written before keep their values).
CellEditResult ApplyOneCell(Workspace &ws, int col, int row, const std::string &value,
                            bool multiMode, const ConfirmFunction &confirm = {});
// "Apply on MultiCells" over the block [left..right] x [top..bottom], column by column; a block
// over a tied parameter changes nothing.
CellEditResult ApplyMultiCells(Workspace &ws, int left, int top, int right, int bottom,
                               const std::string &value, const ConfirmFunction &confirm = {});

// The working grid of the last sort: 11 text columns per sorted atom.
using SortGrid = std::vector<std::array<std::string, 11>>;

// Why the label sorts (and Simplify) cannot run, or "": they act by atom order, so not while
// copies are shown, nor with a rigid group (named by its first atom), an atom range (">",
// "<"), a RESI line, a SAME line, or a MOVE or ANIS line without names in the file.
std::string LabelSortRefusal(const Workspace &ws);

// Sorts the non-H (kind 1) or H (kind 2) atoms by element rank, numeral and suffix; equal keys
// keep their order. Every per-atom table moves with its atom. Throws ConversionError before
// anything moves when a label has no element part, CommandStopped with the refusal above.
SortGrid SortLabels(Workspace &ws, int kind);
// The element ranks 1.. by decreasing weight (equal weights in SFAC order), [sfac].
std::vector<int> ElementRanks(const Workspace &ws);
// True when some H atom has AFIX group 0 (otherwise sorting H atoms makes no sense).
bool HasFreeHydrogen(const Workspace &ws);
// After the non-H sort: every non-H atom i labelled with its element symbol and i. Returns the
// label changes for the instruction lines.
std::vector<LabelChange> SimplifyNumbering(Workspace &ws);

// The printed table: every row, cells trimmed and padded to the column widths.
std::vector<std::string> AtomTablePrintLines(const Workspace &ws);

// The group the AFIX field shows: an H atom's group; for a non-H atom the group it is written
// in, else the group it carries (its riding H atoms; -1 an HFIX request).
int AfixFieldGroup(const Workspace &ws, int kind, int i);
// The AFIX field takes 0 or the atom's own group `own` (moving an atom into another group
// would split that group in the saved file); the refusal otherwise.
std::string AfixGroupRange(const Workspace &ws, int own);

extern const char *const kNameInUse;
extern const char *const kAnisoValues;
extern const char *const kSortRule;
extern const char *const kSortOnlyAfixH;

} // namespace orva
