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

// One sheet row per line, built from an empty string and the line; tests set marks on rows
// afterwards where they need them.
CifSheet Plain(const std::vector<std::string> &lines) {
  CifSheet s;
  for (const auto &l : lines)
    s.push_back({"", l});
  return s;
}

// The shipped template merged with `shelxl` (and `od` when given), saved and read by gemmi.
struct Merged {
  // dir is declared first, so it exists before the constructor writes out.cif, and sheet is loaded
  // from the template before the merge uses it.
  testsupport::TempDir dir;
  CifSheet sheet = LoadTemplate(fs::path(SUITE_DATA_DIR) / "template.cif");
  MergeResult result;
  cif::Document doc;
  Merged(const CifSheet &shelxl, const CifSheet &od = {}) {
    // The block is named "merged"; the diffractometer merge runs only when od has rows, after the
    // shelxl merge.
    result = MergeShelxl(sheet, shelxl, "merged", "2026-12-16");
    if (!od.empty())
      MergeDiffractometer(sheet, od);
    // Saved with LF ends and read back by gemmi, so the checks see what gemmi parses from the
    // output.
    SaveSheet(sheet, dir / "out.cif", common::LineEnd::Lf);
    doc = cif::read_file((dir / "out.cif").string());
  }
  explicit Merged(const std::string &fixture)
      : Merged(LoadPlain(testsupport::FixturePath("orva/cif/" + fixture))) {}
  // at(0) throws when the output holds no block.
  cif::Block &block() { return doc.blocks.at(0); }
  std::vector<std::string> column(const std::string &tag) {
    std::vector<std::string> out;
    // find_values serves both loop columns and single items; a missing tag gives an empty Column,
    // so nothing is added.
    cif::Column c = block().find_values(tag);
    for (int i = 0; c && i < c.length(); ++i)
      out.push_back(cif::as_string(c[i]));
    return out;
  }
  std::string raw(const std::string &tag) {
    const std::string *v = block().find_value(tag);
    // The token as written, quotes kept, or "<missing>" when the tag is absent.
    return v ? *v : "<missing>";
  }
  std::string value(const std::string &tag) {
    auto v = column(tag);
    // Any count other than one becomes a marker such as "<2 values>", so a loop where one value is
    // expected fails the comparison visibly.
    return v.size() == 1 ? v[0] : "<" + std::to_string(v.size()) + " values>";
  }
};

using Strings = std::vector<std::string>;

// True when any message contains text as a substring.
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
    // An ASSERT inside the loop ends the whole test at the first case that throws.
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
  // A text field's value begins with the newline after its opening ';', as gemmi reports it.
  EXPECT_EQ(addresses[2], "\nInstitute of Crystals\nOther Town");
  EXPECT_EQ(m.value("_publ_section_title"), "\n A structure with a comment before its title");
  EXPECT_EQ(m.value("_publ_contact_author_email"), "anna.smith@example.org");
  EXPECT_EQ(m.value("_publ_contact_author_name"), "Smith, Anna");
}

TEST(CifCarry, ABareTagIsWrittenWithAQuestionMarkAndNamed) {
  Merged m(Plain({"data_x", "_cell_length_a                    5.0", "_cell_volume",
                  "_exptl_special_details", "_cell_length_b  6.0", "loop_", " _atom_site_label",
                  "C1", ""}));
  // A tag with no value is written with "?" so the output parses, and the item that follows keeps
  // its own value.
  EXPECT_EQ(m.raw("_cell_volume"), "?");
  EXPECT_EQ(m.raw("_exptl_special_details"), "?");
  EXPECT_EQ(m.value("_cell_length_b"), "6.0");
  ASSERT_FALSE(m.result.messages.empty());
  const std::string &last = m.result.messages.back();
  // The last message names every bare tag, here both.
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
  // Each case breaks one rule: a loop whose values do not fill its last row (three values for two
  // tags), a bare tag, a tag given twice, a text field never closed. The message holds the data
  // name and the 1-based line of the loop_, the bare tag, the second occurrence or the opening
  // ';'.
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
    // The file keeps its old content, so a refused save writes nothing.
    EXPECT_EQ(testsupport::ReadAll(out), "what was there\n");
  }
  // Rows left out are not read back.
  testsupport::TempDir dir;
  CifSheet s = Plain({"data_a", "_cell_length_a", "_cell_length_b 6"});
  s[1].mark = "OMIT";
  // The bare tag's row is marked OMIT and left out, so nothing is refused.
  EXPECT_NO_THROW(SaveSheet(s, dir / "out.cif"));
}

