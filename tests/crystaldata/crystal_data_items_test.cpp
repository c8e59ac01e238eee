/*
 * Tests how crystal data items are pulled from CIF lines for a table. ExtractItem(lines, k) looks
 * up item k of the CrystalDataItems() table, whose labels the fixture test lists in order, and
 * returns its value or kNoInfo when its tag is not found; ExtractCrystalData returns all
 * kItemCount values, read from the block that holds the atoms. Some items join several tags, take
 * the next line or a text field, or fall back to newer tags, and PresetUses tells which items each
 * table preset shows.
 */
#include "crystaldata/crystal_data_items.h"

#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace crystaldata;

namespace {

// Copies C strings into the std::vector<std::string> that the readers take.
std::vector<std::string> Lines(std::initializer_list<const char *> l) {
  return {l.begin(), l.end()};
}

// Item indices, matching the label list in AllItemsOfAFixture: 6 is "a, A", 2 "color, habit", 0
// "formula", 32 "weighting scheme".
constexpr int kCellA = 6;
constexpr int kColour = 2;
constexpr int kFormula = 0;
constexpr int kWeighting = 32;

} // namespace

TEST(CrystalDataItems, TagMatchByFirstWordAtTheLineStart) {
  struct Case {
    const char *line;
    const char *value;
  } cases[] = {
      {"_cell_length_a                    10.1234(5)", "10.1234(5)"},
      {"_cell_length_a  10.1234(5)", "10.1234(5)"},
      {"_cell_length_a\t\t10.1234(5)", "10.1234(5)"},
      {"_cell_length_a 10.1234(5)", "10.1234(5)"}, // one blank, as diffractometer CIFs write
      {"_cell_length_a\t10.1234(5) ", "10.1234(5)"},
      {"_cell_length_alpha  90", kNoInfo}, // a longer tag
      {"_cell_length_alpha 90", kNoInfo},
      {"_cell_length_a", ""}, // tag alone: found, empty value
      {"_cell_length_a  '10.1'", "10.1"},
      {" _cell_length_a  10.1", "10.1"}, // one leading blank still matches
      {" _cell_length_a 10.1", "10.1"},
      {"  _cell_length_a  10.1", kNoInfo}, // indented tags are not read
      {"   _cell_length_a  10.1", kNoInfo},
      {"x_cell_length_a  10.1", kNoInfo},
      {"_Cell_Length_A  10.1", kNoInfo}, // case-sensitive
  };
  // A line matches when the tag is its first word, preceded by at most one blank and followed by a
  // blank, a tab or the line end; the value is trimmed and loses its single quotes. A tag alone
  // counts as found, so it yields "" where a missing tag yields kNoInfo.
  for (const Case &c : cases)
    EXPECT_EQ(ExtractItem({c.line}, kCellA), c.value) << c.line;
  // The first matching line wins.
  EXPECT_EQ(ExtractItem(Lines({"_cell_length_a  1.0", "_cell_length_a  2.0"}), kCellA), "1.0");
  auto oneBlank = Lines({"_diffrn_reflns_theta_min 4.6914", "_diffrn_reflns_theta_max 70.2480"});
  // Item 21 joins theta_min and theta_max as "min < theta < max".
  EXPECT_EQ(ExtractItem(oneBlank, 21), "4.6914 < theta < 70.2480");
}

TEST(CrystalDataItems, TextFieldsAndValuesOnTheNextLine) {
  auto lines = Lines(
      {"_exptl_absorpt_correction_type    multi-scan", "_exptl_absorpt_process_details", ";", "",
       "SADABS-2016/2 (Bruker,2016/2) was used for absorption correction.", "wR2(int) was 0.1", ";",
       "_diffrn_ambient_temperature", "  100(2)", "_diffrn_radiation_wavelength",
       "_diffrn_reflns_number   8765", "_chemical_formula_sum", ";C12 H22 O11", ";",
       "_refine_ls_weighting_details", ";", " calc w=1/[\\s^2^(Fo^2^)]", ";"});
  // Item 18 joins the correction type and the first non-empty line of the details text field with
  // a blank; the field's later lines are dropped.
  EXPECT_EQ(ExtractItem(lines, 18),
            "multi-scan SADABS-2016/2 (Bruker,2016/2) was used for absorption correction.");
  // Item 19's tag stands alone, so the indented next line is its value, trimmed.
  EXPECT_EQ(ExtractItem(lines, 19), "100(2)");
  EXPECT_EQ(ExtractItem(lines, 20), ""); // the next line is a tag, not a value
  // The formula text begins on the ';' line itself, so that text is the value.
  EXPECT_EQ(ExtractItem(lines, kFormula), "C12 H22 O11");
  // The weighting field's only text line, trimmed of its leading blank.
  EXPECT_EQ(ExtractItem(lines, kWeighting), "calc w=1/[\\s^2^(Fo^2^)]");
  // A tag quoted inside a text field is text, not the tag.
  auto quoted =
      Lines({"_publ_section_comment", ";", "_cell_length_a  99", ";", "_cell_length_a  10.1"});
  EXPECT_EQ(ExtractItem(quoted, kCellA), "10.1");
}

