// The table of the peaks window and its deletions.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace orva {

using PeakTableRow = std::array<std::string, 8>;

// Row 0 the headings, row i peak i of the asymmetric unit: "Pk." + i, the height and x, y, z
// cut to 10 characters, an empty column, the nearest atom bonded to the peak by a pkbonds1
// bond (the first of equal distances) with its distance cut to 6, or "NONE" and no distance.
// `distance(peak, atom)` gives the distance of a peak from a non-H atom.
std::vector<PeakTableRow> PeakTableRows(const Workspace &ws,
                                        const std::function<double(int, int)> &distance);

// Removes peaks first .. first + count - 1 of the asymmetric unit: the peaks behind move up
// with their coordinates, heights and selection flags, their delete marks cleared; the displayed
// peaks become the asymmetric ones. Picks of deleted peaks are released, picks of the peaks
// behind them follow their new numbers. Rows of `table` (when given) move
// in the same way, their names staying. Returns false (nothing changed) unless the whole block
// lies within 1..AsymPeakCount.
bool DeletePeaks(Workspace &ws, int first, int count, std::vector<PeakTableRow> *table);

// The printed lines: columns 0-6 trimmed and padded to 12 (longer texts whole), column 7.
std::vector<std::string> PeakPrintLines(const std::vector<PeakTableRow> &table);

} // namespace orva
