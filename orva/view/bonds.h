// Bond detection from element radii and BIND lines, and the rows of the distance list.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace orva {

// Bond list kinds in Workspace::Bonds.
enum BondKind { NhBonds = 1, HBonds = 2, PkBonds1 = 3, PkBonds2 = 4 };

// "BndThr" and "PkBThr": bond factors in tenths.
struct BondThresholds {
  int BndThr = 11;
  int PkBThr = 11;
};

// Receives a capacity message; the pass of that kind stops and the later passes run.
using BondReport = std::function<void(const std::string &)>;

// Rebuilds the four bond lists of the displayed atoms. Candidate pairs come from a spatial
// grid; they are emitted in the order of the plain double loop (i ascending, then j), so the
// lists and the point where a list overflows are the same.
void DetectConnection(Workspace &ws, const BondThresholds &t, const BondReport &report);
// The same lists by comparing every pair; kept as the reference the grid must match.
void DetectConnectionPairwise(Workspace &ws, const BondThresholds &t, const BondReport &report);

// The two labels of a "BIND a b" header line; false for any other line.
bool ParseBindLine(const std::string &line, std::string &label1, std::string &label2);

// "The number of components (<kind>) exceeds the Maximum allowed (<limit>)!!"
std::string BondCapacityMessage(const char *kind, int limit);

// One row of the distance list "Interatomic Distances", captured when the list is refilled.
struct DistanceEntry {
  int number = 0;                 // running number within its kind
  std::string label1, label2;     // atom labels, or "Pk." + peak number
  double distance = 0, radii = 0; // radii: the plain sum r1 + r2
};
std::vector<DistanceEntry> DistanceEntries(const Workspace &ws);
// Column 0..4 of a row: number, first, second, distance cut to 6 characters, sum of radii.
std::string DistanceCell(const DistanceEntry &e, int column);

// "PksThr" from its four digit spinners (tens, units, tenths, hundredths), in hundredths so
// that the text is clean ("1.25", never "1.2500000000000002").
double PeakThresholdValue(int tens, int units, int tenths, int hundredths);

} // namespace orva