TEST(CrystalDataItems, ValuesComeFromTheBlockOfTheAtoms) {
  auto lines =
      Lines({"data_global", "_cell_length_a  1.0", "_cell_length_b  2.0",
             "_publ_contact_author_name  'A. Author'", ";", "data_not_a_block", ";", "data_cmpd",
             "_cell_length_a  10.0", "loop_", "_atom_site_label", "_atom_site_fract_x", "C1 0.1",
             "data_later", "_cell_length_a  20.0", "loop_", "_atom_site_label", "C2"});
  // Both data_cmpd and data_later have an _atom_site_label loop, and the first of them gives 10.0;
  // data_not_a_block sits between ';' lines and is not a block.
  EXPECT_EQ(ExtractCrystalData(lines)[kCellA], "10.0");
  EXPECT_EQ(ExtractCrystalData(lines)[kCellA + 1], kNoInfo); // b stands in another block
  // Without atoms, the first block.
  EXPECT_EQ(ExtractCrystalData(Lines({"data_a", "_cell_length_a  1.0", "data_b",
                                      "_cell_length_a  2.0", "_cell_length_b  3.0"}))[kCellA + 1],
            kNoInfo);
}

TEST(CrystalDataItems, StripQuotesTakesOneSingleQuoteFromEachEnd) {
  // Each end is checked on its own: one leading and one trailing single quote are removed, so
  // "''x''" keeps one pair and "C1'" loses its last character; double quotes are left as they are.
  EXPECT_EQ(StripQuotes("'pale yellow'"), "pale yellow");
  EXPECT_EQ(StripQuotes("\"red\""), "\"red\"");
  EXPECT_EQ(StripQuotes("''x''"), "'x'");
  EXPECT_EQ(StripQuotes("'"), "");
  EXPECT_EQ(StripQuotes("C1'"), "C1");
}

TEST(CrystalDataItems, SecondaryTagsAppendTheirJoiners) {
  auto both = Lines({"_exptl_crystal_colour             'pale yellow'",
                     "_exptl_crystal_description        prism"});
  // Item 2 is colour and description joined by ", ".
  EXPECT_EQ(ExtractItem(both, kColour), "pale yellow, prism");
  // The joiner is added even when the description is missing.
  EXPECT_EQ(ExtractItem(Lines({"_exptl_crystal_colour  red"}), kColour), "red, ");
  // Without the primary tag there is no value to join to.
  EXPECT_EQ(ExtractItem(Lines({"_exptl_crystal_description  prism"}), kColour), kNoInfo);
  auto limits = Lines({"_diffrn_reflns_limit_h_min  -12", "_diffrn_reflns_limit_h_max  12",
                       "_diffrn_reflns_limit_k_min  -13", "_diffrn_reflns_limit_k_max  13",
                       "_diffrn_reflns_limit_l_min  -15", "_diffrn_reflns_limit_l_max  15"});
  // Item 22 builds the h, k and l ranges from six limit tags as min<index<max, joined by ", ".
  EXPECT_EQ(ExtractItem(limits, 22), "-12<h<12, -13<k<13, -15<l<15");
  // Item 26 is data/restraints/params; with only the reflection count, both "/" joiners still
  // appear.
  EXPECT_EQ(ExtractItem(Lines({"_refine_ls_number_reflns  4321"}), 26), "4321//");
}

