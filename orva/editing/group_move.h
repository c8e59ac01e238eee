// Moving a picked group of atoms to a symmetry-equivalent position: the search for the best
// operator and lattice shift, the preview, its commit and undo; and moving every peak to the
// equivalent position nearest the model.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <optional>
#include <string>

namespace orva {

struct SymmetryMove {
  int op = 1;                 // operator number, 1-based
  std::array<int, 3> shift{}; // lattice shift along a, b, c
  double distance = 1000;     // angstrom
  bool operator==(const SymmetryMove &) const = default;
};

// The view position of fractional f: its Cartesian position minus the view centre.
std::array<double, 3> ViewPositionOf(const Workspace &ws, const std::array<double, 3> &f);
// The view image of fractional f in the current view orientation, from the cell corners and
// the origin of the reference points.
std::array<double, 3> ViewImageOf(const Workspace &ws, const std::array<double, 3> &f);

// The operator and shift (-3..3 along each axis) that bring the group's centre nearest the
// destination atom, or the centre of the non-hydrogen atoms outside the group. The first in
// operator, s1, s2, s3 order wins at equal distances. Empty when there is no target point.
// Leaves the group's display positions at the last trial (the preview follows).
std::optional<SymmetryMove> SearchGroupMove(Workspace &ws);

// The preview of the move by the operator and shift of the space-group controls: the picked
// atoms are drawn where the move takes them; their fractional coordinates stay. Sets
// UndoMoveAvailable. False when nothing is shown (not in the MoveGrp mode or nothing picked).
bool GroupMovePreview(Workspace &ws);

// "UpdtGMv" and "UndoGMv": what they did and the message they show.
struct GroupMoveCommand {
  bool changed = false;
  std::string message;
};
GroupMoveCommand CommitGroupMove(Workspace &ws);
GroupMoveCommand UndoGroupMove(Workspace &ws);

// "MovePks" after the view is re-centred: every peak of the asymmetric unit moves to the
// equivalent position (shifts -2..2) nearest a non-hydrogen atom. Peaks stay when the
// structure has no non-hydrogen atom.
void MovePeaksNearModel(Workspace &ws);

extern const char *const kUpdateWhileSelected;
extern const char *const kUndoAfterRelease;
extern const char *const kExpandedPeaks;
extern const char *const kNoGroupTarget;

} // namespace orva
