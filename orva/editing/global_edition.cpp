/*
 * Runs one GlobalOp over rows of (label, kind, index) from the atom list, keeps the selected list
 * (whose empty state is a single row of empty strings), and finds the selected rows again after
 * the model changes. Deletion takes two steps: ApplyGlobal only sets DeleteMarks and
 * runApplyDelete, and GlobalDelete later calls DeleteMarkedAtoms, refusing and clearing the marks
 * while symmetry copies are shown. Deleting all H atoms first moves the lines kept before them
 * onto non-H atoms. The coordinate shift moves only the asymmetric unit, and ShiftTiedMessage
 * names the atoms whose tied coordinates the file would not carry.
 */
#include "orva/editing/global_edition.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/editing/fixing_codes.h"
#include "orva/editing/picking.h"
#include "orva/editing/selection.h"
#include "orva/shelx/formula.h"

#include <algorithm>
#include <cmath>

namespace orva {

const char *const kNoHAtom = "No H_Atom!";
const char *const kFvarFirstDefined =
    "The requested FVAR should be first defined at the Fixing/FVAR menu!";
const char *const kIsoTreated = "These Non_Hs are treated isotropically!";
const char *const kGlobalHAniso = "Hydrogen atoms may not be treated anisotropically in Orva!";
const char *const kShiftTiedCoordinates =
    "These atoms' shifted coordinates refer to free variables, so the saved file keeps them "
    "where they were: ";

namespace {

size_t U(int i) {
  return static_cast<size_t>(i);
}

bool IsKeptLine(const std::string &l) {
  // AFIX lines of removed H atoms go with them; everything else stays in the file.
  return !(l.size() >= 4 && l[0] != ' ' && common::UpperAscii(l.substr(0, 4)) == "AFIX");
}

// Before the H atoms go, the lines kept before them move to the next non-H atom (or the end).
void KeepLinesOfHydrogens(Workspace &ws) {
  // No H lines stored means nothing to move.
  if (ws.LinesBefore[2].empty())
    return;
  const int n = ws.AsymAtomCount;
  std::vector<std::vector<std::string>> moved(U(n) + 2);
  for (int h = 1; h <= ws.AsymHCount && U(h) < ws.LinesBefore[2].size(); ++h) {
    int anchor = U(h) < ws.HAnchor.size() ? ws.HAnchor[U(h)] : 0;
    // Anchor -1 sends the lines before non-H atom 1, anchor a in 1..n before atom a + 1, and
    // anything else to slot n + 1, the AtomListTail. Example: n 5, anchor 5 gives slot 6, the
    // tail.
    int next = anchor == -1 ? 1 : (anchor >= 1 && anchor <= n ? anchor + 1 : n + 1);
    for (const auto &l : ws.LinesBefore[2][U(h)])
      if (IsKeptLine(l))
        moved[U(next)].push_back(l);
    ws.LinesBefore[2][U(h)].clear();
  }
  for (int i = 1; i <= n + 1; ++i) {
    if (moved[U(i)].empty())
      continue;
    auto &target =
        i <= n && U(i) < ws.LinesBefore[1].size() ? ws.LinesBefore[1][U(i)] : ws.AtomListTail;
    // The moved lines go in front of the target's own lines and keep their order among themselves.
    target.insert(target.begin(), moved[U(i)].begin(), moved[U(i)].end());
  }
}

// The parameter range is inclusive: 5 to 10 covers U11 and the other five U.
void SetCodes(Workspace &ws, int k, int i, int from, int to, double code) {
  for (int p = from; p <= to; ++p)
    ws.ParamCodes[U(k)][U(i)][U(p)] = code;
}

} // namespace

std::vector<GlobalRow> GlobalAtomRows(const Workspace &ws) {
  std::vector<GlobalRow> rows;
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    rows.push_back({ws.AtomLabels[U(i)], "1", std::to_string(i)});
  for (int h = 1; h <= ws.AsymHCount; ++h)
    rows.push_back({ws.HLabels[U(h)], "2", std::to_string(h)});
  return rows;
}

bool IsEmptyList(const std::vector<GlobalRow> &list) {
  return list.empty() || (list.size() == 1 && list[0] == GlobalRow{});
}

// The placeholder row is dropped first, and rows already present are skipped. Example: {{}} with
// rows {A, A} gives {A}; adding nothing to {{}} gives {{}} again.
void AddRows(std::vector<GlobalRow> &list, const std::vector<GlobalRow> &rows) {
  if (IsEmptyList(list))
    list.clear();
  for (const auto &r : rows)
    if (std::find(list.begin(), list.end(), r) == list.end())
      list.push_back(r);
  if (list.empty())
    list.push_back({});
}

void RemoveRows(std::vector<GlobalRow> &list, int first, int last) {
  // The bounds are clamped: on three rows, first -1 and last 9 remove all three and leave the
  // placeholder.
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(list.size()) - 1);
  if (first <= last)
    list.erase(list.begin() + first, list.begin() + last + 1);
  if (list.empty())
    list.push_back({});
}

