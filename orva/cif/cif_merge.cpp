#include "orva/cif/cif_merge.h"

#include "common/text_file.h"
#include "orva/cif/cif_items.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace orva {

const std::vector<std::string> kSingleKeys = {"_chemical_formula_weight",
                                              "_cell_length_a",
                                              "_cell_length_b",
                                              "_cell_length_c",
                                              "_cell_angle_alpha",
                                              "_cell_angle_beta",
                                              "_cell_angle_gamma",
                                              "_cell_volume",
                                              "_cell_formula_units_Z",
                                              "_cell_measurement_temperature",
                                              "_exptl_crystal_density_meas",
                                              "_exptl_crystal_density_diffrn",
                                              "_exptl_crystal_density_method",
                                              "_exptl_crystal_F_000",
                                              "_exptl_absorpt_coefficient_mu",
                                              "_diffrn_ambient_temperature",
                                              "_diffrn_radiation_wavelength",
                                              "_diffrn_reflns_number",
                                              "_diffrn_reflns_av_R_equivalents",
                                              "_diffrn_reflns_av_unetI/netI",
                                              "_diffrn_reflns_limit_h_min",
                                              "_diffrn_reflns_limit_h_max",
                                              "_diffrn_reflns_limit_k_min",
                                              "_diffrn_reflns_limit_k_max",
                                              "_diffrn_reflns_limit_l_min",
                                              "_diffrn_reflns_limit_l_max",
                                              "_diffrn_reflns_theta_min",
                                              "_diffrn_reflns_theta_max",
                                              "_reflns_number_total",
                                              "_reflns_number_gt",
                                              "_reflns_threshold_expression",
                                              "_refine_ls_abs_structure_Flack",
                                              "_refine_ls_structure_factor_coef",
                                              "_refine_ls_matrix_type",
                                              "_refine_ls_weighting_scheme",
                                              "_atom_sites_solution_primary",
                                              "_atom_sites_solution_secondary",
                                              "_atom_sites_solution_hydrogens",
                                              "_refine_ls_hydrogen_treatment",
                                              "_refine_ls_extinction_method",
                                              "_refine_ls_extinction_coef",
                                              "_refine_ls_number_reflns",
                                              "_refine_ls_number_parameters",
                                              "_refine_ls_number_restraints",
                                              "_refine_ls_R_factor_all",
                                              "_refine_ls_R_factor_gt",
                                              "_refine_ls_wR_factor_ref",
                                              "_refine_ls_wR_factor_gt",
                                              "_refine_ls_goodness_of_fit_ref",
                                              "_refine_ls_restrained_S_all",
                                              "_refine_ls_shift/su_max",
                                              "_refine_ls_shift/su_mean",
                                              "_diffrn_measured_fraction_theta_max",
                                              "_diffrn_reflns_theta_full",
                                              "_diffrn_measured_fraction_theta_full",
                                              "_refine_diff_density_max",
                                              "_refine_diff_density_min",
                                              "_refine_diff_density_rms",
                                              "_space_group_crystal_system",
                                              "_space_group_name_H-M_alt",
                                              "_space_group_name_Hall",
                                              "_shelx_res_file",
                                              "_shelx_hkl_checksum"};

const std::vector<std::string> kLoopKeys = {"_atom_type_symbol",
                                            "_space_group_symop_operation_xyz",
                                            "_atom_site_label",
                                            "_atom_site_aniso_label",
                                            "_geom_bond_atom_site_label_1",
                                            "_geom_angle_atom_site_label_1",
                                            "_geom_torsion_atom_site_label_1"};

const std::vector<std::string> kDiffractometerKeys = {"_cell_measurement_reflns_used",
                                                      "_cell_measurement_theta_min",
                                                      "_cell_measurement_theta_max",
                                                      "_exptl_crystal_size_max",
                                                      "_exptl_crystal_size_mid",
                                                      "_exptl_crystal_size_min",
                                                      "_exptl_absorpt_correction_T_min",
                                                      "_exptl_absorpt_correction_T_max",
                                                      "_diffrn_source",
                                                      "_diffrn_source_type"};

const char *const kShelxlCifMissingStart =
    "The CIF file generated by Shelxl-97 does not exit!! It must have a name of";
const char *const kWeightingMissing = "The field <<_refine_ls_weighting_details>> is missing!";
const char *const kExtinctionCardsMissing =
    "_refine_ls_extinction cards are missing in your template!";
