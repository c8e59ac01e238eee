// The neighbour table of the Dist/Ang mode: every pair of atoms bonded to the picked atom, with
// both distances and the angle at the picked atom.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <string>
#include <vector>

namespace orva {

// The one text of the table's second row when the atom has fewer than two neighbours.
extern const char *const kNotEnoughBonds;

// Bonded neighbours of a displayed atom (kind, index) in bond-list order, at most 100; peaks
// count only when their height is strictly above the threshold. A bonded atom within 0.01 A of
// the atom or of a neighbour already listed (a copy on the same site) is left out.
std::vector<std::array<int, 2>> DistAngNeighbours(const Workspace &ws, int kind, int index,
                                                  double peakThreshold);

// The six-column rows of "Distances and Angles": the headings row, then one row per pair of
// neighbours, distances with 3 decimals and angles with 2 (or kNotEnoughBonds in the first
// cell of the row when there are fewer than two).
std::vector<std::array<std::string, 6>> DistAngTable(const Workspace &ws, int kind, int index,
                                                     double peakThreshold);

} // namespace orva
