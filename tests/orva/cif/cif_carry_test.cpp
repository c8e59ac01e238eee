// What the merge carries from the source CIFs: whole loops and items as CIF delimits them, and
// an output that reads back to the same items.
#include "orva/cif/cif_merge.h"

#include "common/errors.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gemmi/cif.hpp>
#include <gtest/gtest.h>

#include <algorithm>

using namespace orva;
namespace cif = gemmi::cif;
namespace fs = std::filesystem;

namespace {

CifSheet Plain(const std::vector<std::string> &lines) {
  CifSheet s;
  for (const auto &l : lines)
    s.push_back({"", l});
  return s;
}

// The shipped template merged with `shelxl` (and `od` when given), saved and read by gemmi.
struct Merged {
  testsupport::TempDir dir;
  CifSheet sheet = LoadTemplate(fs::path(SUITE_DATA_DIR) / "template.cif");
  MergeResult result;
  cif::Document doc;
  Merged(const CifSheet &shelxl, const CifSheet &od = {}) {
    result = MergeShelxl(sheet, shelxl, "merged", "2026-12-16");
    if (!od.empty())
      MergeDiffractometer(sheet, od);
    SaveSheet(sheet, dir / "out.cif", common::LineEnd::Lf);
    doc = cif::read_file((dir / "out.cif").string());
  }
  explicit Merged(const std::string &fixture)
      : Merged(LoadPlain(testsupport::FixturePath("orva/cif/" + fixture))) {}
  cif::Block &block() { return doc.blocks.at(0); }
  std::vector<std::string> column(const std::string &tag) {
    std::vector<std::string> out;
    cif::Column c = block().find_values(tag);
    for (int i = 0; c && i < c.length(); ++i)
      out.push_back(cif::as_string(c[i]));
    return out;
  }
  std::string raw(const std::string &tag) {
    const std::string *v = block().find_value(tag);
    return v ? *v : "<missing>";
  }
  std::string value(const std::string &tag) {
    auto v = column(tag);
    return v.size() == 1 ? v[0] : "<" + std::to_string(v.size()) + " values>";
  }
};

using Strings = std::vector<std::string>;

bool Mentions(const std::vector<std::string> &messages, const std::string &text) {
  return std::any_of(messages.begin(), messages.end(),
                     [&](const std::string &m) { return m.find(text) != std::string::npos; });
}

} // namespace

