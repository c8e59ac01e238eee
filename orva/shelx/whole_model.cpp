/*
 * Whole-model commands on the Workspace: inverting the asymmetric unit through 1/2, 1/2, 1/2,
 * checking the header's symmetry operators, listing what the inversion leaves to the user, and
 * replacing the peaks with those read from another file's lines. InvertCaveat reads only the
 * document, parameter codes and labels, not coordinates, so it gives the same text before or after
 * InvertStructure. ReadOverlayPeaks parses every peak into a local list before it writes anything.
 * It then grows the peak tables to fit, fills them from slot 1, and drops the peak entries from
 * the pick list.
 */
#include "orva/shelx/whole_model.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/model/file_buffer.h"
#include "orva/shelx/free_variables.h"
#include "orva/shelx/label_renaming.h"
#include "orva/shelx/symmetry_cards.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <tuple>

namespace orva {
namespace {

// Brings a translation into 0..23 even when it is negative: -6 gives ((-6 % 24) + 24) % 24 = 18.
int Reduced(int t) {
  return ((t % 24) + 24) % 24;
}

} // namespace

bool InversionKeepsTheGroup(const InsDocument &doc) {
  std::set<CardOperator> ops;
  if (!HeaderOperators(doc, ops))
    return true; // nothing to judge by
  // `op` is a copy, so negating its translations leaves the set unchanged; every negated operator
  // must also be in the set, e.g. a translation of 6 must meet its partner 18.
  for (CardOperator op : ops) {
    for (int &t : op.t)
      t = Reduced(-t);
    if (!ops.count(op))
      return false;
  }
  return true;
}

void InvertStructure(Workspace &ws) {
  // Resetting the displayed counts to the asymmetric ones drops the symmetry copies, which follow
  // the asymmetric entries in each table.
  ws.AtomCount = ws.AsymAtomCount;
  ws.HCount = ws.AsymHCount;
  ws.PeakCount = ws.AsymPeakCount;
  // Indexed by the kind value itself, so each kind in the loop below reads its own asymmetric
  // count.
  const int counts[4] = {0, ws.AsymAtomCount, ws.AsymHCount, ws.AsymPeakCount};
  for (int kind : {NonH, Hydrogen, Peak})
    for (int i = 1; i <= counts[kind]; ++i) {
      size_t k = static_cast<size_t>(kind), n = static_cast<size_t>(i);
      // A table shorter than its count ends that kind early instead of writing past its end;
      // tables are 1-based.
      if (n >= ws.FracX[k].size())
        break;
      // 1 - x reflects through 1/2: x = 0.25 becomes 0.75. The Cartesian tables are not touched
      // here.
      ws.FracX[k][n] = 1 - ws.FracX[k][n];
      ws.FracY[k][n] = 1 - ws.FracY[k][n];
      ws.FracZ[k][n] = 1 - ws.FracZ[k][n];
    }
}

std::string InvertCaveat(const Workspace &ws) {
  std::string text;
  if (!InversionKeepsTheGroup(ws.Doc))
    text = "The space group of LATT/SYMM does not go into itself under the inversion: the "
           "inverted structure also needs the enantiomorphic space group or an origin shift. "
           "Check LATT/SYMM before the next refinement!";
  std::vector<std::string> tied;
  for (int kind : {NonH, Hydrogen}) {
    int n = kind == NonH ? ws.AsymAtomCount : ws.AsymHCount;
    const auto &codes = ws.ParamCodes[static_cast<size_t>(kind)];
    const auto &labels = kind == NonH ? ws.AtomLabels : ws.HLabels;
    // An atom is listed once: the inner loop breaks at the first of x, y, z (codes 1..3) whose
    // free variable is 2 or more.
    for (int i = 1; i <= n && static_cast<size_t>(i) < codes.size(); ++i)
      for (int p = 1; p <= 3; ++p)
        if (FreeVariableOf(codes[static_cast<size_t>(i)][static_cast<size_t>(p)]) >= 2) {
          tied.push_back(common::TrimControl(labels[static_cast<size_t>(i)]));
          break;
        }
  }
  if (!tied.empty()) {
    std::string names;
    for (const auto &t : tied)
      names += (names.empty() ? "" : ", ") + t;
    // Two spaces separate the space-group warning from the tied-atoms sentence when both are
    // present; each alone starts the text.
    text += std::string(text.empty() ? "" : "  ") + "The coordinates of " + names +
            " are tied to free variables and are written from them: invert those free "
            "variables by hand!";
  }
  return text;
}

bool ReadOverlayPeaks(Workspace &ws, const std::vector<std::string> &buffer) {
  if (!HasTitlHead(buffer))
    return false;
  int start = 0;
  // The last row whose trimmed text begins "Q1 " wins, so a later peak block overrides an earlier
  // one; row 0, the TITL head, is never taken.
  for (size_t r = 1; r < buffer.size(); ++r)
    if (common::TrimControl(buffer[r]).substr(0, 3) == "Q1 ")
      start = static_cast<int>(r);
  struct Found {
    double x, y, z, height;
  };
  std::vector<Found> peaks;
  if (start > 0) {
    for (size_t r = static_cast<size_t>(start); r < buffer.size(); ++r) {
      const std::string &row = buffer[r];
      // This test uses the untrimmed row, so a peak row must begin with 'Q' in its first column.
      if (row.empty() || row[0] != 'Q')
        continue;
      std::vector<std::string> items = SplitCommandTokens(row);
      if (items.size() < 8)
        continue; // a word that begins with Q, no peak
      // Searches for item 8 after the end of item 7, so an earlier identical item is not matched;
      // the height runs from there to the end of the line.
      size_t at = row.find(items[7], row.find(items[6]) + items[6].size());
      std::string height = common::TrimControl(row.substr(at));
      // Checked before each append: with AtmMax 100, the 101st peak throws while the workspace is
      // still unchanged.
      if (static_cast<int>(peaks.size()) + 1 > ws.Limits.AtmMax)
        throw common::CapacityError("The number of peaks exceeds the Maximum allowed (" +
                                    std::to_string(ws.Limits.AtmMax) + ")!!");
      peaks.push_back({common::ParseDouble(items[2]), common::ParseDouble(items[3]),
                       common::ParseDouble(items[4]), common::ParseDouble(height)});
    }
    ws.Doc.PeaksStartRow = start;
    ws.Doc.PeaksEndRow = static_cast<int>(buffer.size()) - 1;
  } else {
    ws.Doc.PeaksStartRow = ws.Doc.PeaksEndRow = 0;
  }
  const size_t k = Peak;
  // Slot 0 is unused, hence +1; tables only grow, so a smaller overlay leaves old entries beyond
  // the new count.
  size_t need = peaks.size() + 1;
  for (auto *t : {&ws.FracX[k], &ws.FracY[k], &ws.FracZ[k], &ws.CartX[k], &ws.CartY[k],
                  &ws.CartZ[k], &ws.PeakHeights})
    if (t->size() < need)
      t->resize(need);
  for (auto *t : {&ws.DeleteMarks[k], &ws.SelFlags[k]})
    if (t->size() < need)
      t->resize(need);
  for (size_t i = 0; i < peaks.size(); ++i) {
    ws.FracX[k][i + 1] = peaks[i].x;
    ws.FracY[k][i + 1] = peaks[i].y;
    ws.FracZ[k][i + 1] = peaks[i].z;
    ws.PeakHeights[i + 1] = peaks[i].height;
    ws.DeleteMarks[k][i + 1] = 0;
    ws.SelFlags[k][i + 1] = 0;
  }
  // Overlaid peaks have no symmetry copies, so the displayed and asymmetric counts are equal.
  ws.PeakCount = ws.AsymPeakCount = static_cast<int>(peaks.size());
  // Picks of the old peaks would name the new ones.
  auto &picks = ws.PickList;
  // Compacts the pick list in place and keeps its order: picks [atom, peak, atom] become [atom,
  // atom] with PickCount 2.
  int kept = 0;
  for (int i = 1; i <= ws.PickCount && static_cast<size_t>(i) < picks.size(); ++i)
    if (picks[static_cast<size_t>(i)][0] != Peak)
      picks[static_cast<size_t>(++kept)] = picks[static_cast<size_t>(i)];
  ws.PickCount = kept;
  return true;
}

} // namespace orva
