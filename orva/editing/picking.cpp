/*
 * Turns a mouse press into pick-list changes. MouseDown sets the button kind and handles the
 * Rotate overlay's Ctrl popups. Otherwise it selects candidates for the mode, finds the nearest
 * atom with FindNearest, and hands it to ApplyPickRule, which holds each mode's rules. A hit is a
 * found atom closer than kBound. Near also accepts exactly kBound, so an exact-bound press keeps
 * or swaps a pick but never starts one.
 */
#include "orva/editing/picking.h"

#include "orva/editing/selection.h"
#include "orva/view/geometry.h"

#include <cmath>

namespace orva {

const char *const kExpandedDenied =
    "Name/Delete Permission Denied when Expanded To Avoid Confusion!!";
const char *const kPartLimit =
    "Maximum allowed number of atoms for this process is now limited as 12 so as not to exceed "
    "the 80-character limitation!";

namespace {

using M = MouseMode;
constexpr double kBound = 0.3;

// True when any kind displays more entries than its asymmetric unit, which means symmetry copies
// are shown.
bool CopiesShown(const Workspace &ws) {
  return ws.AtomCount > ws.AsymAtomCount || ws.HCount > ws.AsymHCount ||
         ws.PeakCount > ws.AsymPeakCount;
}

// Copy indices wrap onto their asymmetric peak: with 5 peaks, index 12 gives (11 % 5) + 1 = 2. An
// index past the height array yields 0.0.
double PeakHeightOf(const Workspace &ws, int i) {
  if (ws.AsymPeakCount > 0 && i > ws.AsymPeakCount)
    i = (i - 1) % ws.AsymPeakCount + 1;
  return i < static_cast<int>(ws.PeakHeights.size()) ? ws.PeakHeights[i] : 0.0;
}

void Toggle(Workspace &ws, const NearestAtom &hit) {
  if (IsPicked(ws, hit.kind, hit.index))
    DropAtom(ws, hit.kind, hit.index);
  else
    Pick(ws, hit.kind, hit.index);
}

bool Hit(const NearestAtom &h) {
  return h.found && h.d < kBound;
}
bool Near(const NearestAtom &h) {
  return h.found && h.d <= kBound;
}

// Center, Locate, Edit and Dist/Ang keep at most one atom.
void SinglePick(Workspace &ws, const NearestAtom &hit, bool missDrops) {
  if (ws.PickCount == 0) {
    if (Hit(hit))
      Pick(ws, hit.kind, hit.index);
  } else if (ws.PickCount == 1) {
    if (!Near(hit)) {
      if (missDrops)
        DropEntry(ws, 1);
    } else if (!IsPicked(ws, hit.kind, hit.index)) {
      DropEntry(ws, 1);
      Pick(ws, hit.kind, hit.index);
    }
  }
}

// Keeps a sliding pair. A third near atom drops entry 1, the old second atom becomes atom 1, and
// the new one becomes atom 2. The distance is recomputed once two entries exist. In BIND and DFIX
// a miss releases the whole selection.
void TwoAtomPick(Workspace &ws, M mode, const NearestAtom &hit) {
  const bool missDrops = mode == M::BIND || mode == M::DFIX;
  auto distance = [&] {
    ws.PickedDistance = AtomDistance(ws, ws.PickList[1][0], ws.PickList[1][1], ws.PickList[2][0],
                                     ws.PickList[2][1]);
  };
  if (ws.PickCount == 0) {
    if (Hit(hit)) {
      Pick(ws, hit.kind, hit.index);
      ws.DistAtom1Set = hit.kind;
      ws.DistAtom1Index = hit.index;
    }
  } else if (ws.PickCount == 1 || ws.PickCount == 2) {
    if (!Near(hit)) {
      if (missDrops)
        ReleaseSelection(ws);
    } else if (!IsPicked(ws, hit.kind, hit.index)) {
      if (ws.PickCount == 2) {
        DropEntry(ws, 1);
        ws.DistAtom1Set = ws.PickList[1][0];
        ws.DistAtom1Index = ws.PickList[1][1];
      }
      Pick(ws, hit.kind, hit.index);
      ws.DistAtom2Set = hit.kind;
      ws.DistAtom2Index = hit.index;
      distance();
    }
  }
}

} // namespace

CandidateRanges AllDisplayed(const Workspace &ws) {
  CandidateRanges r;
  for (int k = 1; k <= 3; ++k)
    r.to[k] = DisplayCount(ws, k);
  return r;
}

// Adopt offers only symmetry copies, from asymmetric count + 1 up to the displayed count. Edit and
// the memory modes limit non-H and H atoms to the asymmetric unit and leave the peak range at its
// default. Most other modes offer the asymmetric unit of each kind. Defining a Move Group never
// offers peaks.
CandidateRanges CandidatesOf(const Workspace &ws, MouseMode mode, bool grp) {
  CandidateRanges r;
  switch (mode) {
  case M::None:
  case M::AlignVec:
  case M::Distance:
  case M::DistAng:
  case M::Center:
  case M::CalcPlane:
  case M::AngV1V2:
    r = AllDisplayed(ws);
    break;
  case M::MemSelect:
  case M::MemUnselc:
  case M::Edit:
    r.to[1] = ws.AsymAtomCount;
    r.to[2] = ws.AsymHCount;
    break;
  case M::Adopt:
    for (int k = 1; k <= 3; ++k) {
      r.from[k] = AsymCount(ws, k) + 1;
      r.to[k] = DisplayCount(ws, k);
    }
    break;
  default:
    for (int k = 1; k <= 3; ++k)
      r.to[k] = AsymCount(ws, k);
  }
  if (mode == M::MoveGrp && grp)
    r.to[3] = 0;
  return r;
}

NearestAtom FindNearest(const Workspace &ws, const CandidateRanges &ranges,
                        const PickControls &controls, const PickDistanceFn &distance,
                        bool skipPicked, bool skipPickedAtomsOnly) {
  NearestAtom best;
  const double slab = controls.depthSlab;
  for (int kind = 1; kind <= 3; ++kind)
    for (int i = ranges.from[kind]; i <= ranges.to[kind]; ++i) {
      // Depth cut: an atom counts only while ViewScale > |z|*20/slab. With slab 10 and ViewScale
      // 8, that means |z| < 4.
      if (!(ws.View.ViewScale > std::fabs(ws.CartZ[kind][i]) * 2 * 10 / slab))
        continue;
      if (kind == 3 && !(PeakHeightOf(ws, i) > controls.peakThreshold))
        continue;
      // With skipPickedAtomsOnly, picked peaks remain candidates and only picked atoms and
      // hydrogens are passed over.
      if (skipPicked && (!skipPickedAtomsOnly || kind != 3) && IsPicked(ws, kind, i))
        continue;
      const double d = distance(kind, i);
      // The strict < keeps the first candidate in kind-then-index order at equal distances.
      if (d < best.d)
        best = {true, kind, i, d};
    }
  return best;
}

// Looks up the bond count HFIX code m needs for m in 1..16. Any other m gives -1, which no bond
// count (always 0 or more) can equal, so the atom is never picked.
int HfixRequiredBonds(int m) {
  static const int table[17] = {-1, 3, 2, 1, 2, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 4, 1};
  return m >= 1 && m <= 16 ? table[m] : -1;
}

// Counts every entry of ws.Bonds[1] that has the atom at either end.
int NhBondsOf(const Workspace &ws, int index) {
  int n = 0;
  for (const auto &b : ws.Bonds[1])
    if (b[0] == index || b[1] == index)
      ++n;
  return n;
}

PressResult ApplyPickRule(Workspace &ws, MouseMode mode, const NearestAtom &hit, PickModifiers mods,
                          const PickControls &controls) {
  PressResult r;
  const bool nonH = hit.kind == 1;
  const bool asym = hit.found && hit.index <= AsymCount(ws, hit.kind);
  auto toggleWithinAsym = [&] {
    if (IsPicked(ws, hit.kind, hit.index))
      DropAtom(ws, hit.kind, hit.index);
    else if (asym)
      Pick(ws, hit.kind, hit.index);
  };
  switch (mode) {
  case M::Name:
  case M::Delete:
  case M::BeISO:
  case M::PARAM:
  case M::MemSelect:
  case M::MemUnselc:
  case M::Adopt:
  case M::CalcPlane:
    if (Hit(hit)) {
      Toggle(ws, hit);
      r.redraws = 1;
    }
    // With Alt, Delete also picks a found atom at or beyond the hit bound, so atoms away from the
    // cursor can still be chosen.
    if (mode == M::Delete && mods.alt && hit.found && hit.d >= kBound &&
        !IsPicked(ws, hit.kind, hit.index)) {
      Pick(ws, hit.kind, hit.index);
      r.redraws = 1;
    }
    break;
  case M::Adjust:
    if (!ws.LocateAdjustMode && Hit(hit)) {
      Toggle(ws, hit);
      r.redraws = 1;
    }
    break;
  case M::AngV1V2:
    if (Hit(hit)) {
      Toggle(ws, hit);
      // Toggle can add a fifth entry here. Dropping entry 1 twice removes the two oldest and
      // leaves three.
      if (ws.PickCount >= 5) {
        DropEntry(ws, 1);
        DropEntry(ws, 1);
      }
      r.redraws = 1;
    }
    break;
  case M::Renumber:
    if (Hit(hit) && hit.kind != 3) {
      const int elem = hit.kind == 1 ? ws.AtomElem[hit.index] : ws.HElem[hit.index];
      // Only atoms of the element set in the Renumber controls can be toggled, so one renumbering
      // run stays within one element.
      if (elem == controls.renumberElement) {
        Toggle(ws, hit);
        r.redraws = 1;
      }
    }
    break;
  case M::HFIX:
    if (Hit(hit) && nonH) {
      if (IsPicked(ws, 1, hit.index)) {
        DropAtom(ws, 1, hit.index);
      } else if (asym) {
        const int need = HfixRequiredBonds(controls.hfixM);
        const int have = NhBondsOf(ws, hit.index);
        // An atom is accepted when its bond count equals the code's requirement. A requirement of
        // 4 also accepts 5 bonds.
        if (have == need || (need == 4 && have == 5))
          Pick(ws, 1, hit.index);
      }
      r.redraws = 1;
    }
    break;
  case M::ANIS:
    // Only atoms whose AtomAniso is 0 can be toggled.
    if (Hit(hit) && nonH && ws.AtomAniso[hit.index] == 0) {
      toggleWithinAsym();
      r.redraws = 1;
    }
    break;
  case M::SADI:
    if (Hit(hit) && nonH && asym) {
      Pick(ws, 1, hit.index);
      r.redraws = 1;
    }
    break;
  case M::FLAT:
  case M::SAME:
  case M::DELU:
    if (Hit(hit) && nonH) {
      toggleWithinAsym();
      r.redraws = 1;
    }
    break;
  case M::PART:
    if (Hit(hit)) {
      if (IsPicked(ws, hit.kind, hit.index)) {
        DropAtom(ws, hit.kind, hit.index);
      } else if (nonH && asym) {
        // A twelfth pick is the last one allowed. Beyond that the press only shows the limit
        // message.
        if (ws.PickCount < 12)
          Pick(ws, 1, hit.index);
        else
          r.message = kPartLimit;
      }
      r.redraws = 1;
    }
    break;
  case M::MoveGrp:
    if (ws.Mouse.Grp) {
      if (Hit(hit) && hit.kind != 3) {
        Toggle(ws, hit);
        r.redraws = 1;
      }
      if (mods.alt && hit.found && hit.d >= kBound && !IsPicked(ws, hit.kind, hit.index)) {
        Pick(ws, hit.kind, hit.index);
        r.redraws = 1;
      }
    } else if (ws.Mouse.Dst && Hit(hit) && nonH) {
      // The destination is marked by SelFlags value 2 and held in the single slot PickList2[1].
      // Clicking it again clears it. Picking a new destination clears the old one's flag first,
      // and the list grows to two entries if needed.
      auto &flag = ws.SelFlags[1][hit.index];
      if (flag == 2) {
        flag = 0;
        ws.PickCount2 = 0;
      } else {
        if (ws.PickCount2 >= 1 && ws.PickList2[1][1] < static_cast<int>(ws.SelFlags[1].size()))
          ws.SelFlags[ws.PickList2[1][0]][ws.PickList2[1][1]] = 0;
        if (ws.PickList2.size() < 2)
          ws.PickList2.resize(2, PickEntry{0, 0});
        ws.PickCount2 = 1;
        ws.PickList2[1] = {1, hit.index};
        flag = 2;
      }
      r.redraws = 1;
    }
    break;
  case M::Center:
    SinglePick(ws, hit, true);
    r.redraws = 1;
    break;
  case M::Locate:
    SinglePick(ws, hit, false);
    r.setupLocate = ws.PickCount > 0;
    r.redraws = 1;
    break;
  case M::Edit:
  case M::DistAng: {
    const bool hadOne = ws.PickCount == 1;
    SinglePick(ws, hit, true);
    // A miss while one atom was held hides the mode's window. Any remaining pick shows it again,
    // and the window changes ask for two redraws.
    if (hadOne && !Near(hit)) {
      (mode == M::Edit ? r.hideForm24 : r.hideForm16) = true;
      r.redraws = 2;
    }
    if (ws.PickCount > 0) {
      (mode == M::Edit ? r.showForm24 : r.showForm16) = true;
      r.redraws = 2;
    }
    break;
  }
  case M::Distance:
  case M::BIND:
  case M::DFIX:
  case M::AlignVec:
    TwoAtomPick(ws, mode, hit);
    r.redraws = 1;
    break;
  case M::None:
    break;
  }
  return r;
}

PressResult MouseDown(Workspace &ws, MouseButton button, PickModifiers mods, double x, double y,
                      const PickControls &controls, const PickDistanceFn &distance) {
  PressResult r;
  // Only left and right presses set the button kind. Other buttons keep the kind from the previous
  // press.
  if (button == MouseButton::Left)
    ws.MouseButtonKind = 1;
  if (button == MouseButton::Right)
    ws.MouseButtonKind = 2;
  const bool ctrlAlone = mods.ctrl && !mods.shift && !mods.alt;
  const bool left = button == MouseButton::Left;
  // Ctrl alone with the right button opens popup menu 2 in every mode, before any picking.
  if (ctrlAlone && ws.MouseButtonKind == 2) {
    r.popup = PressResult::PopupMenu2;
    return r;
  }
  if (ws.Mouse.Rotate) {
    ws.MouseIsDown = true;
    ws.View.MouseStartX = x;
    ws.View.MouseStartY = y;
    ws.View.MouseRotAxis = 0;
    // Shift chooses axis 1 and Alt chooses axis 2 for the next drag. Mixed modifiers keep axis 0.
    if (mods.shift && !mods.alt && !mods.ctrl)
      ws.View.MouseRotAxis = 1;
    if (mods.alt && !mods.shift && !mods.ctrl)
      ws.View.MouseRotAxis = 2;
    if (!ctrlAlone || ws.LocateAdjustMode)
      return r;
    // Ctrl with the left button sets axis 3, which ComputeDragStep ignores, so the popup press
    // does not also drag. The selection is stored before the press may change it.
    ws.View.MouseRotAxis = 3;
    KeepSelectionMemory(ws);
    const NearestAtom hit = FindNearest(ws, AllDisplayed(ws), controls, distance);
    if (hit.found && hit.d <= kBound && left) {
      if (ws.PickCount == 0) {
        Pick(ws, hit.kind, hit.index);
      } else if (ws.PickCount == 1 && !IsPicked(ws, hit.kind, hit.index)) {
        DropEntry(ws, 1);
        Pick(ws, hit.kind, hit.index);
      }
      r.redraws = 1;
      r.popup = PressResult::PopupMenu1;
      r.hitKind = hit.kind;
      r.hitIndex = hit.index;
    } else if (left) {
      r.popup = PressResult::PopupMenu3;
    }
    return r;
  }
  const M mode = ws.Mouse.Mode;
  // Name, Delete, Locate and Adjust refuse while symmetry copies are shown, before any search.
  if ((mode == M::Delete || mode == M::Name || mode == M::Locate || mode == M::Adjust) &&
      CopiesShown(ws)) {
    r.message = kExpandedDenied;
    return r;
  }
  // A right press in Delete or group definition skips atoms already picked, so the nearest
  // unpicked atom is found instead.
  const bool rightSkip =
      ws.MouseButtonKind == 2 && (mode == M::Delete || (mode == M::MoveGrp && ws.Mouse.Grp));
  const NearestAtom hit = FindNearest(ws, CandidatesOf(ws, mode, ws.Mouse.Grp), controls, distance,
                                      rightSkip, mode == M::MoveGrp);
  // Ctrl never changes picks outside Rotate. A left press that finds no near atom opens popup menu
  // 3.
  if (mods.ctrl) {
    if (!(hit.found && hit.d <= kBound) && left)
      r.popup = PressResult::PopupMenu3;
    return r;
  }
  return ApplyPickRule(ws, mode, hit, mods, controls);
}

} // namespace orva