const char *const kTemplateWrongFormat = "The template.cif in your Orva program folder has a wrong "
                                         "format! Check the originally supplied file format!!";
const char *const kHklCodeMissing =
    "The template.cif file does not contain the _shelx_hkl_file code!";
const char *const kCifOdMissing = "The corresponding *.cif_od does not exist!";
const char *const kBareNamesStart = "These data names have no value in the SHELXL CIF; the new CIF "
                                    "gives them ? or the template's value: ";

namespace {

const std::string kHbondKey = "_geom_hbond_atom_site_label_D";

std::string Trim(const std::string &s) {
  return CifTrim(s);
}

bool StartsWith(const std::string &s, const std::string &p) {
  return s.compare(0, p.size(), p) == 0;
}

// The first row from `from` on that is a key line of k; -1 when none.
int FindKey(const CifSheet &sheet, const std::string &k, int from = 0) {
  for (int r = from; r < static_cast<int>(sheet.size()); ++r)
    if (IsKeyLine(sheet[r].text, k))
      return r;
  return -1;
}

void Set(CifSheet &sheet, int r, const std::string &text, const std::string &mark) {
  if (r < 0)
    return;
  if (r >= static_cast<int>(sheet.size()))
    sheet.resize(r + 1);
  sheet[r] = {mark, text};
}

// Replaces rows [first, last) by `rows`; the rows after them keep their text and marks.
void Splice(CifSheet &sheet, int first, int last, const CifSheet &rows);

// Key row r of the sheet becomes one line; a value the item held on the rows after it goes too,
// or it would stand there without its name.
void SetItem(CifSheet &sheet, int r, const std::string &text, const std::string &mark) {
  if (r < 0)
    return;
  for (const auto &item : ScanItems(sheet, false, true))
    if (item.first == r && !item.loop && item.valueRow > r) {
      Splice(sheet, r, item.end, {{mark, text}});
      return;
    }
  Set(sheet, r, text, mark);
}

std::string Text(const CifSheet &sheet, int r) {
  return r >= 0 && r < static_cast<int>(sheet.size()) ? sheet[r].text : std::string();
}

// Replaces rows [first, last) by `rows`; the rows after them keep their text and marks.
void Splice(CifSheet &sheet, int first, int last, const CifSheet &rows) {
  first = std::clamp(first, 0, static_cast<int>(sheet.size()));
  last = std::clamp(last, first, static_cast<int>(sheet.size()));
  sheet.erase(sheet.begin() + first, sheet.begin() + last);
  sheet.insert(sheet.begin() + first, rows.begin(), rows.end());
}

// Inserts rows after row r; the rows moved down get `movedMark`.
void InsertAfter(CifSheet &sheet, int r, const CifSheet &rows, const std::string &movedMark) {
  int at = std::min(r + 1, static_cast<int>(sheet.size()));
  for (int i = at; i < static_cast<int>(sheet.size()); ++i)
    sheet[i].mark = movedMark;
  sheet.insert(sheet.begin() + at, rows.begin(), rows.end());
}

bool EndsTemplateBlock(const std::string &s) {
  return StartsWith(s, "#") || s.size() < 2 || s == " " || Trim(s).empty();
}

// First row after `t` that ends a template block; -1 when the sheet ends first.
int TemplateBlockEnd(const CifSheet &sheet, int t) {
  for (int r = t + 1; r < static_cast<int>(sheet.size()); ++r)
    if (EndsTemplateBlock(sheet[r].text))
      return r;
  return -1;
}

// The value of the SHELXL item whose key is row j: the rest of the key line when the value
// stands there, or else the rows after the key through the value (comment lines and a text
// field included); never another data name. `single` is a value that is not a text field.
struct SourceValue {
  std::string ownLine;
  CifSheet rows; // marked "SHELX"
  std::string single;
  bool empty() const { return ownLine.empty() && rows.empty(); }
};
SourceValue ValueOf(const CifSheet &src, const std::vector<CifItem> &items, int j) {
  SourceValue v;
  if (j < 0 || j >= static_cast<int>(src.size()))
    return v;
  for (const auto &item : items) {
    if (item.first != j || item.loop || item.bare())
      continue;
    if (!item.textField)
      v.single = item.value;
    if (item.valueRow == j)
      v.ownLine = KeyValue(src[j].text, item.names[0]);
    else
      for (int r = j + 1; r < item.end; ++r)
        v.rows.push_back({"SHELX", src[r].text});
    break;
  }
  return v;
}

// The first SHELXL key line of k, or of the older name SHELXL used for it; -1 when neither.
int FindSourceKey(const CifSheet &src, const std::string &k) {
  int j = FindKey(src, k);
  std::string old = OlderName(k);
  if (j < 0 && !old.empty())
    j = FindKey(src, old);
  return j;
}

std::string PadTo(std::string s, size_t length) {
  s += ' ';
  while (s.size() < length)
    s += ' ';
  return s;
}

// The absolute-structure rows of the SHELXL CIF after its key at row v: its value (a text field
// through its closing ";"), then the Flack and configuration items that follow it directly.
CifSheet AbsStructureRows(const CifSheet &src, const std::vector<CifItem> &items, int v) {
  CifSheet rows;
  auto details = std::find_if(items.begin(), items.end(),
                              [v](const CifItem &item) { return item.first == v && !item.loop; });
  if (details == items.end())
    return rows;
  SourceValue value = ValueOf(src, items, v);
  if (!value.ownLine.empty())
    rows.push_back({"SHELX", " " + value.ownLine});
  else
    rows = value.rows;
  int r = details->end;
  for (auto it = details + 1; it != items.end() && it->first == r && !it->loop &&
                              (it->names[0] == "_refine_ls_abs_structure_Flack" ||
                               it->names[0] == "_chemical_absolute_configuration");
       ++it) {
    for (; r < it->end; ++r)
      rows.push_back({"SHELX", src[r].text});
  }
  return rows;
}

bool IsExtinctionKeyLine(const std::string &s) {
  return IsKeyLine(s, "_refine_ls_extinction_method") || IsKeyLine(s, "_refine_ls_extinction_coef");
}

// First template row that is a key line of the extinction method or coefficient; -1 when none.
int FindExtinctionPair(const CifSheet &sheet) {
  for (int r = 0; r < static_cast<int>(sheet.size()); ++r)
    if (IsExtinctionKeyLine(sheet[r].text))
      return r;
  return -1;
}

std::string HbondLine(const std::string &data) {
  CifTokens t = Decode("    " + Trim(data) + "  yes");
  static const size_t stops[] = {8, 12, 16, 22, 29, 39, 48, 55};
  std::string line = "    ";
  for (int i = 0; i < t.count() && i < 9; ++i) {
    if (i > 0)
      line = PadTo(line, stops[i - 1]);
    line += t.tokens[i];
  }
  return line;
}

void MergeFormula(CifSheet &sheet, const CifSheet &src) {
  const std::vector<CifItem> srcItems = ScanItems(src);
  static const char *keys[] = {"_chemical_formula_sum", "_chemical_formula_moiety",
                               "_chemical_formula_iupac"};
  bool done = false;
  int j = FindKey(src, keys[0]);
  if (j >= 0) {
    // Older files put the value on the key's own line, newer ones on the next.
    std::string value = ValueOf(src, srcItems, j).single;
    // A moiety formula SHELXL was given stays.
    std::string moiety;
    int m = FindKey(src, keys[1]);
    if (m >= 0) {
      moiety = ValueOf(src, srcItems, m).single;
      if (moiety == "?" || moiety == "'?'")
        moiety.clear();
    }
    if (!value.empty()) {
      for (const char *k : keys) {
        int r = FindKey(sheet, k);
        if (r >= 0)
          SetItem(sheet, r, PaddedKeyLine(k, 33, k == keys[1] && !moiety.empty() ? moiety : value),
                  "SHELX");
      }
      done = FindKey(sheet, keys[2]) >= 0;
    }
  }
  if (!done)
    for (const char *k : keys) {
      int r = FindKey(sheet, k);
      if (r >= 0)
        SetItem(sheet, r, PaddedKeyLine(k, 33, "Check_it_out"), "SHELX");
    }
}

// Rows r + 1 .. of the template take the value rows: a value on the key's own line becomes one
// row led by a blank, a text field its rows. The template's next row is replaced, more rows are
// inserted.
void PutValueRows(CifSheet &sheet, int r, const SourceValue &v) {
  CifSheet rows = v.rows;
  if (!v.ownLine.empty())
    rows = {{"SHELX", " " + v.ownLine}};
  if (rows.empty())
    return;
  Set(sheet, r + 1, rows[0].text, "SHELX");
  sheet.insert(sheet.begin() + std::min(r + 2, static_cast<int>(sheet.size())), rows.begin() + 1,
               rows.end());
}

void MergeWeighting(CifSheet &sheet, const CifSheet &src, MergeResult &result) {
  const std::vector<CifItem> srcItems = ScanItems(src);
  const std::string k = "_refine_ls_weighting_details";
  int r = FindKey(sheet, k);
  int j = FindKey(src, k);
  SourceValue v = ValueOf(src, srcItems, j);
  if (j >= 0 && !v.empty() && r >= 0) {
    Set(sheet, r, k, "SHELX");
    PutValueRows(sheet, r, v);
  } else if (r >= 0) {
    Set(sheet, r + 1, "Weighting_scheme_seems_missing_in_your_CIF", "Check");
    result.messages.push_back(kWeightingMissing);
  }
}

void MergeExtinctionExpression(CifSheet &sheet, const CifSheet &src, MergeResult &result) {
  const std::vector<CifItem> srcItems = ScanItems(src);
  const std::string k = "_refine_ls_extinction_expression";
  int v = std::max(FindKey(src, k), 0);
  int r = FindKey(sheet, "#" + k);
  if (r >= 0) {
    if (v == 0) {
      Set(sheet, r, sheet[r].text, "OMIT");
      Set(sheet, r + 1, Text(sheet, r + 1), "OMIT");
    } else {
      Set(sheet, r, k, "SHELX");
      PutValueRows(sheet, r, ValueOf(src, srcItems, v));
    }
    return;
  }
  if (v == 0)
    return;
  r = FindExtinctionPair(sheet);
  if (r < 0)
    return;
  if (IsExtinctionKeyLine(Text(sheet, r + 1))) {
    SourceValue value = ValueOf(src, srcItems, v);
    CifSheet rows{{"SHELX", k}};
    if (!value.ownLine.empty())
      rows.push_back({"SHELX", " " + value.ownLine});
    rows.insert(rows.end(), value.rows.begin(), value.rows.end());
    InsertAfter(sheet, r + 1, rows, "temp_read");
  } else
    result.messages.push_back(kExtinctionCardsMissing);
}

void MergeAbsStructure(CifSheet &sheet, const CifSheet &src) {
  const std::vector<CifItem> srcItems = ScanItems(src);
  const std::string k = "_refine_ls_abs_structure_details";
  int v = std::max(FindKey(src, k), 0);
  int r = FindKey(sheet, "#" + k);
  if (r >= 0) {
    int reservedEnd = std::min(r + 7, static_cast<int>(sheet.size()));
    if (v == 0) {
      for (int i = r; i < reservedEnd; ++i)
        sheet[i].mark = "OMIT";
      return;
    }
    CifSheet rows = AbsStructureRows(src, srcItems, v);
    int reserved = reservedEnd - (r + 1);
    // Reserved rows that the SHELXL block does not need are left out of the file.
    while (static_cast<int>(rows.size()) < reserved)
      rows.push_back({"OMIT", sheet[r + 1 + rows.size()].text});
    Set(sheet, r, k, "SHELX");
    Splice(sheet, r + 1, reservedEnd, rows);
    return;
  }
  if (v == 0)
    return;
  r = FindExtinctionPair(sheet);
  if (r < 0 || !IsExtinctionKeyLine(Text(sheet, r + 1)))
    return;
  std::string next = Text(sheet, r + 2);
  int s = IsKeyLine(next, "_refine_ls_extinction_expression") ||
                  IsKeyLine(next, "#_refine_ls_extinction_expression")
              ? 2
              : 0;
  CifSheet rows{{"SHELX", k}};
  for (auto &row : AbsStructureRows(src, srcItems, v))
    rows.push_back(row);
  InsertAfter(sheet, r + 1 + s, rows, "");
}

void MergeSingleKeys(CifSheet &sheet, const CifSheet &src) {
  const std::vector<CifItem> srcItems = ScanItems(src);
  for (int number = 1; number <= static_cast<int>(kSingleKeys.size()); ++number) {
    const std::string &k = kSingleKeys[number - 1];
    int len = SingleKeyLength(number, k);
    bool done = false;
    std::string value;
    int j = FindSourceKey(src, k);
    if (j >= 0) {
      // A value on the next line counts; a text field is left to the key's own step.
      value = ReplacedValue(number, ValueOf(src, srcItems, j).single);
      int r = FindKey(sheet, k);
      // A name without its value would make the file invalid; the embedded file's name is
      // followed by its text field.
      if (r >= 0 && (!value.empty() || k == "_shelx_res_file")) {
        // The embedded file's name is followed by its value in the embedding step.
        if (value.empty() || k == "_shelx_res_file")
          Set(sheet, r, k, "SHELX");
        else
          SetItem(sheet, r, PaddedKeyLine(k, len, value),
                  value == "not_refined" ? "OMIT" : "SHELX");
        done = true;
      }
    }
    if (!done && (number == 32 || number == 41)) {
      int r = FindKey(sheet, k);
      if (r >= 0)
        SetItem(sheet, r, PaddedKeyLine(k, len, "not_refined"), "OMIT");
    }
    std::string theta =
        number == 27 ? "_cell_measurement_theta_min" : "_cell_measurement_theta_max";
    // SHELXL's own cell-measurement range wins; the reflection range stands in when it has none.
    if ((number == 27 || number == 28) && j >= 0 && !value.empty() &&
        KeyValue(Text(src, FindKey(src, theta)), theta).empty()) {
      for (auto &row : sheet)
        if (Trim(row.text.substr(0, 29)) == theta) {
          row = {"SHELX", PaddedKeyLine(theta, 40, value)};
          break;
        }
    }
  }
}

void MergeLoops(CifSheet &sheet, const CifSheet &src, MergeResult &result) {
  const std::vector<CifItem> srcItems = ScanItems(src);
  for (const auto &k : kLoopKeys) {
    // The SHELXL loop that holds k (an older file's operator loop under its own name) replaces
    // the template's loop whole, from "loop_" to its last value, whichever tag comes first.
    const CifItem *from = FindItem(srcItems, k);
    if (!from && !OlderName(k).empty())
      from = FindItem(srcItems, OlderName(k));
    if (from && (!from->loop || from->valueCount == 0))
      from = nullptr;
    int t = FindKey(sheet, k);
    if (from) {
      std::vector<CifItem> sheetItems = ScanItems(sheet, false, true);
      const CifItem *to = FindItem(sheetItems, k);
      if (t < 0 || t == static_cast<int>(sheet.size()) - 1 || !to)
        continue;
      CifSheet rows;
      for (int r = from->first; r < from->end; ++r)
        rows.push_back({"SHELX", src[r].text});
      Splice(sheet, to->first, to->end, rows);
      continue;
    }
    result.messages.push_back(
        "The field corresponding to <<" + k +
        ">> is not foudn in your CIF from Shelxl! The field pre-implemented in template.cif will "
        "be automatically deleted! If you want to add these data, you should add the "
        "corresponding COMAND to your INS file (e.g., BOND $H, CONF, BIND, etc.)!!");
    if (t < 0)
      continue;
    int end = TemplateBlockEnd(sheet, t);
    if (end < 0) {
      result.messages.push_back(kTemplateWrongFormat);
      continue;
    }
    if (t - 1 >= 1 && end != static_cast<int>(sheet.size()) - 1)
      for (int r = t - 1; r < end; ++r)
        sheet[r].mark = "OMIT";
  }
}

void MergeHbonds(CifSheet &sheet, const CifSheet &src, MergeResult &result) {
  int j = FindKey(src, kHbondKey);
  int t = FindKey(sheet, kHbondKey);
  if (j >= 0) {
    if (t < 0)
      return;
    auto within = [](const std::vector<CifItem> &items, int row) -> const CifItem * {
      for (const auto &item : items)
        if (item.loop && item.first <= row && row < item.end)
          return &item;
      return nullptr;
    };
    std::vector<CifItem> srcItems = ScanItems(src), sheetItems = ScanItems(sheet, false, true);
    const CifItem *from = within(srcItems, j), *to = within(sheetItems, t);
    if (!from)
      return;
    int first = from->first + 1 + static_cast<int>(from->names.size()), last = from->end;
    // Values go into the template's columns only when SHELXL's columns are the same, in the
    // same order, and every row holds one value per column; else SHELXL's loop is kept whole.
    size_t columns = from->names.size();
    bool laidOut = to && columns >= 8 && columns <= to->names.size() &&
                   std::equal(from->names.begin(), from->names.end(), to->names.begin());
    for (int r = first; laidOut && r < last; ++r)
      laidOut = static_cast<size_t>(Decode(src[r].text).count()) == columns;
    auto keepWhole = [&] {
      CifSheet rows;
      for (int r = from->first; r < from->end; ++r)
        rows.push_back({"SHELX", src[r].text});
      Splice(sheet, to->first, to->end, rows);
    };
    if (!laidOut) {
      if (to)
        keepWhole();
      return;
    }
    int marker = -1;
    for (int r = t + 1; r < static_cast<int>(sheet.size()); ++r)
      if (StartsWith(sheet[r].text, "#   -   -")) {
        marker = r;
        break;
      }
    if (marker < 0 || marker >= to->end) {
      keepWhole();
      return;
    }
    int start = marker + 1;
    int end = std::min(start + 1, static_cast<int>(sheet.size()));
    while (end < static_cast<int>(sheet.size())) {
      const std::string &s = sheet[end].text;
      if (s.size() < 5 || s == " " || Trim(s).empty() || StartsWith(s, "#"))
        break;
      ++end;
    }
    CifSheet rows;
    for (int r = first; r < last; ++r)
      rows.push_back({"SHELX", HbondLine(src[r].text)});
    Splice(sheet, start, end, rows);
    return;
  }
  result.messages.push_back(
      "The field related to <<_geom_hbond_atom_site_label_D>> does not exit! The H-bonding field "
      "pre-implemented in template.cif has been deleted.In order to include a H-bond table in a "
      "Shelxl format, you should define all the H-bond assignements in your INS file at the final "
      "refinement stage by adding all the individual HTAB cards.");
  if (t < 0)
    return;
  int blank = -1;
  for (int r = t + 1; r < static_cast<int>(sheet.size()); ++r)
    if (Trim(sheet[r].text).empty()) {
      blank = r;
      break;
    }
  if (blank < 0) {
    result.messages.push_back(kTemplateWrongFormat);
    return;
  }
  if (t - 1 > 0 && t - 1 < blank && blank != static_cast<int>(sheet.size()) - 1)
    for (int r = t - 1; r < blank; ++r)
      sheet[r].mark = "OMIT";
}

void MergeEmbedded(CifSheet &sheet, const CifSheet &src, MergeResult &result) {
  auto prefix = [](const CifSheet &s, const std::string &k, int from) {
    for (int r = from; r < static_cast<int>(s.size()); ++r)
      if (StartsWith(Trim(s[r].text), k))
        return r;
    return -1;
  };
  int j = prefix(src, "_shelx_res_file", 1);
  int k = j >= 0 ? prefix(src, "_shelx_hkl_checksum", j + 1) : -1;
  int t = prefix(sheet, "_shelx_res_file", 1);
  int u = t >= 0 ? prefix(sheet, "_shelx_hkl_checksum", t + 1) : -1;
  if (j >= 0 && k < 0) {
    // An instruction file embedded without reflections: its text field and checksum are
    // carried over, and the template's empty reflection items are left out.
    std::vector<CifItem> srcItems = ScanItems(src), sheetItems = ScanItems(sheet, false, true);
    const CifItem *res = FindItem(srcItems, FirstWord(src[j].text));
    const CifItem *sum = FindItem(srcItems, "_shelx_res_checksum");
    const CifItem *to = t >= 0 ? FindItem(sheetItems, FirstWord(sheet[t].text)) : nullptr;
    if (!res || !to)
      return;
    for (const char *name : {"_shelx_hkl_file", "_shelx_hkl_checksum"})
      if (const CifItem *hkl = FindItem(sheetItems, name))
        for (int r = hkl->first; r < hkl->end; ++r)
          sheet[r].mark = "OMIT";
    CifSheet rows;
    for (int r = res->first; r < res->end; ++r)
      rows.push_back({"SHELX", src[r].text});
    if (sum && !FindItem(sheetItems, "_shelx_res_checksum"))
      for (int r = sum->first; r < sum->end; ++r)
        rows.push_back({"SHELX", src[r].text});
    Splice(sheet, to->first, to->end, rows);
    return;
  }
  if (j < 0 || k < 0) {
    result.messages.push_back(kHklCodeMissing);
    return;
  }
  if (t < 0 || u < 0)
    return;
  // Embedded even when the checksum line ends the template: journals need both files. The
  // checksum items run to their values, wherever those stand.
  auto itemEnd = [](const CifSheet &s, int row) {
    for (const auto &item : ScanItems(s, false, true))
      if (item.first == row)
        return item.end;
    return row + 1;
  };
  CifSheet rows;
  for (int r = j; r < itemEnd(src, k); ++r)
    rows.push_back({"SHELX", src[r].text});
  Splice(sheet, t, itemEnd(sheet, u), rows);
}

int PadLength(const std::string &k) {
  return SingleKeyLength(0, k);
}

// A value that says nothing: "?", "." or a text field holding only "?".
bool Unknown(const SourceValue &v) {
  if (!v.single.empty())
    return v.single == "?" || v.single == "." || v.single == "'?'";
  for (const auto &row : v.rows)
    if (!OpensTextField(row.text) && Trim(row.text) != "?" && Trim(row.text) != "'?'" &&
        !StartsWith(Trim(row.text), "#"))
      return false;
  return true;
}

// Every item of the template the merge left untouched takes SHELXL's value when it has one.
void FillFromShelxl(CifSheet &sheet, const CifSheet &src) {
  std::vector<CifItem> srcItems = ScanItems(src);
  std::vector<CifItem> items = ScanItems(sheet, false, true);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->loop)
      continue;
    bool untouched = true;
    for (int r = it->first; r < it->end; ++r)
      untouched = untouched && sheet[r].mark.empty();
    const std::string &name = it->names[0];
    if (!untouched)
      continue;
    // The template's name in the SHELXL CIF, else the older name, whichever says something.
    SourceValue v;
    for (const std::string &n : {name, OlderName(name)}) {
      const CifItem *from = n.empty() ? nullptr : FindItem(srcItems, n);
      if (from && !from->loop)
        v = ValueOf(src, srcItems, from->first);
      if (!v.empty() && !Unknown(v))
        break;
    }
    if (v.empty() || Unknown(v))
      continue;
    const std::string &single = v.single;
    CifSheet rows;
    if (!single.empty()) {
      rows.push_back({"SHELX", PaddedKeyLine(name, PadLength(name), single)});
    } else {
      rows.push_back({"SHELX", name});
      rows.insert(rows.end(), v.rows.begin(), v.rows.end());
    }
    Splice(sheet, it->first, it->end, rows);
  }
}

