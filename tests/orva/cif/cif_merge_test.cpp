// The template merge: line tests, padding and replacements, and whole merges checked by gemmi.
#include "orva/cif/cif_document.h"
#include "orva/cif/cif_merge.h"

#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gemmi/cif.hpp>
#include <gtest/gtest.h>

#include <algorithm>

using namespace orva;
namespace cif = gemmi::cif;
namespace fs = std::filesystem;

namespace {

// Every row gets an empty mark and the line unchanged, in order, so a test can build a template or
// a source CIF from literal lines.
CifSheet Plain(const std::vector<std::string> &lines) {
  CifSheet s;
  for (const auto &l : lines)
    s.push_back({"", l});
  return s;
}

// Returns a fresh sheet on each call, so each test merges into its own copy of the shipped
// template.
CifSheet ShippedTemplate() {
  return LoadTemplate(std::filesystem::path(SUITE_DATA_DIR) / "template.cif");
}
// The SHELXL CIF paired with mini.cif_od in the whole-merge test.
CifSheet Mini() {
  return LoadPlain(testsupport::FixturePath("orva/cif/mini.cif"));
}

// rfind(start, 0) == 0 is a case-sensitive prefix test, so leading and trailing blanks in `start`
// count: " _geom_torsion..." finds a loop column row, and "_diffrn_source " does not find
// _diffrn_source_type. Returns the first match in sheet order, or nullptr.
const CifRow *RowStarting(const CifSheet &s, const std::string &start) {
  for (const auto &r : s)
    if (r.text.rfind(start, 0) == 0)
      return &r;
  return nullptr;
}

// The saved sheet parsed by gemmi (which refuses duplicate names and names without values).
cif::Document SavedAndParsed(const CifSheet &sheet, const testsupport::TempDir &dir) {
  // The file name is fixed, so a second call in the same folder overwrites the first output;
  // read_file throws on invalid CIF, which is what EXPECT_NO_THROW relies on.
  SaveSheet(sheet, dir / "out.cif");
  return cif::read_file((dir / "out.cif").string());
}

// A prefix match, so a test can check a long message by its first words only.
bool Has(const std::vector<std::string> &messages, const std::string &start) {
  return std::any_of(messages.begin(), messages.end(),
                     [&](const std::string &m) { return m.rfind(start, 0) == 0; });
}

} // namespace

// Each case decides whether _cell_length_a is found as a name token: _cell_length_alpha is another
// name, '#' starts a comment, "_cell_length_a5.1" is one token, upper case still matches, and a
// second name later on the line is found too.
TEST(CifMerge, AKeyIsADataNameOfTheSheetReadByCifTokens) {
  struct Case {
    std::string line;
    bool key;
  } cases[] = {
      {"_cell_length_a  5.1", true},     {"_cell_length_a 5.1", true},
      {"_cell_length_a", true},          {" _cell_length_a 5.1", true},
      {"_cell_length_alpha  90", false}, {"#_cell_length_a  5", false},
      {"_cell_length_a\t5.1", true},     {"_cell_length_a5.1", false},
      {"_CELL_LENGTH_A 5.1", true},      {"_cell_length_b 6 _cell_length_a 5.1", true},
  };
  for (const auto &c : cases) {
    // The line follows "data_a" so that it sits inside a data block.
    CifDocument doc(Plain({"data_a", c.line}));
    // FindItem returns -1 when the name is absent, so ">= 0" means found.
    EXPECT_EQ(doc.FindItem("_cell_length_a") >= 0, c.key) << c.line;
  }
  // Two items on a line are two entries; a text field's lines are not items.
  CifDocument doc(Plain({"data_a", "_cell_length_b 6 _cell_length_a    5.1(2) ",
                         "_publ_section_title", ";", "_cell_length_c 7", ";"}));
  int a = doc.FindItem("_cell_length_a");
  ASSERT_GE(a, 0);
  // The trailing blank after the value is dropped, and the uncertainty in parentheses is kept as
  // part of the value.
  EXPECT_EQ(doc[a].value, "5.1(2)");
  // The item's row holds only its own part of the shared line; the blanks between name and value
  // are kept as written.
  EXPECT_EQ(doc[a].rows, (CifSheet{{"", "_cell_length_a    5.1(2)"}}));
  EXPECT_EQ(doc[doc.FindItem("_cell_length_b")].rows, (CifSheet{{"", "_cell_length_b 6"}}));
  // The _cell_length_c line lies between the ';' delimiters of a text field, so it is no item.
  EXPECT_EQ(doc.FindItem("_cell_length_c"), -1);
  // The two-item line is split into two rows, so the 6 input lines become 7.
  EXPECT_EQ(doc.Sheet().size(), 7u);
}

