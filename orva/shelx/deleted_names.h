// Instruction lines that name atoms about to be deleted, and taking those names out, so a
// saved file never names an atom it no longer holds.
#pragma once
#include "orva/model/workspace.h"

#include <string>
#include <vector>

namespace orva {

// An atom that goes: its kind (NonH or Hydrogen) and index in the asymmetric unit.
struct GoingAtom {
  int kind = NonH, index = 0;
};

// The atoms marked in DeleteMarks (non-H and H atoms of the asymmetric unit).
std::vector<GoingAtom> MarkedAtoms(const Workspace &ws);

// The instruction lines (header and lines kept in the atom list; a line with its continuation
// rows counts once, shown by its first row) that name one of `going`. `classWide`, when given,
// receives the lines that name the label of one of them for several residues of which some
// keep an atom of that label (a class, "_*"): a delete keeps those names.
std::vector<std::string> LinesNamingAtoms(const Workspace &ws, const std::vector<GoingAtom> &going,
                                          std::vector<std::string> *classWide = nullptr);

struct NamesTakenOut {
  std::vector<std::string> changed; // the lines as they read now
  std::vector<std::string> removed; // lines left with too few atoms, as they read before
  // Lines naming a label for several residues (a class, "_*") of which only some lose their
  // atom of that label: those names stay.
  std::vector<std::string> classWide;
};

// Takes the names of `going` out of every instruction line. A name means the atom of the
// line's residue (the RESI in force or the keyword's "_n"), or of residue n for "C1_n"; a
// name for a class of residues or every residue ("_CLASS", "_*", "SADI_CLASS") goes only
// when every atom it means goes. A pair of a pairwise restraint (DFIX, DANG, SADI, BIND,
// FREE) goes with its atom; an end of an atom range moves to the next atom that stays inside
// the range; HTAB and RTAB lines naming the atom go whole, and so do SAME lines whose list,
// ranges or the non-H atoms after them (which SHELXL pairs with the list in file order) hold
// an atom that goes; a line left with fewer atoms than its instruction needs is removed (a
// bare DELU, SIMU, ISOR, ... would mean every atom). Throws CapacityError (nothing changed)
// when the header would overflow.
NamesTakenOut TakeNamesOut(Workspace &ws, const std::vector<GoingAtom> &going);

// The question before such a delete (the lines to edit, then the class-wide lines that stay,
// then `note`) and the reports after it.
std::string DeleteNamedLinesQuestion(const std::vector<std::string> &lines,
                                     const std::vector<std::string> &classWide = {},
                                     const std::string &note = "");
std::string RemovedLinesMessage(const std::vector<std::string> &lines);
std::string ClassWideKeptMessage(const std::vector<std::string> &lines);

} // namespace orva