// The items and loops of the SHELXL CIF that the merged CIF lacks are carried over whole,
// before the embedded files (or at the end), so nothing SHELXL wrote is lost.
void CarryOver(CifSheet &sheet, const CifSheet &src) {
  std::vector<std::string> present;
  for (const auto &item : ScanItems(sheet, true, true))
    for (const auto &n : item.names) {
      present.push_back(common::LowerAscii(n));
      if (!OlderName(n).empty())
        present.push_back(common::LowerAscii(OlderName(n)));
    }
  auto there = [&](const std::string &n) {
    return std::find(present.begin(), present.end(), common::LowerAscii(n)) != present.end();
  };
  CifSheet rows;
  for (const auto &item : ScanItems(src)) {
    if (std::any_of(item.names.begin(), item.names.end(), there))
      continue;
    if (item.bare()) {
      // A name without its value would make the file unreadable.
      rows.push_back({"SHELX", PaddedKeyLine(item.names[0], PadLength(item.names[0]), "?")});
      continue;
    }
    for (int r = item.first; r < item.end; ++r)
      rows.push_back({"SHELX", src[r].text});
  }
  if (rows.empty())
    return;
  rows.insert(rows.begin(), {"SHELX", ""});
  rows.push_back({"SHELX", ""});
  int at = static_cast<int>(sheet.size());
  for (int r = 0; r < static_cast<int>(sheet.size()); ++r)
    if (IsKeyLine(sheet[r].text, "_shelx_res_file") && !IsOmitted(sheet[r])) {
      at = r;
      break;
    }
  sheet.insert(sheet.begin() + at, rows.begin(), rows.end());
}

} // namespace

