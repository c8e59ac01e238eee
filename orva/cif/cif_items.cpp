/*
 * Scans a CIF sheet by its tokens into flat CifItem records: each data item's or loop's range of
 * sheet rows, its names and its value, without keeping the text. ScanItems works on a filtered
 * copy of the lines. rowOf maps every token line back to its original sheet row, so item rows stay
 * valid even when "OMIT" rows are skipped. FirstBlock cuts a sheet at its second data_ line with a
 * plain line scan that skips text fields, and FindItem looks records up by exact name.
 */
#include "orva/cif/cif_items.h"

#include "common/text_file.h"
#include "orva/cif/cif_tokens.h"

#include <utility>

namespace orva {

namespace {

// The prefix is lowercased before comparing, so `p` must be written in lowercase to match. A
// string shorter than `p` never matches.
bool StartsWithNoCase(const std::string &s, const char *p) {
  std::string head = common::LowerAscii(s.substr(0, std::char_traits<char>::length(p)));
  return head == p;
}

// One past the row that closes the text field opened at row r.
int TextFieldEnd(const CifSheet &s, int r) {
  int n = static_cast<int>(s.size());
  for (++r; r < n; ++r)
    if (OpensTextField(s[r].text))
      return r + 1;
  return n;
}

} // namespace

std::string FirstWord(const std::string &line) {
  std::string t = CifTrim(line);
  size_t end = 0;
  while (end < t.size() && static_cast<unsigned char>(t[end]) > 32)
    ++end;
  return t.substr(0, end);
}

bool OpensTextField(const std::string &line) {
  return !line.empty() && line[0] == ';';
}

std::vector<CifItem> ScanItems(const CifSheet &all, bool skipOmitted, bool everyBlock) {
  std::vector<std::string> lines;
  std::vector<int> rowOf;
  lines.reserve(all.size());
  // With skipOmitted, "OMIT" rows never reach the tokenizer, so their names and values are not
  // seen.
  for (int r = 0; r < static_cast<int>(all.size()); ++r)
    if (!skipOmitted || !IsOmitted(all[r])) {
      lines.push_back(all[r].text);
      rowOf.push_back(r);
    }
  const std::vector<CifToken> tokens = TokenizeCif(lines);
  const size_t n = tokens.size();
  // Bounds-checked, so the loops below can test one token past the end safely.
  auto isValue = [&](size_t i) {
    return i < n &&
           (tokens[i].kind == CifTokenKind::Value || tokens[i].kind == CifTokenKind::TextField);
  };
  // Token lines index the filtered lines; this turns them back into sheet rows.
  auto row = [&](int line) { return rowOf[static_cast<size_t>(line)]; };
  std::vector<CifItem> items;
  bool seenData = false;
  for (size_t i = 0; i < n;) {
    const CifToken &t = tokens[i];
    // The first data_ token is only noted. A second one ends the scan unless everyBlock is set.
    if (t.kind == CifTokenKind::Data) {
      if (seenData && !everyBlock)
        break;
      seenData = true;
      ++i;
    } else if (t.kind == CifTokenKind::Loop) {
      CifItem item;
      item.loop = true;
      item.first = row(t.line);
      int last = t.line;
      // The loop's names are its run of tags; last follows each tag's last line.
      for (++i; i < n && tokens[i].kind == CifTokenKind::Tag; ++i) {
        item.names.push_back(tokens[i].text);
        last = tokens[i].lastLine;
      }
      // Values run until the next token of another kind, so a tag after the values starts a new
      // item on the next pass.
      for (; isValue(i); ++i, ++item.valueCount)
        last = tokens[i].lastLine;
      // end is one past the row of the loop's last token, so comment or blank lines inside the
      // loop fall within the range.
      item.end = row(last) + 1;
      items.push_back(std::move(item));
    } else if (t.kind == CifTokenKind::Tag) {
      CifItem item;
      item.first = row(t.line);
      item.names.push_back(t.text);
      int last = t.line;
      // ++i steps past the tag. Only the single following value is taken; any further value is
      // skipped by the final branch.
      if (isValue(++i)) {
        item.valueRow = row(tokens[i].line);
        item.textField = tokens[i].kind == CifTokenKind::TextField;
        item.value = tokens[i].text;
        last = tokens[i++].lastLine;
      }
      item.end = row(last) + 1;
      items.push_back(std::move(item));
    } else {
      ++i;
    }
  }
  return items;
}

CifSheet FirstBlock(const CifSheet &sheet) {
  int n = static_cast<int>(sheet.size());
  bool seenData = false;
  for (int r = 0; r < n; ++r) {
    // Rows inside a text field are skipped, so a "data_" written in one does not cut the sheet.
    if (OpensTextField(sheet[r].text)) {
      r = TextFieldEnd(sheet, r) - 1;
      continue;
    }
    // Leading blanks are trimmed, and "data_" is matched without letter case.
    if (StartsWithNoCase(CifTrim(sheet[r].text), "data_")) {
      if (seenData)
        return CifSheet(sheet.begin(), sheet.begin() + r);
      seenData = true;
    }
  }
  // With at most one data_ line, a copy of the whole sheet is returned.
  return sheet;
}

// Exact, case-sensitive comparison, unlike CifEntry::Holds; the first record holding the name
// wins.
const CifItem *FindItem(const std::vector<CifItem> &items, const std::string &name) {
  for (const auto &item : items)
    for (const auto &n : item.names)
      if (n == name)
        return &item;
  return nullptr;
}

// Exact match on the current name; case must agree.
std::string OlderName(const std::string &name) {
  static const std::pair<const char *, const char *> names[] = {
      {"_space_group_crystal_system", "_symmetry_cell_setting"},
      {"_space_group_name_H-M_alt", "_symmetry_space_group_name_H-M"},
      {"_space_group_name_Hall", "_symmetry_space_group_name_Hall"},
      {"_space_group_IT_number", "_symmetry_Int_Tables_number"},
      {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"},
      {"_diffrn_reflns_av_unetI/netI", "_diffrn_reflns_av_sigmaI/netI"},
      {"_diffrn_source", "_diffrn_radiation_source"}};
  for (auto [now, old] : names)
    if (name == now)
      return old;
  return "";
}

} // namespace orva
