/*
 * Moves a picked group of atoms onto a symmetry-equivalent position, and moves each peak next to
 * the model. SearchGroupMove tries every operator with lattice shifts of -3..3 and keeps the one
 * whose group centre lands nearest a target point. GroupMovePreview redraws the group at the spot
 * chosen by the space-group controls and sets UndoMoveAvailable. CommitGroupMove or UndoGroupMove
 * must follow while the group is still picked: commit writes the fractional coordinates, undo
 * redraws from the unchanged ones, and both clear the flag. MovePeaksNearModel writes fractional
 * and display positions for every asymmetric peak.
 */
#include "orva/editing/group_move.h"

#include "orva/editing/atom_actions.h"
#include "orva/editing/selection.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orva {

// Shown by CommitGroupMove when a preview is pending but the selection has been released.
const char *const kUpdateWhileSelected = "Please update the group shifts while they are selected!";
const char *const kUndoAfterRelease = "Cannot undo after the selection is released!!";
const char *const kExpandedPeaks = "Permission Denied with Expanded Peaks!!";
const char *const kNoGroupTarget = "Pick a destination atom, or leave atoms out of the group!";

namespace {

using Vec = std::array<double, 3>;

Vec FracOf(const Workspace &ws, int k, int i) {
  return {ws.FracX[k][i], ws.FracY[k][i], ws.FracZ[k][i]};
}

Vec DisplayOf(const Workspace &ws, int k, int i) {
  return {ws.CartX[k][i], ws.CartY[k][i], ws.CartZ[k][i]};
}

void SetDisplay(Workspace &ws, int k, int i, const Vec &p) {
  ws.CartX[k][i] = p[0];
  ws.CartY[k][i] = p[1];
  ws.CartZ[k][i] = p[2];
}

double Dist2(const Vec &a, const Vec &b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz;
}

// Accepts a pick entry only for an asymmetric-unit atom, hydrogen or peak with a 1-based index.
// Symmetry copies and other kinds are skipped by every group operation.
bool GroupEntry(const Workspace &ws, int n) {
  const int k = ws.PickList[n][0], i = ws.PickList[n][1];
  return (k == NonH || k == Hydrogen || k == Peak) && i >= 1 && i <= AsymCount(ws, k);
}

// The operator picked in the space-group controls, 1-based. Null when it is outside the operator
// list, so a stale control value cannot index past the end.
const SymmetryOperator *ControlOperator(const Workspace &ws) {
  const int k = ws.SpaceGroup.Operator;
  if (k < 1 || k > ws.Symmetry.SymmetryOperatorCount())
    return nullptr;
  return &ws.Symmetry.Operators[static_cast<size_t>(k - 1)];
}

} // namespace

// Row vector times the 1-based orthogonalisation matrix: c_j = f0*m[1][j] + f1*m[2][j] +
// f2*m[3][j]. The view centre is then subtracted, so a point at the centre maps to the origin.
Vec ViewPositionOf(const Workspace &ws, const Vec &f) {
  const auto &m = ws.Cell.OrthoMatrix;
  Vec c{};
  for (int j = 1; j <= 3; ++j)
    c[j - 1] = m[1][j] * f[0] + m[2][j] * f[1] + m[3][j] * f[2];
  return {c[0] - ws.View.ViewCenterX, c[1] - ws.View.ViewCenterY, c[2] - ws.View.ViewCenterZ};
}

// Affine map built from the reference points' third set. Entry 9 is the image of the origin, and
// entries 2, 4 and 5 minus entry 1 are the edge images. For example, f = (1,0,0) gives origin +
// (r[2]-r[1]).
Vec ViewImageOf(const Workspace &ws, const Vec &f) {
  const ReferencePoints &rp = ws.RefPoints;
  const double *rows[3] = {rp.X[2], rp.Y[2], rp.Z[2]};
  Vec out{};
  for (int c = 0; c < 3; ++c) {
    const double *r = rows[c];
    out[c] = r[9] + f[0] * (r[2] - r[1]) + f[1] * (r[4] - r[1]) + f[2] * (r[5] - r[1]);
  }
  return out;
}

