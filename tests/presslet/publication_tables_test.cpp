/*
 * Tests BuildTables and its helpers, which turn a tokenized CIF into tab-separated publication
 * rows: Table 1's crystal data, atom and anisotropic tables, distances, angles, contacts and
 * torsions, a legend of symmetry-code letters and the list of symmetry operations. Each test
 * builds a CIF from a fixture file or from inline lines, runs BuildTables with chosen
 * PressletOptions and a fresh SymmetryCodeTable, and compares row texts with expected lists. The
 * code table is filled while the rows are built, so letters follow the order in which codes first
 * appear. Smaller tests cover the hydrogen-label checks, ReadSymmetryOperations and
 * AppendTwoToARow.
 */
#include "presslet/publication_tables.h"

#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace presslet;

namespace {

// Each fixture line goes through common::TrimControl before tokenizing, so fixture files are
// tokenized from trimmed lines rather than raw ones.
TokenizedCif Fixture(const std::string &name) {
  auto lines = common::ReadLines(testsupport::FixturePath("presslet/" + name));
  for (auto &l : lines)
    l = common::TrimControl(l);
  return Tokenize(lines);
}

// Takes the lines by value so that a test can pass a braced list of lines straight in.
TokenizedCif FromLines(std::vector<std::string> lines) {
  return Tokenize(lines);
}

// Keeps only the text of each row from index `from` on and drops the use column. Index 36 is the
// first row after Table 1: rows 0 to 2 are the blank row, the title and the rule, and the items
// end at row 35 with the weighting scheme.
std::vector<std::string> Texts(const std::vector<OutputRow> &rows, std::size_t from) {
  std::vector<std::string> t;
  for (std::size_t r = from; r < rows.size(); ++r)
    t.push_back(rows[r].text);
  return t;
}

// Rules under the headings: 60 underscores for Tables 2 and 3, 70 for Tables 4 and 5; Table 1 uses
// 80.
const std::string u60 = "\t" + std::string(60, '_');
const std::string u70 = "\t" + std::string(70, '_');

} // namespace

