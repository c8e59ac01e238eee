/*
 * Names, renumbers and deletes picked atoms in the workspace tables, which hold non-hydrogen
 * atoms, hydrogen atoms and peaks in parallel 1-based arrays by kind, the asymmetric unit ahead of
 * displayed copies. NameAtoms relabels picked atoms and turns peaks into atoms; a pick that
 * changes kind passes through a new peak, in Cartesian mode only. The renumber functions check
 * every new label's length and residue clashes before changing any. Deletion works through marks:
 * DeleteMarkedAtoms asks once, frees broken rigid groups and removes the atoms' names from
 * instruction lines. CompactMarkedAtoms then closes the gaps, hands each deleted atom's preceding
 * lines onwards and empties the pick list.
 */
#include "orva/editing/rename_delete.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/editing/equivalent_u.h"
#include "orva/editing/label_rules.h"
#include "orva/editing/selection.h"
#include "orva/shelx/deleted_names.h"
#include "orva/shelx/instruction_names.h"
#include "orva/shelx/label_renaming.h"
#include "orva/view/geometry.h"

#include <algorithm>
#include <cmath>

namespace orva {

const char *const kNonHToH = "Renaming of nonH into H is not allowed. Change them manually!!";
const char *const kHRename = "Renaming of Hs not allowed.  Change them manually!!";
const char *const kLettersExceeded =
    "The number exceeds the limit (Max=26)!  Numerical values will be employed for the names "
    "above the maximum limitation";

namespace {

std::string Trim(const std::string &s) {
  return common::TrimControl(s);
}

// Widens v so `index` is valid, value-initializing new slots; it never shrinks.
template <class V> void Grow(V &v, int index) {
  if (index >= static_cast<int>(v.size()))
    v.resize(static_cast<size_t>(index) + 1);
}

void SetFlag(Workspace &ws, int kind, int index, int value) {
  Grow(ws.SelFlags[kind], index);
  ws.SelFlags[kind][index] = value;
}

// A mark of 1 is what CompactMarkedAtoms removes.
void Mark(Workspace &ws, int kind, int index) {
  Grow(ws.DeleteMarks[kind], index);
  ws.DeleteMarks[kind][index] = 1;
}

// The capacity of the per-atom tables of a kind (the asymmetric unit).
int Capacity(const Workspace &ws, int kind) {
  // Slot 0 of every table is unused, so the capacity is one less than the size.
  return static_cast<int>(ws.FracX[kind].size()) - 1;
}

[[noreturn]] void Full(const char *list, int limit) {
  throw common::CapacityError(std::string("The number of ") + list +
                              " exceeds the Maximum allowed (" + std::to_string(limit) + ")!!");
}

// A picked atom becomes a new peak at its view position (Cartesian structures only).
int TurnIntoPeak(Workspace &ws, int kind, int i) {
  // Capacity is checked before any count changes, so a full table throws and leaves the workspace
  // as it was.
  if (ws.AsymPeakCount + 1 > Capacity(ws, Peak))
    Full("peaks", Capacity(ws, Peak));
  const int p = ++ws.PeakCount;
  ++ws.AsymPeakCount;
  ws.CartX[Peak][p] = ws.CartX[kind][i];
  ws.CartY[Peak][p] = ws.CartY[kind][i];
  ws.CartZ[Peak][p] = ws.CartZ[kind][i];
  const ReferencePoints &rp = ws.RefPoints;
  // The fractional coordinates are rebuilt from the offset to the reference point
  // CartToFracComponent works from.
  const double dx = ws.CartX[Peak][p] - rp.X[2][9], dy = ws.CartY[Peak][p] - rp.Y[2][9],
               dz = ws.CartZ[Peak][p] - rp.Z[2][9];
  ws.FracX[Peak][p] = CartToFracComponent(rp, 1, dx, dy, dz);
  ws.FracY[Peak][p] = CartToFracComponent(rp, 2, dx, dy, dz);
  ws.FracZ[Peak][p] = CartToFracComponent(rp, 3, dx, dy, dz);
  ws.PeakHeights[p] = 0;
  // The atom is deselected and marked, so the next compaction removes it and the new peak takes
  // its place.
  SetFlag(ws, kind, i, 0);
  Mark(ws, kind, i);
  return p;
}

// Both fractional and Cartesian positions are copied, so the new entry is drawn and written at the
// same place.
void CopyPosition(Workspace &ws, int toKind, int to, int fromKind, int from) {
  ws.FracX[toKind][to] = ws.FracX[fromKind][from];
  ws.FracY[toKind][to] = ws.FracY[fromKind][from];
  ws.FracZ[toKind][to] = ws.FracZ[fromKind][from];
  ws.CartX[toKind][to] = ws.CartX[fromKind][from];
  ws.CartY[toKind][to] = ws.CartY[fromKind][from];
  ws.CartZ[toKind][to] = ws.CartZ[fromKind][from];
}

void FreshCodes(Workspace &ws, int kind, int i) {
  Grow(ws.ParamCodes[kind], i);
  ws.ParamCodes[kind][i].fill(0);
  ws.ParamCodes[kind][i][4] = 10; // the occupation stays fixed at 1
}

// A peak becomes a new non-hydrogen or hydrogen atom.
void AtomFromPeak(Workspace &ws, int p, bool hydrogen, const NameControls &c, int &n) {
  if (hydrogen) {
    if (ws.AsymHCount + 1 > Capacity(ws, Hydrogen))
      Full("H atoms", Capacity(ws, Hydrogen));
    // The new hydrogen atom goes straight after the asymmetric unit; both counts become h below.
    const int h = ws.AsymHCount + 1;
    CopyPosition(ws, Hydrogen, h, Peak, p);
    // A new hydrogen atom starts isotropic with Uiso 0.05, full occupancy and no part, group or
    // residue; only its element comes from the controls.
    ws.HUiso[h] = 0.05;
    Grow(ws.HAniso, h);
    ws.HAniso[static_cast<size_t>(h)] = 0;
    ws.HOcc[h] = 1.0;
    ws.HPart[h] = 0;
    ws.HAfixGroup[h] = 0;
    ws.HResiClass[h].clear();
    ws.HResiNumber[h] = 0;
    ws.HResiChain[h].clear();
    ws.HElem[h] = c.element;
    // The label comes from the shared counter n, so several peaks named in one run get successive
    // numbers; residue 0 is checked.
    ws.HLabels[h] = NextFreeLabel(ws, c.prefix, n, 0);
    Grow(ws.HAnchor, h);
    ws.HAnchor[h] = 0; // a free atom at the end of the list
    Grow(ws.LinesBefore[Hydrogen], h);
    ws.LinesBefore[Hydrogen][h].clear();
    Grow(ws.AtomComments[Hydrogen], h);
    ws.AtomComments[Hydrogen][h].clear();
    FreshCodes(ws, Hydrogen, h);
    Grow(ws.DeleteMarks[Hydrogen], h);
    ws.DeleteMarks[Hydrogen][h] = 0;
    SetFlag(ws, Hydrogen, h, 0);
    ws.HCount = ws.AsymHCount = h;
  } else {
    if (ws.AsymAtomCount + 1 > Capacity(ws, NonH))
      Full("nonH atoms", Capacity(ws, NonH));
    // The same start for a non-hydrogen atom, appended after the asymmetric unit.
    const int a = ws.AsymAtomCount + 1;
    CopyPosition(ws, NonH, a, Peak, p);
    // Only U11 holds the start value while AtomAniso is 0, the isotropic case; IsoCount below
    // counts it.
    ws.AtomU11[a] = 0.05;
    ws.AtomU22[a] = ws.AtomU33[a] = ws.AtomU23[a] = ws.AtomU13[a] = ws.AtomU12[a] = 0;
    ws.AtomOcc[a] = 1.0;
    ws.AtomAniso[a] = 0;
    ws.AtomPart[a] = 0;
    ws.AtomAfixGroup[a] = 0;
    ws.AtomResiClass[a].clear();
    ws.AtomResiNumber[a] = 0;
    ws.AtomResiChain[a].clear();
    ws.AtomElem[a] = c.element;
    ws.AtomLabels[a] = NextFreeLabel(ws, c.prefix, n, 0);
    Grow(ws.AtomInGroup, a);
    ws.AtomInGroup[a] = 0;
    Grow(ws.LinesBefore[NonH], a);
    ws.LinesBefore[NonH][a].clear();
    Grow(ws.AtomComments[NonH], a);
    ws.AtomComments[NonH][a].clear();
    FreshCodes(ws, NonH, a);
    Grow(ws.DeleteMarks[NonH], a);
    ws.DeleteMarks[NonH][a] = 0;
    SetFlag(ws, NonH, a, 0);
    ws.AtomCount = ws.AsymAtomCount = a;
    ++ws.IsoCount;
  }
  // The peak is deselected and marked, so the next compaction removes it.
  SetFlag(ws, Peak, p, 0);
  Mark(ws, Peak, p);
  ws.AtomListChanged(); // a new non-H atom also moves every H atom's row of the tables
}

} // namespace

// Tries prefix + (n + 1), cut to 8 characters, until the label is free in the residue. n moves
// past every try, the returned one too. Example: prefix "C", n = 3, "C4" held: returns "C5" with n
// = 5.
std::string NextFreeLabel(const Workspace &ws, const std::string &prefix, int &n, int residue) {
  for (;;) {
    const std::string label = (prefix + std::to_string(n + 1)).substr(0, 8);
    ++n;
    if (!LabelHeldInResidue(ws, residue, label))
      return label;
  }
}

std::vector<std::string> NameAtoms(Workspace &ws, const NameControls &c) {
  std::vector<std::string> messages;
  // n starts at the number of atoms of the element already present, so with five carbon atoms the
  // first label tried is prefix + 6.
  int n = 0;
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    if (ws.AtomElem[i] == c.element)
      ++n;
  for (int i = 1; i <= ws.AsymHCount; ++i)
    if (ws.HElem[i] == c.element)
      ++n;
  const std::string p = Trim(c.prefix);
  // Only the prefix "H" or "h" turns the picks into hydrogen atoms; the element still comes from
  // the controls.
  const bool hydrogen = p == "H" || p == "h";
  // Name leaves the instruction lines as they are: those that named a renamed atom are told.
  std::vector<std::string> renamed, stillNaming;
  for (int e = 1; e <= ws.PickCount; ++e) {
    int k = ws.PickList[e][0];
    const int i = ws.PickList[e][1];
    // Labels only grow with n, so the first one too long ends the naming.
    int next = n;
    // Only a non-hydrogen atom that stays non-hydrogen keeps its residue; new atoms from peaks are
    // checked in residue 0.
    const int residue = k == NonH && !hydrogen ? ResidueOfAtom(ws, NonH, i) : 0;
    // The check previews on a copy of n, so it uses up no number.
    if (std::string tooLong = LongLabelRefusal(NextFreeLabel(ws, c.prefix, next, residue));
        !tooLong.empty()) {
      messages.push_back(tooLong);
      break;
    }
    if (k == NonH || k == Hydrogen) {
      // A hydrogen pick, or a non-hydrogen atom named as H, changes kind. Outside Cartesian mode
      // it is refused and left unchanged; otherwise it becomes a new peak at the same place.
      if (k == Hydrogen || hydrogen) {
        if (!ws.CartesianMode) {
          messages.push_back(k == NonH ? kNonHToH : kHRename);
          continue;
        }
        const int peak = TurnIntoPeak(ws, k, i);
        // The pick now names the selected new peak, and k = Peak lets the peak branch below turn
        // it into the requested atom.
        ws.PickList[e] = {Peak, peak};
        SetFlag(ws, Peak, peak, 1);
        k = Peak;
      } else {
        // A non-hydrogen atom named with a non-H prefix is relabelled in place, keeping its index
        // and parameters.
        SetFlag(ws, NonH, i, 0);
        ws.AtomElem[i] = c.element;
        const std::string old = Trim(ws.AtomLabels[i]);
        // The lines naming the atom are collected before the label changes, as they match its old
        // label.
        std::vector<std::string> naming = LinesNaming(ws, {{NonH, i}});
        ws.AtomLabels[i] = NextFreeLabel(ws, c.prefix, n, residue);
        // Only a change beyond letter case is reported; each naming line is listed once, however
        // many renamed atoms it names.
        if (!naming.empty() &&
            common::UpperAscii(old) != common::UpperAscii(Trim(ws.AtomLabels[i]))) {
          renamed.push_back(old + " is now " + Trim(ws.AtomLabels[i]));
          for (auto &l : naming)
            if (std::find(stillNaming.begin(), stillNaming.end(), l) == stillNaming.end())
              stillNaming.push_back(std::move(l));
        }
        continue;
      }
    }
    // Peaks picked directly and atoms just turned into peaks both become new atoms here.
    if (k == Peak)
      AtomFromPeak(ws, ws.PickList[e][1], hydrogen, c, n);
  }
  if (!stillNaming.empty()) {
    std::string text = "These instruction lines still name the old labels of atoms named here (";
    for (size_t k = 0; k < renamed.size(); ++k)
      text += (k ? ", " : "") + renamed[k];
    text += "); they were left as they stand and should be edited before the next refinement:";
    for (const auto &l : stillNaming)
      text += "\n" + l;
    messages.push_back(text);
  }
  return messages;
}

namespace {

int ResidueOf(const Workspace &ws, int kind, int i) {
  const auto &numbers = kind == NonH ? ws.AtomResiNumber : ws.HResiNumber;
  // Residue 0 for an index outside the table.
  return static_cast<size_t>(i) < numbers.size() ? numbers[static_cast<size_t>(i)] : 0;
}

// The new labels (by pick) that an atom kept out of the renumbering, or another pick, holds
// in the same residue.
std::vector<std::string> TakenLabels(const Workspace &ws, const std::vector<std::string> &fresh) {
  // Picked atoms all receive new labels, so their old labels cannot clash. Example: picks C1 and
  // C2 renumbered from 2 give C2 and C3. C2 is held only by a pick, so it passes; C3 held by an
  // unpicked atom of the same residue is taken.
  std::vector<std::string> taken;
  std::vector<std::vector<bool>> picked(3);
  picked[NonH].assign(static_cast<size_t>(ws.AsymAtomCount) + 1, false);
  picked[Hydrogen].assign(static_cast<size_t>(ws.AsymHCount) + 1, false);
  for (int e = 1; e <= ws.PickCount; ++e) {
    const int k = ws.PickList[e][0], i = ws.PickList[e][1];
    if ((k == NonH || k == Hydrogen) && i >= 1 && static_cast<size_t>(i) < picked[k].size())
      picked[k][static_cast<size_t>(i)] = true;
  }
  for (int e = 1; e <= ws.PickCount; ++e) {
    const int k = ws.PickList[e][0], i = ws.PickList[e][1];
    if (k != NonH && k != Hydrogen)
      continue;
    // fresh is 0-based in pick order, so pick e's new label is fresh[e - 1]; comparisons ignore
    // letter case.
    const std::string want = common::UpperAscii(Trim(fresh[static_cast<size_t>(e - 1)]));
    const int residue = ResidueOf(ws, k, i);
    bool clash = false;
    for (int kind : {NonH, Hydrogen}) {
      const auto &labels = kind == NonH ? ws.AtomLabels : ws.HLabels;
      const int n = kind == NonH ? ws.AsymAtomCount : ws.AsymHCount;
      for (int j = 1; j <= n && !clash; ++j)
        clash = !picked[kind][static_cast<size_t>(j)] && ResidueOf(ws, kind, j) == residue &&
                common::UpperAscii(Trim(labels[static_cast<size_t>(j)])) == want;
    }
    // Two earlier picks of the same residue that would receive the same label also clash.
    for (int o = 1; o < e && !clash; ++o) {
      const int ko = ws.PickList[o][0], io = ws.PickList[o][1];
      clash = (ko == NonH || ko == Hydrogen) && ResidueOf(ws, ko, io) == residue &&
              common::UpperAscii(Trim(fresh[static_cast<size_t>(o - 1)])) == want;
    }
    if (clash)
      taken.push_back(Trim(fresh[static_cast<size_t>(e - 1)]));
  }
  return taken;
}

// The refusal for the first new label longer than SHELXL reads, "" when none is.
std::string LongestRefusal(const std::vector<std::string> &fresh) {
  for (const auto &l : fresh)
    if (std::string tooLong = LongLabelRefusal(l); !tooLong.empty())
      return tooLong;
  return "";
}

std::string TakenMessage(const std::vector<std::string> &taken) {
  std::string list;
  for (const auto &l : taken)
    list += (list.empty() ? "" : ", ") + l;
  return "These labels are taken in their residue: " + list + ".  Nothing was renumbered.";
}

} // namespace

// Every check runs before any label changes, so a refusal leaves the workspace as it was and
// returns no pairs.
std::vector<RenamePair> RenumberWithNumbers(Workspace &ws, const NameControls &c,
                                            std::string *refusal) {
  std::vector<std::string> fresh;
  // Each pick takes firstNumber + e - 1, peaks too, so a picked peak uses up a number: C1, peak,
  // atom gives C1 and C3.
  for (int e = 1; e <= ws.PickCount; ++e)
    fresh.push_back((c.prefix + std::to_string(c.firstNumber + e - 1)).substr(0, 8));
  if (const std::string tooLong = LongestRefusal(fresh); !tooLong.empty()) {
    if (refusal)
      *refusal = tooLong + "  Nothing was renumbered.";
    return {};
  }
  if (const auto taken = TakenLabels(ws, fresh); !taken.empty()) {
    if (refusal)
      *refusal = TakenMessage(taken);
    return {};
  }
  std::vector<RenamePair> pairs;
  for (int e = 1; e <= ws.PickCount; ++e) {
    const int k = ws.PickList[e][0], i = ws.PickList[e][1];
    if (k != NonH && k != Hydrogen)
      continue;
    const std::string number = c.prefix + std::to_string(c.firstNumber + e - 1);
    std::string &label = k == NonH ? ws.AtomLabels[i] : ws.HLabels[i];
    // Each pair records the old label, the new one (not cut to 8) and the residue of the renamed
    // atom.
    pairs.push_back({Trim(label), Trim(number), ResidueOf(ws, k, i)});
    std::string l = number.substr(0, 8);
    // Labels shorter than 5 characters are padded with spaces, e.g. "C7" becomes "C7   ".
    if (l.size() < 5)
      l.resize(5, ' ');
    label = l;
  }
  // The selection is released only after labels have been changed.
  ReleaseSelection(ws);
  return pairs;
}

LetterRenumber RenumberWithLetters(Workspace &ws) {
  LetterRenumber r;
  std::vector<std::string> old;
  for (int e = 1; e <= ws.PickCount; ++e) {
    const int k = ws.PickList[e][0], i = ws.PickList[e][1];
    // Peaks have no old label; their entry is empty and their pair's residue is -1.
    old.push_back(k == NonH       ? common::UpperAscii(Trim(ws.AtomLabels[i]))
                  : k == Hydrogen ? common::UpperAscii(Trim(ws.HLabels[i]))
                                  : std::string());
  }
  // The stem is the first pick's upper-case label, cut to 8. A stem longer than 2 characters loses
  // a final letter: "C12A" gives "C12", "CA" stays "CA".
  std::string stem = old.empty() ? std::string() : old[0].substr(0, 8);
  if (stem.size() > 2) {
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(stem.back())));
    if (last >= 'A' && last <= 'Z')
      stem.pop_back();
  }
  stem = Trim(stem);
  for (int e = 1; e <= ws.PickCount; ++e) {
    std::string suffix;
    // Picks 1 to 26 get A to Z; later picks get their pick number and a message.
    if (e <= 26) {
      suffix = std::string(1, static_cast<char>('A' + e - 1));
    } else {
      r.messages.push_back(kLettersExceeded);
      suffix = std::to_string(e);
    }
    const int k = ws.PickList[e][0], i = ws.PickList[e][1];
    r.pairs.push_back({old[static_cast<size_t>(e - 1)], stem + suffix,
                       k == NonH || k == Hydrogen ? ResidueOf(ws, k, i) : -1});
  }
  std::vector<std::string> fresh;
  // The new labels are upper case and cut to 8 characters, but not padded as the numbered ones
  // are.
  for (const auto &p : r.pairs)
    fresh.push_back(common::UpperAscii(Trim(p.NewName)).substr(0, 8));
  if (const std::string tooLong = LongestRefusal(fresh); !tooLong.empty()) {
    r.pairs.clear();
    r.messages.push_back(tooLong + "  Nothing was renumbered.");
    return r;
  }
  if (const auto taken = TakenLabels(ws, fresh); !taken.empty()) {
    r.pairs.clear();
    r.messages.push_back(TakenMessage(taken));
    return r;
  }
  for (int e = 1; e <= ws.PickCount; ++e) {
    const int k = ws.PickList[e][0], i = ws.PickList[e][1];
    const std::string label = fresh[static_cast<size_t>(e - 1)];
    if (k == NonH)
      ws.AtomLabels[i] = label;
    else if (k == Hydrogen)
      ws.HLabels[i] = label;
  }
  ReleaseSelection(ws);
  return r;
}

