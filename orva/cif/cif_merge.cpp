/*
 * Merges a SHELXL-produced CIF into a template CIF, and a diffractometer .cif_od file into a CIF,
 * editing the template as a CifDocument and writing its rows back into the caller's sheet.
 * MergeShelxl runs a fixed order of steps, each reading only the first data block of the SHELXL
 * CIF and collecting user messages in MergeResult. Row marks carry state between steps: "SHELX"
 * for written rows, "OMIT" for rows left out when saving, and "temp_read" for template rows an
 * insertion moved. FillFromShelxl fills only items still unmarked or "temp_read", and CarryOver
 * counts only names of entries not wholly omitted, so the step order matters. Entry indices are
 * looked up again after edits, or walked backwards, because Replace shifts them.
 */
#include "orva/cif/cif_merge.h"

#include "common/text_file.h"
#include "orva/cif/cif_document.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <set>

namespace orva {

// The 1-based position of each name is the `number` that MergeSingleKeys passes to SingleKeyLength
// and ReplacedValue. Moving a name changes which key gets the special cases for 1, 11, 13, 27, 28,
// 32, 39 and 41.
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

// Each name selects one loop, which is replaced whole from the SHELXL CIF or omitted.
const std::vector<std::string> kLoopKeys = {"_atom_type_symbol",
                                            "_space_group_symop_operation_xyz",
                                            "_atom_site_label",
                                            "_atom_site_aniso_label",
                                            "_geom_bond_atom_site_label_1",
                                            "_geom_angle_atom_site_label_1",
                                            "_geom_torsion_atom_site_label_1"};

// Items read from the .cif_od file; each is written only when it says something other than "?" or
// ".".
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
// MergeShelxl appends the comma-separated names and their 1-based line numbers.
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

// Always adds at least one blank, so a name longer than `length` still has a space before its
// value. Example: "_cell_volume" (12 characters) padded to 35 leaves the value at column 35.
std::string PadTo(std::string s, size_t length) {
  s += ' ';
  while (s.size() < length)
    s += ' ';
  return s;
}

int PadLength(const std::string &k) {
  // Number 0 never takes the formula-weight width, so only the name length picks 35, 40 or 45.
  return SingleKeyLength(0, k);
}

// An entry of another document, every row marked `mark`.
CifEntry Copied(const CifEntry &e, const std::string &mark) {
  CifEntry copy = e;
  for (auto &row : copy.rows)
    row.mark = mark;
  return copy;
}

// The value of a source item as the merge writes it: `single` when it is one word or quoted
// string, wherever it stands, with no further value after it; else what follows the name on
// its row and the rows below.
struct SourceValue {
  std::string single;
  std::string rest;
  CifSheet below;
  bool empty() const { return single.empty() && rest.empty() && below.empty(); }
};

// Returns an empty value for a missing index, a loop, a block or a bare name. Example: row
// "_cell_volume 1234.5(3)" with nameColumn 0 gives rest "1234.5(3)". single is set too unless the
// value is a text field or stray values follow.
SourceValue ValueOf(const CifDocument &doc, int i) {
  SourceValue v;
  if (i < 0 || doc[i].kind != CifEntryKind::Item || doc[i].bare())
    return v;
  const CifEntry &e = doc[i];
  const std::string &first = e.rows[0].text;
  size_t after = static_cast<size_t>(e.nameColumn) + e.names[0].size();
  if (after < first.size())
    v.rest = Trim(first.substr(after));
  v.below.assign(e.rows.begin() + 1, e.rows.end());
  if (!e.textField && e.strays == 0)
    v.single = e.value;
  return v;
}

// A value that says nothing: "?", "." or a text field holding only "?".
bool Unknown(const SourceValue &v) {
  // Without a single value, every row must be blank, a ";" delimiter, a "#" comment, or one of the
  // unknown marks. An empty SourceValue therefore also counts as unknown.
  auto unknown = [](const std::string &t) { return t == "?" || t == "." || t == "'?'"; };
  if (!v.single.empty())
    return unknown(v.single);
  std::vector<std::string> texts{v.rest};
  for (const auto &row : v.below)
    texts.push_back(row.text);
  for (const auto &text : texts) {
    std::string t = Trim(text);
    if (!t.empty() && !OpensTextField(text) && !StartsWith(t, "#") && !unknown(t))
      return false;
  }
  return true;
}

// The value's rows under a name row of its own: a value on the name's row becomes a row led by
// a blank.
CifSheet ValueRows(const SourceValue &v, const std::string &mark) {
  CifSheet rows;
  if (!v.rest.empty())
    rows.push_back({mark, " " + v.rest});
  for (const auto &row : v.below)
    rows.push_back({mark, row.text});
  return rows;
}

CifSheet NameAbove(const std::string &k, const SourceValue &v, const std::string &mark) {
  CifSheet rows{{mark, k}};
  for (auto &row : ValueRows(v, mark))
    rows.push_back(std::move(row));
  return rows;
}

// Item k with value v: one padded row for a single value, else the name with the source's rows.
CifSheet Written(const std::string &k, int length, const SourceValue &v, const std::string &mark) {
  // A multi-row value keeps the source's later rows unchanged. Only the first row is rebuilt from
  // the name and its trailing text.
  if (!v.single.empty())
    return {{mark, PaddedKeyLine(k, length, v.single)}};
  CifSheet rows{{mark, v.rest.empty() ? k : PaddedKeyLine(k, length, v.rest)}};
  for (const auto &row : v.below)
    rows.push_back({mark, row.text});
  return rows;
}

void SetItem(CifDocument &tpl, int i, const CifSheet &rows) {
  // A negative index leaves the template unchanged, so a template without the item silently skips
  // the step.
  if (i >= 0)
    tpl.Replace(i, i + 1, rows);
}

void SetItem(CifDocument &tpl, int i, const std::string &text, const std::string &mark) {
  SetItem(tpl, i, CifSheet{{mark, text}});
}

// The source item of k, or of the older name SHELXL used for it; -1 when neither.
int SourceItem(const CifDocument &src, const std::string &k) {
  int j = src.FindItem(k);
  if (j < 0 && !OlderName(k).empty())
    j = src.FindItem(OlderName(k));
  return j;
}

// The comment row whose first word is `word`; -1 when none.
int CommentRow(const CifDocument &tpl, const std::string &word) {
  // A commented-out placeholder such as "#_refine_ls_extinction_expression" is found only in Lines
  // entries, and its global row is returned.
  return tpl.FindCommentRow([&word](const std::string &text) { return FirstWord(text) == word; });
}

bool IsExtinctionItem(const CifDocument &tpl, int i) {
  return i >= 0 && i < tpl.size() && tpl[i].kind == CifEntryKind::Item &&
         (tpl[i].Holds("_refine_ls_extinction_method") ||
          tpl[i].Holds("_refine_ls_extinction_coef"));
}

// The first template item of the extinction method or coefficient; -1 when none.
int ExtinctionPair(const CifDocument &tpl) {
  for (int i = 0; i < tpl.size(); ++i)
    if (IsExtinctionItem(tpl, i))
      return i;
  return -1;
}

std::string HbondLine(const std::string &data) {
  // "yes" is appended as a final token. Token i (i ≥ 1) starts at stops[i-1] or one blank after
  // the previous token, whichever is later. Tokens after the ninth, including "yes" when the data
  // already has nine, are not written.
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

void MergeFormula(CifDocument &tpl, const CifDocument &src) {
  static const char *keys[] = {"_chemical_formula_sum", "_chemical_formula_moiety",
                               "_chemical_formula_iupac"};
  // done ends true only when the sum formula had a value and the template has the IUPAC item.
  // Otherwise the second loop writes "Check_it_out" into all three, over anything just set.
  bool done = false;
  int j = src.FindItem(keys[0]);
  if (j >= 0) {
    // Older files put the value on the key's own line, newer ones on the next.
    std::string value = ValueOf(src, j).single;
    // A moiety formula SHELXL was given stays.
    std::string moiety = ValueOf(src, src.FindItem(keys[1])).single;
    // A moiety of "?" counts as none, so the sum formula is written in its place.
    if (moiety == "?" || moiety == "'?'")
      moiety.clear();
    if (!value.empty()) {
      for (const char *k : keys)
        SetItem(tpl, tpl.FindItem(k),
                PaddedKeyLine(k, 33, k == keys[1] && !moiety.empty() ? moiety : value), "SHELX");
      done = tpl.FindItem(keys[2]) >= 0;
    }
  }
  if (!done)
    for (const char *k : keys)
      SetItem(tpl, tpl.FindItem(k), PaddedKeyLine(k, 33, "Check_it_out"), "SHELX");
}

void MergeWeighting(CifDocument &tpl, const CifDocument &src, MergeResult &result) {
  const std::string k = "_refine_ls_weighting_details";
  int t = tpl.FindItem(k);
  if (t < 0)
    return;
  SourceValue v = ValueOf(src, src.FindItem(k));
  if (!v.empty()) {
    SetItem(tpl, t, NameAbove(k, v, "SHELX"));
    return;
  }
  // The template's name row keeps its own mark; a "Check" row is added under it.
  SetItem(tpl, t,
          CifSheet{{tpl[t].rows[0].mark, tpl[t].names[0]},
                   {"Check", "Weighting_scheme_seems_missing_in_your_CIF"}});
  result.messages.push_back(kWeightingMissing);
}

void MergeExtinctionExpression(CifDocument &tpl, const CifDocument &src, MergeResult &result) {
  const std::string k = "_refine_ls_extinction_expression";
  SourceValue v = ValueOf(src, src.FindItem(k));
  // The template may reserve two rows for the expression, a commented name and its value: they are
  // replaced, or omitted when SHELXL gave none.
  int r = CommentRow(tpl, "#" + k);
  if (r >= 0) {
    if (v.empty())
      tpl.MarkRows(r, r + 2, "OMIT");
    else
      tpl.ReplaceRows(r, r + 2, NameAbove(k, v, "SHELX"));
    return;
  }
  if (v.empty())
    return;
  int p = ExtinctionPair(tpl);
  if (p < 0)
    return;
  // The expression goes in only right after an adjacent method and coefficient pair.
  if (!IsExtinctionItem(tpl, p + 1)) {
    result.messages.push_back(kExtinctionCardsMissing);
    return;
  }
  int at = tpl.FirstRow(p + 2);
  // Every row from the insertion point to the end gets "temp_read", so FillFromShelxl still treats
  // the shifted template items as untouched.
  tpl.MarkRows(at, INT_MAX, "temp_read");
  tpl.ReplaceRows(at, at, NameAbove(k, v, "SHELX"));
}

// The absolute-structure rows of the SHELXL CIF for its item j: the value (a text field through
// its closing ";"), then the Flack and configuration items that follow it directly.
CifSheet AbsStructureRows(const CifDocument &src, int j) {
  CifSheet rows = ValueRows(ValueOf(src, j), "SHELX");
  // Collects the Flack and absolute-configuration items only while they follow the details item
  // without a break.
  for (int i = j + 1; i < src.size() && src[i].kind == CifEntryKind::Item &&
                      (src[i].Holds("_refine_ls_abs_structure_Flack") ||
                       src[i].Holds("_chemical_absolute_configuration"));
       ++i)
    for (const auto &row : src[i].rows)
      rows.push_back({"SHELX", row.text});
  return rows;
}

void MergeAbsStructure(CifDocument &tpl, const CifDocument &src) {
  const std::string k = "_refine_ls_abs_structure_details";
  int j = src.FindItem(k);
  bool found = !ValueOf(src, j).empty();
  int r = CommentRow(tpl, "#" + k);
  if (r >= 0) {
    const CifSheet sheet = tpl.Sheet();
    // A placeholder reserves the comment row and the six rows after it, or fewer at the end of the
    // sheet.
    int reservedEnd = std::min(r + 7, static_cast<int>(sheet.size()));
    if (!found) {
      tpl.MarkRows(r, reservedEnd, "OMIT");
      return;
    }
    CifSheet rows{{"SHELX", k}};
    for (auto &row : AbsStructureRows(src, j))
      rows.push_back(std::move(row));
    // Reserved rows that the SHELXL block does not need are left out of the file.
    while (r + static_cast<int>(rows.size()) < reservedEnd)
      rows.push_back({"OMIT", sheet[static_cast<size_t>(r) + rows.size()].text});
    tpl.ReplaceRows(r, reservedEnd, rows);
    return;
  }
  if (!found)
    return;
  int p = ExtinctionPair(tpl);
  if (p < 0 || !IsExtinctionItem(tpl, p + 1))
    return;
  // After the extinction expression when it follows the pair.
  int at = tpl.FirstRow(p + 2);
  if (p + 2 < tpl.size() && tpl[p + 2].kind == CifEntryKind::Item &&
      tpl[p + 2].Holds("_refine_ls_extinction_expression"))
    at = tpl.FirstRow(p + 3);
  else if (CommentRow(tpl, "#_refine_ls_extinction_expression") == at)
    at += 2;
  CifSheet rows{{"SHELX", k}};
  for (auto &row : AbsStructureRows(src, j))
    rows.push_back(std::move(row));
  // Clears the mark of every row from the insertion point to the end, including marks set by
  // earlier steps.
  tpl.MarkRows(at, INT_MAX, "");
  tpl.ReplaceRows(at, at, rows);
}

void MergeSingleKeys(CifDocument &tpl, const CifDocument &src) {
  for (int number = 1; number <= static_cast<int>(kSingleKeys.size()); ++number) {
    const std::string &k = kSingleKeys[number - 1];
    int len = SingleKeyLength(number, k);
    // A value on the next line counts; a text field is left to the step that fills the
    // template's items, the embedded files to their own step.
    std::string value = ReplacedValue(number, ValueOf(src, SourceItem(src, k)).single);
    int t = tpl.FindItem(k);
    bool done = false;
    // _shelx_res_file is left to MergeEmbedded.
    if (t >= 0 && !value.empty() && k != "_shelx_res_file") {
      // "not_refined" is written but marked "OMIT", so it is dropped when saving.
      SetItem(tpl, t, PaddedKeyLine(k, len, value), value == "not_refined" ? "OMIT" : "SHELX");
      done = true;
    }
    // The Flack parameter (32) and the extinction coefficient (41) get an omitted "not_refined"
    // when SHELXL gave no value.
    if (!done && (number == 32 || number == 41))
      SetItem(tpl, t, PaddedKeyLine(k, len, "not_refined"), "OMIT");
    // SHELXL's own cell-measurement range wins; the reflection range stands in when it has none.
    if ((number == 27 || number == 28) && !value.empty()) {
      std::string theta =
          number == 27 ? "_cell_measurement_theta_min" : "_cell_measurement_theta_max";
      if (ValueOf(src, src.FindItem(theta)).empty())
        SetItem(tpl, tpl.FindItem(theta), PaddedKeyLine(theta, 40, value), "SHELX");
    }
  }
}

void MergeLoops(CifDocument &tpl, const CifDocument &src, MergeResult &result) {
  for (const auto &k : kLoopKeys) {
    // The SHELXL loop that holds k (an older file's operator loop under its own name) replaces
    // the template's loop whole, from "loop_" to its last value, whichever tag comes first.
    int from = src.Find(k);
    if (from < 0 && !OlderName(k).empty())
      from = src.Find(OlderName(k));
    // A plain item or a loop without values counts as not found.
    if (from >= 0 && (src[from].kind != CifEntryKind::Loop || src[from].valueCount == 0))
      from = -1;
    int t = tpl.Find(k);
    if (from >= 0) {
      // A missing template loop is not added here; CarryOver may add it later.
      if (t >= 0)
        tpl.Replace(t, t + 1, {Copied(src[from], "SHELX")});
      continue;
    }
    // The message is added even when the template has no such loop.
    result.messages.push_back(
        "The field corresponding to <<" + k +
        ">> is not foudn in your CIF from Shelxl! The field pre-implemented in template.cif will "
        "be automatically deleted! If you want to add these data, you should add the "
        "corresponding COMAND to your INS file (e.g., BOND $H, CONF, BIND, etc.)!!");
    if (t < 0)
      continue;
    // A matching loop that is the template's last entry is reported and kept as it is.
    if (t + 1 >= tpl.size())
      result.messages.push_back(kTemplateWrongFormat);
    else
      tpl.Mark(t, "OMIT");
  }
}

void MergeHbonds(CifDocument &tpl, const CifDocument &src, MergeResult &result) {
  int j = src.Find(kHbondKey);
  int t = tpl.Find(kHbondKey);
  if (j >= 0 && !(src[j].kind == CifEntryKind::Loop && src[j].valueCount == 0)) {
    if (t < 0 || src[j].kind != CifEntryKind::Loop || tpl[t].kind != CifEntryKind::Loop)
      return;
    const CifEntry &from = src[j];
    const CifEntry &to = tpl[t];
    // Rows from the loop's first value on; valueRow is set because the loop has values.
    const CifSheet data(from.rows.begin() + from.valueRow, from.rows.end());
    // Values go into the template's columns only when SHELXL's columns are the same, in the
    // same order, and every row holds one value per column; else SHELXL's loop is kept whole.
    size_t columns = from.names.size();
    // The template's columns may run past SHELXL's, but the first `columns` names must match
    // without letter case.
    bool laidOut = columns >= 8 && columns <= to.names.size();
    for (size_t c = 0; laidOut && c < columns; ++c)
      laidOut = common::LowerAscii(to.names[c]) == common::LowerAscii(from.names[c]);
    for (const auto &row : data)
      laidOut = laidOut && static_cast<size_t>(Decode(row.text).count()) == columns;
    int marker = -1;
    for (int r = 0; laidOut && r < static_cast<int>(to.rows.size()); ++r)
      if (StartsWith(to.rows[static_cast<size_t>(r)].text, "#   -   -")) {
        marker = r;
        break;
      }
    if (marker < 0) {
      tpl.Replace(t, t + 1, {Copied(from, "SHELX")});
      return;
    }
    const int n = static_cast<int>(to.rows.size());
    int start = marker + 1;
    // At least one row after the marker is always replaced. Rows go on being replaced until a
    // short, blank or "#" row. Example: marker at 10 and "#" at 13 replaces rows 11 and 12.
    int end = std::min(start + 1, n);
    for (; end < n; ++end) {
      const std::string &s = to.rows[static_cast<size_t>(end)].text;
      if (s.size() < 5 || s == " " || Trim(s).empty() || StartsWith(s, "#"))
        break;
    }
    // Template rows up to the marker stay, SHELXL's values are written into the template's
    // columns, and the rest of the template loop follows.
    CifSheet rows(to.rows.begin(), to.rows.begin() + start);
    for (const auto &row : data)
      rows.push_back({"SHELX", HbondLine(row.text)});
    rows.insert(rows.end(), to.rows.begin() + end, to.rows.end());
    tpl.Replace(t, t + 1, rows);
    return;
  }
  // Reached when SHELXL has no hydrogen-bond data or only an empty loop.
  result.messages.push_back(
      "The field related to <<_geom_hbond_atom_site_label_D>> does not exit! The H-bonding field "
      "pre-implemented in template.cif has been deleted.In order to include a H-bond table in a "
      "Shelxl format, you should define all the H-bond assignements in your INS file at the final "
      "refinement stage by adding all the individual HTAB cards.");
  if (t < 0)
    return;
  if (t + 1 >= tpl.size())
    result.messages.push_back(kTemplateWrongFormat);
  else
    tpl.Mark(t, "OMIT");
}

void MergeBlockNames(CifDocument &tpl, const std::string &name) {
  // Every data block except data_global (matched without case) is renamed, and the renamed line is
  // marked "SHELX".
  for (int i = 0; i < tpl.size(); ++i)
    if (tpl[i].kind == CifEntryKind::Block &&
        common::LowerAscii(tpl[i].value).rfind("data_global", 0) != 0)
      SetItem(tpl, i, "data_" + name, "SHELX");
}

void MergeSpelling(CifDocument &tpl) {
  // Walked backwards so an entry read again as several does not shift the entries still to visit.
  for (int i = tpl.size() - 1; i >= 0; --i) {
    CifSheet rows = tpl[i].rows;
    bool changed = false;
    for (auto &row : rows) {
      // Only rows longer than 20 bytes with "symetry" in their first 15 bytes are fixed, one
      // occurrence per row.
      size_t at = row.text.size() > 20 ? row.text.find("symetry") : std::string::npos;
      if (at != std::string::npos && at < 15) {
        row.text.replace(at, 7, "symmetry");
        changed = true;
      }
    }
    if (changed) // read again: the fix may change a data name
      tpl.Replace(i, i + 1, rows);
  }
}

void MergeEmbedded(CifDocument &tpl, const CifDocument &src, MergeResult &result) {
  int j = src.FindItem("_shelx_res_file");
  // The checksum is searched only after the res file item, in both documents.
  int k = j >= 0 ? src.FindItem("_shelx_hkl_checksum", j + 1) : -1;
  int t = tpl.FindItem("_shelx_res_file");
  int u = t >= 0 ? tpl.FindItem("_shelx_hkl_checksum", t + 1) : -1;
  // An embedded res file without an hkl checksum in the SHELXL CIF.
  if (j >= 0 && k < 0) {
    // An instruction file embedded without reflections: its text field and checksum are
    // carried over, and the template's empty reflection items are left out.
    if (t < 0)
      return;
    for (const char *name : {"_shelx_hkl_file", "_shelx_hkl_checksum"})
      if (int h = tpl.FindItem(name); h >= 0)
        tpl.Mark(h, "OMIT");
    std::vector<CifEntry> entries{Copied(src[j], "SHELX")};
    int sum = src.FindItem("_shelx_res_checksum");
    // The res checksum is added only when the template does not already hold one.
    if (sum >= 0 && tpl.FindItem("_shelx_res_checksum") < 0)
      entries.push_back(Copied(src[sum], "SHELX"));
    tpl.Replace(t, t + 1, std::move(entries));
    return;
  }
  // Reached when SHELXL has no res file, or the template lacks its res-file item.
  if (j < 0 || k < 0) {
    result.messages.push_back(kHklCodeMissing);
    return;
  }
  if (t < 0 || u < 0)
    return;
  // Embedded even when the checksum ends the template: journals need both files.
  std::vector<CifEntry> entries;
  // Copies every SHELXL entry from the res file through the hkl checksum, including any between
  // them, over the template's matching range.
  for (int i = j; i <= k; ++i)
    entries.push_back(Copied(src[i], "SHELX"));
  tpl.Replace(t, u + 1, std::move(entries));
}

// Every item of the template the merge left untouched takes SHELXL's value when it has one.
void FillFromShelxl(CifDocument &tpl, const CifDocument &src) {
  // Walked backwards because Written rows read again can change how many entries there are.
  for (int i = tpl.size() - 1; i >= 0; --i) {
    const CifEntry &e = tpl[i];
    // Rows an insertion moved down are the template's own.
    bool untouched = e.kind == CifEntryKind::Item &&
                     std::all_of(e.rows.begin(), e.rows.end(), [](const CifRow &row) {
                       return row.mark.empty() || row.mark == "temp_read";
                     });
    if (!untouched)
      continue;
    const std::string name = e.names[0];
    // The template's name in the SHELXL CIF, else the older name, whichever says something.
    SourceValue v;
    // Tries the current name, then the older one. The later test rejects a value that is still
    // empty or unknown after both.
    for (const std::string &n : {name, OlderName(name)}) {
      if (!n.empty())
        v = ValueOf(src, src.FindItem(n));
      if (!v.empty() && !Unknown(v))
        break;
    }
    if (!v.empty() && !Unknown(v))
      SetItem(tpl, i, Written(name, PadLength(name), v, "SHELX"));
  }
}

// The items and loops of the SHELXL CIF that the merged CIF lacks are carried over whole,
// before the embedded files (or at the end), so nothing SHELXL wrote is lost.
void CarryOver(CifDocument &tpl, const CifDocument &src) {
  std::set<std::string> present;
  // Both current and older spellings, lowercased, so a SHELXL item under either name counts as
  // present.
  for (const auto &e : tpl.Entries())
    if (!e.Omitted())
      for (const auto &n : e.names) {
        present.insert(common::LowerAscii(n));
        present.insert(common::LowerAscii(OlderName(n)));
      }
  auto there = [&](const std::string &n) { return present.count(common::LowerAscii(n)) > 0; };
  auto blank = [] {
    CifEntry e;
    e.rows = {{"SHELX", ""}};
    return e;
  };
  // Leading and trailing blank rows frame the carried entries. When only the first is present,
  // nothing is inserted.
  std::vector<CifEntry> carried{blank()};
  for (const auto &e : src.Entries()) {
    if ((e.kind != CifEntryKind::Item && e.kind != CifEntryKind::Loop) ||
        std::any_of(e.names.begin(), e.names.end(), there))
      continue;
    if (e.bare()) {
      // A name without its value would make the file unreadable.
      CifDocument written(
          CifSheet{{"SHELX", PaddedKeyLine(e.names[0], PadLength(e.names[0]), "?")}});
      carried.push_back(written[0]);
      continue;
    }
    carried.push_back(Copied(e, "SHELX"));
  }
  if (carried.size() == 1)
    return;
  carried.push_back(blank());
  int at = tpl.size();
  // Inserted before the first res-file item whose first row is not omitted, else at the end.
  for (int i = tpl.FindItem("_shelx_res_file"); i >= 0; i = tpl.FindItem("_shelx_res_file", i + 1))
    if (!IsOmitted(tpl[i].rows[0])) {
      at = i;
      break;
    }
  tpl.Replace(at, at, std::move(carried));
}

// The length of the well-formed UTF-8 sequence at `i` (one character), else 0.
size_t Utf8Length(const std::string &s, size_t i) {
  // Lead bytes C2–DF, E0–EF and F0–F4 give 2, 3 and 4 bytes. Every later byte must be a UTF-8
  // continuation byte. ASCII, stray continuation bytes and truncated sequences give 0.
  unsigned char b = static_cast<unsigned char>(s[i]);
  size_t n = b >= 0xC2 && b <= 0xDF   ? 2
             : b >= 0xE0 && b <= 0xEF ? 3
             : b >= 0xF0 && b <= 0xF4 ? 4
                                      : 0;
  if (i + n > s.size())
    return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
      return 0;
  return n;
}

} // namespace

std::string PaddedKeyLine(const std::string &k, int length, const std::string &value) {
  return PadTo(k, static_cast<size_t>(length)) + value;
}

// Number 1 takes 33. Otherwise: up to 33 characters gives 35, 34 to 39 gives 40, and longer gives
// 45. Example: "_cell_volume" gets 35.
int SingleKeyLength(int number, const std::string &k) {
  if (number == 1)
    return 33;
  if (k.size() <= 33)
    return 35;
  if (k.size() < 40)
    return 40;
  return 45;
}

// Bands sit one character above SingleKeyLength's, and names of 45 characters or more get 50.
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
  // ">2sigma(I)" is rewritten before the "?" cases are tested.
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
  std::string file = shelxlCif.filename().string();
  // The last four characters are dropped, for any name longer than four.
  if (file.size() > 4)
    file.resize(file.size() - 4);
  // CIF 1.1 takes printable ASCII only, and at most 75 characters with "data_".
  std::string name;
  // Non-printable bytes and each non-ASCII character become one "_", and the name stops at 70
  // characters. Example: "my run.cif" gives "my_run".
  for (size_t i = 0; i < file.size() && name.size() < 70;) {
    unsigned char c = static_cast<unsigned char>(file[i]);
    name += c > 32 && c < 127 ? static_cast<char>(c) : '_';
    // A byte that does not start a valid UTF-8 sequence advances by one, so each such byte becomes
    // its own "_".
    i += c < 0x80 ? 1 : std::max<size_t>(Utf8Length(file, i), 1);
  }
  return name;
}