// The letters a, b and c go to 2_655, 3_666 and 4_565 in the order these codes first appear:
// bonds, then angles, then torsions. A code that has already been seen keeps its letter.
TEST(PublicationTables, ShelxlCifGivesEveryTableWithLettersAndOperations) {
  SymmetryCodeTable codes;
  auto rows = BuildTables(Fixture("cmpd1.cif"), "cmpd1.cif", PressletOptions(), codes);
  ASSERT_GT(rows.size(), 36u);
  EXPECT_EQ(rows[0].text, "");
  EXPECT_EQ(rows[1].text, "\tTable 1.  Crystal and Experimental Data for \"cmpd1.cif\"");
  EXPECT_EQ(rows[2].text, "\t" + std::string(80, '_'));
  EXPECT_EQ(rows[3].text, "\tformula\tC2 H O Hg2");
  EXPECT_EQ(rows[9].text, "\ta, A\t10.1234(5)");
  EXPECT_EQ(rows[35].text.substr(0, 18), "\tweighting scheme\t");
  // Distances and angles are paired two to a row. Four distances fill two rows, and one blank row
  // then follows. Three angles end with the lone third one.
  const std::vector<std::string> expected = {
      "\t",
      "\t",
      "\tTable 2.  Atomic Coordinates and Equivalent Isotropic Thermal Parameters",
      "\tfor \"cmpd1.cif\"",
      u60,
      "\tatom\tX\tY\tZ\tUeq",
      u60,
      "\tHg1\t0.12345(3)\t0.23456(4)\t0.34567(2)\t0.0234(1)",
      "\tHg2\t0.5\t0.5\t0.5\t0.0250(1)",
      "\tC1\t0.2345(5)\t0.3456(6)\t0.4567(4)\t0.031(1)",
      "\tO1\t0.3456(4)\t0.4567(5)\t0.5678(3)\t0.035(1)",
      "\tH1\t0.2100\t0.3200\t0.4300\t0.037",
      "\t",
      "\t",
      "\tTable 3.  Anisotropic Thermal Parameters for \"cmpd1.cif\"",
      u60,
      "\tatom\tU11\tU22\tU33\tU23\tU13\tU12",
      u60,
      "\tHg1\t0.0211(2)\t0.0245(2)\t0.0233(2)\t0.0012(1)\t0.0034(1)\t-0.0021(1)",
      "\tHg2\t0.0222(2)\t0.0256(2)\t0.0244(2)\t0.000\t0.0045(1)\t0.000",
      "\tC1\t0.030(2)\t0.032(2)\t0.031(2)\t0.001(2)\t0.005(2)\t-0.002(2)",
      "\tO1\t0.034(2)\t0.036(2)\t0.035(2)\t0.002(1)\t0.006(1)\t-0.003(1)",
      "\t",
      "\t",
      "\tTable 4.  Interatomic Distances (A) and Angles (deg) for \"cmpd1.cif\"",
      u70,
      "\tHg1-Hg2\t2.512(1)\tHg1-C1\t2.101(5)",
      "\tC1-O1a\t1.234(3)\tO1-Hg1b\t2.712(4)",
      "\t", // even count ends with a blank row
      "\t", // before the angles
      "\tHg2-Hg1-C1\t175.2(2)\tO1a-C1-Hg1\t118.9(4)",
      "\tC1-O1-Hg1c\t101.1(2)", // odd count ends with the lone line
      "\t",
      "\t",
      "\tTable 5.  Torsion Angles (deg) for \"cmpd1.cif\"",
      u70,
      "\tHg2-Hg1-C1-O1a\t-12.3(5)",
      "\t",
      "\t(a) 2_655;  ",
      "\t(b) 3_666;  ",
      "\t(c) 4_565;  ",
      "\t",
      "\t",
      "\tSymmetry Operations:",
      "\t(1) x, y, z",
      "\t(2) -x, y+1/2, -z+1/2",
      "\t(3) -x, -y, -z",
      "\t(4) x, -y-1/2, z-1/2"};
  EXPECT_EQ(Texts(rows, 36), expected);
  // The three heading rows of Table 1 carry an empty use field, and every later row carries "Use".
  for (std::size_t r = 0; r < rows.size(); ++r)
    EXPECT_EQ(rows[r].use, (r >= 3 ? "Use" : "")) << r;
}

// omitHydrogenXyz drops H1 from Table 2. With omitHydrogenGeometry off, bonds, angles and torsions
// with H1 appear, and they shift the pairing. occupancyColumn adds the "sof" heading and the
// occupancy values, such as 0.5 for Hg2.
TEST(PublicationTables, HydrogenOptionsAndTheOccupancyColumn) {
  PressletOptions o;
  o.omitHydrogenXyz = true;
  o.omitHydrogenGeometry = false;
  o.occupancyColumn = true;
  SymmetryCodeTable codes;
  auto rows = Texts(BuildTables(Fixture("cmpd1.cif"), "cmpd1.cif", o, codes), 36);
  auto has = [&](const std::string &t) {
    return std::find(rows.begin(), rows.end(), t) != rows.end();
  };
  EXPECT_TRUE(has("\tatom\tX\tY\tZ\tUeq\tsof"));
  EXPECT_TRUE(has("\tHg2\t0.5\t0.5\t0.5\t0.0250(1)\t0.5"));
  EXPECT_FALSE(has("\tH1\t0.2100\t0.3200\t0.4300\t0.037\t1"));
  EXPECT_TRUE(has("\tC1-O1a\t1.234(3)\tC1-H1\t0.9500"));
  EXPECT_TRUE(has("\tHg1-C1-H1\t120.5\tC1-O1-Hg1c\t101.1(2)"));
  EXPECT_TRUE(has("\tHg2-Hg1-C1-O1a\t-12.3(5)\tH1-C1-O1-Hg1\t170.0"));
}

