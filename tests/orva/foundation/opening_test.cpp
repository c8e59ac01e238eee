/*
 * Checks the pieces an open is built from. LoadFileBuffer trims lines and moves the lines SHELXL
 * ignores to after TITL, while HasTitlHead decides whether a buffer is accepted. FileListNames
 * orders a folder for the file list. dirinf is written and read back. ResultFileName picks the
 * result file, and ClearPeaks empties peaks and the picks that point at them.
 */
#include "common/errors.h"
#include "common/text_file.h"
#include "orva/model/file_buffer.h"
#include "orva/model/opening.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace orva;
using testsupport::TempDir;
namespace fs = std::filesystem;

TEST(FileBuffer, TrimsEveryLineAndChecksTheTitlHead) {
  TempDir dir;
  // CRLF, LF and a lone CR each end a line. Blanks, tabs and the \x01 control character are
  // trimmed from both ends, but the double blank inside "CELL 1  2" stays.
  auto p = dir.Write("x.ins", "  titl x\t\r\n\tCELL 1  2 \n\r\n  \x01REM a\rEND");
  auto buffer = LoadFileBuffer(p);
  EXPECT_EQ(buffer, (std::vector<std::string>{"titl x", "CELL 1  2", "", "REM a", "END"}));
  // Before TITL SHELXL ignores empty lines, blank-led lines and REM lines; the buffer drops
  // the empty ones and holds the others right after TITL.
  p = dir.Write("s.res",
                "\r\nREM Solution 1\r\n  created by a program\r\n\r\n  TITL s\r\nCELL 1\r\n");
  // The empty lines before TITL are dropped. The REM line and the blank-led line are trimmed and
  // placed right after TITL, in their order in the file.
  EXPECT_EQ(LoadFileBuffer(p), (std::vector<std::string>{"TITL s", "REM Solution 1",
                                                         "created by a program", "CELL 1"}));
  p = dir.Write("c.res", "CELL 1\r\nTITL c\r\n");
  // The reordering only happens when the lines before TITL are all of the ignored kinds. A CELL
  // line ahead of TITL leaves the buffer as read, and HasTitlHead then refuses it.
  EXPECT_EQ(LoadFileBuffer(p), (std::vector<std::string>{"CELL 1", "TITL c"})) << "refused as read";
  struct Case {
    std::vector<std::string> buffer;
    bool accepted;
  } cases[] = {
      {{"titl x"}, true},
      {{"TITL"}, true},
      {{"TitlE"}, true},
      {{"TIT"}, false},
      {{"REM x"}, false},
      {{"", "TITL"}, true},
      {{"REM x", "rem y", "TITL"}, true},
      {{"  created by", "\tTITL"}, true},
      {{"created by", "TITL"}, false},
      {{"CELL 1", "TITL"}, false},
      {{"", "REM x"}, false},
      {{}, false},
  };
  // The rules shown by the cases: the first line that is not empty, REM or blank-led must start
  // with TITL, in any case. "TIT" is too short, and an empty buffer is refused.
  for (const auto &c : cases)
    EXPECT_EQ(HasTitlHead(c.buffer), c.accepted) << (c.buffer.empty() ? "(empty)" : c.buffer[0]);
  // A missing file throws FileError rather than giving an empty buffer.
  EXPECT_THROW(LoadFileBuffer(dir / "missing.ins"), common::FileError);
}

TEST(FileList, InsThenResThenTheCurrentFilesFamilySortedByName) {
  TempDir dir;
  fs::copy(testsupport::FixturePath("orva/foundation/list"), dir.path(),
           fs::copy_options::recursive);
  // Names sort by byte value, so "C.INS" comes before "a.ins". The .res group matches its
  // extension in any case ("d.Res"). The family of a.ins then lists every a.* file, so a.ins and
  // a.res appear twice.
  EXPECT_EQ(FileListNames(dir.path(), dir / "a.ins"),
            (std::vector<std::string>{"C.INS", "a.ins", "ab.ins", "b.ins", "a.res", "d.Res",
                                      "a.000", "a.ins", "a.lst", "a.res"}));
  // No current file, or one of another folder: no family.
  std::vector<std::string> firstGroups{"C.INS", "a.ins", "ab.ins", "b.ins", "a.res", "d.Res"};
  EXPECT_EQ(FileListNames(dir.path(), ""), firstGroups);
  TempDir other;
  // A current file in another folder gives no family, just as an empty name does.
  EXPECT_EQ(FileListNames(dir.path(), other / "a.ins"), firstGroups);
}