TEST(CifMerge, PaddingAndReplacements) {
  // The 20-character name is padded with 13 blanks to 33 columns, and the value starts right after
  // them.
  EXPECT_EQ(PaddedKeyLine("_audit_creation_date", 33, "2026-01-02"),
            "_audit_creation_date             2026-01-02");
  struct Pad {
    int number;
    int length;
  } pads[] = {{1, 33}, {2, 35}, {32, 35}, {53, 40}, {55, 40}, {63, 35}};
  // Pad widths are looked up by 1-based number, so kSingleKeys is indexed with number - 1; widths
  // differ between numbers (33, 35, 40).
  for (auto p : pads)
    EXPECT_EQ(SingleKeyLength(p.number, kSingleKeys[p.number - 1]), p.length) << p.number;
  EXPECT_EQ(DiffractometerKeyLength("_exptl_absorpt_correction_T_min"), 35);
  // kSingleKeys[52] is number 53, with width 40; a one-character value gives 41 characters, so the
  // padding ends exactly at column 40.
  EXPECT_EQ(PaddedKeyLine(kSingleKeys[52], 40, "1").size(), 41u);
  struct Rep {
    int number;
    std::string found, written;
  } reps[] = {{31, ">2sigma(I)", "I>2\\s(I)"},
              {11, "?", "'not measured ---> delete this line '"},
              {13, "?", "'not measured or delete if not measured'"},
              {32, "?", "'not refined'"},
              {41, "?", "'not refined'"},
              {39, "mixed", "constr"},
              {12, "?", "?"}};
  // Number 12 keeps "?", so not every number replaces a "?".
  for (const auto &r : reps)
    EXPECT_EQ(ReplacedValue(r.number, r.found), r.written);
}