namespace {

// An index beyond the mark table counts as unmarked.
bool Marked(const Workspace &ws, int kind, int i) {
  return i < static_cast<int>(ws.DeleteMarks[kind].size()) && ws.DeleteMarks[kind][i] == 1;
}

// The lines written before the atom in the file; the table grows so any index is valid.
std::vector<std::string> &LinesOf(Workspace &ws, int kind, int i) {
  Grow(ws.LinesBefore[kind], i);
  return ws.LinesBefore[kind][static_cast<size_t>(i)];
}

// An atom's comment goes with it; the place it leaves holds none.
void MoveComment(Workspace &ws, int kind, int from, int to) {
  auto &c = ws.AtomComments[kind];
  // Works when from equals to too, since the text is held aside before its slot is cleared.
  Grow(c, std::max(from, to));
  std::string moved = std::move(c[static_cast<size_t>(from)]);
  c[static_cast<size_t>(from)].clear();
  c[static_cast<size_t>(to)] = std::move(moved);
}

void Prepend(std::vector<std::string> &to, const std::vector<std::string> &lines) {
  to.insert(to.begin(), lines.begin(), lines.end());
}

// The non-hydrogen atom a hydrogen atom is written after: 0 outside the table or for a free atom,
// -1 ahead of every atom.
int AnchorOf(const Workspace &ws, int h) {
  return h < static_cast<int>(ws.HAnchor.size()) ? ws.HAnchor[static_cast<size_t>(h)] : 0;
}

// A hydrogen atom that rides: in an AFIX group, or with its Uiso tied to the atom before it.
bool Rides(const Workspace &ws, int h) {
  return ws.HAfixGroup[static_cast<size_t>(h)] > 0 || ws.HUiso[static_cast<size_t>(h)] < 0;
}

// An AFIX line starts in the first column, in any letter case; a line starting with a space does
// not count.
bool IsAfixLine(const std::string &l) {
  return !l.empty() && l[0] != ' ' && common::UpperAscii(l.substr(0, 4)) == "AFIX";
}

// A hydrogen atom that lost its parent or a member of its group becomes a free atom: no AFIX
// group, and a Uiso tied to a deleted parent fixed at the value it had.
void SetFree(Workspace &ws, int h, double parentU) {
  const size_t k = static_cast<size_t>(h);
  ws.HAfixGroup[k] = 0;
  auto &lines = LinesOf(ws, Hydrogen, h);
  lines.erase(std::remove_if(lines.begin(), lines.end(), IsAfixLine), lines.end());
  // A negative Uiso is a multiple of the parent's U. Example: -1.2 with parentU 0.05 gives a fixed
  // 0.06, code 10 at index 5. With parentU 0 the tie stays.
  if (ws.HUiso[k] < 0 && parentU > 0) {
    ws.HUiso[k] = -ws.HUiso[k] * parentU;
    Grow(ws.ParamCodes[Hydrogen], h);
    ws.ParamCodes[Hydrogen][k][5] = 10;
  }
}

std::string FreedMessage(const std::vector<std::string> &labels) {
  std::string list;
  for (const auto &l : labels)
    list += (list.empty() ? "" : ", ") + Trim(l);
  return "These hydrogen atoms lost the atom they rode on or a member of their AFIX group; they "
         "are kept as free atoms (AFIX 0) and should be placed again: " +
         list;
}

// The kept lines of deleted non-hydrogen atoms go to what followed the atom in the file: the
// first kept H atom written after it (so a RESI line stays ahead of that residue's H atoms),
// else the next kept atom, else the tail.
void CarryNonHLines(Workspace &ws) {
  // Runs before compaction, on the old indices. firstKeptH[a] ends as the lowest-numbered kept
  // hydrogen atom anchored on a, since the loop runs downwards and the last write wins.
  const int n = ws.AsymAtomCount;
  std::vector<int> firstKeptH(static_cast<size_t>(n) + 2, 0);
  for (int h = ws.AsymHCount; h >= 1; --h)
    if (const int a = AnchorOf(ws, h); a >= 1 && a <= n && !Marked(ws, Hydrogen, h))
      firstKeptH[static_cast<size_t>(a)] = h;
  // Downwards, so lines of earlier deleted atoms are prepended in front of later ones. Example:
  // atoms 3 and 4 deleted, 5 kept: 4's lines go to 5, then 3's go in front, keeping file order.
  for (int i = n; i >= 1; --i) {
    if (!Marked(ws, NonH, i) || LinesOf(ws, NonH, i).empty())
      continue;
    std::vector<std::string> lines = std::move(LinesOf(ws, NonH, i));
    LinesOf(ws, NonH, i).clear();
    int j = i;
    // Passes over deleted atoms that have no kept hydrogen atom.
    while (j <= n && Marked(ws, NonH, j) && firstKeptH[static_cast<size_t>(j)] == 0)
      ++j;
    // Stopped on a deleted atom with a kept hydrogen atom: that atom takes the lines, as it now
    // follows in the file.
    if (j <= n && Marked(ws, NonH, j))
      Prepend(LinesOf(ws, Hydrogen, firstKeptH[static_cast<size_t>(j)]), lines);
    else
      Prepend(j <= n ? LinesOf(ws, NonH, j) : ws.AtomListTail, lines);
  }
}

// The same for hydrogen atoms: the next kept H atom after the same parent, else the next
// kept non-hydrogen atom, else the tail. Runs after the non-hydrogen atoms are compacted.
void CarryHLines(Workspace &ws) {
  const int nh = ws.AsymHCount;
  for (int h = nh; h >= 1; --h) {
    if (!Marked(ws, Hydrogen, h) || LinesOf(ws, Hydrogen, h).empty())
      continue;
    std::vector<std::string> lines = std::move(LinesOf(ws, Hydrogen, h));
    LinesOf(ws, Hydrogen, h).clear();
    // A deleted hydrogen atom's AFIX lines are dropped rather than carried.
    lines.erase(std::remove_if(lines.begin(), lines.end(), IsAfixLine), lines.end());
    if (lines.empty())
      continue;
    // The anchors are already renumbered by the non-hydrogen compaction, so a + 1 is the next kept
    // non-hydrogen atom; anchor -1 hands the lines to atom 1.
    const int a = AnchorOf(ws, h);
    int next = 0;
    for (int g = h + 1; g <= nh && next == 0; ++g)
      if (!Marked(ws, Hydrogen, g) && AnchorOf(ws, g) == a)
        next = g;
    if (next != 0)
      Prepend(LinesOf(ws, Hydrogen, next), lines);
    else if (const int to = a < 0 ? 1 : a + 1; a != 0 && to <= ws.AsymAtomCount)
      Prepend(LinesOf(ws, NonH, to), lines);
    else
      Prepend(ws.AtomListTail, lines);
  }
}

} // namespace