TEST(FolderMemory, DirinfNamesTheFolderAndAVanishedFolderFallsBack) {
  TempDir startup, work;
  // With no dirinf file there is no remembered folder at all, which is different from the fallback
  // below.
  EXPECT_FALSE(RememberedFolder(startup.path()).has_value());
  WriteDirinf(startup.path(), work.path());
  EXPECT_EQ(testsupport::ReadAll(startup / "dirinf"), work.path().string() + "\r\n");
  EXPECT_EQ(RememberedFolder(startup.path()), work.path());
  startup.Write("dirinf", "  " + work.path().string() + "\t\n");
  // Leading blanks, a trailing tab and an LF line end are all accepted.
  EXPECT_EQ(RememberedFolder(startup.path()), work.path()) << "read tolerantly";
  startup.Write("dirinf", (work / "gone").string() + "\r\n");
  // A vanished folder and an empty file both give the startup folder, not an empty result.
  EXPECT_EQ(RememberedFolder(startup.path()), startup.path());
  startup.Write("dirinf", "");
  EXPECT_EQ(RememberedFolder(startup.path()), startup.path());
}

TEST(ReOpen, ResultFileName) {
  struct Case {
    std::string current, result;
  } cases[] = {
      {"/w/x.ins", "/w/x.res"}, {"/w/x.res", "/w/x.res"},     {"/w/x.RES", "/w/x.RES"},
      {"/w/x.001", "/w/x.res"}, {"/w/x.y.ins", "/w/x.y.res"},
  };
  // Only the last extension is replaced: ".001" becomes ".res" and "x.y.ins" becomes "x.y.res". A
  // ".res" extension in any case is kept as it is.
  for (const auto &c : cases)
    EXPECT_EQ(ResultFileName(c.current).string(), c.result);
}

TEST(ClearPeaks, ClearsPicksTheirMarksAndEveryPeak) {
  Workspace ws;
  ws.Limits = {200, 150, 4, 5, 10, 10, 10};
  ws.Set_Array_MaxClick();
  ws.PeakCount = ws.AsymPeakCount = 120;
  for (int i = 1; i <= 120; ++i) {
    ws.FracX[Peak][i] = ws.FracY[Peak][i] = ws.FracZ[Peak][i] = 0.5;
    ws.PeakHeights[i] = 1.2;
    ws.DeleteMarks[Peak][i] = 1;
  }
  ws.FracX[NonH][1] = 0.25;
  ws.PickList[1] = {NonH, 7};
  ws.PickList[2] = {Peak, 3};
  // ClearPeaks only clears picks in the first 100 entries, so entry 120 and its selection flag
  // survive, although the pick counts are still zeroed.
  ws.PickList[120] = {Hydrogen, 9}; // beyond the first 100: kept
  ws.PickList2[1] = {Hydrogen, 4};
  ws.PickCount = 3;
  ws.PickCount2 = 1;
  ws.SelFlags[NonH][7] = ws.SelFlags[Peak][3] = ws.SelFlags[Hydrogen][4] = 1;
  ws.SelFlags[Hydrogen][9] = 1;
  ClearPeaks(ws);
  EXPECT_EQ(ws.PickCount, 0);
  EXPECT_EQ(ws.PickCount2, 0);
  EXPECT_EQ(ws.PeakCount, 0);
  EXPECT_EQ(ws.AsymPeakCount, 0);
  EXPECT_EQ(ws.SelFlags[NonH][7] + ws.SelFlags[Peak][3] + ws.SelFlags[Hydrogen][4], 0);
  EXPECT_EQ(ws.SelFlags[Hydrogen][9], 1);
  EXPECT_EQ(ws.PickList[1], (std::array<int, 2>{0, 0}));
  // Entries 1, 100 and 120 cover the first peak, the last one inside the first hundred and the
  // last peak set.
  for (int i : {1, 100, 120}) {
    EXPECT_EQ(ws.FracX[Peak][i] + ws.FracY[Peak][i] + ws.FracZ[Peak][i], 0.0);
    EXPECT_EQ(ws.PeakHeights[i], 0.0);
    EXPECT_EQ(ws.DeleteMarks[Peak][i], 0);
  }
  EXPECT_EQ(ws.FracX[NonH][1], 0.25) << "atoms stay";
}
