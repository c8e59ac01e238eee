// The symmetry an import brings: LATT and SYMM lines from the file's operators, and the
// space-group table entry (REM SPCG and the panel) that has them.
#pragma once
#include "orva/exchange/import_model.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orva {

struct ImportSymmetry {
  bool Follows = false;                   // the import rewrites LATT, SYMM and REM SPCG
  bool Known = false;                     // the file's operators were read
  std::vector<std::string> Lines;         // "LATT n" and the SYMM lines
  std::set<CardOperator> Operators;       // every operator the lines give; empty when unknown
  int Count = 0;                          // their number; 0 when unknown
  std::optional<MatchedSpaceGroup> Group; // the table entry whose operators they are
  std::vector<std::string> Messages;
};

// The operators of the file (its list, else its symbol through the table) as LATT and SYMM
// lines, and the table entry they match. Without operators, LATT -1.
ImportSymmetry ResolveImportSymmetry(const Workspace &ws, const ImportSource &src);

// Puts the entry into the space-group panel and its REM SPCG line into the header, or, when
// no entry has the operators, leaves no REM SPCG line and the panel at "Choose!!".
void ApplyImportSpaceGroup(Workspace &ws, const ImportSource &src, const ImportSymmetry &sym,
                           ImportReport &report);

} // namespace orva
