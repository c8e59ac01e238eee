// Ueq of a non-H atom: a third of the trace of its displacement tensor in Cartesian axes.
#pragma once
#include "orva/model/workspace.h"

namespace orva {

// Ueq of non-H atom i from its Uij and the cell; its Uiso when it is isotropic.
double EquivalentIsotropicU(const Workspace &ws, int i);

} // namespace orva
