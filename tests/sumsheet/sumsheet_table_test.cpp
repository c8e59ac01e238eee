/*
 * Checks the summary table that gets one column per added CIF: its shape before and after CIFs,
 * which values land in which rows, how presets and toggles choose rows, and the tab-separated text
 * it saves. Column 0 holds the Use marks, column 1 the labels and row 0 the file names.
 */
#include "sumsheet/sumsheet_table.h"

#include "common/errors.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace sumsheet;

namespace {

// Every fixture used here comes from the presslet folder.
std::vector<std::string> Fixture(const std::string &name) {
  return common::ReadLines(testsupport::FixturePath("presslet/" + name));
}

} // namespace

TEST(SumsheetTable, OneColumnPerCifAndTheCompactSave) {
  SumsheetTable t;
  // Before any CIF the table has 10 rows and only the mark and label columns.
  EXPECT_EQ(t.RowCount(), 10);
  EXPECT_EQ(t.ColumnCount(), 2);
  // Of the three additions only the first returns true; afterwards the table has 34 rows and 2 + 3
  // columns.
  EXPECT_TRUE(t.AddCif("cmpd1.cif", Fixture("cmpd1.cif")));
  EXPECT_FALSE(t.AddCif("current_shelxl.cif", Fixture("current_shelxl.cif")));
  EXPECT_FALSE(t.AddCif("texsan1.cif", Fixture("texsan1.cif")));
  EXPECT_EQ(t.RowCount(), 34);
  EXPECT_EQ(t.ColumnCount(), 5);
  EXPECT_EQ(t.Cell(0, 1), "");
  EXPECT_EQ(t.Cell(0, 4), "texsan1.cif");
  EXPECT_EQ(t.Cell(33, 1), "weighting scheme");
  EXPECT_EQ(t.Cell(6, 3), "F m -3 m");
  EXPECT_EQ(t.Cell(1, 0), "Use");

  t.ApplyPreset(Table1Preset::Compact);
  testsupport::TempDir dir;
  common::WriteLines(dir / "table.txt", t.SavedLines());
  const std::string bytes = testsupport::ReadAll(dir / "table.txt");
  // The saved file uses CRLF line ends. It holds a title, a blank line, a header that names each
  // file after two empty fields, another blank line, one line per marked row and a final blank
  // line. Compact marks 17 rows, so there are 4 + 17 + 1 lines, and each row line has 4 tabs for
  // its 5 fields.
  const std::string head = "Table 1.  Crystallographic Data\r\n\r\n"
                           "\t\tcmpd1.cif\tcurrent_shelxl.cif\ttexsan1.cif\r\n\r\n"
                           "\tformula\tC2 H O Hg2\tC60\tC2 O2\r\n"
                           "\tfw\t455.21\t720.66\tNo Info\r\n"
                           "\tcrystal system\tmonoclinic\tcubic\torthorhombic\r\n";
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");
  auto lines = common::ReadLines(dir / "table.txt");
  ASSERT_EQ(lines.size(), 4u + 17u + 1u);
  for (std::size_t i = 4; i < 21; ++i)
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 4) << lines[i];
  // A value missing from a CIF is saved as No Info.
  EXPECT_EQ(lines[20], "\twR2\t0.0812\tNo Info\tNo Info");
}

TEST(SumsheetTable, TagsMustStartTheirLine) {
  SumsheetTable t;
  // Only tags at the start of a line are read. The indented cell length a gives No Info, and the
  // indented formula tag leaves the formula row empty.
  t.AddCif("x.cif",
           {"data_x", "   _cell_length_a                    10.1234(5)",
            "_cell_length_b                    8.5000(4)", "  _chemical_formula_sum", "'C2 H O'"});
  EXPECT_EQ(t.Cell(7, 2), "No Info");
  EXPECT_EQ(t.Cell(8, 2), "8.5000(4)");
  EXPECT_EQ(t.Cell(1, 2), "");
}