TEST(CifMerge, ShippedTemplateWithFullShelxlCifGivesValidCif) {
  testsupport::TempDir dir;
  CifSheet sheet = ShippedTemplate();
  // The template itself is a valid CIF.
  EXPECT_NO_THROW(SavedAndParsed(sheet, dir));
  // The merge edits `sheet` in place and returns its messages; "mini" becomes the block name and
  // the date goes into _audit_creation_date.
  auto result = MergeShelxl(sheet, Mini(), "mini", "2026-12-15");
  // The diffractometer merge runs after the SHELXL merge, so its values overwrite SHELXL's (see
  // _cell_measurement_theta_min below).
  MergeDiffractometer(sheet, LoadPlain(testsupport::FixturePath("orva/cif/mini.cif_od")));

  // Only the torsion loop is missing from the SHELXL CIF.
  EXPECT_TRUE(Has(result.messages, "The field corresponding to <<_geom_torsion_atom_site_label_1>> "
                                   "is not foudn in your CIF from Shelxl!"));
  // Exactly one message, so every other template name found its value.
  EXPECT_EQ(result.messages.size(), 1u);

  auto *date = RowStarting(sheet, "_audit_creation_date");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->text, "_audit_creation_date             2026-12-15");
  EXPECT_EQ(RowStarting(sheet, "_chemical_formula_iupac")->text,
            "_chemical_formula_iupac          'C6 H5 Cl O'");
  EXPECT_EQ(RowStarting(sheet, "_reflns_threshold_expression")->text,
            "_reflns_threshold_expression       I>2\\s(I)");
  EXPECT_EQ(RowStarting(sheet, "_diffrn_measured_fraction_theta_max")->text,
            "_diffrn_measured_fraction_theta_max     0.998");
  // One blank after the key is enough.
  EXPECT_EQ(RowStarting(sheet, "_refine_ls_restrained_S_all")->text,
            "_refine_ls_restrained_S_all        1.056");
  // The leading blank marks a loop column row; the loop_ row just above it is also marked OMIT, so
  // saving drops the whole loop.
  auto *torsion = RowStarting(sheet, " _geom_torsion_atom_site_label_1");
  ASSERT_TRUE(torsion);
  EXPECT_EQ(torsion->mark, "OMIT");
  EXPECT_EQ((torsion - 1)->text, "loop_");
  EXPECT_EQ((torsion - 1)->mark, "OMIT");
  // The H-bond row laid out in columns, with the publication flag.
  auto *hb = RowStarting(sheet, "    O1");
  ASSERT_TRUE(hb);
  EXPECT_EQ(hb->text, "    O1  H1  O1  0.84  1.95   2.7812(14) 170.1   2_556  yes");
  EXPECT_EQ(hb->mark, "SHELX");
  // Diffractometer values replace the SHELXL theta values; _diffrn_source keeps its own line.
  EXPECT_EQ(RowStarting(sheet, "_cell_measurement_theta_min")->text,
            "_cell_measurement_theta_min        3.1234");
  // The diffractometer's mark replaces SHELX on rows whose value it supplied.
  EXPECT_EQ(RowStarting(sheet, "_cell_measurement_theta_min")->mark, "Rigaku");
  EXPECT_EQ(RowStarting(sheet, "_diffrn_source ")->text,
            "_diffrn_source                     'fine-focus sealed X-ray tube'");

  // Rows marked OMIT are dropped when saving, so the parsed file lacks the torsion loop (checked
  // below).
  auto doc = SavedAndParsed(sheet, dir);
  ASSERT_EQ(doc.blocks.size(), 1u);
  cif::Block &b = doc.blocks[0];
  // The block name is the name passed to MergeShelxl.
  EXPECT_EQ(b.name, "mini");
  EXPECT_EQ(*b.find_value("_refine_ls_hydrogen_treatment"), "constr");
  EXPECT_EQ(*b.find_value("_exptl_crystal_density_meas"), "'not measured ---> delete this line '");
  EXPECT_EQ(*b.find_value("_refine_ls_abs_structure_Flack"), "0.02(4)");
  EXPECT_EQ(*b.find_value("_chemical_absolute_configuration"), "ad");
  EXPECT_EQ(*b.find_value("_refine_ls_extinction_expression"),
            "'Fc^*^=kFc[1+0.001xFc^2^\\l^3^/sin(2\\q)]^-1/4^'");
  EXPECT_EQ(*b.find_value("_diffrn_source_type"), "'Mo sealed tube'");
  EXPECT_EQ(*b.find_value("_shelx_hkl_checksum"), "6789");
  EXPECT_NE(b.find_value("_shelx_hkl_file")->find("100.00"), std::string::npos);
  EXPECT_EQ(b.find_loop("_atom_site_label").length(), 2u);
  EXPECT_EQ(b.find_loop("_space_group_symop_operation_xyz").length(), 4u);
  // A null item() means no torsion loop survives the save.
  EXPECT_FALSE(b.find_loop("_geom_torsion_atom_site_label_1").item() != nullptr);
  // A table over the _geom_hbond_ prefix with two of its columns; column 1 is publ_flag.
  cif::Table hbonds = b.find("_geom_hbond_", {"atom_site_label_D", "publ_flag"});
  ASSERT_EQ(hbonds.length(), 1u);
  EXPECT_EQ(hbonds[0][1], "yes");
}

