// Keeping only the free variables that are referred to, renumbered without gaps.
#pragma once
#include "orva/model/workspace.h"

#include <string>

namespace orva {

// True when an instruction line (not an atom line) refers to a free variable: SUMP, or a
// number of 15 or more in the target of DFIX, DANG or CHIV, the occupancy of PART, or the
// occupancy or U of AFIX or HFIX.
bool LineRefersToFreeVariable(const std::string &line);
// True when a header line or a kept line of the atom list refers to a free variable.
bool InstructionsReferToFreeVariables(const Workspace &ws);

// Drops the free variables above 1 that no parameter code refers to and renumbers the codes
// so the rest are 2, 3, 4 ... in their order. Nothing changes when an instruction line refers
// to a free variable, since its numbers would no longer match.
void ReAssignFV1Click(Workspace &ws);

} // namespace orva