TEST(SumsheetTable, AFileWithoutADataBlockAddsNoColumn) {
  SumsheetTable t;
  const std::vector<std::string> hkl = {"   1   2   3  100.00    1.00",
                                        "   0   0   0    0.00    0.00"};
  // A file with no data_ line throws CommandStopped with this message and leaves the table
  // untouched, both before and after a CIF has been added.
  try {
    t.AddCif("x.hkl", hkl);
    ADD_FAILURE();
  } catch (const common::CommandStopped &e) {
    EXPECT_EQ(std::string(e.what()),
              "\"x.hkl\" holds no CIF data block (no data_ line): no column was added.");
  }
  EXPECT_EQ(t.ColumnCount(), 2);
  EXPECT_EQ(t.RowCount(), 10); // still the table before the first CIF
  EXPECT_TRUE(t.AddCif("cmpd1.cif", Fixture("cmpd1.cif")));
  EXPECT_THROW(t.AddCif("x.hkl", hkl), common::CommandStopped);
  EXPECT_EQ(t.ColumnCount(), 3);
  // The header line still names cmpd1.cif alone.
  EXPECT_EQ(t.SavedLines()[2], "\t\tcmpd1.cif");
}

TEST(SumsheetTable, DiffractometerCifWithOneBlankAndTextFields) {
  SumsheetTable t;
  t.AddCif("diffractometer.cif_od",
           common::ReadLines(testsupport::FixturePath("sumsheet/diffractometer.cif_od")));
  EXPECT_EQ(t.Cell(7, 2), "6.4663(3)");
  EXPECT_EQ(t.Cell(13, 2), "1360.97(10)");
  // Ranges are joined into one cell: transmission as min - max, and theta and the h, k, l limits
  // as inequalities.
  EXPECT_EQ(t.Cell(18, 2), "0.93266 - 1.00000");
  EXPECT_EQ(t.Cell(19, 2), "multi-scan Empirical absorption correction using spherical harmonics,");
  EXPECT_EQ(t.Cell(20, 2), "289.60(10)");
  EXPECT_EQ(t.Cell(21, 2), "1.5418");
  EXPECT_EQ(t.Cell(22, 2), "4.6914 < theta < 70.2480");
  EXPECT_EQ(t.Cell(23, 2), "-7<h<5, -34<k<34, -9<l<9");
  EXPECT_EQ(t.Cell(26, 2), "0.0281");
  EXPECT_EQ(t.Cell(2, 2), "No Info"); // no formula weight in a diffractometer CIF
}

TEST(SumsheetTable, ColumnFromTheBlockOfTheAtoms) {
  SumsheetTable t;
  // With two data blocks, values come from the block that holds the atom loop; the temperature of
  // the first block is not carried over.
  t.AddCif("two.cif", {"data_first", "_cell_length_a  1.0", "_diffrn_ambient_temperature  100",
                       "data_second", "_cell_length_a  2.0", "loop_", "_atom_site_label", "C1"});
  EXPECT_EQ(t.Cell(7, 2), "2.0");
  EXPECT_EQ(t.Cell(20, 2), "No Info");
}

TEST(SumsheetTable, PresetsAndToggles) {
  SumsheetTable t;
  t.AddCif("cmpd1.cif", Fixture("cmpd1.cif"));
  auto marks = [&] {
    std::string s;
    for (int r = 0; r < t.RowCount(); ++r)
      s += t.Cell(r, 0) == "Use" ? 'U' : '.';
    return s;
  };
  t.ApplyPreset(Table1Preset::Medium);
  // Medium marks 26 rows. The toggles clear row 2 and mark rows 3 and 0; row 0 is not saved, so 26
  // rows remain and the file has 4 + 26 + 1 lines. Detailed marks all 34 rows.
  EXPECT_EQ(marks(), ".UU..UUUUUUUUUUUUU..UU..UUUUUUU.UU");
  t.SelectCell(2);
  t.ToggleSelectedRow();
  t.SelectCell(3);
  t.ToggleSelectedRow();
  t.SelectCell(0);
  t.ToggleSelectedRow(); // row 0 takes a mark too, but it is never saved
  EXPECT_EQ(marks(), "UU.U.UUUUUUUUUUUUU..UU..UUUUUUU.UU");
  EXPECT_EQ(t.SavedLines().size(), 4u + 26u + 1u);
  t.ApplyPreset(Table1Preset::Detailed);
  EXPECT_EQ(marks(), "U" + std::string(33, 'U'));
}