TEST(CifMerge, SparseShelxlCifMarksWhatIsMissing) {
  // No formula sum, no Flack, no extinction expression, no abs-structure text, no H bonds.
  testsupport::TempDir dir;
  CifSheet sheet = ShippedTemplate();
  // The weighting details value sits on the next line, and the source ends with a blank line after
  // a one-row atom loop.
  CifSheet src =
      Plain({"data_x", "_cell_length_a                    5.0",
             "_space_group_name_H-M_alt  "
             "'P -1'",
             "_refine_ls_weighting_details", " 'w=1'", "loop_", " _atom_site_label", "C1", " "});
  auto result = MergeShelxl(sheet, src, "x", "2026-12-15");
  for (const char *k :
       {"_chemical_formula_sum", "_chemical_formula_moiety", "_chemical_formula_iupac"})
    EXPECT_EQ(RowStarting(sheet, k)->text, PaddedKeyLine(k, 33, "Check_it_out"));
  auto *flack = RowStarting(sheet, "_refine_ls_abs_structure_Flack");
  EXPECT_EQ(flack->text, "_refine_ls_abs_structure_Flack     not_refined");
  // The line is filled in but marked OMIT, so the saved file has no Flack value (checked below).
  EXPECT_EQ(flack->mark, "OMIT");
  EXPECT_EQ(RowStarting(sheet, "#_refine_ls_extinction_expression")->mark, "OMIT");
  EXPECT_EQ(RowStarting(sheet, "_refine_ls_extinction_coef")->mark, "OMIT");
  // With no H-bond loop in the source, the template's loop is marked OMIT.
  EXPECT_EQ(RowStarting(sheet, " _geom_hbond_atom_site_label_D")->mark, "OMIT");
  EXPECT_TRUE(Has(result.messages, "The field related to <<_geom_hbond_atom_site_label_D>> does "
                                   "not exit! The H-bonding field pre-implemented in template.cif "
                                   "has been deleted.In order"));
  EXPECT_TRUE(
      Has(result.messages, "The template.cif file does not contain the _shelx_hkl_file code!"));
  auto doc = SavedAndParsed(sheet, dir);
  cif::Block &b = doc.blocks[0];
  // The OMIT row is dropped on saving, so gemmi finds no value.
  EXPECT_EQ(b.find_value("_refine_ls_abs_structure_Flack"), nullptr);
  EXPECT_FALSE(b.find_loop("_geom_bond_atom_site_label_1").item() != nullptr);
  EXPECT_EQ(*b.find_value("_cell_length_a"), "5.0");
}

TEST(CifMerge, SmallTemplateCases) {
  // data_global kept, the spelling fix, a missing weighting scheme, the extinction insertion and
  // the embedded files when the checksum ends the template.
  CifSheet sheet = Plain({"data_global", "data_old", "_symetry_space_group_name_H-M  ?",
                          "_refine_ls_weighting_details", " ?", "_refine_ls_extinction_method  ?",
                          "_refine_ls_extinction_coef  ?", "_refine_ls_number_reflns  ?",
                          "_shelx_res_file", ";", ";", "_shelx_hkl_checksum  0"});
  CifSheet src =
      Plain({"data_a", "_refine_ls_extinction_expression", " 'Fc^*^'", "_shelx_res_file", ";",
             "TITL a", ";", "_shelx_hkl_file", ";", " 1 0 0", ";", "_shelx_hkl_checksum   42", ""});
  // DataBlockName turns "/w/my file.cif" into "my_file": the stem, with the blank replaced by '_'.
  auto result = MergeShelxl(sheet, src, DataBlockName("/w/my file.cif"), "2026-12-15");
  // The first data_ line is kept as it is; the next one is renamed after the source.
  EXPECT_EQ(sheet[0].text, "data_global");
  EXPECT_EQ(sheet[1].text, "data_my_file");
  EXPECT_EQ(sheet[2].text, "_symmetry_space_group_name_H-M  ?");
  // Row 4 held the template's " ?" value; it is replaced by a Check row because the source has no
  // weighting details.
  EXPECT_EQ(sheet[4], (CifRow{"Check", "Weighting_scheme_seems_missing_in_your_CIF"}));
  EXPECT_TRUE(Has(result.messages, "The field <<_refine_ls_weighting_details>> is missing!"));
  // The source's two extinction expression rows are inserted after _refine_ls_extinction_coef (old
  // index 6), shifting _refine_ls_number_reflns to index 9.
  EXPECT_EQ(sheet[7], (CifRow{"SHELX", "_refine_ls_extinction_expression"}));
  EXPECT_EQ(sheet[8], (CifRow{"SHELX", " 'Fc^*^'"}));
  EXPECT_EQ(sheet[9].mark, "temp_read");
  // From index 10 the template's empty embedded files and checksum are replaced by the source's,
  // ending with its checksum; the source's trailing empty line is not carried over.
  std::vector<std::string> tail;
  for (size_t i = 10; i < sheet.size(); ++i)
    tail.push_back(sheet[i].text);
  EXPECT_EQ(tail,
            (std::vector<std::string>{"_shelx_res_file", ";", "TITL a", ";", "_shelx_hkl_file", ";",
                                      " 1 0 0", ";", "_shelx_hkl_checksum   42"}));
}