bool IsKeyLine(const std::string &line, const std::string &k) {
  return FirstWord(line) == k;
}

std::string KeyValue(const std::string &line, const std::string &k) {
  std::string t = Trim(line);
  return FirstWord(t) == k ? Trim(t.substr(k.size())) : std::string();
}

std::string PaddedKeyLine(const std::string &k, int length, const std::string &value) {
  return PadTo(k, static_cast<size_t>(length)) + value;
}

int SingleKeyLength(int number, const std::string &k) {
  if (number == 1)
    return 33;
  if (k.size() <= 33)
    return 35;
  if (k.size() < 40)
    return 40;
  return 45;
}

int DiffractometerKeyLength(const std::string &k) {
  if (k.size() <= 34)
    return 35;
  if (k.size() <= 39)
    return 40;
  if (k.size() <= 44)
    return 45;
  return 50;
}

std::string ReplacedValue(int number, const std::string &value) {
  std::string v = value == ">2sigma(I)" ? "I>2\\s(I)" : value;
  if (number == 11 && v == "?")
    return "'not measured ---> delete this line '";
  if (number == 13 && v == "?")
    return "'not measured or delete if not measured'";
  if ((number == 32 || number == 41) && v == "?")
    return "'not refined'";
  if (number == 39 && v == "mixed")
    return "constr";
  return v;
}