// The xyz check accepts only "H" alone or followed by a digit. The geometry check also accepts an
// upper-case second letter ("HG1", "HO1") but not a lower-case one ("Hg1", "He1"). A lower-case
// "h" and the empty label fail both checks.
TEST(PublicationTables, HydrogenTestsSpareElementsStartingWithH) {
  struct Case {
    const char *label;
    bool xyz, geometry;
  } cases[] = {{"H1", true, true},    {"H", true, true},     {"Hg1", false, false},
               {"HG1", false, true},  {"He1", false, false}, {"Hf1", false, false},
               {"Ho1", false, false}, {"HO1", false, true},  {"h1", false, false},
               {"C1", false, false},  {"", false, false}};
  for (const Case &c : cases) {
    EXPECT_EQ(IsHydrogenInXyz(c.label), c.xyz) << c.label;
    EXPECT_EQ(IsHydrogenInGeometry(c.label), c.geometry) << c.label;
  }
}

// For TeXsan input the anisotropic columns come in the order U12, U13, U23. Both atoms of a bond
// can carry a letter, so "O1a-C1" and "C1-O1a" are separate entries. A contacts section appears
// under its own heading, and 1_655 gets a letter like any other code.
TEST(PublicationTables, TexsanCifTakesItsOwnColumnsAndTwoCodesPerBond) {
  PressletOptions o;
  o.cifType = CifType::FromTeXsan;
  o.occupancyColumn = true;
  SymmetryCodeTable codes;
  auto rows = Texts(BuildTables(Fixture("texsan1.cif"), "texsan1.cif", o, codes), 36);
  const std::vector<std::string> expected = {
      "\t",
      "\t",
      "\tTable 2.  Atomic Coordinates and Equivalent Isotropic Thermal Parameters",
      "\tfor \"texsan1.cif\"",
      u60,
      "\tatom\tX\tY\tZ\tUeq\tsof",
      u60,
      "\tC1\t0.1000(3)\t0.2000(3)\t0.3000(3)\t0.020(1)\t1.00",
      "\tO1\t0.4000(3)\t0.5000(3)\t0.6000(3)\t0.030(1)\t1.00",
      "\t",
      "\t",
      "\tTable 3.  Anisotropic Thermal Parameters for \"texsan1.cif\"",
      u60,
      "\tatom\tU11\tU22\tU33\tU12\tU13\tU23",
      u60,
      "\tC1\t0.021(1)\t0.022(1)\t0.023(1)\t0.001(1)\t0.002(1)\t0.003(1)",
      "\tO1\t0.031(1)\t0.032(1)\t0.033(1)\t0.004(1)\t0.005(1)\t0.006(1)",
      "\t",
      "\t",
      "\tTable 4.  Interatomic Distances (A) and Angles (deg) for \"texsan1.cif\"",
      u70,
      "\tC1-O1a\t1.234(3)\tO1a-C1\t1.301(3)",
      "\t",
      "\t",
      "\tO1a-C1-O1b\t120.1(2)",
      "\t",
      "\tPossible Hydrogen or Aromatic-Aromatic Interactions",
      "\tO1b-O1a\t3.012(3)",
      "\t",
      "\t(a) 2_554;  ",
      "\t(b) 1_655;  ",
      "\t",
      "\t",
      "\tSymmetry Operations:",
      "\t(1) x,y,z",
      "\t(2) 1/2-x,-y,1/2+z"};
  EXPECT_EQ(rows, expected);
}

// Both atoms of a contact take letters (O1a-O2b) under either CIF type. Since the CIF has no other
// loop, the entry is the third row after Table 1.
TEST(PublicationTables, ContactsShowBothCodesWhateverTheCifType) {
  auto cif = FromLines({"loop_", "_geom_contact_atom_site_label_1",
                        "_geom_contact_atom_site_label_2", "_geom_contact_distance",
                        "_geom_contact_site_symmetry_1", "_geom_contact_site_symmetry_2",
                        "_geom_contact_publ_flag", "O1 O2 3.012(3) 2_655 3_565 ?"});
  for (CifType type : {CifType::FromShelxl, CifType::ShelxlContactsFromTeXsan}) {
    PressletOptions o;
    o.cifType = type;
    SymmetryCodeTable codes;
    auto rows = Texts(BuildTables(cif, "x.cif", o, codes), 36);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2], "\tO1a-O2b\t3.012(3)");
  }
}