std::vector<std::string> CompactMarkedAtoms(Workspace &ws) {
  std::vector<std::string> messages, freed;
  // Non-hydrogen atoms.
  const int disp1 = ws.AtomCount, asym1 = ws.AsymAtomCount;
  // Parents' U values are taken before compaction, as the riders of a deleted parent are fixed at
  // them afterwards.
  std::vector<double> parentU(static_cast<size_t>(asym1) + 1, 0.0);
  bool any = false;
  for (int i = 1; i <= disp1; ++i)
    any = any || Marked(ws, NonH, i);
  if (any) {
    // Lines move while the marks still sit on the old indices.
    CarryNonHLines(ws);
    for (int i = 1; i <= asym1; ++i)
      if (Marked(ws, NonH, i))
        parentU[static_cast<size_t>(i)] = EquivalentIsotropicU(ws, i);
    // Old index to new index, 0 for a deleted atom.
    std::vector<int> newIndex(static_cast<size_t>(disp1) + 1, 0);
    int j = 0, asymMarked = 0, marked = 0;
    for (int i = 1; i <= disp1; ++i) {
      if (Marked(ws, NonH, i)) {
        ++marked;
        if (i <= asym1)
          ++asymMarked;
        continue;
      }
      // Kept atoms slide down in order. Display fields move for every atom; the asymmetric-unit
      // tables only for atoms in the asymmetric unit, as copies have no own slots there.
      newIndex[static_cast<size_t>(i)] = ++j;
      ws.CartX[NonH][j] = ws.CartX[NonH][i];
      ws.CartY[NonH][j] = ws.CartY[NonH][i];
      ws.CartZ[NonH][j] = ws.CartZ[NonH][i];
      ws.AtomLabels[j] = ws.AtomLabels[i];
      ws.AtomElem[j] = ws.AtomElem[i];
      ws.DeleteMarks[NonH][j] = 0;
      SetFlag(ws, NonH, j, 0);
      if (i > asym1)
        continue;
      ws.FracX[NonH][j] = ws.FracX[NonH][i];
      ws.FracY[NonH][j] = ws.FracY[NonH][i];
      ws.FracZ[NonH][j] = ws.FracZ[NonH][i];
      ws.AtomOcc[j] = ws.AtomOcc[i];
      ws.AtomU11[j] = ws.AtomU11[i];
      ws.AtomU22[j] = ws.AtomU22[i];
      ws.AtomU33[j] = ws.AtomU33[i];
      ws.AtomU23[j] = ws.AtomU23[i];
      ws.AtomU13[j] = ws.AtomU13[i];
      ws.AtomU12[j] = ws.AtomU12[i];
      ws.AtomAniso[j] = ws.AtomAniso[i];
      ws.AtomPart[j] = ws.AtomPart[i];
      ws.AtomAfixGroup[j] = ws.AtomAfixGroup[i];
      ws.AtomResiClass[j] = ws.AtomResiClass[i];
      ws.AtomResiNumber[j] = ws.AtomResiNumber[i];
      ws.AtomResiChain[j] = ws.AtomResiChain[i];
      Grow(ws.ParamCodes[NonH], i);
      ws.ParamCodes[NonH][j] = ws.ParamCodes[NonH][i];
      Grow(ws.AtomInGroup, i);
      ws.AtomInGroup[j] = ws.AtomInGroup[i];
      // A self-move would empty the lines of every atom ahead of the first deleted one.
      if (j != i) {
        LinesOf(ws, NonH, j) = std::move(LinesOf(ws, NonH, i));
        LinesOf(ws, NonH, i).clear();
      }
      MoveComment(ws, NonH, i, j);
    }
    ws.AsymAtomCount -= asymMarked;
    ws.AtomCount -= marked;
    ws.AtomListChanged();
    // Atoms whose AtomAniso is neither 1 nor 0 count in neither total.
    ws.AnisoCount = ws.IsoCount = 0;
    for (int i = 1; i <= ws.AsymAtomCount; ++i) {
      if (ws.AtomAniso[i] == 1)
        ++ws.AnisoCount;
      else if (ws.AtomAniso[i] == 0)
        ++ws.IsoCount;
    }
    // Hydrogen atoms follow their parent's new number. Those whose parent is gone follow the
    // atom that stays before it; the riders among them become free atoms.
    for (int h = 1; h <= ws.AsymHCount; ++h) {
      const int a = AnchorOf(ws, h);
      // Free atoms (0) and atoms ahead of every atom (-1) keep their anchor.
      if (a < 1 || a > asym1)
        continue;
      // Example: with atoms 1 to 5 and 3 deleted, newIndex is 1, 2, 0, 3, 4. A hydrogen atom on 4
      // moves to 3; one on 3 follows 2; one on a deleted atom 1 gets -1.
      int to = newIndex[static_cast<size_t>(a)];
      if (to == 0) {
        for (int b = a - 1; b >= 1 && to == 0; --b)
          to = newIndex[static_cast<size_t>(b)];
        if (to == 0)
          to = -1; // ahead of every atom
        // Marked hydrogen atoms are going anyway, so only kept riders are freed.
        if (!Marked(ws, Hydrogen, h) && Rides(ws, h)) {
          freed.push_back(ws.HLabels[static_cast<size_t>(h)]);
          SetFree(ws, h, parentU[static_cast<size_t>(a)]);
        }
      }
      ws.HAnchor[static_cast<size_t>(h)] = to;
    }
  }

  // Hydrogen atoms.
  const int disp2 = ws.HCount, asym2 = ws.AsymHCount;
  any = false;
  for (int h = 1; h <= disp2; ++h)
    any = any || Marked(ws, Hydrogen, h);
  if (any) {
    // A deleted hydrogen atom's group number is cleared from the AtomAfixGroup of every
    // non-hydrogen atom that holds it.
    for (int h = 1; h <= asym2; ++h)
      if (Marked(ws, Hydrogen, h) && ws.HAfixGroup[h] > 0)
        for (int i = 1; i <= ws.AsymAtomCount; ++i)
          if (ws.AtomAfixGroup[i] == ws.HAfixGroup[h])
            ws.AtomAfixGroup[i] = 0;
    // Runs before the hydrogen atoms are compacted, on their old indices.
    CarryHLines(ws);
    // The other members of a group that lost one are free atoms now.
    for (int h = 1; h <= asym2; ++h) {
      const int g = ws.HAfixGroup[static_cast<size_t>(h)];
      if (Marked(ws, Hydrogen, h) || g <= 0)
        continue;
      bool broken = false;
      for (int o = 1; o <= asym2 && !broken; ++o)
        broken = Marked(ws, Hydrogen, o) && ws.HAfixGroup[static_cast<size_t>(o)] == g;
      if (broken) {
        freed.push_back(ws.HLabels[static_cast<size_t>(h)]);
        SetFree(ws, h, 0);
      }
    }
    // The same compaction as for non-hydrogen atoms, with the hydrogen tables.
    int j = 0, asymMarked = 0, marked = 0;
    for (int h = 1; h <= disp2; ++h) {
      if (Marked(ws, Hydrogen, h)) {
        ++marked;
        if (h <= asym2)
          ++asymMarked;
        continue;
      }
      ++j;
      ws.CartX[Hydrogen][j] = ws.CartX[Hydrogen][h];
      ws.CartY[Hydrogen][j] = ws.CartY[Hydrogen][h];
      ws.CartZ[Hydrogen][j] = ws.CartZ[Hydrogen][h];
      ws.HLabels[j] = ws.HLabels[h];
      ws.HElem[j] = ws.HElem[h];
      ws.DeleteMarks[Hydrogen][j] = 0;
      SetFlag(ws, Hydrogen, j, 0);
      if (h > asym2)
        continue;
      ws.FracX[Hydrogen][j] = ws.FracX[Hydrogen][h];
      ws.FracY[Hydrogen][j] = ws.FracY[Hydrogen][h];
      ws.FracZ[Hydrogen][j] = ws.FracZ[Hydrogen][h];
      ws.HOcc[j] = ws.HOcc[h];
      ws.HUiso[j] = ws.HUiso[h];
      // HAniso and HUaniso may be shorter than the other tables, so they grow first.
      Grow(ws.HAniso, h);
      Grow(ws.HUaniso, h);
      ws.HAniso[static_cast<size_t>(j)] = ws.HAniso[static_cast<size_t>(h)];
      ws.HUaniso[static_cast<size_t>(j)] = ws.HUaniso[static_cast<size_t>(h)];
      ws.HPart[j] = ws.HPart[h];
      ws.HAfixGroup[j] = ws.HAfixGroup[h];
      ws.HResiClass[j] = ws.HResiClass[h];
      ws.HResiNumber[j] = ws.HResiNumber[h];
      ws.HResiChain[j] = ws.HResiChain[h];
      Grow(ws.ParamCodes[Hydrogen], h);
      ws.ParamCodes[Hydrogen][j] = ws.ParamCodes[Hydrogen][h];
      Grow(ws.HAnchor, h);
      ws.HAnchor[static_cast<size_t>(j)] = ws.HAnchor[static_cast<size_t>(h)];
      // A self-move would empty the lines of every atom ahead of the first deleted one.
      if (j != h) {
        LinesOf(ws, Hydrogen, j) = std::move(LinesOf(ws, Hydrogen, h));
        LinesOf(ws, Hydrogen, h).clear();
      }
      MoveComment(ws, Hydrogen, h, j);
    }
    ws.AsymHCount -= asymMarked;
    ws.HCount -= marked;
    ws.AtomListChanged();
  }

  // Peaks.
  const int disp3 = ws.PeakCount, asym3 = ws.AsymPeakCount;
  any = false;
  for (int p = 1; p <= disp3; ++p)
    any = any || Marked(ws, Peak, p);
  if (any) {
    // Peaks are compacted the same way; they carry no lines, comments or groups.
    int j = 0, asymMarked = 0, marked = 0;
    for (int p = 1; p <= disp3; ++p) {
      if (Marked(ws, Peak, p)) {
        ++marked;
        if (p <= asym3)
          ++asymMarked;
        continue;
      }
      ++j;
      ws.CartX[Peak][j] = ws.CartX[Peak][p];
      ws.CartY[Peak][j] = ws.CartY[Peak][p];
      ws.CartZ[Peak][j] = ws.CartZ[Peak][p];
      ws.DeleteMarks[Peak][j] = 0;
      SetFlag(ws, Peak, j, 0);
      if (p > asym3)
        continue;
      ws.FracX[Peak][j] = ws.FracX[Peak][p];
      ws.FracY[Peak][j] = ws.FracY[Peak][p];
      ws.FracZ[Peak][j] = ws.FracZ[Peak][p];
      ws.PeakHeights[j] = ws.PeakHeights[p];
    }
    ws.AsymPeakCount -= asymMarked;
    ws.PeakCount -= marked;
  }
  // No mark outlives the compaction behind the new counts.
  for (int kind = 1; kind <= 3; ++kind)
    for (size_t i = static_cast<size_t>(DisplayCount(ws, kind)) + 1;
         i < ws.DeleteMarks[kind].size(); ++i)
      ws.DeleteMarks[kind][i] = 0;
  if (!freed.empty())
    messages.push_back(FreedMessage(freed));
  // The pick list named old indices, so it is emptied.
  ws.PickCount = 0;
  return messages;
}

