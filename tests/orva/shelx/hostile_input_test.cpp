// Files that push the reader past its tables or its continuation rules.
#include "common/text_file.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

namespace fs = std::filesystem;

// Gives a test a workspace whose StartupDir is a fresh copy of the program data, with Limits
// assigned before Set_Array_MaxClick so that the arrays follow them.
Workspace Start(const testsupport::TempDir &dir, ArrayLimits limits) {
  testsupport::CopyProgramData(dir / "program");
  Workspace start;
  start.Paths.StartupDir = dir / "program";
  start.Limits = limits;
  start.Set_Array_MaxClick();
  return start;
}

// SFAC numbers C as 1 and H as 2, and FVAR holds one value, so atom lines using 11 and -1.2 need
// no further free variable.
const std::string Head = "TITL t\nCELL 0.7 10 10 10 90 90 90\nZERR 1 0 0 0 0 0 0\nSFAC C H\n"
                         "UNIT 1 1\nL.S. 4\nWGHT 0.1\nFVAR 1.0\n";

TEST(HostileInput, AnExpMaxBelowAtmMaxNeverOverrunsTheLabelTables) {
  ArrayLimits limits = ArrayLimits::Defaults();
  // ExpMax 2 is below the three non-H atoms of the file, while AtmMax 10 still admits them.
  limits.ExpMax = 2;
  limits.AtmMax = 10;
  testsupport::TempDir dir;
  std::vector<fs::path> files = {dir.Write(
      "x.ins", Head + "C1 1 0.1 0.2 0.3 11 0.05\nC2 1 0.2 0.2 0.3 11 0.05\n"
                      "C3 1 0.3 0.2 0.3 11 0.05\nH3 2 0.3 0.3 0.3 11 -1.2\n"
                      "H4 2 0.3 0.4 0.3 11 -1.2\nH5 2 0.3 0.5 0.3 11 -1.2\nHKLF 4\nEND\n")};
  fs::path real = testsupport::RealFilesDir("ORVA_FIXTURES",
                                            fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx") /
                  "sx-p21c.res";
  // The real result file is read only when it exists. limits is changed before the loop, so the
  // small .ins is then also read with ExpMax 50 and AtmMax 1000.
  if (fs::exists(real)) {
    fs::copy_file(real, dir / "sx-p21c.res");
    files.push_back(dir / "sx-p21c.res");
    limits.ExpMax = 50; // below its 104 non-H atoms
    limits.AtmMax = 1000;
  }
  for (const auto &file : files) {
    SCOPED_TRACE(file.filename().string());
    ReaderEvents ev;
    Workspace ws = ReadInstructionFile(Start(dir, limits), file, ev);
    // Tables are indexed from 1, so each must be strictly longer than the count it holds.
    ASSERT_GT(ws.AsymAtomCount, file.extension() == ".ins" ? 2 : 50);
    EXPECT_GT(ws.AtomLabels.size(), static_cast<size_t>(ws.AsymAtomCount));
    EXPECT_GT(ws.HLabels.size(), static_cast<size_t>(ws.AsymHCount));
    EXPECT_GT(ws.AtomElem.size(), static_cast<size_t>(ws.AsymAtomCount));
    EXPECT_GT(ws.HElem.size(), static_cast<size_t>(ws.AsymHCount));
    EXPECT_GT(ws.CartX[1].size(), static_cast<size_t>(ws.AsymAtomCount));
  }
}

// array_max.inf gives ExpMax, AtmMax, ElemMax, SymMax, ConMax, CmdMax and FrgMax in that order,
// one per line. A limit at the largest int yields exactly one message from LoadSettingsAndSize,
// limits at their bounds yield none. Either way the same small file must open with the same
// counts.
TEST(HostileInput, LimitsAtOrPastTheirBoundsStillOpenASmallFile) {
  const ArrayLimits b = ArrayLimits::Bounds();
  struct Case {
    const char *name;
    std::vector<std::string> numbers; // lines 1 to 7 of array_max.inf
    size_t messages;
  } cases[] = {
      {"elem_max at the largest int",
       {"10000", "1000", "2147483647", "200", "30000", "500", "300"},
       1},
      {"cmd_max at the largest int",
       {"10000", "1000", "30", "200", "30000", "2147483647", "300"},
       1},
      {"every limit at its bound",
       {std::to_string(b.ExpMax), std::to_string(b.AtmMax), std::to_string(b.ElemMax),
        std::to_string(b.SymMax), std::to_string(b.ConMax), std::to_string(b.CmdMax),
        std::to_string(b.FrgMax)},
       0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::CopyProgramData(dir / "program");
    std::vector<std::string> lines;
    for (const auto &n : c.numbers)
      lines.push_back("Limit:" + std::string(64, ' ') + n);
    // Each number follows "Limit:" and 64 blanks, so it starts in column 71.
    common::WriteLines(dir / "program" / "array_max.inf", lines);
    Workspace start;
    start.Paths.StartupDir = dir / "program";
    std::vector<std::string> shown;
    LoadSettingsAndSize(start, [&](const std::string &m) { shown.push_back(m); });
    // shown collects every message LoadSettingsAndSize passes to the callback.
    EXPECT_EQ(shown.size(), c.messages);
    fs::path file = dir / "x.res";
    fs::copy_file(testsupport::FixturePath("orva/shelx/thirty_five_lines.res"), file);
    ReaderEvents ev;
    Workspace ws = ReadInstructionFile(start, file, ev);
    EXPECT_EQ(ws.AsymAtomCount, 9);
    EXPECT_EQ(ws.AsymHCount, 1);
    EXPECT_EQ(ws.AsymPeakCount, 4);
    EXPECT_EQ(ws.SfacCount, 4);
    EXPECT_EQ(ws.FvarCount, 2);
  }
}

// A WGHT suggestion after END, carried onto a second row, replaces the header's WGHT as one joined
// line, without its "=" and without its comment. This holds whether the header's own WGHT had one
// row or two.
TEST(HostileInput, AContinuedWghtAfterEndComesIntoTheHeaderWhole) {
  std::string continuedHead = Head;
  // Replaces the 8 characters "WGHT 0.1" with a WGHT continued onto a second row, so the old WGHT
  // has two rows to be replaced.
  continuedHead.replace(continuedHead.find("WGHT 0.1"), 8, "WGHT 0.1 0.2 =\n   0.3 0.4");
  // The header's own WGHT goes whole, its continuation row too.
  for (const std::string &head : {Head, continuedHead}) {
    SCOPED_TRACE(head);
    testsupport::TempDir dir;
    Workspace start = Start(dir, ArrayLimits::Defaults());
    fs::path res = dir.Write("x.res", head + "C1 1 0.1 0.2 0.3 11 0.05\nH1 2 0.1 0.3 0.3 11 -1.2\n"
                                             "HKLF 4\nEND\nWGHT    0.0512    0.2310 =\n"
                                             "   0.0 0.0 0.3333 ! as SHELXL suggests\n");
    ReaderEvents ev;
    Workspace ws = ReadInstructionFile(start, res, ev);
    // The joined WGHT must be the last header row, so no leftover continuation row follows it.
    const int w = ws.Doc.Rows.WghtRow;
    EXPECT_EQ(ws.Doc.HeaderLines[static_cast<size_t>(w)],
              "WGHT    0.0512    0.2310 0.0 0.0 0.3333");
    EXPECT_EQ(w + 1, ws.Doc.HeaderCount) << ws.Doc.HeaderLines[static_cast<size_t>(w) + 1];
    // A fixed stamp string keeps the save's title row predictable.
    SaveResult r = SaveInstructionFile(ws, "2025/01/02 03:04:05");
    ReaderEvents again;
    Workspace back = ReadInstructionFile(start, r.Written, again);
    // Reopened, the saved file still has its FVAR line and keeps C1 and H1 as one non-H and one H
    // atom.
    EXPECT_EQ(back.Doc.NoFvarLine, false);
    EXPECT_EQ(back.AsymAtomCount, 1);
    EXPECT_EQ(back.AsymHCount, 1) << "the H atom stays an H atom";
    EXPECT_EQ(back.Doc.HeaderCount, ws.Doc.HeaderCount);
  }
}

TEST(HostileInput, AnEqualsSignWithNoContinuationRowEndsItsInstruction) {
  const std::string atoms = "C1 1 0.1 0.2 0.3 11 0.05\nH1 2 0.1 0.3 0.3 11 -1.2\nHKLF 4\nEND\n";
  struct Case {
    const char *what;
    std::string file; // a .res
    std::string wght; // the WGHT line the header then holds
  };
  // An "=" continues only into a row that can continue it. The end of the file, a REM row and an
  // empty row do not, and "   0.1" after the empty row stays out. The sign is dropped in every
  // case, while a comment after the sign is kept.
  const Case cases[] = {
      {"the last line of the file", Head + atoms + "WGHT 0.05 0.3 =", "WGHT 0.05 0.3"},
      {"a REM line next", Head + atoms + "WGHT 0.05 0.3 =\nREM next\n", "WGHT 0.05 0.3"},
      {"an empty line next", Head + atoms + "WGHT 0.05 0.3 =\n\n   0.1\n", "WGHT 0.05 0.3"},
      {"a comment after the sign", Head + atoms + "WGHT 0.05 0.3 = ! weights\nEND\n",
       "WGHT 0.05 0.3 ! weights"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    Workspace start = Start(dir, ArrayLimits::Defaults());
    ReaderEvents ev;
    Workspace ws = ReadInstructionFile(start, dir.Write("x.res", c.file), ev);
    EXPECT_EQ(ws.Doc.HeaderLines[static_cast<size_t>(ws.Doc.Rows.WghtRow)], c.wght);
    SaveResult r = SaveInstructionFile(ws, "2025/01/02 03:04:05");
    ReaderEvents again;
    Workspace back = ReadInstructionFile(start, r.Written, again);
    EXPECT_FALSE(back.Doc.NoFvarLine);
    EXPECT_EQ(back.AsymAtomCount, 1);
    EXPECT_EQ(back.AsymHCount, 1) << "the H atom stays an H atom";
  }
  // In the header: the next instruction is read as an instruction, not joined.
  testsupport::TempDir dir;
  Workspace start = Start(dir, ArrayLimits::Defaults());
  std::string head = Head;
  // In the header, "SADI C1 H1 =" before "L.S. 4" loses its sign, and L.S. keeps its own row right
  // below it.
  head.replace(head.find("L.S. 4"), 6, "SADI C1 H1 =\nL.S. 4");
  ReaderEvents ev;
  Workspace ws = ReadInstructionFile(start, dir.Write("y.ins", head + atoms), ev);
  ASSERT_GT(ws.Doc.Rows.LsRow, 0);
  EXPECT_EQ(ws.Doc.HeaderLines[static_cast<size_t>(ws.Doc.Rows.LsRow)], "L.S. 4");
  EXPECT_EQ(ws.Doc.HeaderLines[static_cast<size_t>(ws.Doc.Rows.LsRow - 1)], "SADI C1 H1");
}

} // namespace
} // namespace orva