// Texts starts at row 0 here, so row 3 is the first item of Table 1.
TEST(PublicationTables, TabsAreBlanksAndCurrentTagsAreRead) {
  SymmetryCodeTable codes;
  auto rows =
      Texts(BuildTables(Fixture("current_shelxl.cif"), "current.cif", PressletOptions(), codes), 0);
  auto at = [&](const std::string &t) {
    return std::find(rows.begin(), rows.end(), t) - rows.begin();
  };
  EXPECT_EQ(rows[3], "\tformula\tC60");
  EXPECT_EQ(rows[7], "\tcrystal system\tcubic");
  EXPECT_EQ(rows[8], "\tspace group\tF m -3 m");
  EXPECT_EQ(rows[35], "\tweighting scheme\tw=1/[\\s^2^(Fo^2^)]");
  // at returns the distance from begin, which is rows.size() when the text is absent. The
  // ASSERT_LT keeps the offsets below inside the vector.
  auto t4 = at("\tC1-C2a\t1.391(2)\tC1-C1b\t1.455(3)");
  ASSERT_LT(t4, static_cast<long>(rows.size()));
  // Three distances: the odd third one stands alone, then a blank row, then the legend at t4 + 3.
  // The four-digit operator code 1000_655 still gets a letter.
  EXPECT_EQ(rows[t4 + 1], "\tC2-C2a\t1.455(3)");
  EXPECT_EQ(rows[t4 + 3], "\t(a) 12_556;  ");
  EXPECT_EQ(rows[t4 + 4], "\t(b) 1000_655;  ");
  // Current SHELXL names the operations by the newer tag only.
  EXPECT_EQ(rows[t4 + 7], "\tSymmetry Operations:");
  EXPECT_EQ(rows[t4 + 8], "\t(1) x, y, z");
  EXPECT_EQ(rows[t4 + 9], "\t(2) -x, -y, z");
  // Nothing follows the two operations.
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(t4 + 10));
}

// The count is 3 only when the line after the two operations is itself taken as an operation. A
// quoted text with two parts ("'x,y'") counts. A blank line, a comment, a tag, a bare word and an
// overlong text all end the list.
TEST(PublicationTables, OperationListStopsAtTheFirstLineThatIsNoOperation) {
  struct Case {
    const char *next;
    std::size_t count;
  } cases[] = {{"", 2},
               {"# x comment", 2},
               {"'-x, -y, -z'", 3},
               {"_cell_length_a", 2},
               {"'x,y'", 3},
               {"abcd", 2},
               {"'x, y, z, plus a very long text that runs on and on'", 2}};
  for (const Case &c : cases) {
    auto cif = FromLines({"_symmetry_equiv_pos_as_xyz", "'x, y, z'", "'-x, y, -z'", c.next});
    EXPECT_EQ(ReadSymmetryOperations(cif, 1).size(), c.count) << c.next;
  }
  // The scan stops at the end of the file.
  auto last = FromLines({"_symmetry_equiv_pos_as_xyz", "x, y, z"});
  // With a start of 1 the single operation is returned numbered and tab-led. With a start of 2,
  // past the last line, the list is empty.
  EXPECT_EQ(ReadSymmetryOperations(last, 1), std::vector<std::string>{"\t(1) x, y, z"});
  EXPECT_TRUE(ReadSymmetryOperations(last, 2).empty());
  // In a loop the old tag wins over the newer one, and only the operations are listed.
  SymmetryCodeTable codes;
  // The CIF has only operation loops, so the rows after Table 1 are just the two blank rows, the
  // heading and the operation from the older tag. The symop id column is not shown.
  auto rows = Texts(
      BuildTables(FromLines({"loop_", "_space_group_symop_id", "_space_group_symop_operation_xyz",
                             "1 'x, -y, z'", "loop_", "_symmetry_equiv_pos_as_xyz", "'x, y, z'"}),
                  "x.cif", PressletOptions(), codes),
      36);
  EXPECT_EQ(rows,
            (std::vector<std::string>{"\t", "\t", "\tSymmetry Operations:", "\t(1) x, y, z"}));
}