namespace {

// The m of an AFIX code mn (0 when it is no number).
int AfixM(const std::string &code) {
  // m of an AFIX code mn is |code| / 10 and n is |code| % 10, e.g. "65" gives m 6 and n 5, "137"
  // gives m 13 and n 7.
  int c = 0;
  return common::TryParseInt(Trim(code), c) ? std::abs(c) / 10 : 0;
}
int AfixN(const std::string &code) {
  int c = 0;
  return common::TryParseInt(Trim(code), c) ? std::abs(c) % 10 : 0;
}

} // namespace

// A member less leaves a rigid group SHELXL cannot fit; from m = 17 on the group is fitted to
// FRAG m, atom by atom.
bool RigidAfixCode(const std::string &code) {
  const int m = AfixM(code);
  return m == 5 || m == 6 || m == 7 || m == 10 || m == 11 || m >= 17;
}

// The second token of the group's AFIX line, with its comment removed, comes first; otherwise
// AfixCodes[g]. "" for g below 1 or when neither exists.
std::string AfixGroupCode(const Workspace &ws, int g) {
  if (g < 1)
    return "";
  if (static_cast<size_t>(g) < ws.AfixLines.size()) {
    const auto items = SplitCommandTokens(Uncommented(ws.AfixLines[static_cast<size_t>(g)]));
    if (items.size() >= 2)
      return items[1];
  }
  return static_cast<size_t>(g) < ws.AfixCodes.size() ? ws.AfixCodes[g] : "";
}