TEST(CifMerge, CifOdFilesAreTheSuffixInAnyCaseSortedByName) {
  testsupport::TempDir dir;
  // Files are written in non-alphabetical order so that the sort is tested.
  dir.Write("b.cif_od", "");
  dir.Write("a.CIF_OD", "");
  dir.Write("c.cif", "");
  // Only the .cif_od suffix, in any letter case, is selected; c.cif is skipped.
  auto found = FindCifOdFiles(dir.path());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].filename(), "a.CIF_OD");
  EXPECT_EQ(found[1].filename(), "b.cif_od");
}

namespace {

// The shipped template merged with a SHELXL-97 style CIF (and an optional diffractometer CIF),
// saved and read back by gemmi.
struct Old97 {
  testsupport::TempDir dir;
  // Members are initialised in declaration order, so the temp folder and the template exist before
  // the constructor body runs.
  CifSheet sheet = ShippedTemplate();
  MergeResult result;
  cif::Document doc;
  // An empty `od` skips the diffractometer merge.
  explicit Old97(const CifSheet &od = {}) {
    fs::path shelxl = testsupport::FixturePath("orva/cif/old97.cif");
    result = MergeShelxl(sheet, LoadPlain(shelxl), "old97", "2026-12-15");
    if (!od.empty())
      MergeDiffractometer(sheet, od);
    // Saved with the SHELXL file's own line ends, then parsed; read_file throws from the
    // constructor if the output is invalid.
    SaveSheet(sheet, dir / "out.cif", LineEndOf(shelxl));
    doc = cif::read_file((dir / "out.cif").string());
  }
  // at(0) throws when the file has no block, instead of reading past the end.
  cif::Block &block() { return doc.blocks.at(0); }
  // "<missing>" gives a failing comparison a readable value; as_string removes CIF quoting.
  std::string value(const std::string &tag) {
    const std::string *v = block().find_value(tag);
    return v ? cif::as_string(*v) : "<missing>";
  }
  // An absent tag gives a false Column, so the loop adds nothing and the result is empty.
  std::vector<std::string> column(const std::string &tag) {
    std::vector<std::string> out;
    cif::Column c = block().find_values(tag);
    for (int i = 0; c && i < c.length(); ++i)
      out.push_back(cif::as_string(c[i]));
    return out;
  }
};

} // namespace

TEST(CifMerge, OlderSymmetryNamesGiveTheOperatorsAndTheGroup) {
  Old97 m;
  EXPECT_EQ(
      m.column("_symmetry_equiv_pos_as_xyz"),
      (std::vector<std::string>{"x, y, z", "-x, y+1/2, -z+1/2", "-x, -y, -z", "x, -y-1/2, z-1/2"}));
  EXPECT_EQ(m.value("_space_group_crystal_system"), "monoclinic");
  EXPECT_EQ(m.value("_space_group_name_H-M_alt"), "P 21/c");
  EXPECT_EQ(m.value("_space_group_name_Hall"), "-P 2ybc");
  EXPECT_EQ(m.value("_space_group_IT_number"), "14");
  // The operators come from the older symmetry names, so no missing-symop message is produced.
  EXPECT_FALSE(Has(m.result.messages, "The field corresponding to <<_space_group_symop"));
}

TEST(CifMerge, TextFieldsInALoopBelongToTheLoop) {
  Old97 m;
  EXPECT_EQ(m.column("_atom_type_symbol"), (std::vector<std::string>{"C", "O"}));
  auto sources = m.column("_atom_type_scat_source");
  ASSERT_EQ(sources.size(), 2u);
  // The second scattering source is a multi-line text field inside the loop.
  EXPECT_NE(sources[1].find("International Tables"), std::string::npos);
}

