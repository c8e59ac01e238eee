// The CIF reader of the import: cell items and the atom-site loop.
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/exchange/import_readers.h"

#include <optional>

namespace orva {
namespace {

// A row names `tag` when its first len(tag)+1 characters, trimmed, are the tag: the tag is
// followed by a blank or ends the row.
bool NamesTag(const std::string &row, const std::string &tag) {
  return common::TrimControl(std::string_view(row).substr(0, tag.size() + 1)) == tag;
}

std::optional<size_t> FindTag(const std::vector<std::string> &rows, const std::string &tag,
                              size_t from = 0, size_t to = std::string::npos) {
  for (size_t r = from; r < rows.size() && r <= to; ++r)
    if (NamesTag(rows[r], tag))
      return r;
  return std::nullopt;
}

std::string CutEsd(std::string v) {
  auto p = v.find('(');
  if (p != std::string::npos)
    v.resize(p);
  return common::TrimControl(v);
}

std::string ItemValue(const std::string &row, const std::string &tag) {
  std::string v = row.size() > tag.size() + 1 ? row.substr(tag.size() + 1) : "";
  return CutEsd(common::TrimControl(v));
}

// Blank-separated tokens of loop rows; a token opened by a quote runs to the closing quote
// that is followed by a blank or the row end.
void Tokens(const std::string &row, std::vector<std::string> &out) {
  size_t p = 0, n = row.size();
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (p < n) {
    while (p < n && blank(row[p]))
      ++p;
    if (p >= n)
      break;
    char q = row[p];
    if (q == '\'' || q == '"') {
      size_t e = p + 1;
      while (e < n && !(row[e] == q && (e + 1 == n || blank(row[e + 1]))))
        ++e;
      out.push_back(row.substr(p + 1, e - p - 1));
      p = e + 1;
    } else {
      size_t e = p;
      while (e < n && !blank(row[e]))
        ++e;
      out.push_back(row.substr(p, e - p));
      p = e;
    }
  }
}

bool EndsLoop(const std::string &row) {
  if (row.size() < 2)
    return true;
  char c = row[0];
  if (c == ' ' || c == '\t' || c == '#' || c == '_')
    return true;
  std::string head = common::LowerAscii(row.substr(0, 5));
  return head == "loop_" || head == "data_" || head.substr(0, 5) == "save_";
}

} // namespace

ImportSource ReadCifImport(const std::vector<std::string> &rows) {
  ImportSource src;
  double *cell[6] = {&src.Cell.A,     &src.Cell.B,    &src.Cell.C,
                     &src.Cell.Alpha, &src.Cell.Beta, &src.Cell.Gamma};
  const char *cellTags[6] = {"_cell_length_a",    "_cell_length_b",   "_cell_length_c",
                             "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
  for (int i = 0; i < 6; ++i) {
    auto r = FindTag(rows, cellTags[i]);
    if (!r)
      throw common::CommandStopped(std::string(cellTags[i]) +
                                   " is not found in this CIF! Nothing was imported.");
    *cell[i] = common::ParseDouble(ItemValue(rows[*r], cellTags[i]));
  }
  src.Cell.Z = 0;
  if (auto r = FindTag(rows, "_cell_formula_units_Z"))
    src.Cell.Z = common::ParseInt(ItemValue(rows[*r], "_cell_formula_units_Z"));
  if (src.Cell.Z == 0)
    src.Cell.Z = 2.0;

  auto labelRow = FindTag(rows, "_atom_site_label");
  if (!labelRow)
    throw common::CommandStopped(
        "_atom_site_label is not found in this CIF! Nothing was imported.");
  // Columns count from the first tag of the loop; tags are looked for in its head only.
  size_t first = *labelRow, last = *labelRow;
  while (first > 0 && !rows[first - 1].empty() && rows[first - 1][0] == '_')
    --first;
  while (last + 1 < rows.size() && !rows[last + 1].empty() && rows[last + 1][0] == '_')
    ++last;
  auto column = [&](const char *tag) -> int {
    auto r = FindTag(rows, tag, first, last);
    return r ? static_cast<int>(*r - first) : -1;
  };
  const int label = static_cast<int>(*labelRow - first);
  const int x = column("_atom_site_fract_x"), y = column("_atom_site_fract_y"),
            z = column("_atom_site_fract_z"), occ = column("_atom_site_occupancy");
  for (auto [c, tag] : {std::pair{x, "_atom_site_fract_x"}, std::pair{y, "_atom_site_fract_y"},
                        std::pair{z, "_atom_site_fract_z"}})
    if (c < 0)
      throw common::CommandStopped(std::string("The atom-site loop has no ") + tag +
                                   " column! Nothing was imported.");
  const size_t columns = last - first + 1;

  std::vector<std::string> tokens;
  for (size_t r = last + 1; r < rows.size() && !EndsLoop(rows[r]); ++r)
    Tokens(rows[r], tokens);
  src.OccupancyFromField5 = occ >= 0;
  for (size_t start = 0; start + columns <= tokens.size(); start += columns) {
    auto value = [&](int c) { return CutEsd(tokens[start + static_cast<size_t>(c)]); };
    std::string row = tokens[start + static_cast<size_t>(label)] + "   " + value(x) + "   " +
                      value(y) + "   " + value(z) + "   " + (occ >= 0 ? value(occ) : "");
    src.Rows.push_back(common::TrimControl(row));
  }
  return src;
}

} // namespace orva
