/*
 * Builds the peaks window table from the asymmetric peaks and the peak-to-atom bonds in Bonds[3].
 * It deletes a run of peaks while keeping selection flags, delete marks, picks and the table in
 * step, and formats table rows as printed lines.
 */
#include "orva/shelx/peak_table.h"

#include "common/number_text.h"
#include "common/text_file.h"

#include <algorithm>

namespace orva {
namespace {

std::string Cut(const std::string &s, size_t n) {
  return s.substr(0, n);
}

} // namespace

std::vector<PeakTableRow> PeakTableRows(const Workspace &ws,
                                        const std::function<double(int, int)> &distance) {
  std::vector<PeakTableRow> rows;
  rows.push_back({"Peaks", "Height", "X", "Y", "Z", " ", "Nearest", "Distance"});
  // Each entry pairs a peak number (b[0]) with a non-H atom index (b[1]).
  const auto &pk = ws.Bonds[3];
  for (int i = 1; i <= ws.AsymPeakCount; ++i) {
    size_t n = static_cast<size_t>(i);
    PeakTableRow r;
    r[0] = "Pk." + std::to_string(i);
    r[1] = Cut(common::FormatGeneral(ws.PeakHeights[n]), 10);
    r[2] = Cut(common::FormatGeneral(ws.FracX[Peak][n]), 10);
    r[3] = Cut(common::FormatGeneral(ws.FracY[Peak][n]), 10);
    r[4] = Cut(common::FormatGeneral(ws.FracZ[Peak][n]), 10);
    // 1000 serves as the not-found mark; the strict comparison keeps the first of equal distances.
    double best = 1000;
    int atom = 0;
    for (const auto &b : pk)
      if (b[0] == i) {
        double d = distance(i, b[1]);
        if (d < best) {
          best = d;
          atom = b[1];
        }
      }
    // An atom index outside the label table also gives NONE, leaving the distance column empty.
    if (best == 1000 || atom < 1 || static_cast<size_t>(atom) >= ws.AtomLabels.size()) {
      r[6] = "NONE";
    } else {
      r[6] = ws.AtomLabels[static_cast<size_t>(atom)];
      r[7] = Cut(common::FormatGeneral(best), 6);
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

bool DeletePeaks(Workspace &ws, int first, int count, std::vector<PeakTableRow> *table) {
  if (first < 1 || count < 1 || first + count - 1 > ws.AsymPeakCount)
    return false;
  const size_t k = Peak;
  auto &sel = ws.SelFlags[k];
  auto flag = [&sel](size_t i) { return i < sel.size() ? sel[i] : 0; };
  // Later peaks move forward by count: with first 2, count 2 and 5 peaks, peak 4 goes to 2 and
  // peak 5 to 3, and the loop stops there.
  for (int j = first; j + count <= ws.AsymPeakCount; ++j) {
    size_t to = static_cast<size_t>(j), from = static_cast<size_t>(j + count);
    if (to < sel.size())
      sel[to] = flag(from); // a picked peak stays picked under its new number
    ws.CartX[k][to] = ws.CartX[k][from];
    ws.CartY[k][to] = ws.CartY[k][from];
    ws.CartZ[k][to] = ws.CartZ[k][from];
    ws.PeakHeights[to] = ws.PeakHeights[from];
    ws.FracX[k][to] = ws.FracX[k][from];
    ws.FracY[k][to] = ws.FracY[k][from];
    ws.FracZ[k][to] = ws.FracZ[k][from];
    if (table && from < table->size())
      for (size_t c = 1; c < 8; ++c)
        (*table)[to][c] = (*table)[from][c];
  }
  for (int j = first; j <= ws.AsymPeakCount; ++j)
    ws.DeleteMarks[k][static_cast<size_t>(j)] = 0;
  // Only the vacated tail slots lose their selection; for 5 peaks and count 2 these are 4 and 5,
  // never below first.
  for (int j = std::max(first, ws.AsymPeakCount - count + 1); j <= ws.AsymPeakCount; ++j)
    if (static_cast<size_t>(j) < sel.size())
      sel[static_cast<size_t>(j)] = 0;
  ws.AsymPeakCount -= count;
  ws.PeakCount = ws.AsymPeakCount;
  // The table keeps its heading row plus one row per remaining peak.
  if (table && table->size() > static_cast<size_t>(ws.AsymPeakCount) + 1)
    table->resize(static_cast<size_t>(ws.AsymPeakCount) + 1);
  // Picks of deleted peaks go; picks of the peaks behind them follow their new numbers.
  auto &picks = ws.PickList;
  int kept = 0;
  // Picks are compacted in place; kept never passes i, so no entry is overwritten before it is
  // read. With first 2 and count 2, a pick of peak 3 is dropped and a pick of peak 5 becomes 3.
  for (int i = 1; i <= ws.PickCount && static_cast<size_t>(i) < picks.size(); ++i) {
    std::array<int, 2> p = picks[static_cast<size_t>(i)];
    if (p[0] == Peak && p[1] >= first) {
      if (p[1] < first + count)
        continue;
      p[1] -= count;
    }
    picks[static_cast<size_t>(++kept)] = p;
  }
  ws.PickCount = kept;
  return true;
}

std::vector<std::string> PeakPrintLines(const std::vector<PeakTableRow> &table) {
  std::vector<std::string> lines;
  for (const auto &r : table) {
    std::string line;
    for (size_t c = 0; c < 7; ++c) {
      std::string t = common::TrimControl(r[c]);
      // Texts of 12 or more characters are kept whole, which pushes the later columns right;
      // column 7 is appended unpadded.
      if (t.size() < 12)
        t.resize(12, ' ');
      line += t;
    }
    lines.push_back(line + common::TrimControl(r[7]));
  }
  return lines;
}

} // namespace orva