// An empty list still yields one blank row. An even count ends with a blank row, and an odd count
// ends with the lone last entry. Paired entries are joined directly because each already starts
// with a TAB.
TEST(PublicationTables, TwoToARow) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> rows;
  } cases[] = {{{}, {"\t"}},
               {{"\ta"}, {"\ta"}},
               {{"\ta", "\tb"}, {"\ta\tb", "\t"}},
               {{"\ta", "\tb", "\tc"}, {"\ta\tb", "\tc"}}};
  for (const Case &c : cases) {
    std::vector<OutputRow> rows;
    AppendTwoToARow(rows, c.lines);
    EXPECT_EQ(Texts(rows, 0), c.rows) << c.lines.size();
  }
}

// The loop lacks fract_y and U_iso, so C1's row has an empty Y field and a trailing empty Ueq
// field. Row 5 is the column heading: two blank rows, two title rows and a rule come first.
TEST(PublicationTables, MissingColumnsGiveEmptyFieldsNeverStaleOnes) {
  auto cif = FromLines({"loop_", "_atom_site_label", "_atom_site_fract_x", "_atom_site_fract_z",
                        "C1 0.1 0.2", "C2 0.3 0.4", "loop_", "_geom_bond_atom_site_label_1",
                        "_geom_bond_atom_site_label_2", "_geom_bond_distance",
                        "_geom_bond_publ_flag", "C1 C2 1.5 ?"});
  PressletOptions o;
  o.occupancyColumn = true; // no occupancy column: no "sof"
  SymmetryCodeTable codes;
  auto rows = Texts(BuildTables(cif, "x.cif", o, codes), 36);
  EXPECT_EQ(rows[5], "\tatom\tX\tY\tZ\tUeq");
  EXPECT_EQ(rows[7], "\tC1\t0.1\t\t0.2\t");
  EXPECT_NE(std::find(rows.begin(), rows.end(), "\tC1-C2\t1.5"), rows.end());
  // The bond loop has no site-symmetry columns, so no code is recorded.
  EXPECT_TRUE(codes.Empty());
}

// Columns are found by their tags, so a loop whose publication flag precedes its symmetry columns
// still reads correctly.
TEST(PublicationTables, GeometryColumnsByTagWhateverTheirOrder) {
  SymmetryCodeTable codes;
  auto rows = Texts(
      BuildTables(Fixture("flag_before_symmetry.cif"), "f.cif", PressletOptions(), codes), 36);
  const std::vector<std::string> expected = {
      "\t",
      "\t",
      "\tTable 2.  Atomic Coordinates and Equivalent Isotropic Thermal Parameters",
      "\tfor \"f.cif\"",
      u60,
      "\tatom\tX\tY\tZ\tUeq",
      u60,
      "\tN1\t0.1000(2)\t0.2000(2)\t0.3000(2)\t0.0210(4)",
      "\tC1\t0.4000(2)\t0.5000(2)\t0.6000(2)\t0.0220(4)",
      "\tC2\t0.7000(2)\t0.8000(2)\t0.9000(2)\t0.0230(4)",
      "\tO1\t0.1500(2)\t0.2500(2)\t0.3500(2)\t0.0240(4)",
      "\t",
      "\t",
      "\tTable 4.  Interatomic Distances (A) and Angles (deg) for \"f.cif\"",
      u70,
      "\tN1-C1\t1.471(2)\tC2-O1\t1.234(2)", // C1-C2 is flagged "no"
      "\t",
      "\t",
      "\tN1-C1-C2a\t110.5(2)\tC1a-C2-O1\t120.1(2)",
      "\t",
      "\t",
      "\t",
      "\tTable 5.  Torsion Angles (deg) for \"f.cif\"",
      u70,
      "\tN1-C1-C2a-O1a\t-175.2(3)",
      "\t",
      "\t(a) 2_655;  ",
      "\t",
      "\t",
      "\tSymmetry Operations:",
      "\t(1) x, y, z",
      "\t(2) -x, y+1/2, -z+1/2"};
  EXPECT_EQ(rows, expected);
}

