#include "orva/shelx/header_lines.h"

#include "common/errors.h"
#include "common/text_file.h"

#include <algorithm>

namespace orva {
namespace {

std::vector<int *> AllMarkers(HeaderRows &r) {
  return {&r.CellRow, &r.ZerrRow, &r.SfacRow, &r.UnitRow, &r.LsRow,
          &r.FmapRow, &r.PlanRow, &r.ExtiRow, &r.WghtRow, &r.SpcgRow};
}

void EnsureRoom(InsDocument &doc, int cmdMax, int added) {
  if (doc.HeaderCount + added > cmdMax + 1)
    throw common::CapacityError(HeaderCapacityMessage(cmdMax));
  if (static_cast<int>(doc.HeaderLines.size()) < doc.HeaderCount)
    doc.HeaderLines.resize(static_cast<size_t>(doc.HeaderCount));
}

// Puts `lines` in place of rows [row, row + removed) and keeps the table's size.
void Splice(InsDocument &doc, int row, int removed, const std::vector<std::string> &lines) {
  auto &h = doc.HeaderLines;
  size_t oldSize = h.size();
  h.erase(h.begin() + row, h.begin() + row + removed);
  h.insert(h.begin() + row, lines.begin(), lines.end());
  doc.HeaderCount += static_cast<int>(lines.size()) - removed;
  h.resize(std::max(oldSize, static_cast<size_t>(doc.HeaderCount)));
}

} // namespace

std::string HeaderCapacityMessage(int cmdMax) {
  return "The number of instruction lines (cmd_max) exceeds the Maximum allowed (" +
         std::to_string(cmdMax) + ")!!";
}

int *MarkerOfLine(HeaderRows &r, std::string_view line) {
  std::string key = common::UpperAscii(line.substr(0, 4));
  if (common::UpperAscii(line.substr(0, 8)) == "REM SPCG")
    return &r.SpcgRow;
  if (key == "CELL")
    return &r.CellRow;
  if (key == "ZERR")
    return &r.ZerrRow;
  if (key == "SFAC")
    return &r.SfacRow;
  if (key == "UNIT")
    return &r.UnitRow;
  if (key == "L.S." || key == "CGLS")
    return &r.LsRow;
  if (key == "FMAP")
    return &r.FmapRow;
  if (key == "PLAN")
    return &r.PlanRow;
  if (key == "EXTI")
    return &r.ExtiRow;
  if (key == "WGHT")
    return &r.WghtRow;
  return nullptr;
}

void DeriveHeaderRows(InsDocument &doc) {
  doc.Rows = HeaderRows{};
  for (int m = 0; m < doc.HeaderCount && m < static_cast<int>(doc.HeaderLines.size()); ++m)
    if (int *marker = MarkerOfLine(doc.Rows, doc.HeaderLines[static_cast<size_t>(m)]))
      *marker = m;
}

int InsertHeaderLines(InsDocument &doc, int cmdMax, const std::vector<std::string> &lines) {
  int k = static_cast<int>(lines.size());
  if (k == 0)
    return doc.Rows.LsRow;
  EnsureRoom(doc, cmdMax, k);
  // Without an L.S./CGLS line the new lines close the header, so TITL stays first.
  int p = doc.Rows.LsRow > 0 ? doc.Rows.LsRow : doc.HeaderCount;
  Splice(doc, p, 0, lines);
  for (int *m : AllMarkers(doc.Rows))
    if (m != &doc.Rows.LsRow && *m > p)
      *m += k;
  if (doc.Rows.LsRow > 0)
    doc.Rows.LsRow += k;
  return p;
}

void ReplaceHeaderLine(InsDocument &doc, int cmdMax, int row,
                       const std::vector<std::string> &lines) {
  int k = static_cast<int>(lines.size());
  EnsureRoom(doc, cmdMax, k - 1);
  Splice(doc, row, 1, lines);
  for (int *m : AllMarkers(doc.Rows))
    if (*m > row)
      *m += k - 1;
}

void RemoveHeaderLine(InsDocument &doc, int row) {
  if (row < 1 || row >= doc.HeaderCount)
    return;
  EnsureRoom(doc, doc.HeaderCount, 0);
  Splice(doc, row, 1, {});
  DeriveHeaderRows(doc);
}

} // namespace orva
