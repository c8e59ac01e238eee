// Checks of the asymmetric unit run after every read and save.
#pragma once
#include "orva/model/workspace.h"

#include <string>
#include <vector>

namespace orva {

// Rows of the duplicate list: the upper-cased label of every pair of equal labels within one
// residue (compared trimmed and upper-cased, non-H and H atoms each among themselves).
std::vector<std::string> DuplicateLabels(const Workspace &ws);
// The message for `pairs` duplicated pairs, empty when there are none.
std::string DuplicateMessage(int pairs);

struct NonPositiveAtom {
  int Index;
  std::string Label;
};
// Anisotropic non-H atoms whose displacement matrix is not positive definite.
std::vector<NonPositiveAtom> NonPositiveAtoms(const Workspace &ws);
std::string NonPositiveMessage(int count);

} // namespace orva
