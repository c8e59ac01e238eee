// Symmetry operators as SHELXL's LATT and SYMM lines state them: reading the lines, building
// them from a full operator list, and finding the space-group table entry of a set.
#pragma once
#include "orva/model/workspace.h"
#include "orva/shelx/space_groups.h"

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orva {

// An operator with its translation in 24ths of a cell edge, reduced to 0..23.
struct CardOperator {
  std::array<std::array<int, 3>, 3> r{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  std::array<int, 3> t{};
  auto operator<=>(const CardOperator &) const = default;
};

// An operator text such as "-x+1/2, y, 0.5-z" or "X-Y,X,1/6+Z" (case ignored, blanks and
// quotes allowed); false when it does not read or a translation is no multiple of 1/24.
bool ParseOperatorText(const std::string &text, CardOperator &op);

// Every operator the header's LATT and SYMM lines give, with centring and inversion; false
// when a SYMM line does not read or LATT is out of range.
bool HeaderOperators(const InsDocument &doc, std::set<CardOperator> &ops);

// The lines that state a full operator list: LATT n for its centring, positive when -x,-y,-z
// (modulo the centring) is one of them, and a SYMM line for each operator the centring and
// inversion do not generate, in the list's order. Empty when the list has no centring LATT
// can name (then no LATT line states it).
struct LattSymmLines {
  int Latt = 1;
  std::vector<CardOperator> Symm;
  std::vector<std::string> Lines;   // "LATT n", then "SYMM ..." lines
  std::set<CardOperator> Operators; // every operator the lines give
  bool Complete = false;            // the lines give back exactly the list
};
std::optional<LattSymmLines> BuildLattSymm(const std::vector<CardOperator> &ops);

// The site symmetry order of fractional (x, y, z) as SHELXL counts it: the number of `ops`
// (every operator of the group, the centred ones included) that map the site onto itself,
// modulo whole-cell translations, within 0.01 A in the cell of `cell.OrthoMatrix`.
int SiteSymmetryOrder(const std::set<CardOperator> &ops, const CellParams &cell, double x, double y,
                      double z);

// "-X, 1/2+Y, 1/2-Z".
std::string SymmText(const CardOperator &op);

// The operators of a table entry, in 24ths.
std::vector<CardOperator> EntryCardOperators(const SpaceGroupEntry &e);

// The group and setting of the space-group table whose operators are exactly `ops` (built-in
// groups first, then spcg.inf in the program folder); nullopt when none is.
struct MatchedSpaceGroup {
  int Group = 0, Setting = 0;
  SpaceGroupEntry Entry;
};
std::optional<MatchedSpaceGroup> MatchSpaceGroup(const std::set<CardOperator> &ops,
                                                 const std::filesystem::path &spcgFile);

// The entry a Hermann-Mauguin symbol names ("P 21/c", "P 1 21/n 1", "P2(1)2(1)2(1)", "P -1",
// "R -3 c :H"), compared without blanks, parentheses and case; nullopt when no entry has it.
std::optional<MatchedSpaceGroup> SpaceGroupOfSymbol(const std::string &symbol,
                                                    const std::filesystem::path &spcgFile);

// True when a Hermann-Mauguin symbol is the name of a table entry, compared as above.
bool SymbolNamesEntry(const std::string &symbol, const std::string &entryName);

// The origin choice a symbol names: 1 or 2 after ":", else 0 (it leaves the choice open).
int SymbolOriginChoice(const std::string &symbol);
// True for the 24 groups whose tables give two origins (48, 50, 59, 68, 70, 85, ...).
bool HasTwoOrigins(int group);
// The origin choice of an entry of such a group: 2 with the inversion centre at the origin.
int EntryOriginChoice(const SpaceGroupEntry &e);

} // namespace orva
