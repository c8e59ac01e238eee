/*
 * Apply actions that change atom parameters or view positions of the picked entries; each of them
 * releases the selection when done. Adopt maps a picked symmetry copy back to its atom of the
 * asymmetric unit. It exchanges the two display positions, then moves the atom's fractional
 * coordinates by the copy's operator and lattice shift, and turns its ellipsoid with
 * RotateDisplacement. Center shifts every view position and reference point by the position of the
 * first pick. Adjust recomputes fractional coordinates from those shifted view positions, using
 * reference point 9 as the origin.
 */
#include "orva/editing/atom_actions.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/editing/selection.h"
#include "orva/view/geometry.h"

#include <utility>

namespace orva {

const char *const kNoStarInCopy = "There is no * in the name of expanded atom!  Something Wrong!";

namespace {

void SwapDisplay(Workspace &ws, int kind, int a, int b) {
  // Only view coordinates are exchanged; fractional coordinates and parameters stay with their
  // indices.
  std::swap(ws.CartX[kind][a], ws.CartX[kind][b]);
  std::swap(ws.CartY[kind][a], ws.CartY[kind][b]);
  std::swap(ws.CartZ[kind][a], ws.CartZ[kind][b]);
}

// The atom of the asymmetric unit that display index i copies.
int SourceOf(int i, int n) {
  if (n <= 0)
    return i;
  // Display copies repeat the asymmetric block, so index i copies i mod n, with remainder 0
  // meaning n. For n = 5, i = 12 gives 2 and i = 10 gives 5. A count of zero or less returns i
  // unchanged.
  const int a = i % n;
  return a == 0 ? n : a;
}

} // namespace

std::array<double, 3> MoveBySymmetry(const SymmetryTable &table, const SymmetryOperator &op,
                                     const std::array<int, 3> &shift,
                                     const std::array<double, 3> &f) {
  std::array<double, 3> out{};
  for (int r = 0; r < 3; ++r)
    out[r] = op.R[r][0] * f[0] + op.R[r][1] * f[1] + op.R[r][2] * f[2] +
             op.T[r] * table.TranslationUnit + shift[r];
  return out;
}

void RotateDisplacement(Workspace &ws, int i, const SymmetryOperator &op) {
  // Only atoms with AtomAniso equal to 1 are turned; isotropic values need no change.
  if (ws.AtomAniso[i] != 1)
    return;
  // U11 U22 U33 U23 U13 U12 as a symmetric matrix.
  const double u[3][3] = {{ws.AtomU11[i], ws.AtomU12[i], ws.AtomU13[i]},
                          {ws.AtomU12[i], ws.AtomU22[i], ws.AtomU23[i]},
                          {ws.AtomU13[i], ws.AtomU23[i], ws.AtomU33[i]}};
  double v[3][3] = {};
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d)
          v[a][b] += op.R[a][c] * u[c][d] * op.R[b][d];
  // The result is symmetric, so the six stored components come from its upper triangle.
  ws.AtomU11[i] = v[0][0];
  ws.AtomU22[i] = v[1][1];
  ws.AtomU33[i] = v[2][2];
  ws.AtomU23[i] = v[1][2];
  ws.AtomU13[i] = v[0][2];
  ws.AtomU12[i] = v[0][1];
}

std::vector<std::string> AdoptCopies(Workspace &ws) {
  std::vector<std::string> messages;
  for (int n = 1; n <= ws.PickCount; ++n) {
    const int k = ws.PickList[n][0], i = ws.PickList[n][1];
    // Only the kinds from NonH to Peak can be adopted; other picks are skipped.
    if (k < NonH || k > Peak)
      continue;
    // The source and unit come from the record of the copy: its label holds them only cut.
    const int asym = k == NonH       ? ws.AsymAtomCount
                     : k == Hydrogen ? ws.AsymHCount
                                     : ws.AsymPeakCount;
    const auto &record = ws.CopySource[k];
    // A pick at or below the asymmetric count, or beyond the record, gets {0, 0}, so an original
    // atom fails the range test below and gives the message.
    const std::array<int, 2> source = i > asym && static_cast<size_t>(i) < record.size()
                                          ? record[static_cast<size_t>(i)]
                                          : std::array<int, 2>{0, 0};
    if (k == Peak) {
      // A peak uses its recorded source, or else the index arithmetic of SourceOf. Peaks only
      // exchange display positions, with no fractional move.
      SwapDisplay(ws, k, source[0] >= 1 ? source[0] : SourceOf(i, ws.AsymPeakCount), i);
      continue;
    }
    if (source[0] < 1 || source[0] > asym) {
      messages.push_back(kNoStarInCopy);
      continue;
    }
    const int a = source[0], u = source[1];
    SwapDisplay(ws, k, a, i);
    // Without a valid unit, the display positions are exchanged but the fractional coordinates
    // stay as they were.
    if (u < 1 || u >= static_cast<int>(ws.ExpansionUnits.size()))
      continue;
    const ExpansionUnit &unit = ws.ExpansionUnits[u];
    const int opIndex = unit.Operator;
    if (opIndex < 1 || opIndex > ws.Symmetry.SymmetryOperatorCount())
      continue;
    // Unit operator numbers count from 1, while the Operators array counts from 0.
    const SymmetryOperator &op = ws.Symmetry.Operators[opIndex - 1];
    const auto f = MoveBySymmetry(ws.Symmetry, op, {unit.TransA, unit.TransB, unit.TransC},
                                  {ws.FracX[k][a], ws.FracY[k][a], ws.FracZ[k][a]});
    ws.FracX[k][a] = f[0];
    ws.FracY[k][a] = f[1];
    ws.FracZ[k][a] = f[2];
    // The ellipsoid turns with the atom.
    if (k == NonH)
      RotateDisplacement(ws, a, op);
  }
  ReleaseSelection(ws);
  return messages;
}