// Unlike the selected list, no placeholder row is added.
std::vector<GlobalRow> HydrogenRows(const std::vector<GlobalRow> &atoms) {
  std::vector<GlobalRow> out;
  for (const auto &r : atoms)
    if (r[1] == "2")
      out.push_back(r);
  return out;
}

GlobalResult ApplyGlobal(Workspace &ws, GlobalOp op, const std::vector<GlobalRow> &list,
                         const GlobalInputs &in) {
  GlobalResult r;
  if (op == GlobalOp::None)
    return r;
  if (op == GlobalOp::DeleteAllHs) {
    // The list plays no part here: every H atom goes, the non-H AFIX groups are reset and
    // AfixCodes are emptied.
    KeepLinesOfHydrogens(ws);
    for (int i = 1; i <= ws.AsymAtomCount; ++i)
      ws.AtomAfixGroup[U(i)] = 0;
    ws.AfixGroupCount = 0;
    for (auto &c : ws.AfixCodes)
      c.clear();
    ws.AsymHCount = 0;
    ws.HCount = 0;
    ws.AtomListChanged();
    r.redraw = true;
    return r;
  }
  double code = 0;
  if (op == GlobalOp::SetFvar) {
    // The code is read and checked once before any atom changes; a refused code leaves everything
    // untouched.
    code = common::ParseDouble(common::TrimControl(in.code));
    std::string refusal = CodeRefusal(code, ws.FvarCount);
    if (!refusal.empty()) {
      r.messages.push_back(refusal == kNewFvarFirst ? kFvarFirstDefined : refusal);
      return r;
    }
  }
  bool isoShown = false;
  for (const auto &row : list) {
    const int k = common::ParseInt(common::TrimControl(row[1]));
    const int i = common::ParseInt(common::TrimControl(row[2]));
    // Rows with another kind or an index out of range change nothing.
    if ((k != 1 && k != 2) || i < 1 || i > (k == 1 ? ws.AsymAtomCount : ws.AsymHCount))
      continue; // a row left from another structure
    const size_t a = U(i);
    switch (op) {
    case GlobalOp::Delete:
      ws.DeleteMarks[U(k)][a] = 1;
      r.runApplyDelete = true;
      break;
    case GlobalOp::Population:
      SetParameterValue(ws, k, i, 4, common::ParseDouble(common::TrimControl(in.occupancy)));
      break;
    case GlobalOp::FixXYZ:
      // Code 10 fixes a parameter and 0 leaves it refined.
      SetCodes(ws, k, i, 1, 3, 10);
      break;
    case GlobalOp::UnfixXYZ:
      SetCodes(ws, k, i, 1, 3, 0);
      break;
    case GlobalOp::FixPopulation:
      SetCodes(ws, k, i, 4, 4, 10);
      break;
    case GlobalOp::UnfixPopulation:
      SetCodes(ws, k, i, 4, 4, 0);
      break;
    case GlobalOp::FixU11:
      SetCodes(ws, k, i, 5, 5, 10);
      break;
    case GlobalOp::UnfixU11:
      SetCodes(ws, k, i, 5, 5, 0);
      break;
    case GlobalOp::FixAllUij:
      SetCodes(ws, k, i, 5, 10, 10);
      break;
    case GlobalOp::UnfixAllUij:
      SetCodes(ws, k, i, 5, 10, 0);
      break;
    case GlobalOp::ReleaseAfix:
      if (k == 1) {
        // Clearing a non-H atom's group also clears every H atom of that group, and clearing an H
        // atom's group clears every non-H atom of that group.
        const int g = ws.AtomAfixGroup[a];
        for (int h = 1; h <= ws.AsymHCount; ++h)
          if (ws.HAfixGroup[U(h)] == g)
            ws.HAfixGroup[U(h)] = 0;
        ws.AtomAfixGroup[a] = 0;
      } else {
        const int g = ws.HAfixGroup[a];
        for (int j = 1; j <= ws.AsymAtomCount; ++j)
          if (ws.AtomAfixGroup[U(j)] == g)
            ws.AtomAfixGroup[U(j)] = 0;
        ws.HAfixGroup[a] = 0;
      }
      break;
    case GlobalOp::AnisoIntoIso: {
      const double u = common::ParseDouble(common::TrimControl(in.uiso));
      if (k == 1) {
        if (!isoShown)
          r.messages.push_back(kIsoTreated);
        isoShown = true;
        // The Uiso goes into U11, the other five U become 0 and their codes 0, and the code of U11
        // is kept.
        ws.AtomU11[a] = u;
        ws.AtomAniso[a] = 0;
        ws.AtomU22[a] = ws.AtomU33[a] = ws.AtomU23[a] = ws.AtomU13[a] = ws.AtomU12[a] = 0;
        SetCodes(ws, k, i, 6, 10, 0);
      } else {
        ws.HUiso[a] = u;
        if (a < ws.HAniso.size())
          ws.HAniso[a] = 0; // isotropic from now on
      }
      break;
    }
    case GlobalOp::SetFvar: {
      const int p = in.param;
      ws.ParamCodes[U(k)][a][U(p)] = code;
      // An H atom with p from 6 ends the whole run: its code goes back to 0, while rows already
      // handled keep theirs.
      if (k == 2 && p >= 6) {
        r.messages.push_back(kGlobalHAniso);
        ws.ParamCodes[U(k)][a][U(p)] = 0;
        return r;
      }
      DecodeTiedParameter(ws, k, i, p);
      break;
    }
    default:
      break;
    }
  }
  return r;
}

