#include "crystaldata/crystal_data_items.h"

#include "common/text_file.h"

#include <algorithm>

namespace crystaldata {

const std::array<CrystalDataItem, kItemCount> &CrystalDataItems() {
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

static bool IsBlank(char c) {
  return static_cast<unsigned char>(c) < 33;
}

// The first (length + 2) characters, trimmed, equal the tag. A tag pushed in by two blanks
// would also pass that test, but its value would then start inside the tag ("a  10.1"), so
// the tag may begin only in the first or second column.
static bool LineHoldsTag(std::string_view line, std::string_view tag) {
  std::size_t start = 0;
  if (!line.empty() && IsBlank(line[0]))
    start = 1;
  if (line.size() < start + tag.size() || line.compare(start, tag.size(), tag) != 0)
    return false;
  const std::size_t windowEnd = std::min(line.size(), tag.size() + 2);
  for (std::size_t i = start + tag.size(); i < windowEnd; ++i)
    if (!IsBlank(line[i]))
      return false;
  return true;
}

std::optional<std::size_t> FindTag(const std::vector<std::string> &lines, std::string_view tag) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (LineHoldsTag(lines[i], tag))
      return i;
  return std::nullopt;
}

std::string SameLineValue(std::string_view line, std::string_view tag) {
  // Characters from position (length + 2), counted from 1.
  const std::size_t from = tag.size() + 1;
  if (line.size() <= from)
    return std::string();
  return common::TrimControl(line.substr(from));
}

std::string StripQuotes(std::string_view text) {
  if (!text.empty() && text.front() == '\'')
    text.remove_prefix(1);
  if (!text.empty() && text.back() == '\'')
    text.remove_suffix(1);
  return std::string(text);
}

// The value on the tag's line, or the next line when the tag stands alone on its line.
static std::string ValueOrNextLine(const std::vector<std::string> &lines, std::string_view tag) {
  auto row = FindTag(lines, tag);
  if (!row)
    return std::string();
  std::string value = SameLineValue(lines[*row], tag);
  if (value.empty() && *row + 1 < lines.size())
    value = common::TrimControl(lines[*row + 1]);
  return StripQuotes(value);
}

static std::optional<std::string> TaggedValue(const std::vector<std::string> &lines,
                                              std::string_view tag) {
  auto row = FindTag(lines, tag);
  if (!row)
    return std::nullopt;
  return common::TrimControl(StripQuotes(SameLineValue(lines[*row], tag)));
}

std::string ExtractItem(const std::vector<std::string> &lines, int item) {
  const CrystalDataItem &it = CrystalDataItems().at(static_cast<std::size_t>(item));
  if (item == 0 || item == kItemCount - 1)
    return ValueOrNextLine(lines, it.primaryTag);
  auto value = TaggedValue(lines, it.primaryTag);
  if (!value && it.newerTag)
    value = TaggedValue(lines, it.newerTag);
  if (!value)
    return kNoInfo;
  std::string text = *value;
  for (const SecondaryTag &s : it.secondaries) {
    text += s.joiner;
    text += TaggedValue(lines, s.tag).value_or(std::string());
  }
  return text;
}

std::array<std::string, kItemCount> ExtractCrystalData(const std::vector<std::string> &lines) {
  std::array<std::string, kItemCount> values;
  for (int k = 0; k < kItemCount; ++k)
    values[static_cast<std::size_t>(k)] = ExtractItem(lines, k);
  return values;
}

bool PresetUses(Table1Preset preset, int item) {
  switch (preset) {
  case Table1Preset::Detailed:
    return item >= 0 && item < kItemCount;
  case Table1Preset::Medium:
    return item == 0 || item == 1 || (item >= 4 && item <= 16) || item == 19 || item == 20 ||
           (item >= 23 && item <= 29) || item == 31 || item == 32;
  case Table1Preset::Compact:
    return item == 0 || item == 1 || (item >= 4 && item <= 13) || item == 15 || item == 16 ||
           (item >= 26 && item <= 28);
  }
  return false;
}

} // namespace crystaldata