// Without flag columns every row is published, except that the default options leave out geometry
// involving hydrogen. Table 2 still lists H1.
TEST(PublicationTables, GeometryLoopsWithoutPublicationFlags) {
  SymmetryCodeTable codes;
  auto rows =
      Texts(BuildTables(Fixture("no_publ_flag.cif"), "n.cif", PressletOptions(), codes), 36);
  auto at = [&](const std::string &t) {
    return static_cast<std::size_t>(std::find(rows.begin(), rows.end(), t) - rows.begin());
  };
  const std::size_t t4 = at("\tTable 4.  Interatomic Distances (A) and Angles (deg) for \"n.cif\"");
  ASSERT_LT(t4 + 6, rows.size());
  // A row whose values run over two lines is one bond; the bond to H1 is left out.
  EXPECT_EQ(rows[t4 + 2], "\tC1-C2\t1.523(3)\tC2-O1a\t1.234(2)");
  EXPECT_EQ(rows[t4 + 3], "\t");
  EXPECT_EQ(rows[t4 + 5], "\tC1-C2-O1a\t120.1(2)");
  const std::size_t t5 = at("\tTable 5.  Torsion Angles (deg) for \"n.cif\"");
  ASSERT_LT(t5 + 2, rows.size());
  EXPECT_EQ(rows[t5 + 2], "\tO1-C2-C1-C1\t-175.2(3)");
  EXPECT_LT(at("\tH1\t0.15\t0.25\t0.35\t0.030"), t4); // Table 2 keeps it
  // The fixture has no operations, so the legend row (a) is the last row of the output.
  EXPECT_EQ(at("\t(a) 3_565;  "), rows.size() - 1);
}

// Values are taken by tag, so the extra tags in the atom-site loop do not shift columns. The U23
// and U12 values trade places between the two CIF types, because each type puts them in its own
// column order. Occupancies appear as written: "1" and "0.5".
TEST(PublicationTables, AtomSiteLoopWithFurtherTags) {
  for (CifType type : {CifType::FromShelxl, CifType::FromTeXsan}) {
    PressletOptions o;
    o.occupancyColumn = true;
    o.cifType = type;
    SymmetryCodeTable codes;
    auto rows = Texts(BuildTables(Fixture("extra_atom_tags.cif"), "e.cif", o, codes), 36);
    const bool texsan = type == CifType::FromTeXsan;
    const std::vector<std::string> expected = {
        "\t",
        "\t",
        "\tTable 2.  Atomic Coordinates and Equivalent Isotropic Thermal Parameters",
        "\tfor \"e.cif\"",
        u60,
        "\tatom\tX\tY\tZ\tUeq\tsof",
        u60,
        "\tCl1\t0.000000\t0.000000\t0.000000\t0.01793(4)\t1",
        "\tNa1\t0.500000\t0.000000\t0.000000\t0.02129(6)\t0.5",
        "\t",
        "\t",
        "\tTable 3.  Anisotropic Thermal Parameters for \"e.cif\"",
        u60,
        texsan ? "\tatom\tU11\tU22\tU33\tU12\tU13\tU23" : "\tatom\tU11\tU22\tU33\tU23\tU13\tU12",
        u60,
        texsan ? "\tCl1\t0.0179(1)\t0.0180(1)\t0.0181(1)\t0.0001\t0.0002\t0.0003"
               : "\tCl1\t0.0179(1)\t0.0180(1)\t0.0181(1)\t0.0003\t0.0002\t0.0001",
        texsan ? "\tNa1\t0.0212(1)\t0.0213(1)\t0.0214(1)\t0.0004\t0.0005\t0.0006"
               : "\tNa1\t0.0212(1)\t0.0213(1)\t0.0214(1)\t0.0006\t0.0005\t0.0004"};
    EXPECT_EQ(rows, expected) << texsan;
  }
}

