// Apply actions on atom parameters: Adopt, Center, BeISO, Adjust, PART and the defaults of
// the parameter window.
#pragma once
#include "orva/model/workspace.h"

#include <string>
#include <vector>

namespace orva {

// Applies operator `op` (with the table's translation unit) and a lattice shift to a
// fractional position.
std::array<double, 3> MoveBySymmetry(const SymmetryTable &table, const SymmetryOperator &op,
                                     const std::array<int, 3> &shift,
                                     const std::array<double, 3> &frac);
// U' = R U R^T of an anisotropic atom moved by the rotation part of `op`.
void RotateDisplacement(Workspace &ws, int atom, const SymmetryOperator &op);

// Adopt: every picked symmetry copy gives its position to the atom of the asymmetric unit it
// copies (display positions exchanged). The atom and the unit come from the copy's record
// (CopySource), never from its label, which holds them only cut to 8 characters. A pick that
// is no copy gives the message. Releases the selection.
std::vector<std::string> AdoptCopies(Workspace &ws);

// Center (and the first step of AlignVec): the view moves so that entry 1 sits at the
// origin; the fractional coordinates stay. Releases the selection.
void CenterOnFirstEntry(Workspace &ws);

// BeISO: the picked non-hydrogen atoms become isotropic with Uiso 0.05.
void MakeIsotropic(Workspace &ws);

// Adjust: the fractional coordinates of every picked atom from its view position; releases
// the selection, forgets the SelectionMemory and ends locate adjusting.
void AdjustFromView(Workspace &ws);

// PART: the picked non-hydrogen and hydrogen atoms get PART `part`.
void SetPart(Workspace &ws, int part);

// The parameter window's fields for a new free variable: code, number and value.
struct NewFvarFields {
  std::string code, number, value;
};
NewFvarFields NewFvarDefaults(int fvarCount);

extern const char *const kNoStarInCopy;

} // namespace orva