// The target point g is either the single destination pick or the mean display position of the
// unpicked non-H atoms. For example, three unpicked atoms at x = 0, 3 and 6 give g.x = 3.
std::optional<SymmetryMove> SearchGroupMove(Workspace &ws) {
  Vec g{};
  if (ws.PickCount2 == 1) {
    g = DisplayOf(ws, ws.PickList2[1][0], ws.PickList2[1][1]);
  } else {
    int n = 0;
    for (int i = 1; i <= ws.AsymAtomCount; ++i) {
      if (IsPicked(ws, NonH, i))
        continue;
      const Vec p = DisplayOf(ws, NonH, i);
      for (int c = 0; c < 3; ++c)
        g[c] += p[c];
      ++n;
    }
    // No unpicked non-H atom and no destination means there is nothing to aim at.
    if (n == 0)
      return std::nullopt;
    for (double &v : g)
      v /= n;
  }
  std::vector<Vec> fracs;
  for (int n = 1; n <= ws.PickCount; ++n)
    if (GroupEntry(ws, n))
      fracs.push_back(FracOf(ws, ws.PickList[n][0], ws.PickList[n][1]));
  // A group made only of symmetry copies or of other kinds leaves no centre to move.
  if (fracs.empty())
    return std::nullopt;
  SymmetryMove best;
  bool found = false;
  // Tries every operator with 7 shifts per axis, 343 trials per operator. The strict < keeps the
  // first trial at equal distances, and a distance must be under the initial 1000 to count at all.
  for (int k = 1; k <= ws.Symmetry.SymmetryOperatorCount(); ++k) {
    const SymmetryOperator &op = ws.Symmetry.Operators[static_cast<size_t>(k - 1)];
    for (int s1 = -3; s1 <= 3; ++s1)
      for (int s2 = -3; s2 <= 3; ++s2)
        for (int s3 = -3; s3 <= 3; ++s3) {
          // The centre is the mean of the moved atoms' view positions. A two-atom group with
          // images at x = 1 and x = 3 has centre x = 2.
          Vec centre{};
          for (const Vec &f : fracs) {
            const Vec p = ViewPositionOf(ws, MoveBySymmetry(ws.Symmetry, op, {s1, s2, s3}, f));
            for (int c = 0; c < 3; ++c)
              centre[c] += p[c];
          }
          for (double &v : centre)
            v /= static_cast<double>(fracs.size());
          const double d = std::sqrt(Dist2(g, centre));
          if (d < best.distance) {
            best = {k, {s1, s2, s3}, d};
            found = true;
          }
        }
  }
  if (!found)
    return std::nullopt;
  return best;
}

// Only the display coordinates change here. The same operator and shift are applied again at
// commit, so the two agree only if the space-group controls are unchanged in between.
bool GroupMovePreview(Workspace &ws) {
  if (ws.Mouse.Mode != MouseMode::MoveGrp || ws.PickCount <= 0)
    return false;
  const SymmetryOperator *op = ControlOperator(ws);
  if (!op)
    return false;
  for (int n = 1; n <= ws.PickCount; ++n) {
    if (!GroupEntry(ws, n))
      continue;
    const int k = ws.PickList[n][0], i = ws.PickList[n][1];
    const Vec f = MoveBySymmetry(ws.Symmetry, *op, ws.SpaceGroup.Shift, FracOf(ws, k, i));
    SetDisplay(ws, k, i, ViewImageOf(ws, f));
  }
  // Arms both commit and undo. Each of them clears this flag, so only one of them acts per
  // preview.
  ws.UndoMoveAvailable = true;
  return true;
}

GroupMoveCommand CommitGroupMove(Workspace &ws) {
  GroupMoveCommand r;
  const SymmetryOperator *op = ControlOperator(ws);
  // Needs a pending preview. Without it the fractional coordinates would move without the display
  // having shown where they go.
  if (ws.Mouse.Mode == MouseMode::MoveGrp && ws.PickCount > 0 && ws.UndoMoveAvailable && op) {
    for (int n = 1; n <= ws.PickCount; ++n) {
      if (!GroupEntry(ws, n))
        continue;
      const int k = ws.PickList[n][0], i = ws.PickList[n][1];
      const Vec f = MoveBySymmetry(ws.Symmetry, *op, ws.SpaceGroup.Shift, FracOf(ws, k, i));
      ws.FracX[k][i] = f[0];
      ws.FracY[k][i] = f[1];
      ws.FracZ[k][i] = f[2];
      // The ellipsoid turns with the atom.
      if (k == NonH)
        RotateDisplacement(ws, i, *op);
    }
    ws.UndoMoveAvailable = false;
    r.changed = true;
  }
  // Only the case where a preview is pending but nothing is picked gets a message. Other refusals
  // return unchanged with no text.
  if (ws.UndoMoveAvailable && ws.PickCount == 0)
    r.message = kUpdateWhileSelected;
  return r;
}

