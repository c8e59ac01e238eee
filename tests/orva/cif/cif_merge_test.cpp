// The template merge: line tests, padding and replacements, and whole merges checked by gemmi.
#include "orva/cif/cif_merge.h"

#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gemmi/cif.hpp>
#include <gtest/gtest.h>

#include <algorithm>

using namespace orva;
namespace cif = gemmi::cif;

namespace {

CifSheet Plain(const std::vector<std::string> &lines) {
  CifSheet s;
  for (const auto &l : lines)
    s.push_back({"", l});
  return s;
}

CifSheet ShippedTemplate() {
  return LoadTemplate(std::filesystem::path(SUITE_DATA_DIR) / "template.cif");
}
CifSheet Mini() {
  return LoadPlain(testsupport::FixturePath("orva/cif/mini.cif"));
}

const CifRow *RowStarting(const CifSheet &s, const std::string &start) {
  for (const auto &r : s)
    if (r.text.rfind(start, 0) == 0)
      return &r;
  return nullptr;
}

// The saved sheet parsed by gemmi (which refuses duplicate names and names without values).
cif::Document SavedAndParsed(const CifSheet &sheet, const testsupport::TempDir &dir) {
  SaveSheet(sheet, dir / "out.cif");
  return cif::read_file((dir / "out.cif").string());
}

bool Has(const std::vector<std::string> &messages, const std::string &start) {
  return std::any_of(messages.begin(), messages.end(),
                     [&](const std::string &m) { return m.rfind(start, 0) == 0; });
}

} // namespace

TEST(CifMerge, KeyLineNeedsTwoBlanksOrTheEnd) {
  struct Case {
    std::string line;
    bool key;
  } cases[] = {
      {"_cell_length_a  5.1", true},     {"_cell_length_a 5.1", false},
      {"_cell_length_a", true},          {" _cell_length_a 5.1", true},
      {"_cell_length_alpha  90", false}, {"#_cell_length_a  5", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IsKeyLine(c.line, "_cell_length_a"), c.key) << c.line;
  EXPECT_EQ(KeyValue("_cell_length_a    5.1(2) ", "_cell_length_a"), "5.1(2)");
}

TEST(CifMerge, PaddingAndReplacements) {
  EXPECT_EQ(PaddedKeyLine("_audit_creation_date", 33, "2026-01-02"),
            "_audit_creation_date             2026-01-02");
  struct Pad {
    int number;
    int length;
  } pads[] = {{1, 33}, {2, 35}, {32, 35}, {53, 40}, {55, 40}, {63, 35}};
  for (auto p : pads)
    EXPECT_EQ(SingleKeyLength(p.number, kSingleKeys[p.number - 1]), p.length) << p.number;
  EXPECT_EQ(DiffractometerKeyLength("_exptl_absorpt_correction_T_min"), 35);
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
  for (const auto &r : reps)
    EXPECT_EQ(ReplacedValue(r.number, r.found), r.written);
}

TEST(CifMerge, ShippedTemplateWithFullShelxlCifGivesValidCif) {
  testsupport::TempDir dir;
  CifSheet sheet = ShippedTemplate();
  // The template itself is a valid CIF.
  EXPECT_NO_THROW(SavedAndParsed(sheet, dir));
  auto result = MergeShelxl(sheet, Mini(), "mini", "2026-12-15");
  MergeDiffractometer(sheet, LoadPlain(testsupport::FixturePath("orva/cif/mini.cif_od")));

  // Only the torsion loop is missing from the SHELXL CIF.
  EXPECT_TRUE(Has(result.messages, "The field corresponding to <<_geom_torsion_atom_site_label_1>> "
                                   "is not foudn in your CIF from Shelxl!"));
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
  // One blank after the key is not a key line: the template's placeholder stays.
  EXPECT_EQ(RowStarting(sheet, "_refine_ls_restrained_S_all")->text,
            "_refine_ls_restrained_S_all        ?");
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
  EXPECT_EQ(RowStarting(sheet, "_cell_measurement_theta_min")->mark, "Rigaku");
  EXPECT_EQ(RowStarting(sheet, "_diffrn_source ")->text,
            "_diffrn_source                     'fine-focus sealed X-ray tube'");

  auto doc = SavedAndParsed(sheet, dir);
  ASSERT_EQ(doc.blocks.size(), 1u);
  cif::Block &b = doc.blocks[0];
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
  EXPECT_FALSE(b.find_loop("_geom_torsion_atom_site_label_1").item() != nullptr);
  cif::Table hbonds = b.find("_geom_hbond_", {"atom_site_label_D", "publ_flag"});
  ASSERT_EQ(hbonds.length(), 1u);
  EXPECT_EQ(hbonds[0][1], "yes");
}

TEST(CifMerge, SparseShelxlCifMarksWhatIsMissing) {
  // No formula sum, no Flack, no extinction expression, no abs-structure text, no H bonds.
  testsupport::TempDir dir;
  CifSheet sheet = ShippedTemplate();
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
  EXPECT_EQ(flack->mark, "OMIT");
  EXPECT_EQ(RowStarting(sheet, "#_refine_ls_extinction_expression")->mark, "OMIT");
  EXPECT_EQ(RowStarting(sheet, "_refine_ls_extinction_coef")->mark, "OMIT");
  EXPECT_EQ(RowStarting(sheet, " _geom_hbond_atom_site_label_D")->mark, "OMIT");
  EXPECT_TRUE(Has(result.messages, "The field related to <<_geom_hbond_atom_site_label_D>> does "
                                   "not exit! The H-bonding field pre-implemented in template.cif "
                                   "has been deleted.In order"));
  EXPECT_TRUE(
      Has(result.messages, "The template.cif file does not contain the _shelx_hkl_file code!"));
  auto doc = SavedAndParsed(sheet, dir);
  cif::Block &b = doc.blocks[0];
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
  auto result = MergeShelxl(sheet, src, DataBlockName("/w/my file.cif"), "2026-12-15");
  EXPECT_EQ(sheet[0].text, "data_global");
  EXPECT_EQ(sheet[1].text, "data_my_file");
  EXPECT_EQ(sheet[2].text, "_symmetry_space_group_name_H-M  ?");
  EXPECT_EQ(sheet[4], (CifRow{"Check", "Weighting_scheme_seems_missing_in_your_CIF"}));
  EXPECT_TRUE(Has(result.messages, "The field <<_refine_ls_weighting_details>> is missing!"));
  EXPECT_EQ(sheet[7], (CifRow{"SHELX", "_refine_ls_extinction_expression"}));
  EXPECT_EQ(sheet[8], (CifRow{"SHELX", " 'Fc^*^'"}));
  EXPECT_EQ(sheet[9].mark, "temp_read");
  std::vector<std::string> tail;
  for (size_t i = 10; i < sheet.size(); ++i)
    tail.push_back(sheet[i].text);
  EXPECT_EQ(tail,
            (std::vector<std::string>{"_shelx_res_file", ";", "TITL a", ";", "_shelx_hkl_file", ";",
                                      " 1 0 0", ";", "_shelx_hkl_checksum   42"}));
}

TEST(CifMerge, CifOdFilesAreTheSuffixInAnyCaseSortedByName) {
  testsupport::TempDir dir;
  dir.Write("b.cif_od", "");
  dir.Write("a.CIF_OD", "");
  dir.Write("c.cif", "");
  auto found = FindCifOdFiles(dir.path());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].filename(), "a.CIF_OD");
  EXPECT_EQ(found[1].filename(), "b.cif_od");
}

