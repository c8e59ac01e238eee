// "Apply": turns the selection into a change of the model according to the checked mode.
#pragma once
#include "orva/model/workspace.h"

#include <string>
#include <vector>

namespace orva {

// Values Apply takes from the mode inputs.
struct ApplyControls {
  int hfixM = 4, hfixN = 3;     // SpinEdit22, SpinEdit23
  std::string dfixDistance;     // Edit9
  std::string dfixEsd = "0.03"; // Edit10
};

struct ApplyResult {
  bool ran = false; // something was picked, so the actions and the common tail ran
  int redraws = 0;
  bool selMemCleared = false;
  std::vector<std::string> messages;
};

// The actions of the checked mode in the fixed order of the dispatch, then the common tail
// (cell contents into UnitCounts). Nothing at all happens while nothing is picked. Throws
// CapacityError when the header or the bond list is full (nothing is inserted then).
ApplyResult ApplyButton(Workspace &ws, const ApplyControls &controls);

// Messages of the DFIX boxes that do not hold numbers.
extern const char *const kDfixDistanceNotNumber;
extern const char *const kDfixEsdNotNumber;

} // namespace orva
