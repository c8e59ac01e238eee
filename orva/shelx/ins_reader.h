// Reading a SHELX instruction or result file into a new model.
#pragma once
#include "orva/model/workspace.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// What a read has to tell once its model is accepted.
struct ReaderEvents {
  std::vector<std::string> Messages; // in the order they arose
  // The header after SHELXL's hydrogen-bond suggestions replaced a bare HTAB; written to
  // htab_codes_checking.txt in the working folder when HtabImported.
  bool HtabImported = false;
  std::vector<std::string> HtabCheckLines;
};

// Builds a new model from `file`, starting from a copy of `current` (limits, settings and
// space-group controls carry over). The file becomes CurrentFileName and FileBuffer of the
// result. Throws an AppError whose message names the file, the line and what is wrong; then
// nothing of `current` changed. Element definitions are read from Paths.StartupDir.
Workspace ReadInstructionFile(const Workspace &current, const std::filesystem::path &file,
                              ReaderEvents &events);

// The same from lines already in memory (`name` is used in messages and for the .res test).
Workspace ReadInstructionLines(const Workspace &current, const std::filesystem::path &name,
                               std::vector<std::string> rawLines, ReaderEvents &events);

inline constexpr const char *NoTitlMessage =
    "The first line does not start with a TITL line!  Check the file content!";
inline constexpr const char *NoLsMessage =
    "Please insert an L.S. or CGLS into your INS file.  Orva uses the line as an insertion "
    "point for other commands!  Please insert it, once save the file, and re-open it!";
inline constexpr const char *HeaviestPeakMessage =
    "The first heighest peak has been tentatively adopted as one of the heaviest atoms in your "
    "model.  This is at preset the fastest way to start the edition on the results of TREF in "
    "Shelxs!";

// True for a row (blanks and control characters around it removed) that the reader takes as a
// peak where peaks are read: a Q label and eight items, x, y, z and the height numbers.
bool IsPeakRowText(std::string_view row);

// True when the first four characters of an item name an instruction (never an atom label).
bool IsInstructionKeyword(std::string_view item);

// The items of an instruction row as SHELXL takes them: runs of characters above the blank
// (a control byte parts them too), up to a "!" comment.
std::vector<std::string_view> InstructionItems(std::string_view row);

// A RESI line's items: class and number in either order; a number may carry a chain ("A:12").
// Number 0, or no number, is the main part of the structure, outside any residue.
void ParseResi(const std::vector<std::string_view> &items, std::string &cls, int &number,
               std::string &chain);

// Which rows belong to a fragment block: a FRAG line, the rows after it and the FEND line
// that closes it, before any HKLF line. Such rows give a fragment's atoms in the block's own
// cell: never atoms or peaks of the structure, they stay as they stand. A FRAG that no FEND
// closes opens no block. `rows` are trimmed; an empty one stands for a comment or a
// continuation row, which neither opens nor closes a block.
std::vector<bool> FragBlockRows(const std::vector<std::string_view> &rows);

// Why a UNIT count is none a cell can hold (below 0, above 1000000, or no number), empty when
// it is one. Every UNIT count read or taken is held to this.
std::string UnitCountRefusal(double count);

} // namespace orva
