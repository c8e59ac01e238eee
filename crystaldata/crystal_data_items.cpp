/*
 * Pulls the values of a crystal-data table out of a CIF's lines by tag. The item table gives each
 * row a primary tag, an optional newer tag tried when the primary is missing, and secondary tags
 * whose values follow after fixed joiners. ItemLines narrows the search to the block chosen by
 * CifStructure::DataBlock. TaggedValue finds a tag's line outside text fields and reads its value
 * from a loop, from the same line or from the next line. ExtractItem combines these for one item
 * and ExtractCrystalData for every item, while RadiationName and PresetUses turn a wavelength into
 * a line name and choose the items a preset shows.
 */
#include "crystaldata/crystal_data_items.h"

#include "common/number_text.h"
#include "common/text_file.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace crystaldata {

const std::array<CrystalDataItem, kItemCount> &CrystalDataItems() {
  // Order matters: ExtractItem treats the first and last entries apart, and PresetUses picks items
  // by index. Secondaries give, for example, "max x mid x min" for the crystal size.
  static const std::array<CrystalDataItem, kItemCount> items = {{
      {"formula", "_chemical_formula_sum", nullptr, {}},
      {"fw", "_chemical_formula_weight", nullptr, {}},
      {"color, habit", "_exptl_crystal_colour", nullptr, {{", ", "_exptl_crystal_description"}}},
      {"crystal size, mm",
       "_exptl_crystal_size_max",
       nullptr,
       {{"x", "_exptl_crystal_size_mid"}, {"x", "_exptl_crystal_size_min"}}},
      {"crystal system", "_symmetry_cell_setting", "_space_group_crystal_system", {}},
      {"space group", "_symmetry_space_group_name_H-M", "_space_group_name_H-M_alt", {}},
      {"a, A", "_cell_length_a", nullptr, {}},
      {"b, A", "_cell_length_b", nullptr, {}},
      {"c, A", "_cell_length_c", nullptr, {}},
      {"a, deg", "_cell_angle_alpha", nullptr, {}},
      {"b, deg", "_cell_angle_beta", nullptr, {}},
      {"g, deg", "_cell_angle_gamma", nullptr, {}},
      {"V, A3", "_cell_volume", nullptr, {}},
      {"Z", "_cell_formula_units_Z", nullptr, {}},
      {"F(000)", "_exptl_crystal_F_000", nullptr, {}},
      {"dcalc, g/cm3", "_exptl_crystal_density_diffrn", nullptr, {}},
      {"m(Mo Ka), mm-1", "_exptl_absorpt_coefficient_mu", nullptr, {}},
      {"trans coeff",
       "_exptl_absorpt_correction_T_min",
       nullptr,
       {{" - ", "_exptl_absorpt_correction_T_max"}}},
      {"abs correction",
       "_exptl_absorpt_correction_type",
       nullptr,
       {{" ", "_exptl_absorpt_process_details"}}},
      {"T, K", "_diffrn_ambient_temperature", nullptr, {}},
      {"radiation, A", "_diffrn_radiation_wavelength", nullptr, {}},
      {"theta range, deg",
       "_diffrn_reflns_theta_min",
       nullptr,
       {{" < theta < ", "_diffrn_reflns_theta_max"}}},
      {"index ranges",
       "_diffrn_reflns_limit_h_min",
       nullptr,
       {{"<h<", "_diffrn_reflns_limit_h_max"},
        {", ", "_diffrn_reflns_limit_k_min"},
        {"<k<", "_diffrn_reflns_limit_k_max"},
        {", ", "_diffrn_reflns_limit_l_min"},
        {"<l<", "_diffrn_reflns_limit_l_max"}}},
      {"reflns measd", "_diffrn_reflns_number", nullptr, {}},
      {"uniq reflns", "_reflns_number_total", nullptr, {}},
      {"R(int)", "_diffrn_reflns_av_R_equivalents", nullptr, {}},
      {"data/restraints/params",
       "_refine_ls_number_reflns",
       nullptr,
       {{"/", "_refine_ls_number_restraints"}, {"/", "_refine_ls_number_parameters"}}},
      {"R1", "_refine_ls_R_factor_gt", nullptr, {}},
      {"wR2", "_refine_ls_wR_factor_ref", nullptr, {}},
      {"GOF", "_refine_ls_goodness_of_fit_ref", nullptr, {}},
      {"max/mean shift/esd",
       "_refine_ls_shift/su_max",
       nullptr,
       {{"/", "_refine_ls_shift/su_mean"}}},
      {"max/min diff. peaks",
       "_refine_diff_density_max",
       nullptr,
       {{"/", "_refine_diff_density_min"}}},
      {"weighting scheme", "_refine_ls_weighting_details", nullptr, {}},
  }};
  return items;
}