std::string ShelxlCifMissingMessage(const std::filesystem::path &path) {
  return std::string(kShelxlCifMissingStart) + " \"" + common::ShownPath(path) +
         "\"! Please check!! Otherwise your accessing folder with Orva is not correlated with "
         "your working folder. In that case, you should re-open your ins file from [File/Open "
         "*.ins].";
}

std::string DataBlockName(const std::filesystem::path &shelxlCif) {
  std::string name = shelxlCif.filename().string();
  if (name.size() > 4)
    name.resize(name.size() - 4);
  for (char &c : name)
    if (std::isspace(static_cast<unsigned char>(c)))
      c = '_';
  return name;
}

MergeResult MergeShelxl(CifSheet &sheet, const CifSheet &whole, const std::string &shelxlName,
                        const std::string &today) {
  MergeResult result;
  const CifSheet src = FirstBlock(whole); // the merge reads the first data block only
  int r = FindKey(sheet, "_audit_creation_date");
  if (r >= 0)
    SetItem(sheet, r, PaddedKeyLine("_audit_creation_date", 33, today), "SHELX");
  MergeFormula(sheet, src);
  MergeWeighting(sheet, src, result);
  MergeExtinctionExpression(sheet, src, result);
  MergeAbsStructure(sheet, src);
  MergeSingleKeys(sheet, src);
  MergeLoops(sheet, src, result);
  MergeHbonds(sheet, src, result);
  for (auto &row : sheet) {
    std::string t = Trim(row.text);
    if (StartsWith(t, "data_") && !StartsWith(t, "data_global"))
      row = {"SHELX", "data_" + shelxlName};
  }
  for (auto &row : sheet) {
    if (row.text.size() <= 20)
      continue;
    size_t at = row.text.find("symetry");
    if (at != std::string::npos && at < 15)
      row.text.replace(at, 7, "symmetry");
  }
  MergeEmbedded(sheet, src, result);
  FillFromShelxl(sheet, src);
  CarryOver(sheet, src);
  std::string bare;
  for (const auto &item : ScanItems(src))
    if (item.bare())
      bare +=
          fmt::format("{}{} (line {})", bare.empty() ? "" : ", ", item.names[0], item.first + 1);
  if (!bare.empty())
    result.messages.push_back(kBareNamesStart + bare);
  return result;
}

