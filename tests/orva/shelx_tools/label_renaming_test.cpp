/*
 * Tests the label renaming routines at three levels: RenameLabelsInLines on plain lists of lines,
 * RenameLabelsInModel on a whole workspace, and a read, rename and save round trip through the
 * instruction file reader and writer. At the workspace level that covers the header, the kept
 * lines before the atoms and the atom list tail. RenamePairsFromSelection is checked separately;
 * it turns the picked atoms into rename pairs. The Renamed helper flattens the rows that
 * RenameLabelsInLines fills into one list, so that each case in the table compares whole line
 * lists. Every case carries a reason string, which is printed when it fails.
 */
#include "orva/shelx/label_renaming.h"

#include "common/errors.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

using Pairs = std::vector<RenamePair>;
using Lines = std::vector<std::string>;

// The rows fill per input line, and a row may hold a keyword line plus its continuation lines, so
// they are joined in order. The Replaced flag is copied out only when a pointer is passed.
Lines Renamed(const Lines &in, const Pairs &pairs, bool *replaced = nullptr) {
  std::vector<Lines> rows;
  auto r = RenameLabelsInLines(in, 1, pairs, rows);
  if (replaced)
    *replaced = r.Replaced;
  Lines out;
  for (auto &row : rows)
    out.insert(out.end(), row.begin(), row.end());
  return out;
}

TEST(LabelRenaming, LinesTable) {
  struct Case {
    const char *why;
    Lines in;
    Pairs pairs;
    Lines want;
    bool replaced;
  };
  // With this chain, "DFIX 1.5 C1 C2" is expected to become "DFIX 1.5 C2 C3" and not "C3 C3". Each
  // item is matched once against the old labels, so the C2 made from C1 is not renamed again.
  const Pairs chain = {{"C1", "C2"}, {"C2", "C3"}};
  // The expectations below fix these rules. Matching ignores case and keeps a "_n" suffix. Only
  // whole items match, and the first item is the keyword. Double blanks collapse when a line is
  // rebuilt. Replaced stays false if no label changed, even when the spacing did. Lines such as
  // TITL, REM and AFIX are left alone. A pair with an empty old or new label does nothing. A line
  // that continues with "=" has its next line renamed too, but the line after that is not renamed
  // once the continued line ends without "=".
  const std::vector<Case> cases = {
      {"a chain applies once", {"TITL", "DFIX 1.5 C1 C2"}, chain, {"TITL", "DFIX 1.5 C2 C3"}, true},
      {"case ignored, suffix kept, new label as written",
       {"TITL", "SADI c1 o1 C1_2 O1_2"},
       {{"C1", "C5"}},
       {"TITL", "SADI C5 o1 C5_2 O1_2"},
       true},
      {"a suffix alone is written back",
       {"TITL", "DFIX 1.5 C1_2 O1_2"},
       {{"C1", "C5"}},
       {"TITL", "DFIX 1.5 C5_2 O1_2"},
       true},
      {"another label that begins with the old one",
       {"TITL", "EXYZ  C10"},
       {{"C1", "C2"}},
       {"TITL", "EXYZ  C10"},
       false},
      {"whole item", {"TITL", "EXYZ C1"}, {{"C1", "C10"}}, {"TITL", "EXYZ C10"}, true},
      {"double blanks become single",
       {"TITL", "DFIX  1.5  C1  C2"},
       {{"C1", "C7"}},
       {"TITL", "DFIX 1.5 C7 C2"},
       true},
      {"a new label already there: rebuilt, no notice",
       {"TITL", "DFIX  1.5  C7  C2"},
       {{"C1", "C7"}},
       {"TITL", "DFIX 1.5 C7 C2"},
       false},
      {"TITL and non-keyword lines stay",
       {"TITL C1 SADI C1", "REM C1", "AFIX 137 C1"},
       {{"C1", "C5"}},
       {"TITL C1 SADI C1", "REM C1", "AFIX 137 C1"},
       false},
      {"keyword with residue",
       {"TITL", "sadi_2 C1 C2"},
       {{"C1", "C5"}},
       {"TITL", "sadi_2 C5 C2"},
       true},
      {"the first item is the keyword, never a label",
       {"TITL", "BIND BIND C1"},
       {{"BIND", "X"}},
       {"TITL", "BIND X C1"},
       true},
      {"continuation lines of a keyword line are renamed and keep their indent",
       {"TITL", "SAME C1 C2 =", "     C3 C1", "     C1 comment"},
       {{"C1", "C9"}},
       {"TITL", "SAME C9 C2 =", "     C3 C9", "     C1 comment"},
       true},
      {"new labels for DANG, RIGU and HTAB too",
       {"TITL", "DANG 2.5 C1 C3", "RIGU C1", "HTAB O1 N1"},
       {{"C1", "C4"}, {"O1", "O2"}},
       {"TITL", "DANG 2.5 C4 C3", "RIGU C4", "HTAB O2 N1"},
       true},
      {"empty labels in a pair are ignored",
       {"TITL", "DFIX 1.5 C1 C2"},
       {{"C1", ""}, {"", "C2"}},
       {"TITL", "DFIX 1.5 C1 C2"},
       false},
  };
  // Each expectation streams the case's reason, so a failure names the rule it broke.
  for (const auto &c : cases) {
    bool replaced = false;
    EXPECT_EQ(Renamed(c.in, c.pairs, &replaced), c.want) << c.why;
    EXPECT_EQ(replaced, c.replaced) << c.why;
  }
}

