#include "orva/cif/cif_items.h"

#include "common/text_file.h"

#include <utility>

namespace orva {

namespace {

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
  CifSheet kept;
  const CifSheet *sheet = &all;
  std::vector<int> rowOf;
  if (skipOmitted) {
    for (int r = 0; r < static_cast<int>(all.size()); ++r)
      if (!IsOmitted(all[r])) {
        kept.push_back(all[r]);
        rowOf.push_back(r);
      }
    sheet = &kept;
  }
  const CifSheet &s = *sheet;
  std::vector<CifItem> items;
  int n = static_cast<int>(s.size());
  bool seenData = false;
  int r = 0;
  while (r < n) {
    const std::string &line = s[r].text;
    std::string t = CifTrim(line);
    if (t.empty() || t[0] == '#') {
      ++r;
    } else if (StartsWithNoCase(t, "data_")) {
      if (seenData && !everyBlock)
        break;
      seenData = true;
      ++r;
    } else if (StartsWithNoCase(t, "loop_")) {
      CifItem item;
      item.first = r++;
      item.loop = true;
      while (r < n && CifTrim(s[r].text).rfind('_', 0) == 0)
        item.names.push_back(FirstWord(s[r++].text));
      while (r < n) {
        std::string v = CifTrim(s[r].text);
        if (OpensTextField(s[r].text)) {
          r = TextFieldEnd(s, r);
          continue;
        }
        if (v.empty() || v[0] == '_' || StartsWithNoCase(v, "loop_") ||
            StartsWithNoCase(v, "data_"))
          break;
        ++r;
      }
      item.end = r;
      items.push_back(std::move(item));
    } else if (t[0] == '_') {
      CifItem item;
      item.first = r;
      item.names.push_back(FirstWord(t));
      bool ownLine = t.size() > item.names[0].size();
      ++r;
      if (!ownLine && r < n) {
        std::string v = CifTrim(s[r].text);
        if (OpensTextField(s[r].text))
          r = TextFieldEnd(s, r);
        else if (!v.empty() && v[0] != '_' && v[0] != '#' && !StartsWithNoCase(v, "loop_") &&
                 !StartsWithNoCase(v, "data_"))
          ++r;
      }
      item.end = r;
      items.push_back(std::move(item));
    } else if (OpensTextField(line)) {
      r = TextFieldEnd(s, r);
    } else {
      ++r;
    }
  }
  if (skipOmitted)
    for (auto &item : items) {
      int last = item.end > item.first ? rowOf[static_cast<size_t>(item.end - 1)] : 0;
      item.first = rowOf[static_cast<size_t>(item.first)];
      item.end = last + 1;
    }
  return items;
}

CifSheet FirstBlock(const CifSheet &sheet) {
  int n = static_cast<int>(sheet.size());
  bool seenData = false;
  for (int r = 0; r < n; ++r) {
    if (OpensTextField(sheet[r].text)) {
      r = TextFieldEnd(sheet, r) - 1;
      continue;
    }
    if (StartsWithNoCase(CifTrim(sheet[r].text), "data_")) {
      if (seenData)
        return CifSheet(sheet.begin(), sheet.begin() + r);
      seenData = true;
    }
  }
  return sheet;
}

const CifItem *FindItem(const std::vector<CifItem> &items, const std::string &name) {
  for (const auto &item : items)
    for (const auto &n : item.names)
      if (n == name)
        return &item;
  return nullptr;
}

std::string OlderName(const std::string &name) {
  static const std::pair<const char *, const char *> names[] = {
      {"_space_group_crystal_system", "_symmetry_cell_setting"},
      {"_space_group_name_H-M_alt", "_symmetry_space_group_name_H-M"},
      {"_space_group_name_Hall", "_symmetry_space_group_name_Hall"},
      {"_space_group_IT_number", "_symmetry_Int_Tables_number"},
      {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"},
      {"_diffrn_reflns_av_unetI/netI", "_diffrn_reflns_av_sigmaI/netI"}};
  for (auto [now, old] : names)
    if (name == now)
      return old;
  return "";
}

} // namespace orva