void MergeDiffractometer(CifSheet &sheet, const CifSheet &od) {
  for (const auto &k : kDiffractometerKeys) {
    const std::string old = OlderName(k);
    for (const auto &row : od) {
      // The whole first word must be the key: _diffrn_source must not take _diffrn_source_type.
      // The older name of a key counts as the key.
      const std::string &t = row.text;
      auto is = [&t](const std::string &name) {
        return !name.empty() && StartsWith(t, name) &&
               (t.size() == name.size() || t[name.size()] == ' ' || t[name.size()] == '\t');
      };
      const std::string &found = is(k) ? k : old;
      if (!is(found))
        continue;
      std::string value = Trim(t.substr(found.size()));
      int r = FindKey(sheet, k);
      if (r >= 0 && !value.empty())
        SetItem(sheet, r, PaddedKeyLine(k, DiffractometerKeyLength(k), value), "Rigaku");
      break;
    }
  }
}

std::vector<std::filesystem::path> FindCifOdFiles(const std::filesystem::path &folder) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto &e : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    if (name.size() >= 7 && common::LowerAscii(name.substr(name.size() - 7)) == ".cif_od" &&
        e.is_regular_file(ec))
      found.push_back(e.path());
  }
  std::sort(found.begin(), found.end(),
            [](const auto &a, const auto &b) { return a.filename() < b.filename(); });
  return found;
}

} // namespace orva
