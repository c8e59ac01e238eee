// The one rule for a label that a window sets or makes: SHELXL reads at most four characters,
// and within one residue a label names one atom, non-H or H alike.
#pragma once
#include "orva/model/workspace.h"

#include <string>

namespace orva {

// The RESI number of atom i of `kind` (0 outside residues).
int ResidueOfAtom(const Workspace &ws, int kind, int i);

// True when an atom of residue `residue` other than atom (kind, index) holds `label` (compared
// trimmed and without regard to case). Index 0 compares with every atom.
bool LabelHeldInResidue(const Workspace &ws, int residue, const std::string &label, int kind = 0,
                        int index = 0);

// The message for a label longer than four characters, "" for a shorter one.
std::string LongLabelRefusal(const std::string &label);

// Why atom (kind, index) may not take `label`: too long, or held in its residue ("" when free).
std::string LabelRefusal(const Workspace &ws, int kind, int index, const std::string &label);

} // namespace orva