namespace {

// Non-hydrogen membership comes from AtomInGroup, hydrogen membership from HAfixGroup.
int GroupOf(const Workspace &ws, int kind, int i) {
  if (kind == NonH)
    return i < static_cast<int>(ws.AtomInGroup.size()) ? ws.AtomInGroup[i] : 0;
  return ws.HAfixGroup[static_cast<size_t>(i)];
}

// The rigid groups that lose a marked member, with the groups that continue them (code m5)
// and the one such a continuation continues.
std::vector<bool> BrokenRigidGroups(const Workspace &ws) {
  const int count = ws.AfixGroupCount;
  std::vector<bool> broken(static_cast<size_t>(std::max(count, 0)) + 1, false);
  bool any = false;
  for (int kind : {NonH, Hydrogen})
    for (int i = 1; i <= (kind == NonH ? ws.AsymAtomCount : ws.AsymHCount); ++i)
      if (const int g = GroupOf(ws, kind, i);
          Marked(ws, kind, i) && g >= 1 && g <= count && RigidAfixCode(AfixGroupCode(ws, g)))
        broken[static_cast<size_t>(g)] = any = true;
  if (!any)
    return broken;
  // Continuations are followed only from groups that lost a member themselves, not from groups
  // just marked by the walk.
  const std::vector<bool> direct = broken;
  for (int g = 1; g <= count; ++g) {
    if (!direct[static_cast<size_t>(g)])
      continue;
    const int m = AfixM(AfixGroupCode(ws, g));
    // Backwards while the group is a continuation (n = 5): the previous group with the same m is
    // broken too. Example: groups 1 "66", 2 "65", 3 "65", a member of 3 marked: 2 and 1 are
    // broken, then the walk stops at 1 (n 6).
    for (int head = g; AfixN(AfixGroupCode(ws, head)) == 5;) {
      int b = head - 1;
      while (b >= 1 && AfixM(AfixGroupCode(ws, b)) != m)
        --b;
      if (b < 1)
        break;
      broken[static_cast<size_t>(b)] = true;
      head = b;
    }
    // Forwards, following groups of the same m with n = 5 are broken until the first one with
    // another n; groups of other m are passed over.
    for (int a = g + 1; a <= count; ++a) {
      if (AfixM(AfixGroupCode(ws, a)) != m)
        continue;
      if (AfixN(AfixGroupCode(ws, a)) != 5)
        break;
      broken[static_cast<size_t>(a)] = true;
    }
  }
  return broken;
}

// The members of the broken groups that stay, with the AFIX codes.
std::string BrokenMembers(const Workspace &ws, const std::vector<bool> &broken,
                          std::string *codes) {
  std::string list;
  for (int kind : {NonH, Hydrogen})
    for (int i = 1; i <= (kind == NonH ? ws.AsymAtomCount : ws.AsymHCount); ++i)
      if (const int g = GroupOf(ws, kind, i); g >= 1 && static_cast<size_t>(g) < broken.size() &&
                                              broken[static_cast<size_t>(g)] &&
                                              !Marked(ws, kind, i))
        list +=
            (list.empty() ? "" : ", ") + Trim(kind == NonH ? ws.AtomLabels[static_cast<size_t>(i)]
                                                           : ws.HLabels[static_cast<size_t>(i)]);
  // Each code is added once, looked up as text in the list built so far.
  if (codes)
    for (size_t g = 1; g < broken.size(); ++g)
      if (broken[g] &&
          codes->find("AFIX " + Trim(AfixGroupCode(ws, static_cast<int>(g)))) == std::string::npos)
        *codes +=
            (codes->empty() ? "AFIX " : ", AFIX ") + Trim(AfixGroupCode(ws, static_cast<int>(g)));
  return list;
}

// The members of broken groups become free atoms; the group's AFIX line before its first
// member goes (the writer closes and opens groups itself).
void FreeBrokenGroups(Workspace &ws, const std::vector<bool> &broken) {
  // A group's AFIX line is removed once, from the first member met: non-hydrogen atoms come first,
  // in index order. The line is looked up from the end of that member's preceding lines and must
  // match exactly.
  std::vector<bool> lineGone(broken.size(), false);
  for (int kind : {NonH, Hydrogen})
    for (int i = 1; i <= (kind == NonH ? ws.AsymAtomCount : ws.AsymHCount); ++i) {
      const int g = GroupOf(ws, kind, i);
      if (g < 1 || static_cast<size_t>(g) >= broken.size() || !broken[static_cast<size_t>(g)])
        continue;
      if (!lineGone[static_cast<size_t>(g)] && static_cast<size_t>(g) < ws.AfixLines.size()) {
        auto &lines = LinesOf(ws, kind, i);
        for (auto l = lines.rbegin(); l != lines.rend(); ++l)
          if (*l == ws.AfixLines[static_cast<size_t>(g)]) {
            // std::next(l).base() is the forward iterator of the element l points at.
            lines.erase(std::next(l).base());
            break;
          }
        lineGone[static_cast<size_t>(g)] = true;
      }
      if (kind == NonH)
        ws.AtomInGroup[static_cast<size_t>(i)] = 0;
      else
        ws.HAfixGroup[static_cast<size_t>(i)] = 0;
    }
  // AtomAfixGroup entries naming a broken group are cleared as well.
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    if (const int g = ws.AtomAfixGroup[static_cast<size_t>(i)];
        g >= 1 && static_cast<size_t>(g) < broken.size() && broken[static_cast<size_t>(g)])
      ws.AtomAfixGroup[static_cast<size_t>(i)] = 0;
}

} // namespace

