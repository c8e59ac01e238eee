// Picking atoms on the drawing: the candidates of each mode, the nearest search and the pick
// rules of a mouse press.
#pragma once
#include "orva/model/workspace.h"

#include <functional>
#include <string>

namespace orva {

enum class MouseButton { Left, Right, Middle };

struct PickModifiers {
  bool shift = false, alt = false, ctrl = false;
};

// Values the picking takes from controls.
struct PickControls {
  int depthSlab = 20;       // SpinEdit11
  double peakThreshold = 0; // Edit8, read once per press
  int hfixM = 4;            // SpinEdit22
  int renumberElement = 1;  // SpinEdit20
};

// Display index ranges per kind ([kind] = {from, to}; to < from for none).
struct CandidateRanges {
  int from[4] = {0, 1, 1, 1};
  int to[4] = {0, 0, 0, 0};
};
CandidateRanges CandidatesOf(const Workspace &ws, MouseMode mode, bool grp);
CandidateRanges AllDisplayed(const Workspace &ws);

struct NearestAtom {
  bool found = false;
  int kind = 0, index = 0;
  double d = 1000; // angstrom in the view plane
};

// Distance in the view plane from the mouse point to a displayed atom.
using PickDistanceFn = std::function<double(int kind, int index)>;

// The nearest candidate: non-hydrogen atoms first, then hydrogen atoms, then peaks, each in
// ascending index; the first visited wins a tie. Candidates outside the depth slab and peaks
// not strictly above the threshold are passed over; with `skipPicked`, picked atoms are too
// (non-hydrogen and hydrogen only when `skipPickedAtomsOnly`).
NearestAtom FindNearest(const Workspace &ws, const CandidateRanges &ranges,
                        const PickControls &controls, const PickDistanceFn &distance,
                        bool skipPicked = false, bool skipPickedAtomsOnly = false);

// The bond-list entries an atom must have to take HFIX with a given m (15: 4 or 5).
int HfixRequiredBonds(int m);
// Entries of the non-hydrogen bond list with the atom at either end.
int NhBondsOf(const Workspace &ws, int index);

// What a press leaves the window to do.
struct PressResult {
  enum Popup { NoPopup, PopupMenu1, PopupMenu2, PopupMenu3 } popup = NoPopup;
  int redraws = 0;
  std::string message;
  bool setupLocate = false;                    // SetupLocateClick, then Adjust1Click when adjusting
  bool showForm24 = false, hideForm24 = false; // the one-atom editor
  bool showForm16 = false, hideForm16 = false; // the neighbour table of Dist/Ang
  int hitKind = 0, hitIndex = 0;               // the atom a Ctrl press opened PopupMenu1 on
};

// The handler of a mouse press on the drawing (x, y: pixels of the surface).
PressResult MouseDown(Workspace &ws, MouseButton button, PickModifiers mods, double x, double y,
                      const PickControls &controls, const PickDistanceFn &distance);

// The pick rule of the checked mode for the nearest atom found.
PressResult ApplyPickRule(Workspace &ws, MouseMode mode, const NearestAtom &hit, PickModifiers mods,
                          const PickControls &controls);

extern const char *const kExpandedDenied;
extern const char *const kPartLimit;

} // namespace orva