TEST(CifCarry, ALoopIsCarriedWholeWhicheverOfItsTagsTheTemplateMatches) {
  struct Case {
    const char *fixture;
    const char *tag;
    Strings values;
  } cases[] = {
      {"symop_id_first.cif", "_space_group_symop_id", {"1", "2", "3", "4"}},
      {"symop_id_first.cif",
       "_space_group_symop_operation_xyz",
       {"x,y,z", "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2"}},
      {"symop_id_first.cif", "_atom_site_type_symbol", {"O", "C", "C"}},
      {"symop_id_first.cif", "_atom_site_label", {"O1", "C1", "C2"}},
      {"symop_id_first.cif", "_atom_site_U_iso_or_equiv", {"0.0200(3)", "0.0250(3)", "0.0300(3)"}},
      {"old_symop_id_first.cif", "_symmetry_equiv_pos_site_id", {"1", "2", "3", "4"}},
      {"old_symop_id_first.cif",
       "_symmetry_equiv_pos_as_xyz",
       {"x, y, z", "-x, y+1/2, -z+1/2", "-x, -y, -z", "x, -y+1/2, z+1/2"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + c.tag);
    std::unique_ptr<Merged> m;
    ASSERT_NO_THROW(m = std::make_unique<Merged>(c.fixture));
    EXPECT_EQ(m->column(c.tag), c.values);
    // The template's own operator loop is gone, not filled.
    EXPECT_TRUE(m->column("_space_group_symop_operation_xyz").empty() ||
                m->column("_symmetry_equiv_pos_as_xyz").empty());
  }
}

TEST(CifCarry, CarriedItemsAndLoopsAreReadByCifTokens) {
  Merged m("carried_tokens.cif");
  EXPECT_EQ(m.column("_publ_author_name"),
            (Strings{"Smith, Anna", "Jones, Bo", "Lee, Cy", "Park, Dee"}))
      << "empty lines after the header and between rows stay inside the loop";
  Strings addresses = m.column("_publ_author_address");
  ASSERT_EQ(addresses.size(), 4u);
  EXPECT_EQ(addresses[2], "\nInstitute of Crystals\nOther Town");
  EXPECT_EQ(m.value("_publ_section_title"), "\n A structure with a comment before its title");
  EXPECT_EQ(m.value("_publ_contact_author_email"), "anna.smith@example.org");
  EXPECT_EQ(m.value("_publ_contact_author_name"), "Smith, Anna");
}

TEST(CifCarry, ABareTagIsWrittenWithAQuestionMarkAndNamed) {
  Merged m(Plain({"data_x", "_cell_length_a                    5.0", "_cell_volume",
                  "_exptl_special_details", "_cell_length_b  6.0", "loop_", " _atom_site_label",
                  "C1", ""}));
  EXPECT_EQ(m.raw("_cell_volume"), "?");
  EXPECT_EQ(m.raw("_exptl_special_details"), "?");
  EXPECT_EQ(m.value("_cell_length_b"), "6.0");
  ASSERT_FALSE(m.result.messages.empty());
  const std::string &last = m.result.messages.back();
  EXPECT_NE(last.find("_cell_volume"), std::string::npos) << last;
  EXPECT_NE(last.find("_exptl_special_details"), std::string::npos) << last;
}

TEST(CifCarry, SavingRefusesWhatItsReaderCannotReadBack) {
  struct Case {
    Strings lines;
    std::string tag, line;
  } cases[] = {
      {{"data_a", "_cell_length_a 5", "loop_", " _atom_site_label", " _atom_site_fract_x",
        " C1 0.1", " C2", "_cell_length_b 6"},
       "_atom_site_label",
       "line 3"},
      {{"data_a", "_cell_length_a", "_cell_length_b 6"}, "_cell_length_a", "line 2"},
      {{"data_a", "_cell_length_a 5", "_cell_length_b 6", "_cell_length_a 7"},
       "_cell_length_a",
       "line 4"},
      {{"data_a", "_publ_section_title", ";", " never closed"}, "_publ_section_title", "line 3"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tag + " " + c.line);
    testsupport::TempDir dir;
    fs::path out = dir.Write("out.cif", "what was there\n");
    try {
      SaveSheet(Plain(c.lines), out);
      ADD_FAILURE() << "saved";
    } catch (const common::CommandStopped &e) {
      std::string m = e.what();
      EXPECT_NE(m.find(c.tag), std::string::npos) << m;
      EXPECT_NE(m.find(c.line), std::string::npos) << m;
    }
    EXPECT_EQ(testsupport::ReadAll(out), "what was there\n");
  }
  // Rows left out are not read back.
  testsupport::TempDir dir;
  CifSheet s = Plain({"data_a", "_cell_length_a", "_cell_length_b 6"});
  s[1].mark = "OMIT";
  EXPECT_NO_THROW(SaveSheet(s, dir / "out.cif"));
}

TEST(CifCarry, OlderRadiationSourceNameIsReadAsDiffrnSource) {
  CifSheet shelxl = Plain({"data_x", "_cell_length_a                    5.0",
                           "_diffrn_radiation_source          'Bruker TXS-Mo rotating anode'",
                           "loop_", " _atom_site_label", "C1", ""});
  {
    Merged m(shelxl);
    EXPECT_EQ(m.value("_diffrn_source"), "Bruker TXS-Mo rotating anode");
    EXPECT_TRUE(m.column("_diffrn_radiation_source").empty());
  }
  for (const char *od : {"_diffrn_radiation_source 'SuperNova (Cu) X-ray Source'",
                         "_diffrn_source 'SuperNova (Cu) X-ray Source'"}) {
    SCOPED_TRACE(od);
    Merged m(shelxl, Plain({"_cell_measurement_reflns_used  123", od}));
    EXPECT_EQ(m.value("_diffrn_source"), "SuperNova (Cu) X-ray Source");
    EXPECT_TRUE(m.column("_diffrn_radiation_source").empty());
  }
  // A diffractometer file without a source leaves the SHELXL CIF's.
  Merged m(shelxl, Plain({"_cell_measurement_reflns_used  123"}));
  EXPECT_EQ(m.value("_diffrn_source"), "Bruker TXS-Mo rotating anode");
  EXPECT_FALSE(Mentions(m.result.messages, "_diffrn_radiation_source"));
}

TEST(CifCarry, AValueOnTheLinesAfterItsNameGoesWithTheName) {
  // Comment lines before values, values on the next line, text fields: each item stays whole
  // wherever the merge puts a value of its own.
  CifSheet shelxl = Plain({"data_x",
                           "_cell_length_a                    5.0",
                           "_refine_ls_abs_structure_details",
                           "# from the last run",
                           ";",
                           " Flack x determined using 300 quotients.",
                           ";",
                           "_refine_ls_abs_structure_Flack",
                           " 0.02(4)",
                           "_diffrn_radiation_source",
                           ";",
                           " rotating anode",
                           ";",
                           "_refine_ls_extinction_method",
                           "# none refined",
                           " none",
                           "loop_",
                           " _atom_site_label",
                           "C1",
                           ""});
  Merged m(shelxl, Plain({"_diffrn_source  'sealed tube'"}));
  EXPECT_EQ(m.value("_refine_ls_abs_structure_details"),
            "\n Flack x determined using 300 quotients.");
  EXPECT_EQ(m.value("_refine_ls_abs_structure_Flack"), "0.02(4)");
  EXPECT_EQ(m.value("_refine_ls_extinction_method"), "none");
  EXPECT_EQ(m.value("_diffrn_source"), "sealed tube");
}
