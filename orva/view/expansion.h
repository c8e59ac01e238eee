// Symmetry copies of the asymmetric unit: the connection search, the copies appended to the
// view, their labels and the unit lists kept in expand.txt and packing.txt.
#pragma once
#include "orva/model/workspace.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orva {

// The connection search keeps at most this many units (fewer when sym_max is smaller).
inline constexpr int MaxConnectedUnits = 32;

using ExpansionReport = std::function<void(const std::string &)>;

// The answer of Expand Connections and Packing View while the panel names no space group:
// the operator table then holds the identity alone, and the search would find only
// translations.
extern const char *const kChooseSpaceGroupFirst;
// A space group is in force: the panel shows a group's name, not "Choose!!".
bool SpaceGroupChosen(const Workspace &ws);

// True when the unit's operator is one of the table's (1..SymmetryOperatorCount).
bool UnitOperatorValid(const SymmetryTable &sym, const ExpansionUnit &u);
// Fractional image of (x, y, z): R (x, y, z) + t TranslationUnit + lattice translation.
// The operator must be valid.
void ApplyUnit(const SymmetryTable &sym, const ExpansionUnit &u, double x, double y, double z,
               double out[3]);

// The operator written out, " -X+1, Y+1/2, -Z+1/2-1", at most 30 characters.
std::string UnitText(const SymmetryOperator &op, const std::string &translationUnitText, int ta,
                     int tb, int tc);
// Label of a copy: trimmed label and "*" cut to 8 characters, then the unit, cut to 8 again.
std::string CopyLabel(const std::string &label, int unit);
// "Sorry, the number of ... expanded exceeds the Maximum (<limit>)!!" for a kind.
std::string ExpandedCapacityMessage(int kind, int limit);

// Every copy (operator, then translations -2..2 along a, b, c, c innermost) of the
// non-hydrogen atoms that has an atom bonded to an atom of the asymmetric unit by the bond
// rule at `bndThr` tenths, in search order, at most `limit` units. Reads the asymmetric
// unit's view coordinates and ViewCenter as DetectMaxMin left them. Candidate pairs come
// from a spatial grid; the result is that of comparing every pair.
std::vector<ExpansionUnit> ExpansionSearch(const Workspace &ws, int bndThr, int limit);
// The same by comparing every pair; kept as the reference the grid must match.
std::vector<ExpansionUnit> ExpansionSearchPairwise(const Workspace &ws, int bndThr, int limit);

// Stores units as entries 1..n of the ExpansionList (n is at most its capacity).
void StoreUnits(Workspace &ws, const std::vector<ExpansionUnit> &units);
// Display counts back to the asymmetric unit.
void ResetDisplayCounts(Workspace &ws);
// Appends the copies of units 1..AppliedUnitCount of one kind behind the displayed atoms of
// that kind. At the capacity exp_max `report` gets the message and the kind stops there,
// keeping what was appended.
void AppendCopies(Workspace &ws, int kind, const ExpansionReport &report);
// The non-hydrogen atoms, then the hydrogen atoms when "HExpOn" and the peaks when
// "PkExpOn" are on.
void AppendEnabledCopies(Workspace &ws, const ExpansionReport &report);

// One line of a unit file: four numbers right-justified in five columns each, five blanks,
// the text from column 26.
std::string UnitFileLine(const ExpansionUnit &u);
// Writes entries 1..ExpansionCount (CR LF). Throws FileError.
void WriteUnitFile(const std::filesystem::path &file, const Workspace &ws);

struct UnitFile {
  std::vector<ExpansionUnit> units;
  bool truncated = false; // more lines than the limit: only the first ones are held
};
// Reads a whole unit file and checks it before anything is used: a number column that is not
// an integer throws ConversionError; an operator outside 1..operatorCount or a translation
// outside -128..127 throws CommandStopped naming the line. Blank lines are skipped.
UnitFile ReadUnitFile(const std::filesystem::path &file, int operatorCount, int limit);
// "Sorry, the number of units read exceeds the Maximum (<limit>)!!"
std::string UnitFileCapacityMessage(int limit);

} // namespace orva