void CenterOnFirstEntry(Workspace &ws) {
  // With nothing picked it returns without releasing the selection.
  if (ws.PickCount < 1)
    return;
  const int k = ws.PickList[1][0], i = ws.PickList[1][1];
  const double px = ws.CartX[k][i], py = ws.CartY[k][i], pz = ws.CartZ[k][i];
  ReferencePoints &rp = ws.RefPoints;
  // Reference points 1 to 9 of set 2 move by the same offset, so later conversions through them
  // (Adjust, ViewPositionFromFrac) stay consistent with the shifted atoms.
  for (int p = 1; p <= 9; ++p) {
    rp.X[2][p] -= px;
    rp.Y[2][p] -= py;
    rp.Z[2][p] -= pz;
  }
  for (int kind = 1; kind <= 3; ++kind)
    for (int j = 1; j <= DisplayCount(ws, kind); ++j) {
      ws.CartX[kind][j] -= px;
      ws.CartY[kind][j] -= py;
      ws.CartZ[kind][j] -= pz;
    }
  ReleaseSelection(ws);
}

void MakeIsotropic(Workspace &ws) {
  for (int n = 1; n <= ws.PickCount; ++n) {
    if (ws.PickList[n][0] != NonH)
      continue;
    const int i = ws.PickList[n][1];
    // Only atoms of the asymmetric unit are changed; picked copies are skipped.
    if (i < 1 || i > ws.AsymAtomCount)
      continue;
    ws.AtomAniso[i] = 0;
    ws.AtomU11[i] = 0.05;
    ws.AtomU22[i] = ws.AtomU33[i] = ws.AtomU23[i] = ws.AtomU13[i] = ws.AtomU12[i] = 0;
    // Codes 6 to 10 belong to the five U components that are now zero; clearing them keeps them
    // from holding fixes or free variables. The U11 code, which now serves Uiso, stays.
    for (int p = 6; p <= 10; ++p)
      ws.ParamCodes[1][i][p] = 0;
  }
  ReleaseSelection(ws);
}

void AdjustFromView(Workspace &ws) {
  const ReferencePoints &rp = ws.RefPoints;
  for (int n = 1; n <= ws.PickCount; ++n) {
    const int k = ws.PickList[n][0], i = ws.PickList[n][1];
    if (k < 1 || k > 3)
      continue;
    // Positions are taken relative to reference point 9 of set 2, which Center moves together with
    // the atoms.
    const double dx = ws.CartX[k][i] - rp.X[2][9], dy = ws.CartY[k][i] - rp.Y[2][9],
                 dz = ws.CartZ[k][i] - rp.Z[2][9];
    ws.FracX[k][i] = CartToFracComponent(rp, 1, dx, dy, dz);
    ws.FracY[k][i] = CartToFracComponent(rp, 2, dx, dy, dz);
    ws.FracZ[k][i] = CartToFracComponent(rp, 3, dx, dy, dz);
  }
  ReleaseSelection(ws);
  ws.SelectionMemory.reset();
  ws.LocateAdjustMode = false;
}

void SetPart(Workspace &ws, int part) {
  for (int n = 1; n <= ws.PickCount; ++n) {
    const int k = ws.PickList[n][0], i = ws.PickList[n][1];
    // Peaks and other kinds of pick are ignored, but they are still released.
    if (k == NonH)
      ws.AtomPart[i] = part;
    else if (k == Hydrogen)
      ws.HPart[i] = part;
  }
  ReleaseSelection(ws);
}

NewFvarFields NewFvarDefaults(int fvarCount) {
  // The new variable is number fvarCount + 1, tied with factor 1; for example, 2 existing
  // variables give code "31", number "3" and value "0.5".
  return {std::to_string((fvarCount + 1) * 10 + 1), std::to_string(fvarCount + 1), "0.5"};
}

} // namespace orva
