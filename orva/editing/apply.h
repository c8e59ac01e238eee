// "Apply": turns the selection into a change of the model according to the checked mode.
#pragma once
#include "orva/editing/group_move.h"
#include "orva/editing/vector_align.h"
#include "orva/model/workspace.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// Values Apply takes from the mode inputs.
struct ApplyControls {
  int hfixM = 4, hfixN = 3;     // SpinEdit22, SpinEdit23
  std::string dfixDistance;     // Edit9
  std::string dfixEsd = "0.03"; // Edit10
  int element = 1;              // SpinEdit20
  std::string prefix = "Atm";   // Edit5
  int firstNumber = 1;          // SpinEdit21
  bool letters = false;         // CheckBox37 "ABC"
  int part = 0;                 // SpinEdit24
  int alignAxis = 1;            // SpinEdit30: 1 X, 2 Y, 3 Z
  bool alignPositive = true;    // SpinEdit31
  // Delete asks before it takes deleted atoms out of the instruction lines (Yes when empty).
  std::function<bool(const std::string &)> confirmDelete{};
};

// What Apply leaves the window to do, in this order.
struct ApplyResult {
  bool ran = false; // something was picked, so the actions and the common tail ran
  std::vector<std::string> messages;
  // The best move of the group: the space-group controls take it and show the preview.
  std::optional<SymmetryMove> groupMove;
  bool showParamWindow = false; // PARAM: the parameter window for the picked atoms
  // Renumber: the labels to carry into the instruction lines.
  std::optional<std::vector<RenamePair>> renames;
  std::optional<int> nextFirstNumber; // Renumber continues its series here
  bool fvarUpdate = false;            // the free variables still referred to are kept
  bool detectConnection = false;
  int redraws = 0;
  bool duplicationCheck = false;
  bool calcPlane = false;      // the plane window takes the picked atoms
  std::vector<ViewTurn> turns; // AlignVec: each turn redraws and pauses, then one redraw
  bool selMemCleared = false;
};

// The actions of the checked mode in the fixed order of the dispatch, then the common tail
// (cell contents into UnitCounts). Nothing at all happens while nothing is picked. Throws
// CapacityError when the header, the bond list or an atom table is full.
ApplyResult ApplyButton(Workspace &ws, const ApplyControls &controls);

// Messages of the DFIX boxes that do not hold numbers.
extern const char *const kDfixDistanceNotNumber;
extern const char *const kDfixEsdNotNumber;
extern const char *const kPlaneNeedsThree;
extern const char *const kAlignNeedsTwo;

} // namespace orva
