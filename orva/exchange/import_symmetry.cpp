/*
 * Turns the symmetry an imported file names into LATT and SYMM lines and a space-group table
 * entry. ResolveImportSymmetry takes the file's operator list, else its Hall symbol, else its
 * Hermann-Mauguin symbol looked up in spcg.inf of the startup folder; when none of these gives
 * usable operators it falls back to LATT -1 with a message. ApplyImportSpaceGroup then puts the
 * matched entry into ws.SpaceGroup, or, without one, resets the symmetry table to a single
 * operator. Both do nothing when the source does not rewrite the symmetry.
 */
#include "orva/exchange/import_symmetry.h"

#include "common/text_file.h"
#include "orva/shelx/hall_symbol.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/space_groups.h"

namespace orva {

ImportSymmetry ResolveImportSymmetry(const Workspace &ws, const ImportSource &src) {
  ImportSymmetry out;
  out.Follows = src.SymmetryFollows;
  if (!out.Follows)
    return out;
  const auto spcg = ws.Paths.StartupDir / "spcg.inf";
  std::vector<CardOperator> ops = src.Operators;
  // The Hall symbol states the origin; a Hermann-Mauguin symbol may leave it open.
  if (ops.empty() && !src.HallSymbol.empty())
    if (auto hall = HallSymbolOperators(src.HallSymbol))
      ops = *hall;
  if (ops.empty() && !src.OperatorSymbol.empty())
    if ((out.Group = SpaceGroupOfSymbol(src.OperatorSymbol, spcg))) {
      ops = EntryCardOperators(out.Group->Entry);
      // For a group with two origin choices, a symbol that states none gets the entry's own
      // choice, and the message names it. Choice 2 is described as the inversion centre at the
      // origin, and any other choice as the highest site symmetry.
      if (HasTwoOrigins(out.Group->Group) && SymbolOriginChoice(src.OperatorSymbol) == 0) {
        const int origin = EntryOriginChoice(out.Group->Entry);
        const char *where = origin == 2 ? "the inversion centre at the origin"
                                        : "the origin on the highest site symmetry";
        out.Messages.push_back(src.ShownName + ": the space-group symbol '" + src.OperatorSymbol +
                               "' does not say its origin choice; origin choice " +
                               std::to_string(origin) + " (" + where +
                               ") was taken for LATT and SYMM. Check it against the coordinates "
                               "before refining.");
      }
    }
  // A group number that the file names and the table holds replaces any entry found from a symbol,
  // with no entry text. This only happens when operators were read.
  if (src.SpaceGroupNumber > 0 && src.SpaceGroupFound && !ops.empty())
    out.Group = MatchedSpaceGroup{src.SpaceGroupNumber, src.SpaceGroupSetting, {}};
  std::optional<LattSymmLines> cards;
  if (!ops.empty())
    cards = BuildLattSymm(ops);
  // With no operators, or operators no LATT line can state, the group is dropped, so no entry is
  // shown for lines that are only LATT -1.
  if (!cards) {
    out.Group.reset();
    out.Lines = {"LATT -1"};
    out.Messages.push_back(
        src.ShownName +
        (ops.empty() ? " names no symmetry operators that can be read here (no operator loop, "
                       "no Hall symbol and no space-group symbol of the table)"
                     : " holds symmetry operators whose lattice translations no LATT line "
                       "states") +
        ": LATT -1 (P1) was written. Put in the LATT and SYMM lines of its space group "
        "before refining.");
    return out;
  }
  out.Known = true;
  out.Lines = cards->Lines;
  // What SHELXL generates from the lines, which is more than a list that is no whole group.
  out.Operators = cards->Operators;
  out.Count = static_cast<int>(out.Operators.size());
  if (!cards->Complete)
    out.Messages.push_back(
        src.ShownName + " lists " + std::to_string(ops.size()) +
        " symmetry operators that do not make a whole group; the LATT and SYMM lines give "
        "more. Check them before refining.");
  // The table is searched for the file's own operators only when neither the symbol nor the number
  // gave an entry.
  if (!out.Group)
    out.Group = MatchSpaceGroup(std::set<CardOperator>(ops.begin(), ops.end()), spcg);
  return out;
}

void ApplyImportSpaceGroup(Workspace &ws, const ImportSource &src, const ImportSymmetry &sym,
                           ImportReport &report) {
  if (!sym.Follows)
    return;
  auto &sg = ws.SpaceGroup;
  auto message = [&](const std::string &m) { report.Messages.push_back(m); };
  DeriveHeaderRows(ws.Doc);
  if (sym.Group) {
    sg.Group = sym.Group->Group;
    sg.Setting = sym.Group->Setting;
    ws.Doc.Rows.SpcgRow = 0; // the old line went with the old operators
    SpinEdit12Change(ws, message);
    return;
  }
  ws.Symmetry = SymmetryTable{};
  sg.OperatorMax = 1;
  sg.Operator = 1;
  if (src.SpaceGroupNumber > 0) {
    // A group the tables lack: the panel shows its number and the file's symbol.
    sg.Group = src.SpaceGroupNumber;
    sg.Setting = 1;
    ws.Doc.Rows.SpcgRow = 0;
    SpinEdit12Change(ws, message);
    // When the tables hold no name for the number, the file's own symbol is shown instead.
    if (common::TrimControl(sg.Name) == "NoInfo!" && !src.SpaceGroupSymbol.empty())
      sg.Name = src.SpaceGroupSymbol;
    return;
  }
  sg.Group = 1;
  sg.Setting = 1;
  sg.Name = "Choose!!";
  sg.NameRed = true;
}

} // namespace orva
