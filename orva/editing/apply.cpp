#include "orva/editing/apply.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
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

namespace {

using M = MouseMode;

bool IsNumber(const std::string &text) {
  double v;
  return !common::TrimControl(text).empty() && common::TryParseDouble(text, v);
}

// HFIX, ANIS, SADI, FLAT, SAME and DELU.
void InsertInstruction(Workspace &ws, M mode, const ApplyControls &c, ApplyResult &r) {
  std::vector<int> named;
  const std::string line = BuildInstruction(ws, mode, c.hfixM, c.hfixN, named);
  if (!line.empty()) {
    InsertHeaderLines(ws.Doc, ws.Limits.CmdMax, SplitInstruction(line));
    // The marks for the writer follow only a line that went in.
    for (int i : named) {
      if (mode == M::HFIX)
        ws.AtomAfixGroup[i] = -1;
      if (mode == M::ANIS)
        ws.AtomAniso[i] = -1;
    }
  }
  ReleaseSelection(ws);
  ws.SelectionMemory.reset();
  r.selMemCleared = true;
  r.redraws = 1;
}

void InsertDfix(Workspace &ws, const ApplyControls &c, ApplyResult &r) {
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
  InsertHeaderLines(
      ws.Doc, ws.Limits.CmdMax,
      {DfixLine(ws, common::TrimControl(c.dfixDistance), common::TrimControl(c.dfixEsd))});
  ReleaseSelection(ws);
  r.redraws = 1;
}

void InsertBind(Workspace &ws, ApplyResult &r) {
  if (ws.PickCount != 2 || ws.PickList[1][0] != 1 || ws.PickList[2][0] != 1)
    return;
  auto &bonds = ws.Bonds[NhBonds];
  if (static_cast<int>(bonds.size()) >= ws.Limits.ConMax)
    throw common::CapacityError(BondCapacityMessage("nhbonds", ws.Limits.ConMax));
  InsertHeaderLines(ws.Doc, ws.Limits.CmdMax, {BindLine(ws)});
  bonds.push_back({ws.PickList[1][1], ws.PickList[2][1]});
  ReleaseSelection(ws);
  r.redraws = 1;
}

} // namespace

ApplyResult ApplyButton(Workspace &ws, const ApplyControls &controls) {
  ApplyResult r;
  if (ws.PickCount <= 0)
    return r;
  r.ran = true;
  const M mode = ws.Mouse.Mode;
  switch (mode) {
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
  case M::MemSelect:
    MemSelect(ws);
    r.redraws = 1;
    break;
  case M::MemUnselc:
    MemUnselect(ws);
    r.redraws = 1;
    break;
  default:
    break; // the other actions come with their own commands
  }
  CountCellContents(ws);
  return r;
}

} // namespace orva