TEST(CifCarry, OlderRadiationSourceNameIsReadAsDiffrnSource) {
  CifSheet shelxl = Plain({"data_x", "_cell_length_a                    5.0",
                           "_diffrn_radiation_source          'Bruker TXS-Mo rotating anode'",
                           "loop_", " _atom_site_label", "C1", ""});
  {
    Merged m(shelxl);
    // The older name in the shelxl sheet is written as _diffrn_source and does not appear itself.
    EXPECT_EQ(m.value("_diffrn_source"), "Bruker TXS-Mo rotating anode");
    EXPECT_TRUE(m.column("_diffrn_radiation_source").empty());
  }
  for (const char *od : {"_diffrn_radiation_source 'SuperNova (Cu) X-ray Source'",
                         "_diffrn_source 'SuperNova (Cu) X-ray Source'"}) {
    SCOPED_TRACE(od);
    // A diffractometer value under either name replaces the shelxl one.
    Merged m(shelxl, Plain({"_cell_measurement_reflns_used  123", od}));
    EXPECT_EQ(m.value("_diffrn_source"), "SuperNova (Cu) X-ray Source");
    EXPECT_TRUE(m.column("_diffrn_radiation_source").empty());
  }
  // A diffractometer file without a source leaves the SHELXL CIF's.
  Merged m(shelxl, Plain({"_cell_measurement_reflns_used  123"}));
  EXPECT_EQ(m.value("_diffrn_source"), "Bruker TXS-Mo rotating anode");
  // Keeping the shelxl value also raises no message about the older name.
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
  // The comment line between the name and its text field does not part them; the value starts with
  // the newline after ';'.
  EXPECT_EQ(m.value("_refine_ls_abs_structure_details"),
            "\n Flack x determined using 300 quotients.");
  EXPECT_EQ(m.value("_refine_ls_abs_structure_Flack"), "0.02(4)");
  // A value on its own line after a comment line still belongs to the tag above.
  EXPECT_EQ(m.value("_refine_ls_extinction_method"), "none");
  // The diffractometer value wins over the text field the shelxl sheet gave under the older name.
  EXPECT_EQ(m.value("_diffrn_source"), "sealed tube");
}

namespace {

// A SHELXL CIF of a few lines around `middle`.
CifSheet Shelxl(const Strings &middle) {
  // Wraps middle in a block with one cell item before it and an atom loop with one row after it.
  Strings lines{"data_x", "_cell_length_a                    5.0"};
  lines.insert(lines.end(), middle.begin(), middle.end());
  lines.insert(lines.end(), {"loop_", " _atom_site_label", "C1", ""});
  return Plain(lines);
}

} // namespace

