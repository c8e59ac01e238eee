// Carrying new atom labels into the instruction lines that name the atoms: the restraint and
// constraint lines of the header and the same kinds of lines kept in the atom list.
#pragma once
#include "orva/model/workspace.h"
#include "orva/shelx/instruction_key.h"

#include <string>
#include <string_view>
#include <vector>

namespace orva {

// The items of a line: the pieces between blanks (no limit on their number).
std::vector<std::string> SplitCommandTokens(std::string_view line);

// The text of a row before a "!" comment, without trailing blanks.
std::string_view Uncommented(std::string_view row);

// True when the first item of `line` (as held, leading blanks not skipped) begins with a
// keyword whose lines name atoms: HFIX, DFIX, SADI, ..., FREE, and DANG, RIGU, NCSY, HTAB.
bool IsRenamingKeywordLine(std::string_view line);

// Joins `items` with single blanks behind `indent`, broken into continuation rows (" =" and
// five blanks) where the text would pass 80 characters. A line with a "!" comment is never
// broken: the "=" would fall inside the comment.
std::vector<std::string> RebuildInstructionRows(const std::vector<std::string> &items,
                                                const std::string &indent);

struct RenameLinesResult {
  bool Replaced = false; // some item received a new label
  int RowsRebuilt = 0;
  // Lines that name an old label for a whole class of residues (pairs that know their residue
  // leave them): they no longer apply to the renamed atom.
  std::vector<std::string> ClassWide;
};

// Renames the items of the keyword lines of `lines` from row `firstRow` on, and of the
// continuation lines (five leading blanks) that carry such a line on. An item equal to an old
// label (case ignored) becomes its new label; an item that begins with the old label followed
// by "_" keeps that residue suffix. For each item the first matching pair in table order wins,
// so chains (C1 to C2 while C2 becomes C3) apply once. Pairs with an empty old or new label
// are ignored. A row that was changed or names a new label is rebuilt with single blanks; a
// rebuilt row longer than 80 characters is broken at items with " =" into continuation lines.
// The lines of one row may therefore grow into several; `rowsOut`, when given, receives for
// every input row the rows that replace it. Without the model every name of an old label
// follows, whatever residue the pair knows.
RenameLinesResult RenameLabelsInLines(const std::vector<std::string> &lines, size_t firstRow,
                                      const std::vector<RenamePair> &pairs,
                                      std::vector<std::vector<std::string>> &rowsOut);

struct RenameResult {
  bool Replaced = false;              // the notice is due
  std::vector<std::string> ClassWide; // see RenameLinesResult; for ClassWideRenameWarning
  // StringGrid1: one row per header line as split before renaming, column 0 empty.
  std::vector<std::vector<std::string>> WorkingGrid;
};

// Renames in the header (the TITL line never changes) and in the kept lines of the atom list
// of `ws`, by the pairs of ws.RenameTable. A pair that knows its atom's residue renames the
// names that mean that atom as SHELXL reads them in their place (InstructionNames). The header
// keeps its markers on their lines. Throws CapacityError (nothing changed) when broken rows would
// pass cmd_max.
RenameResult RenameLabelsInModel(Workspace &ws);

// The pairs of the selection: the label of every picked atom (trimmed, non-H or H label by its
// kind) and, when `renumber`, `prefix` followed by start, start + 1, ... as new labels; without
// `renumber` the new labels of `current` are kept row by row (empty beyond its end).
std::vector<RenamePair> RenamePairsFromSelection(const Workspace &ws, bool renumber,
                                                 const std::string &prefix, int start,
                                                 const std::vector<RenamePair> &current);

// The one warning for lines that named an old label for a whole class of residues.
std::string ClassWideRenameWarning(const std::vector<std::string> &lines);

inline constexpr const char *RenameNoticeMessage =
    "Orva has conducted renmubering the labels in your command lines, too!  It is safer to do "
    "this via Renumber whole through each element at the same time!  You can check the details "
    "at the File/Show_the_Working_Grids later!";

} // namespace orva