TEST(CifMerge, RealShelxlAndDiffractometerFilesGiveValidCifs) {
  auto shared = std::filesystem::path(SUITE_SHARED_DIR) / "fixtures";
  auto cifs = testsupport::RealFilesDir("ORVA_CIF_FIXTURES", shared / "cif");
  auto ods = testsupport::RealFilesDir("ORVA_CIFOD_FIXTURES", shared / "cif_od");
  if (cifs.empty() && ods.empty())
    GTEST_SKIP() << "no folder of real CIF files";
  std::vector<std::filesystem::path> odFiles;
  if (!ods.empty())
    odFiles = FindCifOdFiles(ods);
  std::vector<std::filesystem::path> cifFiles;
  if (!cifs.empty())
    for (const auto &e : std::filesystem::directory_iterator(cifs))
      if (e.path().extension() == ".cif")
        cifFiles.push_back(e.path());
  if (cifFiles.empty())
    cifFiles.push_back(testsupport::FixturePath("orva/cif/mini.cif"));
  if (odFiles.empty())
    odFiles.push_back(testsupport::FixturePath("orva/cif/mini.cif_od"));
  for (const auto &c : cifFiles)
    for (const auto &o : odFiles) {
      SCOPED_TRACE(c.filename().string() + " + " + o.filename().string());
      testsupport::TempDir dir;
      std::filesystem::copy_file(c, dir / c.filename().string());
      std::filesystem::copy_file(o, dir / o.filename().string());
      CifSheet sheet = ShippedTemplate();
      MergeShelxl(sheet, LoadPlain(dir / c.filename().string()), DataBlockName(c), "2026-12-15");
      MergeDiffractometer(sheet, LoadPlain(dir / o.filename().string()));
      cif::Document doc;
      try {
        doc = SavedAndParsed(sheet, dir);
      } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
        continue;
      }
      cif::Block &b = doc.blocks.at(0);
      EXPECT_EQ(b.name, DataBlockName(c));
      EXPECT_NE(*b.find_value("_cell_length_a"), "?");
      EXPECT_TRUE(b.find_loop("_atom_site_label").item() != nullptr);
    }
}
