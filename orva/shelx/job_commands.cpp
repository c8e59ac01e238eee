/*
 * Edits header lines of an InsDocument for the job-command window: command numbers map to fixed
 * instruction text, a replaced line keeps TITL first and the indent of blank-led rows, TEMP is
 * held to a single line, and neighbouring rows swap. ReplaceJobLine sets the markers again through
 * DeriveHeaderRows, while MoveJobLine trades them itself.
 */
#include "orva/shelx/job_commands.h"

#include "common/text_file.h"
#include "orva/shelx/header_lines.h"

#include <array>
#include <utility>

namespace orva {

std::string JobCommandLine(int number) {
  // Slot 0 is empty so command number n reads lines[n]; for example, 5 gives "TEMP 23".
  static const std::array<const char *, 8> lines = {"",         "ACTA",    "BOND",    "ANIS",
                                                    "SPEC 0.2", "TEMP 23", "BOND $H", "CONF"};
  return number >= 1 && number <= 7 ? lines[static_cast<size_t>(number)] : "";
}

bool ReplaceJobLine(InsDocument &doc, int row, const std::string &text) {
  if (row < 0 || row >= doc.HeaderCount || row >= static_cast<int>(doc.HeaderLines.size()))
    return false;
  std::string t = common::TrimControl(text);
  // The file must keep starting with its TITL line, or it could not be opened again.
  if (row == 0 && common::UpperAscii(std::string_view(t).substr(0, 4)) != "TITL")
    return false;
  const std::string &old = doc.HeaderLines[static_cast<size_t>(row)];
  // Only rows after TITL whose old text begins with a blank get leading blanks put back in front
  // of the trimmed text.
  if (row > 0 && !old.empty() && old[0] == ' ') {
    // The blanks typed before the text, or else those of the line replaced.
    size_t typed = text.find_first_not_of(' ');
    // For example, typed "   REM x" keeps its three blanks, while "REM x" over old "  REM y" takes
    // the old two.
    std::string lead = typed != std::string::npos && typed > 0
                           ? text.substr(0, typed)
                           : old.substr(0, old.find_first_not_of(' '));
    t = lead + t;
  }
  doc.HeaderLines[static_cast<size_t>(row)] = t;
  DeriveHeaderRows(doc);
  return true;
}

bool IsTempLine(const std::string &line) {
  if (line.empty() || line[0] == ' ')
    return false; // a comment or continuation line
  std::string t = common::UpperAscii(common::TrimControl(line));
  // rfind at 0 tests for a prefix, and the check on t[4] keeps longer words such as "TEMPX" from
  // matching.
  return t.rfind("TEMP", 0) == 0 && (t.size() == 4 || t[4] == ' ' || t[4] == '\t');
}

int AddJobCommand(InsDocument &doc, int cmdMax, int number) {
  std::string line = JobCommandLine(number);
  if (line.empty())
    return -1;
  if (IsTempLine(line)) {
    // One TEMP line stays, where the first stood: another would give SHELXL a second value.
    int first = -1;
    // Row 0 is TITL, so the scan starts at 1.
    for (int r = 1; r < doc.HeaderCount && r < static_cast<int>(doc.HeaderLines.size()); ++r) {
      if (!IsTempLine(doc.HeaderLines[static_cast<size_t>(r)]))
        continue;
      if (first < 0) {
        first = r;
        ReplaceJobLine(doc, r, line);
      } else {
        // r-- steps back so the line that follows, now at row r, is checked next.
        RemoveHeaderLine(doc, r--);
      }
    }
    // With no TEMP line in the header, the command is inserted like any other.
    if (first >= 0)
      return first;
  }
  return InsertHeaderLines(doc, cmdMax, {line});
}

int MoveJobLine(InsDocument &doc, int row, bool down) {
  int other = down ? row + 1 : row - 1;
  // Row 0 and neighbours outside the header are refused, so TITL never moves.
  if (row < 1 || other < 1 || row >= doc.HeaderCount || other >= doc.HeaderCount ||
      other >= static_cast<int>(doc.HeaderLines.size()))
    return -1;
  std::swap(doc.HeaderLines[static_cast<size_t>(row)], doc.HeaderLines[static_cast<size_t>(other)]);
  HeaderRows &r = doc.Rows;
  // Markers on the two swapped rows trade places, so each still points at its own keyword line.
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
