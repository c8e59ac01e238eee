// Blocks and loops of a CIF read by header, whatever the column order and line breaks.
#include "crystaldata/cif_structure.h"

#include <gtest/gtest.h>

using namespace crystaldata;

TEST(CifStructure, LoopValuesByHeaderWhateverTheLineBreaks) {
  // The indices matter below: loop_ at 2, the text field's ';' lines at 10 and 14, data_y at 20.
  const std::vector<std::string> lines = {"data_x",
                                          "_cell_length_a 10.1 # a comment",
                                          "loop_",
                                          " _geom_bond_atom_site_label_1",
                                          " _geom_bond_atom_site_label_2  # comment between tags",
                                          " _geom_bond_distance",
                                          "C1 'C 2' 1.5(1)",
                                          "C3",
                                          "  C4",
                                          "1.6(1) C5 \"a b's\" 1.7 'it's' x",
                                          ";",
                                          "  ",
                                          " first text line ",
                                          "second",
                                          ";",
                                          "1.8",
                                          "_next_item 1",
                                          "loop_ _a _b 1 2 3",
                                          "loop_",
                                          "_empty_loop_tag",
                                          "data_y",
                                          "loop_",
                                          "_atom_site_label",
                                          "O1"};
  const CifStructure s = ReadCifStructure(lines);
  ASSERT_EQ(s.blocks.size(), 2u);
  EXPECT_EQ(s.blocks[0].name, "x");
  EXPECT_EQ(s.blocks[0].firstLine, 0u);
  // endLine is exclusive: block x ends at index 20, where data_y begins.
  EXPECT_EQ(s.blocks[0].endLine, 20u);
  EXPECT_EQ(s.blocks[1].firstLine, 20u);
  EXPECT_EQ(s.blocks[1].endLine, lines.size());
  // DataBlock() picks 1, the block whose loop holds _atom_site_label.
  EXPECT_EQ(s.DataBlock(), 1u);

  ASSERT_EQ(s.blocks[0].loops.size(), 3u);
  const CifLoop &bonds = s.blocks[0].loops[0];
  EXPECT_EQ(bonds.line, 2u);
  EXPECT_EQ(bonds.tags,
            (std::vector<std::string>{"_geom_bond_atom_site_label_1",
                                      "_geom_bond_atom_site_label_2", "_geom_bond_distance"}));
  // Values fill rows across line breaks: every three values make a row wherever they stand, so C3,
  // C4 and 1.6(1) on three lines form row 1.
  ASSERT_EQ(bonds.RowCount(), 5);
  const int d = bonds.Column("_geom_bond_distance");
  EXPECT_EQ(d, 2);
  EXPECT_EQ(bonds.Value(0, 1), "C 2");
  EXPECT_EQ(bonds.Value(1, 0), "C3");
  EXPECT_EQ(bonds.Value(1, 1), "C4");
  EXPECT_EQ(bonds.Value(1, d), "1.6(1)");
  // A quote closes only before a blank or the line end, so the apostrophe in "a b's" stays inside
  // the value.
  EXPECT_EQ(bonds.Value(2, 1), "a b's");
  EXPECT_EQ(bonds.Value(2, 2), "1.7");
  // 'it's' reads as it's by the same rule.
  EXPECT_EQ(bonds.Value(3, 0), "it's");
  EXPECT_EQ(bonds.Value(3, 1), "x");
  // A text field's value reads as its first non-blank line, trimmed; the blank line at index 11 is
  // skipped.
  EXPECT_EQ(bonds.Value(3, 2), "first text line");
  // "1.8" after the last full row starts a row cut short by the next tag.
  EXPECT_EQ(bonds.Value(4, 0), "1.8");
  // Values missing from a row cut short read as the empty string.
  EXPECT_EQ(bonds.Value(4, 1), "");
  EXPECT_EQ(bonds.Value(5, 0), ""); // past the rows
  // A negative column, as Column returns for an absent tag, also gives the empty string.
  EXPECT_EQ(bonds.Value(0, -1), "");
  EXPECT_EQ(bonds.Column("_geom_bond_publ_flag"), -1);
  EXPECT_EQ(bonds.Column("_GEOM_Bond_Distance"), d); // tags compare in any case

  const CifLoop &inline_ = s.blocks[0].loops[1];
  // Tags and values may share the loop_ line: "1 2 3" gives row 0 as 1 and 2, and row 1 as 3 with
  // its second value empty.
  EXPECT_EQ(inline_.tags, (std::vector<std::string>{"_a", "_b"}));
  EXPECT_EQ(inline_.RowCount(), 2);
  EXPECT_EQ(inline_.Value(1, 0), "3");
  EXPECT_EQ(inline_.Value(1, 1), "");
  // The loop_ at index 18 has one tag, but data_y follows at once, so it has no rows.
  EXPECT_EQ(s.blocks[0].loops[2].RowCount(), 0);

  ASSERT_EQ(s.textFields.size(), 1u);
  EXPECT_EQ(s.textFields[0].open, 10u);
  // open and close are the indices of the two ';' lines.
  EXPECT_EQ(s.textFields[0].close, 14u);
  EXPECT_TRUE(s.InText(12));
  // InText counts the closing line but not the line after it.
  EXPECT_TRUE(s.InText(14));
  EXPECT_FALSE(s.InText(15));
  EXPECT_NE(s.TextFieldAt(10), nullptr);
  // TextFieldAt matches only the opening line.
  EXPECT_EQ(s.TextFieldAt(11), nullptr);
}

TEST(CifStructure, TextFieldsHideWhatLooksLikeCif) {
  const std::vector<std::string> lines = {"data_a",
                                          "_shelx_res_file",
                                          ";",
                                          "data_inside",
                                          "loop_",
                                          "_atom_site_label",
                                          "C9",
                                          ";",
                                          "loop_",
                                          "_atom_site_label",
                                          "C1",
                                          "_unterminated",
                                          ";text that never closes"};
  const CifStructure s = ReadCifStructure(lines);
  // data_inside and the loop at index 4 lie inside the field from 2 to 7, so only data_a and the
  // loop holding C1 count.
  ASSERT_EQ(s.blocks.size(), 1u);
  ASSERT_EQ(s.blocks[0].loops.size(), 1u);
  EXPECT_EQ(s.blocks[0].loops[0].Value(0, 0), "C1");
  ASSERT_EQ(s.textFields.size(), 2u);
  // An unclosed field runs to the end: close equals lines.size(), 13.
  EXPECT_EQ(s.textFields[1].close, lines.size());
  // FirstTextLine takes the text after the ';' on the opening line.
  EXPECT_EQ(FirstTextLine(lines, s.textFields[1]), "text that never closes");
  // No data_ line: one block over everything.
  const CifStructure none = ReadCifStructure({"_cell_length_a 1", "loop_", "_x", "1"});
  ASSERT_EQ(none.blocks.size(), 1u);
  EXPECT_EQ(none.blocks[0].endLine, 4u);
  // Empty input may give no block or one; either is accepted.
  EXPECT_TRUE(ReadCifStructure({}).blocks.size() <= 1u);
}