std::vector<GlobalRow> FollowRows(const std::vector<GlobalRow> &selected,
                                  const std::vector<GlobalRow> &atoms) {
  std::vector<GlobalRow> kept;
  // Example: selected {C5, 1, 7} after atom 3 was deleted finds {C5, 1, 6} by label and kind; a
  // label that occurs twice is dropped.
  for (const auto &row : selected) {
    if (row == GlobalRow{})
      continue;
    if (std::find(atoms.begin(), atoms.end(), row) != atoms.end()) {
      kept.push_back(row);
      continue;
    }
    // Atoms before it went or came: the label finds it, unless residues repeat the label.
    const GlobalRow *only = nullptr;
    int found = 0;
    for (const auto &a : atoms)
      if (a[0] == row[0] && a[1] == row[1]) {
        only = &a;
        ++found;
      }
    if (found == 1)
      kept.push_back(*only);
  }
  // Building on the placeholder merges duplicates and turns an empty result into one empty row.
  std::vector<GlobalRow> out{GlobalRow{}};
  AddRows(out, kept);
  return out;
}

ApplyResult GlobalDelete(Workspace &ws, const ConfirmFunction &confirm) {
  ApplyResult r;
  if (ws.AtomCount != ws.AsymAtomCount || ws.HCount != ws.AsymHCount ||
      ws.PeakCount != ws.AsymPeakCount) {
    // A mark left behind would be deleted by the next compaction.
    for (auto &marks : ws.DeleteMarks)
      std::fill(marks.begin(), marks.end(), 0);
    r.messages.push_back(kExpandedDenied);
    return r;
  }
  const DeleteOutcome d = DeleteMarkedAtoms(ws, confirm);
  r.messages = d.messages;
  if (!d.deleted)
    return r;
  // The picks pointed into the tables as they were (the compaction already dropped their count).
  for (auto &flags : ws.SelFlags)
    std::fill(flags.begin(), flags.end(), 0);
  EmptySelection(ws);
  r.ran = true;
  // The result asks the caller to update the free variables, detect connections and redraw once.
  r.fvarUpdate = true;
  r.detectConnection = true;
  r.redraws = 1;
  CountCellContents(ws);
  return r;
}

void ShiftAllCoordinates(Workspace &ws, int sx, int sy, int sz) {
  // Setting the shown counts to the asymmetric counts drops every symmetry copy before the shift.
  ws.AtomCount = ws.AsymAtomCount;
  ws.HCount = ws.AsymHCount;
  ws.PeakCount = ws.AsymPeakCount;
  const int counts[4] = {0, ws.AsymAtomCount, ws.AsymHCount, ws.AsymPeakCount};
  for (size_t k = 1; k <= 3; ++k)
    for (int i = 1; i <= counts[k]; ++i) {
      // Only fractional coordinates move; the view coordinates are left as they are.
      ws.FracX[k][U(i)] += sx;
      ws.FracY[k][U(i)] += sy;
      ws.FracZ[k][U(i)] += sz;
    }
}

std::string ShiftTiedMessage(const Workspace &ws, int sx, int sy, int sz) {
  const int shifts[4] = {0, sx, sy, sz};
  const int counts[3] = {0, ws.AsymAtomCount, ws.AsymHCount};
  std::string labels;
  for (size_t k = 1; k <= 2; ++k) {
    const auto &names = k == 1 ? ws.AtomLabels : ws.HLabels;
    for (int i = 1; i <= counts[k] && U(i) < ws.ParamCodes[k].size(); ++i) {
      bool tied = false;
      for (size_t p = 1; p <= 3; ++p) {
        const double code = ws.ParamCodes[k][U(i)][p];
        // A coordinate counts when its own shift is non-zero and its code is at least 10 in size
        // but not +-10. Example: sx 1 with x code 21 lists the atom, x code 10 does not, and sy 0
        // with y code 31 does not.
        tied = tied || (shifts[p] != 0 && std::fabs(code) >= 10 && code != 10 && code != -10);
      }
      if (tied)
        labels += (labels.empty() ? "" : " ") + common::TrimControl(names[U(i)]);
    }
  }
  return labels.empty() ? std::string() : kShiftTiedCoordinates + labels;
}

} // namespace orva
