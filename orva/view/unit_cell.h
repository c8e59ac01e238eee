// The unit cell that holds the asymmetric unit, centring of the view and the view scale.
#pragma once
#include "orva/model/workspace.h"

namespace orva {

// Index of the cell that holds coordinate c: truncation of c - 1 for negative c.
int CellIndex(double c);

// Row 1 of the reference points (centroid, cell corners, origin) and the default packing
// range. The centroid is that of the non-hydrogen atoms; without any, of the hydrogen
// atoms, then of the peaks, then the cell origin.
void UnitCellClick(Workspace &ws);

// Centres the asymmetric unit on the centroid, builds row 2 of the reference points and
// sets ViewScale = BaseViewScale from the extent of the shown atoms. The caller then sets
// the zoom control to 100.
void DetectMaxMin(Workspace &ws);

} // namespace orva