AfixRelease ReleaseAfixGroup(Workspace &ws, int kind, int i, int group,
                             const ConfirmFunction &confirm) {
  AfixRelease out;
  // A group number outside the known groups changes nothing else and asks nothing.
  if (group < 1 || group > ws.AfixGroupCount) {
    if (kind == NonH)
      ws.AtomAfixGroup[static_cast<size_t>(i)] = 0; // an HFIX request withdrawn
    return out;
  }
  std::vector<bool> broken(static_cast<size_t>(ws.AfixGroupCount) + 1, false);
  const bool rigid = RigidAfixCode(AfixGroupCode(ws, group));
  if (rigid) {
    // The groups a delete of this atom would break, with those that continue them.
    Grow(ws.DeleteMarks[kind], i);
    // The atom is marked only while BrokenRigidGroups runs and then set back, so the question
    // lists the groups a delete would break without marking the atom.
    int &mark = ws.DeleteMarks[kind][static_cast<size_t>(i)];
    const int was = mark;
    mark = 1;
    broken = BrokenRigidGroups(ws);
    mark = was;
    broken.resize(static_cast<size_t>(ws.AfixGroupCount) + 1, false);
  }
  // The group itself is always freed, rigid or not; a group that is not rigid frees without
  // asking.
  broken[static_cast<size_t>(group)] = true;
  std::string codes;
  const std::string members = BrokenMembers(ws, broken, &codes);
  // Only a rigid group asks, and only when a confirm function is given; No returns with refused
  // set and nothing changed.
  if (rigid && confirm &&
      !confirm("These atoms of a rigid group (" + codes +
               ") would be free atoms (AFIX 0): " + members +
               "\n\nSHELXL fits a rigid group only with all of its atoms.  Free the whole "
               "group?  (No: nothing is changed.)")) {
    out.refused = true;
    return out;
  }
  FreeBrokenGroups(ws, broken);
  out.message =
      rigid ? "These atoms of a rigid group (" + codes + ") are free atoms now (AFIX 0): " + members
            : "SHELXL cannot keep an AFIX group without one of its atoms, so the "
              "whole group (" +
                  codes + ") is freed; these atoms are free atoms now (AFIX 0): " + members;
  return out;
}