MergeResult MergeShelxl(CifSheet &sheet, const CifSheet &whole, const std::string &shelxlName,
                        const std::string &today) {
  MergeResult result;
  const CifDocument src(whole, true); // the merge reads the first data block only
  CifDocument tpl(sheet);
  // Written first, with the date passed in by the caller.
  SetItem(tpl, tpl.FindItem("_audit_creation_date"),
          PaddedKeyLine("_audit_creation_date", 33, today), "SHELX");
  MergeFormula(tpl, src);
  MergeWeighting(tpl, src, result);
  MergeExtinctionExpression(tpl, src, result);
  MergeAbsStructure(tpl, src);
  MergeSingleKeys(tpl, src);
  MergeLoops(tpl, src, result);
  MergeHbonds(tpl, src, result);
  MergeBlockNames(tpl, shelxlName);
  MergeSpelling(tpl);
  MergeEmbedded(tpl, src, result);
  FillFromShelxl(tpl, src);
  CarryOver(tpl, src);
  std::string bare;
  for (const auto &e : src.Entries())
    if (e.bare())
      bare += fmt::format("{}{} (line {})", bare.empty() ? "" : ", ", e.names[0], e.line + 1);
  if (!bare.empty())
    result.messages.push_back(kBareNamesStart + bare);
  // The caller's sheet is replaced only after every step has run.
  sheet = std::move(tpl).Sheet();
  return result;
}

void MergeDiffractometer(CifSheet &sheet, const CifSheet &odSheet) {
  CifDocument tpl(sheet);
  const CifDocument od(odSheet);
  for (const auto &k : kDiffractometerKeys) {
    // "?" and "." say nothing and replace nothing.
    SourceValue v = ValueOf(od, SourceItem(od, k));
    if (!v.empty() && !Unknown(v))
      SetItem(tpl, tpl.FindItem(k), Written(k, DiffractometerKeyLength(k), v, "Rigaku"));
  }
  sheet = std::move(tpl).Sheet();
}

std::vector<std::filesystem::path> FindCifOdFiles(const std::filesystem::path &folder) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  // The error_code overload makes a missing or unreadable folder give an empty list instead of
  // throwing.
  for (const auto &e : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    // The ".cif_od" extension is matched without letter case, and only regular files are kept.
    if (name.size() >= 7 && common::LowerAscii(name.substr(name.size() - 7)) == ".cif_od" &&
        e.is_regular_file(ec))
      found.push_back(e.path());
  }
  // Sorted by file name so the order does not depend on the directory's listing order.
  std::sort(found.begin(), found.end(),
            [](const auto &a, const auto &b) { return a.filename() < b.filename(); });
  return found;
}

} // namespace orva