TEST(CifCarry, EveryItemOfTheSourcesIsReadByCifTokens) {
  struct Case {
    const char *what;
    Strings shelxl, od;
    const char *tag, *value;
  } cases[] = {
      {"a name in another letter case",
       {"_cell_formula_units_z            4"},
       {},
       "_cell_formula_units_Z",
       "4"},
      {"two items on one line",
       {"_exptl_crystal_colour colourless _exptl_crystal_description prism"},
       {},
       "_exptl_crystal_description",
       "prism"},
      {"two items on one line",
       {"_exptl_crystal_colour colourless _exptl_crystal_description prism"},
       {},
       "_exptl_crystal_colour",
       "colourless"},
      {"two carried-over items on one line",
       {"_publ_contact_author_name 'Smith, A.' _publ_contact_author_email a@b.org"},
       {},
       "_publ_contact_author_email",
       "a@b.org"},
      {"a line of a text field that begins with a data name",
       {"_chemical_name_systematic", ";", "_refine_ls_weighting_details none", ";",
        "_refine_ls_weighting_details", " 'calc w=1/[\\s^2^(Fo^2^)]'"},
       {},
       "_refine_ls_weighting_details",
       "calc w=1/[\\s^2^(Fo^2^)]"},
      {"a value on the line after its name",
       {"_diffrn_reflns_theta_min          1.50", "_cell_measurement_theta_min", " 2.5"},
       {},
       "_cell_measurement_theta_min",
       "2.5"},
      {"a .cif_od item after leading blanks",
       {},
       {"data_od", "   _exptl_crystal_size_max   0.31"},
       "_exptl_crystal_size_max",
       "0.31"},
      {"a .cif_od value on the line after its name",
       {},
       {"data_od", "_exptl_crystal_size_mid", "  0.22"},
       "_exptl_crystal_size_mid",
       "0.22"},
      {"a .cif_od value in a text field",
       {},
       {"data_od", "_diffrn_source_type", ";", "Mo sealed tube", ";"},
       "_diffrn_source_type",
       "Mo sealed tube"},
  };
  // The cases cover tags matched in any letter case, two items sharing a line, a text field line
  // that begins with a data name, values on the line after the name, and diffractometer items
  // after leading blanks or in text fields; each must reach the output under its own name.
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.tag);
    std::unique_ptr<Merged> m;
    // EXPECT rather than ASSERT, so later cases still run; the if keeps a case that threw from
    // using a null m.
    EXPECT_NO_THROW(m = std::make_unique<Merged>(Shelxl(c.shelxl), Plain(c.od)));
    if (m) {
      EXPECT_EQ(CifTrim(m->value(c.tag)), c.value);
    }
  }
}

TEST(CifCarry, AnUnknownDiffractometerValueReplacesNothing) {
  CifSheet shelxl = Shelxl({"_diffrn_source                    'sealed tube'",
                            "_exptl_crystal_size_max           0.30"});
  // Both CIF placeholders, "?" and ".", mean unknown and leave the shelxl values in place.
  for (const char *unknown : {"?", "."}) {
    SCOPED_TRACE(unknown);
    Merged m(shelxl, Plain({"data_od", std::string("_diffrn_source ") + unknown,
                            std::string("_exptl_crystal_size_max ") + unknown,
                            std::string("_exptl_crystal_size_min ") + unknown}));
    EXPECT_EQ(m.value("_diffrn_source"), "sealed tube");
    EXPECT_EQ(m.value("_exptl_crystal_size_max"), "0.30");
    EXPECT_EQ(m.raw("_exptl_crystal_size_min"), "?") << "the template's own placeholder";
  }
}

namespace {

// The message with which saving `sheet` is refused; empty when it is saved.
std::string Refusal(const CifSheet &sheet) {
  testsupport::TempDir dir;
  try {
    SaveSheet(sheet, dir / "out.cif");
  } catch (const common::CommandStopped &e) {
    return e.what();
  }
  return {};
}

} // namespace