TEST(CrystalDataItems, FormulaAndWeightingTakeTheNextLineOnlyWhenAlone) {
  struct Case {
    std::vector<std::string> lines;
    int item;
    const char *value;
  } cases[] = {
      {{"_chemical_formula_sum", " 'C12 H22 O11' ", "_chemical_formula_weight  342.29"},
       kFormula,
       "C12 H22 O11"},
      {{"_chemical_formula_sum  'C26 H33 N O3 Si' "}, kFormula, "C26 H33 N O3 Si"},
      // A short formula on the tag's own line is its value, not the next tag's line.
      {{"_chemical_formula_sum  C60", "_chemical_formula_weight  720.66"}, kFormula, "C60"},
      {{"_chemical_formula_sum  ?", "_chemical_formula_weight  720.66"}, kFormula, "?"},
      {{"_chemical_formula_sum"}, kFormula, ""}, // last line of the file
      {{"_chemical_formula_weight  720.66"}, kFormula, ""},
      {{"_refine_ls_weighting_details", "'calc w=1/[\\s^2^(Fo^2^)+(0.04P)^2^]'"},
       kWeighting,
       "calc w=1/[\\s^2^(Fo^2^)+(0.04P)^2^]"},
      {{"_refine_ls_weighting_details      ", " 'w=1/[\\s^2^(Fo^2^)]'"},
       kWeighting,
       "w=1/[\\s^2^(Fo^2^)]"},
      {{"_refine_ls_weighting_details  'w=1/[\\s^2^(Fo^2^)]'", "_next  1"},
       kWeighting,
       "w=1/[\\s^2^(Fo^2^)]"},
      {{"_refine_ls_weighting_details"}, kWeighting, ""},
      {{}, kWeighting, ""},
  };
  // Formula and weighting read the next line only when the tag stands alone on its line, trailing
  // blanks allowed; a value on the tag's own line, even "?" or one short word, is kept. A tag on
  // the last line, or no tag at all, gives "" for these items.
  for (const Case &c : cases)
    EXPECT_EQ(ExtractItem(c.lines, c.item), c.value) << (c.lines.empty() ? "" : c.lines[0]);
}

TEST(CrystalDataItems, CurrentTagsStandInForMissingOldOnes) {
  auto current = Lines({"_space_group_crystal_system       monoclinic",
                        "_space_group_name_H-M_alt         'P 1 21/c 1'"});
  // Item 4 is crystal system and item 5 space group; the newer tags fill them when the older ones
  // are absent.
  EXPECT_EQ(ExtractItem(current, 4), "monoclinic");
  EXPECT_EQ(ExtractItem(current, 5), "P 1 21/c 1");
  // Where both stand, the old tag is read as before.
  auto both = Lines(
      {"_space_group_name_H-M_alt  'P 1 21/c 1'", "_symmetry_space_group_name_H-M    P2(1)/c"});
  EXPECT_EQ(ExtractItem(both, 5), "P2(1)/c");
  // The space group number does not stand in for a name.
  EXPECT_EQ(ExtractItem(Lines({"_space_group_IT_number  14"}), 5), kNoInfo);
}

TEST(CrystalDataItems, AllItemsOfAFixture) {
  const auto values =
      ExtractCrystalData(common::ReadLines(testsupport::FixturePath("presslet/cmpd1.cif")));
  const char *expected[kItemCount] = {
      "C2 H O Hg2",
      "455.21",
      "pale yellow, prism",
      "0.30x0.20x0.10",
      "monoclinic",
      "P 21/c",
      "10.1234(5)",
      "8.5000(4)",
      "12.3456(6)",
      "90.00",
      "101.234(2)",
      "90.00",
      "1041.8(1)",
      "4",
      "808",
      "2.902",
      "1.234",
      "0.7012 - 0.8841",
      "multi-scan SADABS",
      "173(2)",
      "0.71073",
      "2.05 < theta < 27.50",
      "-12<h<12, -13<k<13, -15<l<15",
      "8765",
      "4321",
      "0.0312",
      "4321/0/245",
      "0.0321",
      "0.0812",
      "1.045",
      "0.001/0.000",
      "1.234/-0.987",
      "calc w=1/[\\s^2^(Fo^2^)+(0.0400P)^2^+1.2000P] where P=(Fo^2^+2Fc^2^)/3"};
  // The expected values follow item order 0 to 32; trans coeff joins min and max with " - ", and
  // item 26 joins three counts with "/".
  for (int k = 0; k < kItemCount; ++k)
    EXPECT_EQ(values[static_cast<std::size_t>(k)], expected[k]) << k;
  const char *labels[kItemCount] = {"formula",
                                    "fw",
                                    "color, habit",
                                    "crystal size, mm",
                                    "crystal system",
                                    "space group",
                                    "a, A",
                                    "b, A",
                                    "c, A",
                                    "a, deg",
                                    "b, deg",
                                    "g, deg",
                                    "V, A3",
                                    "Z",
                                    "F(000)",
                                    "dcalc, g/cm3",
                                    "m(Mo Ka), mm-1",
                                    "trans coeff",
                                    "abs correction",
                                    "T, K",
                                    "radiation, A",
                                    "theta range, deg",
                                    "index ranges",
                                    "reflns measd",
                                    "uniq reflns",
                                    "R(int)",
                                    "data/restraints/params",
                                    "R1",
                                    "wR2",
                                    "GOF",
                                    "max/mean shift/esd",
                                    "max/min diff. peaks",
                                    "weighting scheme"};
  // Labels are checked in the same order, which fixes the index of each item.
  for (int k = 0; k < kItemCount; ++k)
    EXPECT_STREQ(CrystalDataItems()[static_cast<std::size_t>(k)].label, labels[k]);
}

