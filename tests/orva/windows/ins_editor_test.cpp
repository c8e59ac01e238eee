/*
 * Tests the line-list helpers behind the .ins editor. They cover the row the editor starts on, the
 * .bak name, the row commands and the TEMP keyword. Saving must write the file and its .bak byte
 * for byte, and a failed save must raise FileError. A last test covers the plain text editor,
 * which splits and joins memo text and remembers the file's line-end style.
 */
#include "common/errors.h"
#include "common/text_file.h"
#include "orva/shelx/ins_editor.h"
#include "orva/shelx/text_editor.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace orva;
using Lines = std::vector<std::string>;

namespace {

// Builds n lines "REM 0" to "REM n-1" with the line at lsRow replaced by ls; the default lsRow of
// -1 matches no index, so no line is replaced.
Lines Numbered(int n, int lsRow = -1, const std::string &ls = "L.S. 10") {
  Lines l;
  for (int i = 0; i < n; ++i)
    l.push_back(i == lsRow ? ls : "REM " + std::to_string(i));
  return l;
}

} // namespace

TEST(InsEditor, FirstRowFollowsTheLastRefinementLine) {
  struct Case {
    const char *what;
    Lines lines;
    int row;
  };
  Lines two = Numbered(20, 3, "CGLS 5");
  // The refinement lines stand at rows 3 and 9, so the expected row is 10, the one after the last.
  two[9] = "l.s. 4"; // upper-cased before the test; the last one counts
  // The expected row is the one after the last L.S. or CGLS line. With neither it is row 11, but
  // never past the last row: 5 lines give 4, and an L.S. on row 7 of 8 gives 7. An empty list
  // gives 0.
  const Case cases[] = {
      {"L.S. at row 7", Numbered(20, 7), 8},
      {"CGLS then l.s.", two, 10},
      {"none", Numbered(20), 11},
      {"none, short file", Numbered(5), 4},
      {"L.S. on the last row", Numbered(8, 7), 7},
      {"no dot is no L.S.", Numbered(20, 2, "L.S 4"), 11},
      {"empty file", {}, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(InitialEditorRow(c.lines), c.row) << c.what;
}

TEST(InsEditor, BakNameReplacesTheExtensionOrAppends) {
  // Only the last extension is replaced ("my.cell.ins" keeps "cell"), any extension counts
  // (".in"), and a name that is all leading dot is treated as having no extension.
  const std::pair<const char *, const char *> cases[] = {
      {"/d/x.ins", "/d/x.bak"},
      {"/d/x.res", "/d/x.bak"},
      {"/d/x", "/d/x.bak"},
      {"/d/x.in", "/d/x.bak"},
      {"/d/my.cell.ins", "/d/my.cell.bak"},
      {"/d/.hidden", "/d/.hidden.bak"},
  };
  for (const auto &[name, bak] : cases)
    EXPECT_EQ(BakNameFor(name), std::filesystem::path(bak)) << name;
}

TEST(InsEditor, RowCommands) {
  Lines l{"TITL", "CELL", "L.S. 4"};
  // Inserting at row 0 puts the new line before the old first line.
  InsertEditorRow(l, 0, "");
  EXPECT_EQ(l, (Lines{"", "TITL", "CELL", "L.S. 4"})) << "Add on row 0 pushes every line down";
  InsertEditorRow(l, 3, "ACTA");
  EXPECT_EQ(l, (Lines{"", "TITL", "CELL", "ACTA", "L.S. 4"}));
  ApplyEditorRow(l, 0, "  REM typed  ");
  EXPECT_EQ(l[0], "  REM typed  ") << "Apply stores the text as typed";
  DeleteEditorRow(l, 0);
  EXPECT_EQ(l, (Lines{"TITL", "CELL", "ACTA", "L.S. 4"}));
  // Moving the top row up or the bottom row down reports false and leaves the lines alone.
  EXPECT_FALSE(MoveEditorRowUp(l, 0));
  EXPECT_FALSE(MoveEditorRowDown(l, 3));
  EXPECT_TRUE(MoveEditorRowUp(l, 3));
  EXPECT_EQ(l, (Lines{"TITL", "CELL", "L.S. 4", "ACTA"}));
  EXPECT_TRUE(MoveEditorRowDown(l, 0));
  EXPECT_EQ(l, (Lines{"CELL", "TITL", "L.S. 4", "ACTA"}));
  ApplyEditorRow(l, 9, "x"); // outside: nothing
  // Rows outside 0 to size-1, here 9 and -1, are ignored by Apply and Delete alike.
  DeleteEditorRow(l, -1);
  EXPECT_EQ(l.size(), 4u);
  Lines one{"only"};
  // Deleting the only line leaves one empty line rather than an empty list.
  DeleteEditorRow(one, 0);
  EXPECT_EQ(one, Lines{""}) << "the grid keeps one row";
}

TEST(InsEditor, TempLeavesOneTempLineOfTheHeaderWhereTheFirstStood) {
  Lines l{"TITL x", "TEMP 23", "CELL", "TEMP -100", "L.S. 4", "FVAR 1", "C1 1 0 0 0 11 0.05",
          "HKLF 4"};
  // The asked-for row 4 is not used because the header already holds TEMP lines. The first, at row
  // 1, stays where it is and its row is returned, while the second at row 3 is removed.
  EXPECT_EQ(InsertEditorKeyword(l, 4, "TEMP 23"), 1);
  EXPECT_EQ(
      l, (Lines{"TITL x", "TEMP 23", "CELL", "L.S. 4", "FVAR 1", "C1 1 0 0 0 11 0.05", "HKLF 4"}));
}

TEST(InsEditor, SaveWritesTheFileAndItsBakByteForByte) {
  testsupport::TempDir dir;
  const std::string bytes =
      testsupport::ReadAll(testsupport::FixturePath("orva/windows/editor.ins"));
  auto in = dir.Write("x.ins", bytes);
  // The fixture loads as 14 lines, with a continuation line kept as its own line.
  Lines lines = LoadEditorLines(in);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[11], "     0.04000    0.00100    0.00200    0.00300") << "continuation kept";
  // Saving the unchanged lines gives back the very same bytes, line ends included, in both the
  // file and x.bak.
  SaveEditorLines(in, lines);
  EXPECT_EQ(testsupport::ReadAll(in), bytes);
  EXPECT_EQ(testsupport::ReadAll(dir / "x.bak"), bytes);

  // Another name writes that file and its own .bak; the first pair stays.
  lines[0] = "TITL renamed";
  // The .bak follows the name saved to, so y.res gets y.bak and x.bak is left untouched.
  SaveEditorLines(dir / "y.res", lines);
  EXPECT_EQ(common::ReadLines(dir / "y.res"), lines);
  EXPECT_EQ(common::ReadLines(dir / "y.bak"), lines);
  EXPECT_EQ(testsupport::ReadAll(dir / "x.bak"), bytes);
}

TEST(InsEditor, SaveFailuresAreFileErrors) {
  testsupport::TempDir dir;
  Lines lines{"TITL a"};
  // An empty path and a path into a missing folder both throw FileError.
  EXPECT_THROW(SaveEditorLines("", lines), common::FileError);
  EXPECT_THROW(SaveEditorLines(dir / "missing" / "x.ins", lines), common::FileError);
  auto keep = dir.Write("z.ins", "TITL old\r\n");
  // A folder named z.bak makes the backup write fail after z.ins itself has been replaced.
  std::filesystem::create_directory(dir / "z.bak"); // the .bak cannot be written
  EXPECT_THROW(SaveEditorLines(keep, lines), common::FileError);
  EXPECT_EQ(testsupport::ReadAll(keep), "TITL a\r\n") << "the file itself was written whole";
  EXPECT_TRUE(std::filesystem::is_directory(dir / "z.bak"));
}

TEST(TextEditor, MemoTextKeepsLinesAndTheLineEndStyle) {
  testsupport::TempDir dir;
  auto lf = dir.Write("a.txt", "one\n  two\n\nthree\n");
  auto crlf = dir.Write("b.txt", "one\r\ntwo");
  EditorText a = LoadEditorText(lf);
  EXPECT_EQ(a.lineEnd, common::LineEnd::Lf);
  // JoinMemoLines joins with "\n" alone, whatever the file's own line end, and adds none after the
  // last line.
  EXPECT_EQ(JoinMemoLines(a.file.lines), "one\n  two\n\nthree");
  EditorText b = LoadEditorText(crlf);
  EXPECT_EQ(b.lineEnd, common::LineEnd::CrLf);
  // b.txt ends without a line end, and finalLineEnd records that.
  EXPECT_FALSE(b.file.finalLineEnd);
  EXPECT_EQ(SplitMemoText("one\n  two\n\nthree"), (Lines{"one", "  two", "", "three"}));
  // A trailing "\n" yields a last empty line, while an empty text yields no lines at all.
  EXPECT_EQ(SplitMemoText("x\n"), (Lines{"x", ""}));
  EXPECT_TRUE(SplitMemoText("").empty());
  EXPECT_THROW(LoadEditorText(dir / "none.txt"), common::FileError);
}
