// Commands on the model as a whole: inverting the structure and overlaying the peaks of
// another SHELX file.
#pragma once
#include "orva/model/workspace.h"

#include <string>
#include <vector>

namespace orva {

// Drops the symmetry copies and turns every atom, H atom and peak of the asymmetric unit
// through the point 1/2, 1/2, 1/2. Nothing else changes.
void InvertStructure(Workspace &ws);

// Whether the operator set of the header's LATT and SYMM lines equals the same set with every
// translation negated (modulo lattice and centring): then the inverted structure is described
// by the same group and origin. True when a SYMM line cannot be read.
bool InversionKeepsTheGroup(const InsDocument &doc);

// What the inversion cannot carry by itself, as a message; empty when nothing: a group of
// LATT/SYMM that needs its enantiomorph or an origin shift as well, and the atoms whose
// coordinates are tied to a free variable, which the next save writes from the variable.
std::string InvertCaveat(const Workspace &ws);

// The peaks of `buffer` (an instruction or result file, trimmed lines) replace the peaks of
// the model; the atoms stay. Rows from the last one that begins with "Q1 " to the end that
// begin with "Q" and hold eight items are the peaks: items 3-5 x, y, z, item 8 to the end
// of the line the height. Without a "Q1 " row every peak goes. Returns false (and changes
// nothing) when the lines do not begin with a TITL head. Throws ConversionError on a coordinate or
// height that is not a number and CapacityError beyond atm_max, both before any change.
bool ReadOverlayPeaks(Workspace &ws, const std::vector<std::string> &buffer);

} // namespace orva