ItemLines::ItemLines(const std::vector<std::string> &all, const CifStructure &cif)
    : lines(all), structure(cif), end(all.size()) {
  // Without blocks the search covers every line; ReadCifStructure's output always has at least one
  // block.
  if (!cif.blocks.empty()) {
    block = &cif.blocks[cif.DataBlock()];
    // Clamped, so block bounds beyond these lines cannot index past them.
    first = std::min(block->firstLine, all.size());
    end = std::min(block->endLine, all.size());
  }
}

static bool IsBlank(char c) {
  return static_cast<unsigned char>(c) < 33;
}

// Where the first word of a line starts: a tag may stand in the first or second column.
static std::size_t WordStart(std::string_view line) {
  // Only one leading blank is skipped: a tag indented by two or more is not found.
  return (!line.empty() && IsBlank(line[0])) ? 1 : 0;
}

static bool LineHoldsTag(std::string_view line, std::string_view tag) {
  const std::size_t start = WordStart(line);
  // The comparison is case-sensitive, unlike CifLoop::Column.
  if (line.size() < start + tag.size() || line.compare(start, tag.size(), tag) != 0)
    return false;
  const std::size_t after = start + tag.size();
  // The tag must end at a blank or the line end, so "_cell_length_a" does not match a line that
  // starts "_cell_length_ab".
  return after == line.size() || IsBlank(line[after]);
}

std::optional<std::size_t> FindTag(const ItemLines &in, std::string_view tag) {
  // The first matching line in the block wins; lines inside text fields are skipped.
  for (std::size_t i = in.first; i < in.end; ++i)
    if (!in.structure.InText(i) && LineHoldsTag(in.lines[i], tag))
      return i;
  return std::nullopt;
}

std::string_view WithoutComment(std::string_view text) {
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool tokenStart = i == 0 || IsBlank(text[i - 1]);
    // "'a # b' # c" keeps "'a # b' ": the "#" inside the quotes is not at a token start outside a
    // quote, while the later one is. "a#b" has no comment.
    if (quote) {
      // A quote closes only where a blank or the line end follows it, as CIF reads it.
      if (c == quote && (i + 1 == text.size() || IsBlank(text[i + 1])))
        quote = 0;
    } else if (tokenStart && (c == '\'' || c == '"')) {
      quote = c;
    } else if (tokenStart && c == '#') {
      return text.substr(0, i);
    }
  }
  return text;
}

std::string SameLineValue(std::string_view line) {
  std::size_t i = WordStart(line);
  // Skips the tag word: "_cell_length_a 10.123(4) # x" gives "10.123(4)".
  while (i < line.size() && !IsBlank(line[i]))
    ++i;
  return common::TrimControl(WithoutComment(line.substr(i)));
}

std::string StripQuotes(std::string_view text) {
  // Only single quotes are removed, each end on its own; double quotes stay.
  if (!text.empty() && text.front() == '\'')
    text.remove_prefix(1);
  if (!text.empty() && text.back() == '\'')
    text.remove_suffix(1);
  return std::string(text);
}

// The value of a tag that stands alone on its line: the first line of a text field that
// opens on the next line, or the next line itself when it is a value and not a tag, a loop,
// a block or a comment.
static std::string NextLineValue(const ItemLines &in, std::size_t row) {
  const std::size_t next = row + 1;
  // A tag on its block's last line has no next-line value.
  if (next >= in.end)
    return std::string();
  if (const CifTextField *field = in.structure.TextFieldAt(next))
    return FirstTextLine(in.lines, *field);
  const std::string value = common::TrimControl(WithoutComment(in.lines[next]));
  // A next line that starts another item, loop or block, or that is empty, gives no value.
  if (value.empty() || value[0] == '_' || value[0] == ';' ||
      common::LowerAscii(value).rfind("loop_", 0) == 0 ||
      common::LowerAscii(value).rfind("data_", 0) == 0)
    return std::string();
  return StripQuotes(value);
}

