/*
 * Edits the header table of an instruction document while keeping its row markers (CELL, SFAC,
 * UNIT, L.S. and the others) on their lines. Insertions and replacements go through Splice, which
 * never shrinks the table, and then shift the markers behind the edited row by the net count;
 * removal instead derives every marker again from the lines. ImportHtabSuggestions builds on these
 * to put suggested HTAB and EQIV lines in place of a bare row, after any header EQIV they depend
 * on.
 */
#include "orva/shelx/header_lines.h"

#include "common/errors.h"
#include "common/text_file.h"
#include "orva/shelx/instruction_key.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace orva {
namespace {

std::vector<int *> AllMarkers(HeaderRows &r) {
  return {&r.CellRow, &r.ZerrRow, &r.SfacRow, &r.UnitRow, &r.LsRow,
          &r.FmapRow, &r.PlanRow, &r.ExtiRow, &r.WghtRow, &r.SpcgRow};
}

// Besides the cmdMax + 1 limit, the table grows to HeaderCount so that Splice never erases or
// inserts past its end.
void EnsureRoom(InsDocument &doc, int cmdMax, int added) {
  if (doc.HeaderCount + added > cmdMax + 1)
    throw common::CapacityError(HeaderCapacityMessage(cmdMax));
  if (static_cast<int>(doc.HeaderLines.size()) < doc.HeaderCount)
    doc.HeaderLines.resize(static_cast<size_t>(doc.HeaderCount));
}

// Puts `lines` in place of rows [row, row + removed) and keeps the table's size.
void Splice(InsDocument &doc, int row, int removed, const std::vector<std::string> &lines) {
  // Erasing shifts the tail up and the final resize pads it back with empty strings, so removing
  // one row of 10 counted in a 50-row table leaves 9 counted and 50 held.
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
  // Tested before the four-letter keys, since "REM " itself matches none of them.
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
  // Markers start at 0, meaning absent; when a keyword appears twice the later row wins.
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
  // Every marker behind p moves by k. Example: UNIT at 5, L.S. at 6, FMAP at 7, two lines
  // inserted: they take rows 6 and 7, L.S. moves to 8, FMAP to 9, UNIT stays.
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
  // A marker at row itself stays and so points at the first replacement line.
  for (int *m : AllMarkers(doc.Rows))
    if (*m > row)
      *m += k - 1;
}

int HeaderInstructionEnd(const InsDocument &doc, int row) {
  const int n = std::min(doc.HeaderCount, static_cast<int>(doc.HeaderLines.size()));
  int end = row + 1;
  // A row joins the instruction only when the row above carries on and the row itself reads as a
  // continuation.
  while (end < n && CarriesOnToNextRow(doc.HeaderLines[static_cast<size_t>(end - 1)]) &&
         IsContinuationRow(doc.HeaderLines[static_cast<size_t>(end)]))
    ++end;
  return end;
}

void RemoveHeaderLine(InsDocument &doc, int row) {
  if (row < 1 || row >= doc.HeaderCount)
    return;
  // With cmdMax set to HeaderCount this cannot throw; it only grows the table before the splice.
  EnsureRoom(doc, doc.HeaderCount, 0);
  Splice(doc, row, 1, {});
  // Markers are derived again from the lines, so the marker of the removed line drops to 0 or to
  // another line of that keyword.
  DeriveHeaderRows(doc);
}

namespace {

// An instruction compared as SHELXL reads it: upper case, single blanks, no comment.
std::string Normalised(std::string_view line) {
  std::string out;
  // "htab  O1 O2 ! x" gives "HTAB O1 O2": any run of characters at or below a blank is one
  // separator.
  std::string_view s = line.substr(0, line.find('!'));
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ')
      ++i;
    size_t j = i;
    while (j < s.size() && static_cast<unsigned char>(s[j]) > ' ')
      ++j;
    if (j > i)
      out += (out.empty() ? "" : " ") + common::UpperAscii(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool IsHtabOrEqiv(std::string_view line) {
  std::string k = common::UpperAscii(line.substr(0, 4));
  return k == "HTAB" || k == "EQIV";
}

// The code an EQIV line defines ("$1"), upper-cased; empty for any other line.
std::string EquivalentCode(std::string_view line) {
  std::string n = Normalised(line);
  if (n.rfind("EQIV ", 0) != 0)
    return "";
  // Without a blank after the code, the count npos takes the rest of the line.
  size_t e = n.find(' ', 5);
  return n.substr(5, e == std::string::npos ? e : e - 5);
}

// The codes "$n" a line refers to through "_$n".
std::vector<std::string> UsedCodes(std::string_view line) {
  std::vector<std::string> out;
  std::string n = Normalised(line);
  // Only "_$" followed by a digit counts; "O2_$3" gives "$3".
  for (size_t p = n.find("_$"); p != std::string::npos; p = n.find("_$", p + 2)) {
    size_t e = p + 2;
    while (e < n.size() && std::isdigit(static_cast<unsigned char>(n[e])))
      ++e;
    if (e > p + 2)
      out.push_back(n.substr(p + 1, e - p - 1));
  }
  return out;
}

} // namespace

std::vector<std::string> ImportHtabSuggestions(InsDocument &doc, int cmdMax, int bareRow,
                                               const std::vector<std::string> &suggested) {
  std::set<std::string> held;
  std::map<std::string, int> definedAt; // code -> header row of its EQIV
  // Row 0, the bare row, empty rows and rows beginning with a blank (continuations) are not
  // scanned.
  for (int r = 1; r < doc.HeaderCount; ++r) {
    const std::string &l = doc.HeaderLines[static_cast<size_t>(r)];
    if (r == bareRow || l.empty() || static_cast<unsigned char>(l[0]) <= ' ')
      continue;
    if (IsHtabOrEqiv(l))
      held.insert(Normalised(l));
    std::string code = EquivalentCode(l);
    if (!code.empty())
      definedAt[code] = r; // SHELXL takes the last definition
  }
  std::vector<std::string> equivalents, others;
  std::set<std::string> definedHere;
  for (const auto &l : suggested) {
    if (IsHtabOrEqiv(l) && !held.insert(Normalised(l)).second)
      continue; // the header holds it already, or the suggestions name it twice
    std::string code = EquivalentCode(l);
    if (!code.empty()) {
      definedHere.insert(code);
      equivalents.push_back(l);
    } else {
      others.push_back(l);
    }
  }
  // Every "_$n" stands after the EQIV that defines $n: the suggestions' own EQIV lines go
  // first, and the whole block after the last header EQIV it needs.
  int after = bareRow;
  // Only codes the suggestions do not define themselves move the block, to the latest header EQIV
  // defining them; a code no EQIV defines leaves after as it is.
  for (const auto &l : others)
    for (const auto &code : UsedCodes(l))
      if (definedHere.count(code) == 0)
        if (auto it = definedAt.find(code); it != definedAt.end())
          after = std::max(after, it->second);
  // Nor between an EQIV and the rows that carry it on.
  if (after != bareRow)
    after = HeaderInstructionEnd(doc, after) - 1;
  std::vector<std::string> added = equivalents;
  added.insert(added.end(), others.begin(), others.end());
  // No header EQIV below the bare row is needed: the bare row itself is replaced, or removed when
  // every suggestion was a duplicate.
  if (after == bareRow) {
    if (added.empty())
      RemoveHeaderLine(doc, bareRow);
    else
      ReplaceHeaderLine(doc, cmdMax, bareRow, added);
  } else {
    // The anchor is rewritten with the block after it. This runs before the removal: since after
    // lies below bareRow the insertion leaves the bare row's index alone, while removing first
    // would move the anchor up.
    std::vector<std::string> withAnchor{doc.HeaderLines[static_cast<size_t>(after)]};
    withAnchor.insert(withAnchor.end(), added.begin(), added.end());
    ReplaceHeaderLine(doc, cmdMax, after, withAnchor);
    RemoveHeaderLine(doc, bareRow);
  }
  return added;
}

} // namespace orva