// FLAT plus C1..C26 is 4 + 9×3 + 17×4 = 99 characters. Every label grows by "AB", adding 52 more,
// so the rebuilt line must be broken into at least two rows of at most 80 characters.
TEST(LabelRenaming, LongLinesKeepEveryItemAndBreakAt80Characters) {
  std::string line = "FLAT";
  Pairs pairs;
  for (int i = 1; i <= 26; ++i) {
    line += " C" + std::to_string(i);
    pairs.push_back({"C" + std::to_string(i), "C" + std::to_string(i) + "AB"});
  }
  Lines out = Renamed({"TITL", line}, pairs);
  ASSERT_GE(out.size(), 3u);
  std::vector<std::string> items;
  // The loop starts at 1 to skip TITL. Every later row must start with five blanks, and the row
  // before it must end with " =", which marks the continuation.
  for (size_t r = 1; r < out.size(); ++r) {
    EXPECT_LE(out[r].size(), 80u) << out[r];
    if (r > 1) {
      EXPECT_EQ(out[r].substr(0, 5), "     ");
      EXPECT_EQ(out[r - 1].substr(out[r - 1].size() - 2), " =");
    }
    for (auto &t : SplitCommandTokens(out[r]))
      if (t != "=")
        items.push_back(t);
  }
  // 27 items are FLAT plus 26 renamed labels once the "=" markers are dropped, so no item was lost
  // or repeated across the break.
  ASSERT_EQ(items.size(), 27u);
  EXPECT_EQ(items[0], "FLAT");
  EXPECT_EQ(items[26], "C26AB");
}