TEST(PublicationTables, OneDataBlockForEveryTable) {
  SymmetryCodeTable codes;
  // Starting at row 3 makes rows[0] the formula, so index 33 of this vector is output row 36, the
  // start of the loop tables.
  auto rows = Texts(BuildTables(Fixture("two_blocks.cif"), "t.cif", PressletOptions(), codes), 3);
  EXPECT_EQ(rows[0], "\tformula\tCl Na");
  EXPECT_EQ(rows[5], "\tspace group\tF m -3 m");
  EXPECT_EQ(rows[6], "\ta, A\t5.64109(5)");
  const std::vector<std::string> loops(rows.begin() + 33, rows.end());
  const std::vector<std::string> expected = {
      "\t",
      "\t",
      "\tTable 2.  Atomic Coordinates and Equivalent Isotropic Thermal Parameters",
      "\tfor \"t.cif\"",
      u60,
      "\tatom\tX\tY\tZ\tUeq",
      u60,
      "\tCl1\t0.0\t0.0\t0.0\t0.01793(4)",
      "\tNa1\t0.5\t0.0\t0.0\t0.02129(6)",
      "\t",
      "\t",
      "\tTable 4.  Interatomic Distances (A) and Angles (deg) for \"t.cif\"",
      u70,
      "\tCl1-Na1a\t2.82054(3)",
      "\t",
      "\t(a) 73_455;  ",
      "\t",
      "\t",
      "\tSymmetry Operations:",
      "\t(1) x,y,z",
      "\t(2) -x,-y,z"};
  EXPECT_EQ(loops, expected);
}

// The flag test ignores case, so "NO" is dropped like "no". Dropped rows assign no letters, which
// keeps the letters a and b for the published codes only.
TEST(PublicationTables, RowsFlaggedNoAreNotPublished) {
  SymmetryCodeTable codes;
  auto rows = Texts(BuildTables(Fixture("publ_flags.cif"), "p.cif", PressletOptions(), codes), 36);
  auto at = [&](const std::string &t) {
    return static_cast<std::size_t>(std::find(rows.begin(), rows.end(), t) - rows.begin());
  };
  const std::size_t t4 = at("\tTable 4.  Interatomic Distances (A) and Angles (deg) for \"p.cif\"");
  ASSERT_LT(t4, rows.size());
  // "yes", "y", "?" and "." stay; "no", "n" and "NO" go, and their codes get no letter.
  const std::vector<std::string> expected = {
      "\tTable 4.  Interatomic Distances (A) and Angles (deg) for \"p.cif\"",
      u70,
      "\tC1-C2\t1.521(3)\tC2-C3a\t1.522(3)",
      "\tC1a-O1b\t1.234(2)\tC3-O2\t1.235(2)",
      "\t",
      "\t",
      "\tC1-C2-C3a\t110.1(2)\tO1b-C1a-O2\t110.3(2)",
      "\t",
      "\t",
      "\tPossible Hydrogen or Aromatic-Aromatic Interactions",
      "\tO1-O2a\t3.012(3)",
      "\t",
      "\t",
      "\tTable 5.  Torsion Angles (deg) for \"p.cif\"",
      u70,
      "\tO2-C1-C2-C3\t-175.3(3)",
      "\t",
      "\t(a) 2_655;  ",
      "\t(b) 3_545;  ",
      "\t",
      "\t",
      "\tSymmetry Operations:",
      "\t(1) x, y, z",
      "\t(2) -x+1/2, y+1/2, -z+1/2",
      "\t(3) -x, -y, -z"};
  EXPECT_EQ(std::vector<std::string>(rows.begin() + static_cast<long>(t4), rows.end()), expected);
}