TEST(CifMerge, HydrogenBondValuesStayUnderTheirNames) {
  // SHELXL's columns in another order than the template's: its loop is kept with its rows.
  Old97 m;
  // The columns are read by name, so this passes whatever their order in the file.
  EXPECT_EQ(m.column("_geom_hbond_site_symmetry_A"), (std::vector<std::string>{"24_656"}));
  EXPECT_EQ(m.column("_geom_hbond_distance_DH"), (std::vector<std::string>{"0.84"}));
  EXPECT_EQ(m.column("_geom_hbond_angle_DHA"), (std::vector<std::string>{"170.1"}));
}

TEST(CifMerge, AKeyIsItsLineFirstWordAndItsOwnLineValueWins) {
  Old97 m;
  EXPECT_EQ(m.value("_refine_ls_structure_factor_coef"), "Fsqd") << "one blank after the key";
  EXPECT_EQ(m.value("_refine_ls_weighting_details"), "calc w=1/[\\s^2^(Fo^2^)+(0.0397P)^2^]");
  EXPECT_EQ(m.value("_atom_sites_solution_primary"), "direct")
      << "the next data name is never a value";
  EXPECT_EQ(m.value("_chemical_formula_sum"), "C2 H6 O");
}

TEST(CifMerge, TemplateNamesTakeTheShelxlValues) {
  struct Case {
    const char *tag, *value;
  } cases[] = {{"_audit_creation_method", "SHELXL-97"},
               {"_diffrn_radiation_type", "MoK\\a"},
               {"_computing_structure_refinement", "SHELXL-97 (Sheldrick, 1997)"},
               {"_exptl_crystal_description", "block"},
               {"_exptl_crystal_colour", "colourless"},
               {"_exptl_crystal_size_max", "0.30"},
               {"_exptl_crystal_size_min", "0.10"},
               {"_exptl_absorpt_correction_type", "multi-scan"},
               {"_chemical_formula_moiety", "C2 H6 O"},
               {"_cell_measurement_theta_min", "2.61"},
               {"_cell_measurement_theta_max", "27.5"}};
  Old97 m;
  for (const auto &c : cases)
    EXPECT_EQ(m.value(c.tag), c.value) << c.tag;
  // A diffractometer file without the crystal size leaves SHELXL's; its own values win.
  Old97 od(Plain({"_cell_measurement_theta_min  3.25", "_diffrn_source  'sealed tube'"}));
  EXPECT_EQ(od.value("_exptl_crystal_size_mid"), "0.20");
  EXPECT_EQ(od.value("_cell_measurement_theta_min"), "3.25");
  EXPECT_EQ(od.value("_cell_measurement_theta_max"), "27.5");
}

TEST(CifMerge, EmbeddedInstructionFileWithoutReflectionsIsCarriedOver) {
  Old97 m;
  // The text field's value starts with a newline, because its content begins on the line after the
  // opening ';'.
  EXPECT_EQ(m.value("_shelx_res_file"),
            "\nTITL old97 in P2(1)/c\nCELL 0.71073 5.1234 6 7 90 100 90\nEND");
  EXPECT_EQ(m.value("_shelx_res_checksum"), "4321");
  EXPECT_EQ(m.block().find_value("_shelx_hkl_file"), nullptr);
  // With no embedded reflections in the source, no missing-hkl message is produced.
  EXPECT_FALSE(Has(m.result.messages, kHklCodeMissing));
}

TEST(CifMerge, SavedCifKeepsTheShelxlLineEnds) {
  testsupport::TempDir dir;
  fs::path lf = dir.Write("lf.cif", "data_a\n_cell_length_a 5\n");
  fs::path crlf = dir.Write("crlf.cif", "data_a\r\n_cell_length_a 5\r\n");
  EXPECT_EQ(LineEndOf(lf), common::LineEnd::Lf);
  EXPECT_EQ(LineEndOf(crlf), common::LineEnd::CrLf);
  // Without a line-end argument SaveSheet writes CRLF (see the sheet tests); passing LF here keeps
  // the source's endings.
  SaveSheet(Plain({"data_a", "_cell_length_a 5"}), dir / "out.cif", LineEndOf(lf));
  EXPECT_EQ(testsupport::ReadAll(dir / "out.cif"), "data_a\n_cell_length_a 5\n");
}