// The header keeps its markers on their lines when a row breaks in two, the kept lines of the
// atom list follow, and nothing changes when the header would pass cmd_max.
TEST(LabelRenaming, ModelHeaderAndKeptLines) {
  Workspace ws;
  ws.Limits = ArrayLimits::Defaults();
  std::string flat = "FLAT";
  for (int i = 1; i <= 24; ++i)
    flat += " C" + std::to_string(i);
  ws.Doc.HeaderLines = {"TITL t", "CELL 1 1 1 1 90 90 90", "SFAC C", "UNIT 4",
                        flat,     "DFIX 1.5 C1 C2",        "L.S. 4", "PLAN 5"};
  ws.Doc.HeaderCount = 8;
  DeriveHeaderRows(ws.Doc);
  ws.LinesBefore[NonH] = {{}, {"RESI 1 ABC", "SAME C2 C1"}, {}};
  ws.AtomListTail = {"HFIX 43 C1", "REM C1"};
  // This table swaps labels: C1 becomes C1XYZ and C2 becomes C1 in one pass. "DFIX 1.5 C1 C2" is
  // therefore expected as "DFIX 1.5 C1XYZ C1".
  ws.RenameTable = {{"C1", "C1XYZ"}, {"C2", "C1"}};

  // A copy with CmdMax below the header's line count must throw CapacityError. It must also leave
  // the header lines and the atom list tail as they were, which means the capacity check comes
  // before any line is changed.
  Workspace tooSmall = ws;
  tooSmall.Limits.CmdMax = 7;
  EXPECT_THROW(RenameLabelsInModel(tooSmall), common::CapacityError);
  EXPECT_EQ(tooSmall.Doc.HeaderLines, ws.Doc.HeaderLines);
  EXPECT_EQ(tooSmall.AtomListTail, ws.AtomListTail);

  RenameResult r = RenameLabelsInModel(ws);
  EXPECT_TRUE(r.Replaced);
  ASSERT_EQ(r.WorkingGrid.size(), 8u);
  EXPECT_EQ(r.WorkingGrid[0].size(), 26u) << "one more column than FLAT's 25 items";
  EXPECT_EQ(r.WorkingGrid[5][3], "C1") << "the grid shows the lines as split before renaming";
  // The header grows from 8 to 9 lines because the renamed FLAT line is written as two rows. So
  // DFIX moves to index 6, L.S. from 6 to 7 and PLAN from 7 to 8, while UNIT, above FLAT, stays at
  // 3.
  EXPECT_EQ(ws.Doc.HeaderCount, 9);
  EXPECT_EQ(ws.Doc.HeaderLines[4].substr(0, 21), "FLAT C1XYZ C1 C3 C4 C");
  EXPECT_EQ(ws.Doc.HeaderLines[5].substr(0, 5), "     ");
  EXPECT_EQ(ws.Doc.HeaderLines[6], "DFIX 1.5 C1XYZ C1");
  EXPECT_EQ(ws.Doc.Rows.LsRow, 7);
  EXPECT_EQ(ws.Doc.Rows.PlanRow, 8);
  EXPECT_EQ(ws.Doc.Rows.UnitRow, 3);
  // The SAME line in the kept lines is renamed and the RESI line is not. In the tail, HFIX is
  // renamed and REM is left alone.
  EXPECT_EQ(ws.LinesBefore[NonH][1], (Lines{"RESI 1 ABC", "SAME C1 C1XYZ"}));
  EXPECT_EQ(ws.AtomListTail, (Lines{"HFIX 43 C1XYZ", "REM C1"}));
}

TEST(LabelRenaming, PairsFromTheSelection) {
  Workspace ws;
  ws.AtomLabels = {"", " C1 ", "N2"};
  ws.HLabels = {"", "H1A"};
  // Entry 0 of PickList is not read, and PickCount 3 uses entries 1 to 3 in order: N2, H1A, then "
  // C1 ", which is expected back trimmed to "C1".
  ws.PickList = {{0, 0}, {NonH, 2}, {Hydrogen, 1}, {NonH, 1}};
  ws.PickCount = 3;
  // With true, new labels are the prefix plus a number counting up from 10 in pick order. With
  // false, the test expects the new label of the given pair for the first pick and empty new
  // labels for the rest.
  EXPECT_EQ(RenamePairsFromSelection(ws, true, "C", 10, {}),
            (Pairs{{"N2", "C10"}, {"H1A", "C11"}, {"C1", "C12"}}));
  EXPECT_EQ(RenamePairsFromSelection(ws, false, "", 0, {{"x", "N5"}}),
            (Pairs{{"N2", "N5"}, {"H1A", ""}, {"C1", ""}}));
}

// Read, rename and write: the written file names the new labels in its restraints.
TEST(LabelRenaming, WrittenFileNamesTheNewLabels) {
  // Program data is copied into the temp folder and set as the startup folder, and array limits
  // are set, before the fixture is read.
  testsupport::TempDir dir;
  testsupport::CopyProgramData(dir / "program");
  Workspace start;
  start.Paths.StartupDir = dir / "program";
  start.Limits = ArrayLimits::Defaults();
  start.Set_Array_MaxClick();
  auto file = dir / "r.ins";
  std::filesystem::copy_file(testsupport::FixturePath("orva/shelx_tools/rename.ins"), file);
  ReaderEvents ev;
  Workspace ws = ReadInstructionFile(start, file, ev);
  ws.RenameTable = {{"C1", "C2"}, {"C2", "C3"}, {"O1", "O5"}};
  EXPECT_TRUE(RenameLabelsInModel(ws).Replaced);
  ws.Paths.CurrentFileName = file;
  // A fixed stamp is passed to the save. The expected texts use CRLF line ends, and a continuation
  // line is indented by two blanks.
  SaveInstructionFile(ws, "2026/01/01 00:00:00");
  std::string text = testsupport::ReadAll(file);
  EXPECT_NE(text.find("DFIX 1.43 C2 C3\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("SADI 1.5 C2 O5 =\r\n  C3 O5_2\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("HFIX 43 C3\r\n"), std::string::npos) << text;
}

} // namespace
} // namespace orva
