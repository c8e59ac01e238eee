// Building new atoms at a chosen atom: rigid fragment files, the bond to a single neighbour,
// and one atom at the end of a vector between centroids.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// The locate state of the main window (the fragment tables and the two flags live in the
// Workspace: FragmentSets, FragmentIndices, CartesianMode, LocateAdjustMode).
struct LocateState {
  double LocateX = 0, LocateY = 0, LocateZ = 0; // from the located atom to its one neighbour
  double LocateScale = 0;                       // that bond's length, 0.0001 angstrom
  bool ApplyFromLocate = false;
  double FragmentOriginX = 0, FragmentOriginY = 0, FragmentOriginZ = 0;
};

struct FragmentAtom {
  std::string element;        // two characters at most
  double x = 0, y = 0, z = 0; // angstrom, relative to the origin atom
};

// A fragment file: n atom lines, type t (1: an origin-atom line follows the first line).
struct Fragment {
  int n = 0, type = 0;
  std::string originElement;
  std::vector<FragmentAtom> atoms;
};

extern const char *const kElementNotFound;       // "Cannot find the element! ..."
extern const char *const kHydrogensNotAvailable; // the hydrogen placement boxes
extern const char *const kSelectGrvty;
extern const char *const kNowInAdjustMode;
extern const char *const kVectorWithoutDirection;

// The first `count` blank-separated fields of a line (a TAB is not a separator); the last one
// runs to the end of the line.
std::vector<std::string> FragmentFields(const std::string &line, int count);
// Reads a whole fragment file; a field that is not a number throws ConversionError.
Fragment ParseFragment(const std::vector<std::string> &lines);

// The SFAC number of element text E: an SFAC symbol in any case, else an element definition
// (column 0, 1 or 2, exact case) appended to SFAC with the SFAC and UNIT lines rewritten; 0 when
// neither knows it. Throws CapacityError past elem_max and CommandStopped when the header's
// element lines cannot be rewritten.
int FindFragmentElement(Workspace &ws, const std::string &element);

// A label SHELXL takes (four characters at most) for the new atom `index` of `kind` made from a
// fragment atom of element `symbol`: its own label when short enough, else the symbol and the
// smallest free number; its own label when no such label is free.
std::string ShortFragmentLabel(const Workspace &ws, int kind, int index, const std::string &symbol);

// After a fragment brought new elements into SFAC with no atoms: UNIT gets every element's
// cell contents (as when the element was added), now with the fragment's atoms.
void CountFragmentUnits(Workspace &ws);

// Appends a peak of the asymmetric unit at a view position; its fractional coordinates are taken
// from that position. Returns its index. Throws CapacityError when the peak table is full.
int AppendViewPeak(Workspace &ws, double x, double y, double z);
// Fractional coordinates of a displayed atom from its view position.
void FracFromView(Workspace &ws, int kind, int index);

// The neighbours of a displayed atom in the bond lists (a peak has none).
std::vector<std::array<int, 2>> LocateNeighbours(const Workspace &ws, int kind, int index);

// The two turns that bring the vector (x, y, z) onto the negative X axis of the view: about Z,
// then about Y, radians. A vector along the view's Z axis needs no Z turn.
std::array<double, 2> BondTurnAngles(double x, double y, double z);

// The mean view position of a centroid list of (kind, index).
std::array<double, 3> ViewCentroid(const Workspace &ws,
                                   const std::vector<std::array<int, 2>> &atoms);
// G0 + VL (G2 - G1) / |G2 - G1|; nothing when G1 and G2 coincide.
std::optional<std::array<double, 3>> VectorLocatePoint(const std::array<double, 3> &g0,
                                                       const std::array<double, 3> &g1,
                                                       const std::array<double, 3> &g2, double vl);

} // namespace orva