static std::optional<std::string> TaggedValue(const ItemLines &in, std::string_view tag) {
  auto row = FindTag(in, tag);
  if (!row)
    return std::nullopt;
  // The tag's line lies in the header of a loop that holds it.
  if (const CifLoop *loop = in.block ? in.block->FindLoop(tag) : nullptr; loop && loop->line < *row)
    return common::TrimControl(loop->Value(0, loop->Column(tag)));
  std::string value = common::TrimControl(StripQuotes(SameLineValue(in.lines[*row])));
  // A tag with nothing after it on its line takes the value from the next line.
  if (value.empty())
    value = common::TrimControl(NextLineValue(in, *row));
  return value;
}

std::string ExtractItem(const ItemLines &in, int item) {
  const CrystalDataItem &it = CrystalDataItems().at(static_cast<std::size_t>(item));
  // These two items give empty text, not kNoInfo, when the tag is missing, and read no newer tag
  // or secondaries.
  if (item == 0 || item == kItemCount - 1) // formula and weighting scheme: empty when missing
    return TaggedValue(in, it.primaryTag).value_or(std::string());
  auto value = TaggedValue(in, it.primaryTag);
  // The newer tag is tried only when the primary tag's line is absent; a present primary with an
  // empty value wins.
  if (!value && it.newerTag)
    value = TaggedValue(in, it.newerTag);
  if (!value)
    return kNoInfo;
  std::string text = *value;
  for (const SecondaryTag &s : it.secondaries) {
    text += s.joiner;
    // A missing secondary leaves just its joiner: "0.85 - " when T_max is absent.
    text += TaggedValue(in, s.tag).value_or(std::string());
  }
  return text;
}

std::string ExtractItem(const std::vector<std::string> &lines, int item) {
  // Parses the lines on every call; ExtractCrystalData parses once for all items.
  const CifStructure cif = ReadCifStructure(lines);
  return ExtractItem(ItemLines(lines, cif), item);
}

std::array<std::string, kItemCount> ExtractCrystalData(const ItemLines &in) {
  std::array<std::string, kItemCount> values;
  for (int k = 0; k < kItemCount; ++k)
    values[static_cast<std::size_t>(k)] = ExtractItem(in, k);
  return values;
}

std::array<std::string, kItemCount> ExtractCrystalData(const std::vector<std::string> &lines) {
  const CifStructure cif = ReadCifStructure(lines);
  return ExtractCrystalData(ItemLines(lines, cif));
}

std::string RadiationName(std::string_view wavelength) {
  const std::string text = common::TrimControl(wavelength);
  // The number before an esd in parentheses.
  double lambda = 0;
  // "0.71073(2)" parses "0.71073"; text without "(" is parsed whole. Empty or unparsable text
  // gives "Mo Ka".
  if (!common::TryParseDouble(std::string_view(text).substr(0, text.find('(')), lambda))
    return "Mo Ka"; // no wavelength given: the text as it always stood
  static const std::pair<double, const char *> kLines[] = {
      {0.7107, "Mo Ka"}, {1.5418, "Cu Ka"}, {0.5609, "Ag Ka"}, {1.3414, "Ga Ka"}};
  for (const auto &[line, name] : kLines)
    if (std::fabs(lambda - line) <= 0.001 + 1e-9)
      return name;
  // Otherwise the text is shown as given, for example "lambda = 1.0 A".
  return "lambda = " + text + " A";
}

bool PresetUses(Table1Preset preset, int item) {
  switch (preset) {
  case Table1Preset::Detailed:
    return item >= 0 && item < kItemCount;
  case Table1Preset::Medium:
    // Medium drops colour and habit, crystal size, transmission, absorption correction, theta
    // range, index ranges and the shift.
    return item == 0 || item == 1 || (item >= 4 && item <= 16) || item == 19 || item == 20 ||
           (item >= 23 && item <= 29) || item == 31 || item == 32;
  case Table1Preset::Compact:
    // Compact keeps formula, weight, crystal system through Z, density, absorption,
    // data/restraints/params, R1 and wR2.
    return item == 0 || item == 1 || (item >= 4 && item <= 13) || item == 15 || item == 16 ||
           (item >= 26 && item <= 28);
  }
  // Reached only for a value outside the enum's named cases.
  return false;
}

} // namespace crystaldata