TEST(CifCarry, DataBlockNamesAreCif11WhateverTheFileName) {
  struct Case {
    std::string file, name;
  } cases[] = {
      {"/w/Pr\xc3\xbc"
       "fung 1.cif",
       "Pr_fung_1"},
      {"/w/Pr\xfc"
       "fung\t2.cif",
       "Pr_fung_2"},
      {"/w/\xe2\x82\xac-\xf0\x9f\x98\x80.cif", "_-_"},
      {"/w/" + std::string(100, 'a') + ".cif", std::string(70, 'a')},
      {"/w/" + std::string(69, 'a') + "\xc3\xa9\xc3\xa9.cif", std::string(69, 'a') + "_"},
  };
  // DataBlockName turns the file name, without folder and extension, into a block name: non-ASCII
  // bytes, blanks and tabs become underscores, one per run in these cases, other characters such
  // as '-' stay, and the result is cut at 70 characters.
  for (const auto &c : cases)
    EXPECT_EQ(DataBlockName(c.file), c.name) << c.file;
  // Block and data names that are not CIF 1.1 are refused; values are carried as they are.
  struct Saved {
    Strings lines;
    std::string refusedFor;
  } saves[] = {
      {{"data_Pr\xc3\xbc"
        "fung",
        "_cell_length_a 5"},
       "line 1"},
      {{"data_" + std::string(71, 'a'), "_cell_length_a 5"}, "line 1"},
      {{"data_a", "_cell_length_\xc3\xa4 5"}, "line 2"},
      {{"data_a", "_" + std::string(75, 'a') + " 5"}, "line 2"},
      {{"data_" + std::string(70, 'a'), "_" + std::string(74, 'a') + " 5"}, ""},
      {{"data_a", "_publ_section_title", ";",
        " Pr\xc3\xbc"
        "fung",
        ";", "_cell_length_a 'K\xc3\xa4se'"},
       ""},
  };
  // Block names over 70 characters and data names over 75, or either holding non-ASCII bytes, are
  // refused at their 1-based line; exactly 70 and 75 pass, and non-ASCII bytes inside values pass.
  for (const auto &s : saves) {
    std::string refusal = Refusal(Plain(s.lines));
    SCOPED_TRACE(s.lines[0] + " " + s.lines[1] + ": " + refusal);
    // An empty refusedFor means the save must succeed.
    if (s.refusedFor.empty())
      EXPECT_EQ(refusal, "");
    else
      EXPECT_NE(refusal.find(s.refusedFor), std::string::npos);
  }
}

TEST(CifCarry, ARefusalNamesTheEditorRowAndTheDataName) {
  // Rows left out still count: the editor shows them.
  CifSheet omitted =
      Plain({"data_a", "_cell_length_b", " 6", "_cell_length_a", "_cell_length_c 7"});
  omitted[1].mark = omitted[2].mark = "OMIT";
  std::string m = Refusal(omitted);
  EXPECT_NE(m.find("\"_cell_length_a\" on line 4 "), std::string::npos) << m;
  // A text field left open is named, not the first line of the file embedded after it.
  m = Refusal(Plain({"data_a", "_publ_section_title", ";", " A title", "_shelx_res_file", ";",
                     "TITL a in P-1", "END", ";"}));
  EXPECT_NE(m.find("\"_publ_section_title\""), std::string::npos) << m;
  EXPECT_NE(m.find("line 3"), std::string::npos) << m;
  // TITL appears only in the text after the title's field, which the message must not quote.
  EXPECT_EQ(m.find("TITL"), std::string::npos) << m;
  // A diffractometer value of several words without quotes is named by its data name.
  testsupport::TempDir dir;
  CifSheet sheet = LoadTemplate(fs::path(SUITE_DATA_DIR) / "template.cif");
  MergeShelxl(sheet, Shelxl({}), "x", "2026-12-16");
  // An unquoted value of several words does not read back as one CIF token, so saving it is
  // refused.
  MergeDiffractometer(sheet, Plain({"data_od", "_diffrn_source fine focus sealed tube"}));
  int row = -1;
  for (size_t r = 0; r < sheet.size(); ++r)
    if (sheet[r].text.rfind("_diffrn_source ", 0) == 0)
      row = static_cast<int>(r);
  ASSERT_GE(row, 0);
  m = Refusal(sheet);
  EXPECT_NE(m.find("\"_diffrn_source\" on line " + std::to_string(row + 1) + " "),
            std::string::npos)
      << m;
}
