#include "orva/shelx/job_commands.h"

#include "common/text_file.h"
#include "orva/shelx/header_lines.h"

#include <array>
#include <utility>

namespace orva {

std::string JobCommandLine(int number) {
  static const std::array<const char *, 8> lines = {"",         "ACTA",     "BOND",    "ANIS",
                                                    "SPEC 0.2", "TEMP 296", "BOND $H", "CONF"};
  return number >= 1 && number <= 7 ? lines[static_cast<size_t>(number)] : "";
}

bool ReplaceJobLine(InsDocument &doc, int row, const std::string &text) {
  if (row < 0 || row >= doc.HeaderCount || row >= static_cast<int>(doc.HeaderLines.size()))
    return false;
  std::string t = common::TrimControl(text);
  // The file must keep starting with its TITL line, or it could not be opened again.
  if (row == 0 && common::UpperAscii(std::string_view(t).substr(0, 4)) != "TITL")
    return false;
  doc.HeaderLines[static_cast<size_t>(row)] = t;
  DeriveHeaderRows(doc);
  return true;
}

int MoveJobLine(InsDocument &doc, int row, bool down) {
  int other = down ? row + 1 : row - 1;
  if (row < 1 || other < 1 || row >= doc.HeaderCount || other >= doc.HeaderCount ||
      other >= static_cast<int>(doc.HeaderLines.size()))
    return -1;
  std::swap(doc.HeaderLines[static_cast<size_t>(row)], doc.HeaderLines[static_cast<size_t>(other)]);
  HeaderRows &r = doc.Rows;
  for (int *m : {&r.CellRow, &r.ZerrRow, &r.SfacRow, &r.UnitRow, &r.LsRow, &r.FmapRow, &r.PlanRow,
                 &r.ExtiRow, &r.WghtRow, &r.SpcgRow}) {
    if (*m == row)
      *m = other;
    else if (*m == other)
      *m = row;
  }
  return other;
}

} // namespace orva
