/*
 * Runs the Apply action of the checked mouse mode on the current picks and gathers in an
 * ApplyResult the messages and follow-up flags (redraws, connection detection, renames, view
 * turns) for the caller to act on. The mode is tested by a fixed sequence of if-blocks and one
 * switch, so only the blocks whose condition matches do anything, in that order. The instruction
 * modes insert header lines through the helpers in the anonymous namespace. Name and Delete are
 * refused while symmetry copies are shown. Any call that finds something picked ends by recounting
 * the cell contents.
 */
#include "orva/editing/apply.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/editing/atom_actions.h"
#include "orva/editing/picking.h"
#include "orva/editing/rename_delete.h"
#include "orva/editing/restraint_lines.h"
#include "orva/editing/selection.h"
#include "orva/shelx/formula.h"
#include "orva/shelx/header_lines.h"
#include "orva/view/bonds.h"

namespace orva {

const char *const kDfixDistanceNotNumber =
    "The DFIX distance box (dist(A)) must hold a number, such as 1.54. Nothing was inserted.";
const char *const kDfixEsdNotNumber =
    "The DFIX esd box (error) must hold a number, such as 0.03. Nothing was inserted.";

const char *const kPlaneNeedsThree =
    "At least 3 atoms should be selected to conduct plane calculation!";
const char *const kAlignNeedsTwo =
    "Align Vector turns the view by the vector between two atoms: pick exactly two.";

namespace {

using M = MouseMode;

// Name and Delete renumber the tables of the asymmetric unit: not while copies are shown.
bool Expanded(const Workspace &ws) {
  // Any of the three display counts differing from its asymmetric count means grown copies of
  // atoms, hydrogens or peaks are on screen.
  return ws.AtomCount != ws.AsymAtomCount || ws.HCount != ws.AsymHCount ||
         ws.PeakCount != ws.AsymPeakCount;
}

void Append(std::vector<std::string> &to, const std::vector<std::string> &from) {
  // Keeps the helper's messages in their order after those already collected.
  to.insert(to.end(), from.begin(), from.end());
}

bool IsNumber(const std::string &text) {
  double v;
  // Text holding only blanks or control characters counts as not a number before TryParseDouble is
  // asked.
  return !common::TrimControl(text).empty() && common::TryParseDouble(text, v);
}

// HFIX, ANIS, SADI, FLAT, SAME and DELU.
void InsertInstruction(Workspace &ws, M mode, const ApplyControls &c, ApplyResult &r) {
  std::vector<int> named;
  // BuildInstruction fills `named` with the indices of the atoms the line names; an empty line
  // means nothing is inserted and no marks are set.
  const std::string line = BuildInstruction(ws, mode, c.hfixM, c.hfixN, named);
  if (!line.empty()) {
    // One built instruction may be split over several header lines; the header limit CmdMax
    // applies to the insertion.
    InsertHeaderLines(ws.Doc, ws.Limits.CmdMax, SplitInstruction(line));
    // The marks for the writer follow only a line that went in.
    for (int i : named) {
      if (mode == M::HFIX)
        ws.AtomAfixGroup[i] = -1;
      if (mode == M::ANIS)
        ws.AtomAniso[i] = -1;
    }
  }
  // The selection and its memory are dropped even when no line went in, so a refused instruction
  // still clears the picks.
  ReleaseSelection(ws);
  ws.SelectionMemory.reset();
  r.selMemCleared = true;
  r.redraws = 1;
}

void InsertDfix(Workspace &ws, const ApplyControls &c, ApplyResult &r) {
  // DFIX needs exactly two picks (PickList is 1-based), and neither may be of kind 3; otherwise it
  // returns silently with the selection kept.
  if (ws.PickCount != 2 || ws.PickList[1][0] == 3 || ws.PickList[2][0] == 3)
    return;
  // An empty or misspelt box would give SHELXL a wrong target: the boxes must hold numbers.
  if (!IsNumber(c.dfixDistance)) {
    r.messages.push_back(kDfixDistanceNotNumber);
    return;
  }
  if (!IsNumber(c.dfixEsd)) {
    r.messages.push_back(kDfixEsdNotNumber);
    return;
  }
  // DfixLine receives the trimmed box texts themselves, not parsed values. Unlike the other
  // instructions, DFIX leaves SelectionMemory alone.
  InsertHeaderLines(
      ws.Doc, ws.Limits.CmdMax,
      {DfixLine(ws, common::TrimControl(c.dfixDistance), common::TrimControl(c.dfixEsd))});
  ReleaseSelection(ws);
  r.redraws = 1;
}

void InsertBind(Workspace &ws, ApplyResult &r) {
  // BIND needs exactly two picks, both of kind 1.
  if (ws.PickCount != 2 || ws.PickList[1][0] != 1 || ws.PickList[2][0] != 1)
    return;
  auto &bonds = ws.Bonds[NhBonds];
  // The bond list is checked first, so a full list throws before the header is changed.
  if (static_cast<int>(bonds.size()) >= ws.Limits.ConMax)
    throw common::CapacityError(BondCapacityMessage("nhbonds", ws.Limits.ConMax));
  InsertHeaderLines(ws.Doc, ws.Limits.CmdMax, {BindLine(ws)});
  // The picked pair is stored so the drawn NH bond agrees with the inserted BIND line.
  bonds.push_back({ws.PickList[1][1], ws.PickList[2][1]});
  ReleaseSelection(ws);
  r.redraws = 1;
}

} // namespace

ApplyResult ApplyButton(Workspace &ws, const ApplyControls &controls) {
  ApplyResult r;
  // With no picks, `ran` stays false and not even the cell recount runs.
  if (ws.PickCount <= 0)
    return r;
  r.ran = true;
  const M mode = ws.Mouse.Mode;
  // AlignVec with any count but two gives the message and skips both its centering and its turns;
  // the common tail still runs.
  bool alignOk = mode == M::AlignVec && ws.PickCount == 2;
  if (mode == M::AlignVec && !alignOk)
    r.messages.push_back(kAlignNeedsTwo);
  if (mode == M::Adopt) { // row 1
    Append(r.messages, AdoptCopies(ws));
    // Adopt moves atoms, so the bonds must be found again.
    r.detectConnection = true;
    r.redraws = 1;
  }
  if (mode == M::MoveGrp) { // row 2
    r.groupMove = SearchGroupMove(ws);
    if (!r.groupMove)
      r.messages.push_back(kNoGroupTarget);
  }
  // Center and a valid AlignVec both start by centering on pick 1. Only Center redraws here,
  // because AlignVec redraws after its turns.
  if (mode == M::Center || alignOk) { // row 3
    CenterOnFirstEntry(ws);
    if (mode == M::Center)
      r.redraws = 1;
  }
  if (mode == M::BeISO) { // row 4
    MakeIsotropic(ws);
    r.redraws = 1;
  }
  if (mode == M::PARAM) // row 5: the selection stays for the window's "Update"
    r.showParamWindow = true;
  if (mode == M::Adjust) { // row 6
    // AdjustFromView forgets the SelectionMemory itself; selMemCleared reports that to the caller.
    AdjustFromView(ws);
    r.selMemCleared = true;
    r.redraws = 1;
  }
  if (mode == M::PART) { // row 7
    SetPart(ws, controls.part);
    r.redraws = 1;
  }
  switch (mode) { // rows 8 to 10
  case M::HFIX:
  case M::ANIS:
  case M::SADI:
  case M::FLAT:
  case M::SAME:
  case M::DELU:
    InsertInstruction(ws, mode, controls, r);
    break;
  case M::DFIX:
    InsertDfix(ws, controls, r);
    break;
  case M::BIND:
    InsertBind(ws, r);
    break;
  default:
    break;
  }
  // A Name or Delete request while copies are shown gives only the refusal. Renumber is not
  // compacting, so it runs in the else branch whether or not copies are shown.
  const bool compacting = mode == M::Name || mode == M::Delete;
  if (compacting && Expanded(ws)) {
    r.messages.push_back(kExpandedDenied);
  } else {
    if (mode == M::Name) // row 11
      Append(r.messages, NameAtoms(ws, {controls.element, controls.prefix, controls.firstNumber}));
    if (mode == M::Renumber) { // rows 12 and 13
      if (controls.letters) {
        LetterRenumber lr = RenumberWithLetters(ws);
        Append(r.messages, lr.messages);
        r.renames = std::move(lr.pairs);
      } else {
        // The pick count is taken before renumbering, because it sets where the next series
        // starts.
        const int picked = ws.PickCount;
        std::string refusal;
        r.renames = RenumberWithNumbers(
            ws, {controls.element, controls.prefix, controls.firstNumber}, &refusal);
        if (refusal.empty())
          r.nextFirstNumber = std::min(500, controls.firstNumber + picked);
        else
          r.messages.push_back(refusal);
      }
      if (r.renames && r.renames->empty())
        r.renames.reset(); // refused: the instruction lines stay as they are
      r.redraws = 1;
      r.duplicationCheck = true;
    }
    if (compacting) { // row 14
      if (mode == M::Delete)
        for (int n = 1; n <= ws.PickCount; ++n) {
          // Each picked entry gets a delete mark in the table of its kind; the table grows with
          // zeros when the index lies beyond its end.
          auto &marks = ws.DeleteMarks[ws.PickList[n][0]];
          const int i = ws.PickList[n][1];
          if (i >= static_cast<int>(marks.size()))
            marks.resize(static_cast<size_t>(i) + 1, 0);
          marks[static_cast<size_t>(i)] = 1;
        }
      const DeleteOutcome d =
          DeleteMarkedAtoms(ws, mode == M::Name ? ConfirmFunction() : controls.confirmDelete);
      Append(r.messages, d.messages);
      // The selection is released only when nothing was deleted, but PickCount is zeroed in every
      // case.
      if (!d.deleted)
        ReleaseSelection(ws);
      ws.PickCount = 0;
      r.fvarUpdate = true;
      r.detectConnection = true;
      r.redraws = 1;
    }
  }
  if (mode == M::MemSelect) { // row 15
    MemSelect(ws);
    r.redraws = 1;
  }
  if (mode == M::MemUnselc) { // row 16
    MemUnselect(ws);
    r.redraws = 1;
  }
  if (mode == M::CalcPlane) { // row 17
    // A plane needs at least three picks; the plane window does the calculation.
    if (ws.PickCount > 2)
      r.calcPlane = true;
    else
      r.messages.push_back(kPlaneNeedsThree);
  }
  if (alignOk) { // row 18: the two atoms are picked again
    // CenterOnFirstEntry released the selection, so the two atoms are flagged again and PickCount
    // is restored; PickList still holds both entries.
    ws.PickCount = 2;
    for (int n = 1; n <= 2; ++n) {
      auto &flags = ws.SelFlags[ws.PickList[n][0]];
      const int i = ws.PickList[n][1];
      if (i < static_cast<int>(flags.size()))
        flags[static_cast<size_t>(i)] = 1;
    }
    const int k1 = ws.PickList[1][0], i1 = ws.PickList[1][1];
    const int k2 = ws.PickList[2][0], i2 = ws.PickList[2][1];
    // This is the vector from pick 1 to pick 2 in view coordinates, which are centered on pick 1
    // by now. For example, pick 2 at (1, 2, 0) gives a Locate vector of (1, 2, 0).
    ws.LocateX = ws.CartX[k2][i2] - ws.CartX[k1][i1];
    ws.LocateY = ws.CartY[k2][i2] - ws.CartY[k1][i1];
    ws.LocateZ = ws.CartZ[k2][i2] - ws.CartZ[k1][i1];
    r.turns = AlignVectorTurns(ws.LocateX, ws.LocateY, ws.LocateZ, controls.alignAxis,
                               controls.alignPositive);
    r.redraws = 1;
  }
  // Every call that ran ends here, whatever the mode did or refused.
  CountCellContents(ws);
  return r;
}

} // namespace orva