DeleteOutcome DeleteMarkedAtoms(Workspace &ws, const ConfirmFunction &confirm) {
  DeleteOutcome out;
  // Everything is gathered while the marks are still on the current indices: the going atoms, the
  // lines naming them and the broken rigid groups.
  const std::vector<GoingAtom> going = MarkedAtoms(ws);
  std::vector<std::string> classWide;
  const std::vector<std::string> named = LinesNamingAtoms(ws, going, &classWide);
  const std::vector<bool> broken = BrokenRigidGroups(ws);
  std::string codes;
  const std::string members = BrokenMembers(ws, broken, &codes);
  // One question covers lines and groups, and it is asked only when there is something to tell.
  const bool ask = confirm && !(named.empty() && classWide.empty() && members.empty());
  const std::string groupNote =
      members.empty()
          ? ""
          : "These atoms of a rigid group (" + codes +
                ") lose a member of the group and would be free atoms (AFIX 0): " + members;
  if (ask && !confirm(DeleteNamedLinesQuestion(named, classWide, groupNote))) {
    // No unmarks every atom of each kind, so nothing is deleted and no mark is left for a later
    // compaction.
    for (int kind = 1; kind <= 3; ++kind)
      std::fill(ws.DeleteMarks[kind].begin(), ws.DeleteMarks[kind].end(), 0);
    return out;
  }
  if (!members.empty()) {
    FreeBrokenGroups(ws, broken);
    out.messages.push_back(
        "These atoms of a rigid group (" + codes +
        ") lost a member of the group and are free atoms now (AFIX 0): " + members);
  }
  // Names are taken out of the instruction lines before compaction, while the going atoms still
  // hold their indices.
  const NamesTakenOut t = TakeNamesOut(ws, going);
  if (!t.removed.empty())
    out.messages.push_back(RemovedLinesMessage(t.removed));
  if (!t.classWide.empty() && !ask) // those the question listed are not named again
    out.messages.push_back(ClassWideKeptMessage(t.classWide));
  std::vector<std::string> m = CompactMarkedAtoms(ws);
  out.messages.insert(out.messages.end(), m.begin(), m.end());
  out.deleted = true;
  return out;
}

} // namespace orva