TEST(CrystalDataItems, Presets) {
  // Builds one character per item, U where the preset uses it.
  auto items = [](Table1Preset p) {
    std::string s;
    for (int k = 0; k < kItemCount; ++k)
      s += PresetUses(p, k) ? 'U' : '.';
    return s;
  };
  //                                    0         1         2         3
  //                                    012345678901234567890123456789012
  EXPECT_EQ(items(Table1Preset::Detailed), "UUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUU");
  // Medium leaves out items 2, 3, 17, 18, 21, 22 and 30.
  EXPECT_EQ(items(Table1Preset::Medium), "UU..UUUUUUUUUUUUU..UU..UUUUUUU.UU");
  // Compact keeps 0, 1, 4 to 13, 15, 16 and 26 to 28; it drops F(000) at 14 but keeps dcalc at 15.
  EXPECT_EQ(items(Table1Preset::Compact), "UU..UUUUUUUUUU.UU.........UUU....");
}

TEST(CrystalDataItems, ACommentAfterABlankEndsAValue) {
  constexpr int kTemperature = 19;
  struct Case {
    const char *line;
    const char *value;
  } cases[] = {
      {"_diffrn_ambient_temperature  100(2) # measured", "100(2)"},
      {"_diffrn_ambient_temperature  100(2)\t#measured", "100(2)"},
      {"_diffrn_ambient_temperature  100(2)#2", "100(2)#2"}, // no blank before it
      {"_diffrn_ambient_temperature  # not measured", ""},
      {"_diffrn_ambient_temperature  '100 # 2'  # in quotes it stays", "100 # 2"},
      {"_diffrn_ambient_temperature  'it's # 2'", "it's # 2"}, // a quote closes before a blank
      {"_diffrn_ambient_temperature  \"100 # 2\" # x", "\"100 # 2\""},
      {"_diffrn_ambient_temperature  O1'A # primed", "O1'A"}, // no quote opens there
  };
  // A '#' ends the value only after a blank or tab; one inside single quotes, or glued to the
  // value, stays. A single quote opens only at the start of the value and closes only before a
  // blank or the line end, so "it's" and "O1'A" keep theirs, and double quotes are kept as
  // written.
  for (const Case &c : cases)
    EXPECT_EQ(ExtractItem({c.line}, kTemperature), c.value) << c.line;

  const auto values =
      ExtractCrystalData(common::ReadLines(testsupport::FixturePath("sumsheet/comments.cif")));
  EXPECT_EQ(values[kFormula], "C6 H6");
  EXPECT_EQ(values[1], "78.11");
  EXPECT_EQ(values[kColour], "pale # yellow, plate#1");
  EXPECT_EQ(values[5], "P b c a");
  EXPECT_EQ(values[kCellA], "7.3550(2)");
  EXPECT_EQ(values[kTemperature], "100(2)");
  EXPECT_EQ(values[20], "1.39222");
  // "?" is returned as read, not treated as missing.
  EXPECT_EQ(values[16], "?");
  EXPECT_EQ(values[kWeighting], "calc w=1/[\\s^2^(Fo^2^)]");
}

TEST(CrystalDataItems, AWavelengthInALoopIsItsFirstRow) {
  constexpr int kWavelength = 20;
  struct Case {
    std::vector<std::string> lines;
    const char *value;
  } cases[] = {
      {{"data_x", "loop_", "_diffrn_radiation_wavelength", "_diffrn_radiation_wavelength_wt",
        "1.54184 1.0", "1.54056 0.5"},
       "1.54184"},
      {{"data_x", "loop_", " _diffrn_radiation_wavelength_id", " _diffrn_radiation_wavelength",
        " 1 '0.71073'", "_cell_length_a  5.0"},
       "0.71073"},
      {{"data_x", "loop_", "_diffrn_radiation_wavelength", "_diffrn_radiation_wavelength_wt"},
       ""}, // a loop without rows
  };
  for (const Case &c : cases)
    EXPECT_EQ(ExtractItem(c.lines, kWavelength), c.value) << c.lines[2];
  const auto values = ExtractCrystalData(
      common::ReadLines(testsupport::FixturePath("sumsheet/wavelength_loop.cif")));
  EXPECT_EQ(values[kWavelength], "1.54184");
  EXPECT_EQ(values[19], "100(2)"); // the tags after the loop read as before
}