GroupMoveCommand UndoGroupMove(Workspace &ws) {
  GroupMoveCommand r;
  if (ws.Mouse.Mode == MouseMode::MoveGrp && ws.PickCount > 0 && ws.UndoMoveAvailable) {
    for (int n = 1; n <= ws.PickCount; ++n) {
      if (!GroupEntry(ws, n))
        continue;
      const int k = ws.PickList[n][0], i = ws.PickList[n][1];
      // Redraws from the fractional coordinates, which a preview never touches, so this restores
      // the positions from before the preview.
      SetDisplay(ws, k, i, ViewImageOf(ws, FracOf(ws, k, i)));
    }
    ws.UndoMoveAvailable = false;
    r.changed = true;
  }
  if (ws.UndoMoveAvailable && ws.PickCount == 0)
    r.message = kUndoAfterRelease;
  return r;
}

// A bounding box of the non-H display positions prunes the search. A trial point whose distance to
// the box is already no better than the best found cannot beat it with any single atom.
void MovePeaksNearModel(Workspace &ws) {
  const int na = ws.AsymAtomCount;
  if (na <= 0)
    return;
  std::vector<Vec> atoms;
  Vec lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
  for (int j = 1; j <= na; ++j) {
    atoms.push_back(DisplayOf(ws, NonH, j));
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], atoms.back()[c]);
      hi[c] = std::max(hi[c], atoms.back()[c]);
    }
  }
  // Squared distance from a point to the atoms' bounding box: no atom can be nearer.
  auto boxDist2 = [&](const Vec &p) {
    double s = 0;
    for (int c = 0; c < 3; ++c) {
      const double d = p[c] < lo[c] ? lo[c] - p[c] : p[c] > hi[c] ? p[c] - hi[c] : 0.0;
      s += d * d;
    }
    return s;
  };
  for (int i = 1; i <= ws.AsymPeakCount; ++i) {
    const Vec f0 = FracOf(ws, Peak, i);
    // Starts at 1000 squared. A peak with no equivalent within 1000 keeps bestOp 0 and is left
    // where it is.
    double best = 1000.0 * 1000.0;
    int bestOp = 0;
    std::array<int, 3> bestShift{};
    for (int k = 1; k <= ws.Symmetry.SymmetryOperatorCount(); ++k) {
      const SymmetryOperator &op = ws.Symmetry.Operators[static_cast<size_t>(k - 1)];
      // Shifts of -2..2 per axis give 125 trials per operator. Ties keep the first trial found.
      for (int s1 = -2; s1 <= 2; ++s1)
        for (int s2 = -2; s2 <= 2; ++s2)
          for (int s3 = -2; s3 <= 2; ++s3) {
            const Vec t = ViewPositionOf(ws, MoveBySymmetry(ws.Symmetry, op, {s1, s2, s3}, f0));
            if (!(boxDist2(t) < best))
              continue;
            for (const Vec &a : atoms) {
              const double d = Dist2(a, t);
              if (d < best) {
                best = d;
                bestOp = k;
                bestShift = {s1, s2, s3};
              }
            }
          }
    }
    if (bestOp == 0)
      continue;
    const Vec f = MoveBySymmetry(
        ws.Symmetry, ws.Symmetry.Operators[static_cast<size_t>(bestOp - 1)], bestShift, f0);
    ws.FracX[Peak][i] = f[0];
    ws.FracY[Peak][i] = f[1];
    ws.FracZ[Peak][i] = f[2];
    // The display position is recomputed from the new fractional position, so the peak is drawn
    // where it now sits.
    SetDisplay(ws, Peak, i, ViewPositionOf(ws, f));
  }
}

} // namespace orva