// With every bond dropped, the Table 4 heading remains and stands over the single angle. No
// torsions are published, so the output goes straight from the legend to the operations.
TEST(PublicationTables, ATableWithEveryRowFlaggedNoIsLeftOutWithItsHeading) {
  SymmetryCodeTable codes;
  auto rows =
      Texts(BuildTables(Fixture("all_flagged_no.cif"), "u.cif", PressletOptions(), codes), 36);
  // No distance is published, so the angles stand under the heading of Table 4.
  const std::vector<std::string> expected = {
      "\t",
      "\t",
      "\tTable 2.  Atomic Coordinates and Equivalent Isotropic Thermal Parameters",
      "\tfor \"u.cif\"",
      u60,
      "\tatom\tX\tY\tZ\tUeq",
      u60,
      "\tC1\t0.1000(2)\t0.2000(2)\t0.3000(2)\t0.0210(4)",
      "\tC2\t0.4000(2)\t0.5000(2)\t0.6000(2)\t0.0220(4)",
      "\tO1\t0.1500(2)\t0.2500(2)\t0.3500(2)\t0.0240(4)",
      "\t",
      "\t",
      "\tTable 4.  Interatomic Distances (A) and Angles (deg) for \"u.cif\"",
      u70,
      "\tC1-C2-O1a\t120.1(2)",
      "\t",
      "\t(a) 2_565;  ",
      "\t",
      "\t",
      "\tSymmetry Operations:",
      "\t(1) x, y, z",
      "\t(2) -x, -y, -z"};
  EXPECT_EQ(rows, expected);
}

// In a bond, the first atom's code gets a letter as well as the second. In an angle, every atom
// can carry a letter. "1_555" and "." get none. 3_545 reuses letter b from the bond, and the new
// 4_556 becomes c. The output is the same for both CIF types.
TEST(PublicationTables, CodesOnTheFirstAtomOfABondAndTheCentreOfAnAngle) {
  auto cif = FromLines({"loop_", "_geom_bond_atom_site_label_1", "_geom_bond_atom_site_label_2",
                        "_geom_bond_distance", "_geom_bond_site_symmetry_1",
                        "_geom_bond_site_symmetry_2", "C1 O1 1.234(2) 2_655 3_545",
                        "C1 O1 1.235(2) 1_555 .", "loop_", "_geom_angle_atom_site_label_1",
                        "_geom_angle_atom_site_label_2", "_geom_angle_atom_site_label_3",
                        "_geom_angle", "_geom_angle_site_symmetry_1", "_geom_angle_site_symmetry_2",
                        "_geom_angle_site_symmetry_3", "O1 C1 O2 110.3(2) . 3_545 4_556"});
  for (CifType type : {CifType::FromShelxl, CifType::FromTeXsan}) {
    PressletOptions o;
    o.cifType = type;
    SymmetryCodeTable codes;
    auto rows = Texts(BuildTables(cif, "x.cif", o, codes), 36);
    ASSERT_GE(rows.size(), 12u);
    EXPECT_EQ(rows[4], "\tC1a-O1b\t1.234(2)\tC1-O1\t1.235(2)");
    EXPECT_EQ(rows[7], "\tO1-C1b-O2c\t110.3(2)");
    EXPECT_EQ(rows[9], "\t(a) 2_655;  ");
    EXPECT_EQ(rows[10], "\t(b) 3_545;  ");
    EXPECT_EQ(rows[11], "\t(c) 4_556;  ");
  }
}

// A loop without its value column is dropped whole, and the reason is appended to the optional
// notes vector. Codes used only in the dropped loops get no letter, so only (a) from the angles
// appears. Table 4's heading still stands over the angles.
TEST(PublicationTables, LoopWithoutItsValueColumnGivesNoTableAndSaysWhy) {
  SymmetryCodeTable codes;
  std::vector<std::string> notes;
  auto rows = Texts(
      BuildTables(Fixture("averaged_geometry.cif"), "m.cif", PressletOptions(), codes, &notes), 36);
  auto has = [&](const std::string &prefix) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string &t) { return t.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("\tTable 4.")); // over the angles
  EXPECT_FALSE(has("\tTable 5."));
  EXPECT_FALSE(has("\tC1-C2\t"));
  EXPECT_FALSE(has("\tO1-C2-C1-C2"));
  EXPECT_TRUE(has("\tC1-C2-O1a\t120.1(2)")); // the angles have their values
  EXPECT_TRUE(has("\t(a) 3_565;  "));
  EXPECT_FALSE(has("\t(b)"));
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "No distances listed: the bond loop has no _geom_bond_distance column.",
                       "No torsion angles listed: the torsion loop has no _geom_torsion column."}));
}
