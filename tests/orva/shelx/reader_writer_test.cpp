/*
 * Drives the instruction-file reader and writer end to end. Files are read into a Workspace,
 * turned back into lines by InstructionFileLines or saved by SaveInstructionFile, and usually read
 * once more to check that nothing moved. Folder gives each test a temporary directory holding
 * program data and a start workspace sized from the default limits. That workspace is the template
 * each read starts from and, as one test checks, is left unchanged when a read fails. Other tests
 * cover refused files and their messages, numbered backups, peaks, HTAB suggestions and
 * ReAssignFV1Click's renumbering of free variables.
 */
#include "common/errors.h"
#include "common/text_file.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace orva {
namespace {

namespace fs = std::filesystem;

struct Folder {
  testsupport::TempDir dir;
  Workspace start;
  // Limits are assigned before Set_Array_MaxClick so the tables are sized from the defaults.
  Folder() {
    testsupport::CopyProgramData(dir / "program");
    start.Paths.StartupDir = dir / "program";
    start.Limits = ArrayLimits::Defaults();
    start.Set_Array_MaxClick();
  }
  // Copy renames as it copies, and the extension given, .ins or .res, decides how a later save
  // treats the file.
  fs::path Copy(const std::string &fixture, const std::string &as) {
    fs::path p = dir / as;
    fs::copy_file(testsupport::FixturePath("orva/shelx/" + fixture), p);
    return p;
  }
  // Read discards the events; tests that check HTAB flags or messages call ReadInstructionFile
  // themselves.
  Workspace Read(const fs::path &p) {
    ReaderEvents ev;
    return ReadInstructionFile(start, p, ev);
  }
};

// Returns the rows from the first one equal to first up to the end. When no row matches, find
// yields end and the result is empty, so a comparison against a wanted list fails instead of
// reading past the vector.
std::vector<std::string> From(const std::vector<std::string> &lines, const std::string &first) {
  auto it = std::find(lines.begin(), lines.end(), first);
  return std::vector<std::string>(it, lines.end());
}

// The two continuation rows picked from the raw file, blanks included, must come out exactly as
// read, and every written row except a REM stays within 80 columns.
TEST(InstructionFile, NoWrittenLineGrowsPastEightyColumns) {
  Folder f;
  fs::path p = f.Copy("long_continuations.ins", "long.ins");
  const std::vector<std::string> raw = common::ReadLines(p);
  Workspace ws = f.Read(p);
  std::vector<std::string> lines = InstructionFileLines(ws);
  // Continuations keep their own blanks, so an 80-column line stays 80 columns.
  for (const char *start : {"  C1 C2 C3", "   C4 C5 C6"}) {
    auto read = std::find_if(raw.begin(), raw.end(),
                             [&](const std::string &l) { return l.rfind(start, 0) == 0; });
    ASSERT_NE(read, raw.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), *read), lines.end()) << start;
  }
  for (const auto &l : lines)
    if (l.rfind("REM ", 0) != 0) { // the file itself holds the remark over 80
      EXPECT_LE(l.size(), 80u) << l;
    }
  EXPECT_NE(std::find(lines.begin(), lines.end(), raw[9]), lines.end()) << "written as read";
  // Saved, read back and saved again: the same lines.
  SaveResult saved = SaveInstructionFile(ws, "2025/01/02 03:04:05");
  Workspace again = f.Read(saved.Written);
  std::vector<std::string> rewritten = InstructionFileLines(again);
  std::vector<std::string> written = common::ReadLines(saved.Written);
  ASSERT_EQ(rewritten.size(), written.size());
  // Row 0 is the title, which the save stamps with its time and backup number, so the comparison
  // starts at row 1.
  for (size_t i = 1; i < written.size(); ++i)
    EXPECT_EQ(rewritten[i], written[i]);
  // After the reread, FileBuffer keeps the saved file's own rows, so row 8 is still the
  // continuation row as it stands there.
  EXPECT_EQ(again.Doc.FileBuffer[8], raw[8]) << "the buffer holds the continuation as read";
}

TEST(InstructionFile, GroupsPartsAndKeptLinesSurviveTheRoundTrip) {
  Folder f;
  Workspace ws = f.Read(f.Copy("traps.ins", "traps.ins"));
  // The counts below are taken after renumbering, and the FVAR line written later still lists all
  // four values.
  ReAssignFV1Click(ws);
  EXPECT_EQ(ws.AsymAtomCount, 7); // the blank-led " C9" line is a comment, not an atom
  EXPECT_EQ(ws.AsymHCount, 9);
  EXPECT_EQ(ws.SfacCount, 5) << "two SFAC lines, the second in the long form";
  EXPECT_EQ(ws.SfacSymbols[5], "HG");
  EXPECT_EQ(ws.Cell.CellA, 10.0) << "a REM ending in = continues nothing";
  EXPECT_EQ(ws.FvarCount, 4) << "PART -1 31 refers to free variable 3, so none is dropped";
  EXPECT_EQ(ws.HLabels[8], "HO1");
  EXPECT_EQ(ws.HAfixGroup[8], 0);
  EXPECT_EQ(ws.HAnchor[8], 5) << "HO1 rides after N1";
  EXPECT_EQ(ws.AtomLabels[5], "N1");
  EXPECT_EQ(ws.AtomPart[5], -1);
  // N1 is written with x = -10.25: |c| = 10.25 gives m 1, so the value is fixed at −0.25 with code
  // −10.
  EXPECT_DOUBLE_EQ(ws.FracX[1][5], -0.25);
  EXPECT_EQ(ws.ParamCodes[1][5][1], -10);
  EXPECT_EQ(ws.AtomLabels[6], "Hg1");
  // Groups are numbered in the order of their AFIX lines: 123 is 1 for H1A to H1F, 66 is 2 for C2
  // and C3, 43 is 3 for H3, and 65 is 4 for C4. HO1, after N1, belongs to none.
  for (int h = 1; h <= 6; ++h)
    EXPECT_EQ(ws.HAfixGroup[h], 1) << "six H of AFIX 123, each once";
  EXPECT_EQ(ws.AtomInGroup[2], 2);
  EXPECT_EQ(ws.AtomInGroup[3], 2);
  EXPECT_EQ(ws.HAfixGroup[7], 3);
  EXPECT_EQ(ws.AtomInGroup[4], 4);
  EXPECT_EQ(ws.AfixCodes[1], "123");

  std::vector<std::string> lines = InstructionFileLines(ws);
  // Atom rows are rewritten in fixed columns with six decimals, and an anisotropic row is split
  // with "= " and a continuation indented by eight blanks. The blank-led " C9" comment row and
  // "AFIX  0" with two blanks come out exactly as read. The H occupancies 21 and -21 tie them to
  // fv(2) and 1 − fv(2).
  std::vector<std::string> want = {
      "RESI 1 RING",
      "SAME C1 > C6",
      "C1    1    0.100000    0.200000    0.300000   11.000000   0.020000   0.020000 = ",
      "        0.020000   0.000000   0.000000   0.000000",
      "AFIX 123",
      "H1A   2    0.110000    0.210000    0.310000   21.000000  -1.500000",
      "H1B   2    0.120000    0.220000    0.320000   21.000000  -1.500000",
      "H1C   2    0.130000    0.230000    0.330000   21.000000  -1.500000",
      "H1D   2    0.140000    0.240000    0.340000  -21.000000  -1.500000",
      "H1E   2    0.150000    0.250000    0.350000  -21.000000  -1.500000",
      "H1F   2    0.160000    0.260000    0.360000  -21.000000  -1.500000",
      "AFIX 0",
      "AFIX 66",
      "C2    1    0.400000    0.200000    0.300000   11.000000   0.030000",
      "C3    1    0.500000    0.200000    0.300000   11.000000   0.030000",
      "AFIX 43",
      "H3    2    0.550000    0.250000    0.300000   11.000000  -1.200000",
      "AFIX 65",
      "C4    1    0.600000    0.200000    0.300000   11.000000   0.030000",
      "AFIX 0",
      "PART -1 31",
      "N1    3  -10.250000    0.300000    0.400000   41.000000   0.040000",
      "HO1   2    0.010000    0.310000    0.410000   11.000000  -1.200000",
      "PART 0",
      "Hg1   5    0.700000    0.700000    0.700000   11.000000   0.050000",
      " C9   1    0.900000    0.900000    0.900000    11.00000    0.05000",
      "O1    4    0.800000    0.800000    0.800000   11.000000   0.050000",
      "AFIX 147",
      "H1    2    0.810000    0.810000    0.810000   11.000000  -1.500000",
      "AFIX  0",
      "HKLF 4",
      "END"};
  EXPECT_EQ(From(lines, "RESI 1 RING"), want);
  // Header: the commented DFIX keeps its blank, the SADI continuation its own two blanks.
  EXPECT_NE(std::find(lines.begin(), lines.end(), " DFIX 1.5 C1 C2"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  C5 C6"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CELL 0.71073 10.0 12.0 14.0 90 100 90"),
            lines.end());
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "FVAR       1.00000   0.60000   0.70000   0.90000"),
      lines.end());

  // HFIX on C1 marks it -1: its six riding H atoms and their AFIX line are left to SHELXL.
  {
    // A copy, so the PART check below still works on ws. The tail loses seven rows, AFIX 123 and
    // six H, while the AFIX 0 after them stays ahead of AFIX 66.
    Workspace hfix = ws;
    hfix.AtomAfixGroup[1] = -1;
    auto written = From(InstructionFileLines(hfix), "RESI 1 RING");
    std::vector<std::string> head(written.begin(), written.begin() + 6);
    EXPECT_EQ(head,
              (std::vector<std::string>{want[0], want[1], want[2], want[3], "AFIX 0", "AFIX 66"}));
    EXPECT_EQ(written.size(), want.size() - 7);
  }

  // Moving an atom to another PART after the read writes the PART line it needs.
  ws.AtomPart[6] = 2;
  lines = InstructionFileLines(ws);
  auto hg =
      std::find_if(lines.begin(), lines.end(), [](auto &l) { return l.rfind("Hg1", 0) == 0; });
  // PART rows follow AtomPart as it stands now, not only the PART rows read.
  EXPECT_EQ(*(hg - 1), "PART 2");
  EXPECT_EQ(*(hg + 1), " C9   1    0.900000    0.900000    0.900000    11.00000    0.05000");
  EXPECT_EQ(*(hg + 2), "PART 0") << "the comment line is no atom; O1 returns to PART 0";
}

TEST(InstructionFile, RefusedFilesNameTheLineAndLeaveTheModel) {
  const std::string head =
      "TITL t\nCELL 0.7 10 10 10 90 90 90\nZERR 1 0 0 0 0 0 0\nSFAC C H\nUNIT 1 1\n"
      "L.S. 4\nFVAR 1.0\n";
  struct Case {
    const char *name;
    std::string text;
    std::string want; // part of the message
    bool capacity = false;
  } cases[] = {
      {"no HKLF", head + "C1 1 0.1 0.2 0.3 11 0.05\nEND\n", "no HKLF line"},
      {"no CELL",
       "TITL t\nZERR 1 0 0 0 0 0 0\nSFAC C\nUNIT 1\nFVAR 1\nC1 1 0 0 0 11 0.05\nHKLF 4\n",
       "no CELL line"},
      {"no SFAC",
       "TITL t\nCELL 0.7 10 10 10 90 90 90\nZERR 1 0 0 0 0 0 0\nUNIT 1\nFVAR 1\nHKLF 4\n",
       "no SFAC line"},
      {"bad number", head + "C1 1 0.1 0.2a 0.3 11 0.05\nHKLF 4\n",
       "line 8: '0.2a' is not a valid floating point value"},
      {"SFAC number", head + "C1 3 0.1 0.2 0.3 11 0.05\nHKLF 4\n", "line 8: SFAC number 3"},
      {"too few UNIT numbers",
       "TITL t\nCELL 0.7 10 10 10 90 90 90\nZERR 1 0 0 0 0 0 0\nSFAC C H\nUNIT 1\n"
       "FVAR 1\nHKLF 4\n",
       "line 5: UNIT holds 1 numbers for 2 SFAC elements"},
      {"over atm_max", head + "C1 1 0.1 0.2 0.3 11 0.05\nC2 1 0.1 0.2 0.3 11 0.05\nHKLF 4\n",
       "line 9: The number of nonH atoms exceeds the Maximum allowed (1)!!", true},
      {"not TITL", "SFAC C\n" + head + "HKLF 4\n", NoTitlMessage},
      {"parameter past the code arithmetic", head + "C1 1 3e10 0.2 0.3 11 0.05\nHKLF 4\nEND\n",
       "line 8: C1, item 3: '3e10' is too large for a parameter code"},
      {"huge negative Uiso", head + "C1 1 0.1 0.2 0.3 11 -1e300\nHKLF 4\nEND\n",
       "line 8: C1, item 7: '-1e300' is too large for a parameter code"},
  };
  for (const Case &c : cases) {
    Folder f;
    f.start.Limits.AtmMax = 1;
    f.start.Set_Array_MaxClick();
    f.start.AsymAtomCount = 1;
    f.start.AtomLabels[1] = "OLD1";
    fs::path p = f.dir.Write("x.ins", c.text);
    try {
      f.Read(p);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const common::AppError &e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(c.want), std::string::npos) << c.name << ": " << msg;
      // The file name is checked in every message except the missing-TITL one.
      if (c.want != NoTitlMessage) {
        EXPECT_NE(msg.find("x.ins"), std::string::npos) << c.name;
      }
      // Refusals are told apart by type: only the case over atm_max may be a CapacityError.
      EXPECT_EQ(dynamic_cast<const common::CapacityError *>(&e) != nullptr, c.capacity) << c.name;
    }
    EXPECT_EQ(f.start.AtomLabels[1], "OLD1");
  }
}

TEST(InstructionFile, ACellOrUnitCountNoCrystalHasIsRefusedNamingTheLine) {
  auto file = [](const std::string &cell, const std::string &unit) {
    return "TITL t\n" + cell + "\nZERR 1 0 0 0 0 0 0\nSFAC C H\n" + unit +
           "\nL.S. 4\nFVAR 1.0\nC1 1 0.1 0.2 0.3 11 0.05\nHKLF 4\nEND\n";
  };
  const std::string cell = "CELL 0.71 10 10 10 90 90 90", unit = "UNIT 1 1";
  struct Case {
    const char *name;
    std::string text;
    std::string want; // part of the message; empty when the file opens
  } cases[] = {
      {"lengths of 0", file("CELL 0.71 0 0 0 90 90 90", unit),
       "line 2: a cell length of 0 A is not one a crystal can have (above 0, at most 1000 A)"},
      {"a negative length", file("CELL 0.71 10 -11 12 90 90 90", unit),
       "line 2: a cell length of -11 A"},
      {"a length past 1000 A", file("CELL 0.71 10 11 1000.5 90 90 90", unit),
       "line 2: a cell length of 1000.5 A"},
      {"an angle of 180", file("CELL 0.71 10 11 12 90 180 90", unit),
       "line 2: a cell angle of 180 degrees is not one a crystal can have (between 0 and 180 "
       "degrees)"},
      {"an angle of 0", file("CELL 0.71 10 11 12 0 90 90", unit), "a cell angle of 0 degrees"},
      {"no volume", file("CELL 0.71 10 11 12 60 60 150", unit),
       "line 2: the cell angles 60, 60 and 150 degrees give a cell of no volume"},
      {"a negative count", file(cell, "UNIT -1e300 1"),
       "line 5: a UNIT count of -1E300 is not one a cell can hold (0 to 1000000)"},
      {"a count past 10^6", file(cell, "UNIT 1 1000001"), "line 5: a UNIT count of 1000001"},
      {"at the bounds", file("CELL 0.71 1000 0.5 12 179 90 90", "UNIT 1000000 0"), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    fs::path p = f.dir.Write("x.ins", c.text);
    if (c.want.empty()) {
      EXPECT_NO_THROW(f.Read(p));
      continue;
    }
    try {
      f.Read(p);
      ADD_FAILURE() << "accepted";
    } catch (const common::AppError &e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(c.want), std::string::npos) << msg;
      EXPECT_NE(msg.find("x.ins, line"), std::string::npos) << msg;
    }
  }
}

// The "REM Q1" row has the items of a peak but is a remark. Peaks are counted from the last Q1
// row, so Q1 and Q2 give two peaks, stored from 1, and PeakHeights[2] is Q2's 0.80. The blank row
// and the indented REMs after them are not peaks, and the WGHT after END replaces the header's
// WGHT 0.1.
TEST(InstructionFile, PeaksAreTheQRowsOfEightItemsAfterTheLastQ1) {
  Folder f;
  std::string text = "TITL t\n    t.res\n    created by SHELXL\nCELL 0.7 10 10 10 90 90 90\n"
                     "ZERR 1 0 0 0 0 0 0\nSFAC C\nUNIT 1\nL.S. 4\nWGHT 0.1\nFVAR 1.0\n"
                     "C1 1 0.1 0.2 0.3 11 0.05\nHKLF 4\nEND\nWGHT 0.05 0.2\n"
                     "REM Q1 1 0.1 0.1 0.1 11 0.05 9.9\n"
                     "Q1 1 0.1 0.1 0.1 11 0.05 0.90\nQ2 1 0.2 0.2 0.2 11 0.05 0.80\n\n"
                     "  REM appended by another program\n  REM R1 = 0.03\n";
  ReaderEvents ev;
  Workspace ws = ReadInstructionFile(f.start, f.dir.Write("t.res", text), ev);
  EXPECT_EQ(ws.AsymPeakCount, 2);
  EXPECT_DOUBLE_EQ(ws.PeakHeights[2], 0.80);
  EXPECT_EQ(ws.Doc.HeaderLines[1], "CELL 0.7 10 10 10 90 90 90") << "the name and created rows go";
  EXPECT_EQ(ws.Doc.HeaderLines[ws.Doc.Rows.WghtRow], "WGHT 0.05 0.2");
}

// Two pairs of name and created rows run together, and both go on the first read.
TEST(InstructionFile, TheNameAndCreatedRowsOfResultsRunTogetherGoAtTheFirstOpen) {
  Folder f;
  const std::string text = "TITL t\n    t.res\n    created by SHELXL\n    u.res\n"
                           "    created by SHELXL\nCELL 0.7 10 10 10 90 90 90\n"
                           "ZERR 1 0 0 0 0 0 0\nSFAC C\nUNIT 1\nL.S. 4\nFVAR 1.0\n"
                           "C1 1 0.1 0.2 0.3 11 0.05\nHKLF 4\nEND\n";
  ReaderEvents ev;
  Workspace ws = ReadInstructionFile(f.start, f.dir.Write("t.res", text), ev);
  EXPECT_EQ(ws.Doc.HeaderLines[1], "CELL 0.7 10 10 10 90 90 90");
  const std::vector<std::string> saved = InstructionFileLines(ws);
  // A second read, with ws as the template, must find nothing more to drop and write the same
  // lines.
  Workspace back = ReadInstructionLines(ws, f.dir / "t.ins", saved, ev);
  EXPECT_EQ(InstructionFileLines(back), saved);
}

TEST(InstructionFile, SavesKeepNumberedBackupsAndNeverReplaceOne) {
  Folder f;
  fs::path ins = f.Copy("traps.ins", "x.ins");
  const std::string original = testsupport::ReadAll(ins);
  Workspace ws = f.Read(ins);
  SaveResult r = SaveInstructionFile(ws, "2025/01/02 03:04:05");
  EXPECT_EQ(r.Backup, f.dir / "x.000");
  EXPECT_EQ(testsupport::ReadAll(f.dir / "x.000"), original);
  std::vector<std::string> written = common::ReadLines(ins);
  // The title is padded to 49 columns, then come three blanks, the 19-character stamp, a blank and
  // "000 ORVA": 49 + 3 + 19 + 1 + 8 = 80. x.000, the lowest free number, holds the file as it was.
  ASSERT_EQ(written[0].size(), 80u);
  EXPECT_EQ(written[0],
            fmt::format("{:<49}   2025/01/02 03:04:05 000 ORVA", "TITL traps in P2(1)/c"));
  // x.bak is a copy of the file just written, and FileBuffer now holds the written rows.
  EXPECT_EQ(testsupport::ReadAll(f.dir / "x.bak"), testsupport::ReadAll(ins));
  EXPECT_EQ(ws.Doc.FileBuffer, written);

  // The second save takes 001; column 72 is where the backup number starts.
  SaveInstructionFile(ws, "2025/01/02 03:04:06");
  EXPECT_EQ(common::ReadLines(ins)[0].substr(72), "001 ORVA");
  EXPECT_TRUE(fs::exists(f.dir / "x.001"));

  // Every number taken: the save is refused and nothing changes.
  for (int n = 2; n <= 999; ++n)
    f.dir.Write(fmt::format("x.{:03d}", n), "");
  // With x.002 to x.999 occupied no backup number is free, so the save throws CommandStopped
  // before the file or its title row changes.
  const std::string before = testsupport::ReadAll(ins);
  const std::string title = ws.Doc.HeaderLines[0];
  EXPECT_THROW(SaveInstructionFile(ws, "2025/01/02 03:04:07"), common::CommandStopped);
  EXPECT_EQ(testsupport::ReadAll(ins), before);
  EXPECT_EQ(ws.Doc.HeaderLines[0], title);

  // After a result file the .res becomes the backup and the .ins is current.
  Folder g;
  // A .res is saved as the .ins beside it. The .res moves to y.000, the workspace then points at
  // y.ins, and y.res no longer exists.
  fs::path res = g.Copy("traps.ins", "y.res");
  Workspace w2 = g.Read(res);
  SaveResult r2 = SaveInstructionFile(w2, "2025/01/02 03:04:05");
  EXPECT_EQ(r2.Written, g.dir / "y.ins");
  EXPECT_EQ(w2.Paths.CurrentFileName, g.dir / "y.ins");
  EXPECT_TRUE(fs::exists(g.dir / "y.000"));
  EXPECT_FALSE(fs::exists(res));
}

// When a .res is saved and an .ins already stands beside it, both are kept: the .res takes the
// lowest free number and the .ins the next free one. With 000, 001 and 003 taken, the .res gets
// 002 and the .ins 004, skipping 003, and the taken files keep their contents.
TEST(InstructionFile, SavingAResultKeepsTheInsThatStoodBesideIt) {
  struct Case {
    const char *name;
    std::vector<std::string> taken; // backups already in the folder
    std::string resBackup, insBackup;
  } cases[] = {
      {"a fresh folder", {}, "x.000", "x.001"},
      {"after earlier saves", {"x.000", "x.001", "x.003"}, "x.002", "x.004"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    fs::path res = f.Copy("traps.ins", "x.res");
    const std::string result = testsupport::ReadAll(res);
    // CRLF endings: the backup is compared byte for byte, so the edit must be kept unchanged.
    const std::string edited = "TITL edited by hand\r\nHKLF 4\r\nEND\r\n";
    f.dir.Write("x.ins", edited);
    for (const auto &t : c.taken)
      f.dir.Write(t, "older");
    Workspace ws = f.Read(res);
    SaveResult r = SaveInstructionFile(ws, "2025/01/02 03:04:05");
    EXPECT_EQ(r.Backup, f.dir / c.resBackup);
    EXPECT_EQ(r.InsBackup, f.dir / c.insBackup);
    EXPECT_EQ(testsupport::ReadAll(f.dir / c.resBackup), result);
    EXPECT_EQ(testsupport::ReadAll(f.dir / c.insBackup), edited) << "the edit is in a file";
    EXPECT_FALSE(fs::exists(res));
    // The stamp names the backup of the file that was open.
    EXPECT_EQ(common::ReadLines(f.dir / "x.ins")[0].substr(72), c.resBackup.substr(2) + " ORVA");
    for (const auto &t : c.taken)
      EXPECT_EQ(testsupport::ReadAll(f.dir / t), "older") << t;
    // SavedNote names both backups, and only when an .ins was kept.
    const std::string note = SavedNote(r);
    EXPECT_EQ(note, "x.ins has been saved. x.res is kept as " + c.resBackup +
                        ", and the x.ins that stood beside it as " + c.insBackup + ".");
  }
  // Without an x.ins beside the result file, nothing more to say.
  Folder g;
  Workspace ws = g.Read(g.Copy("traps.ins", "y.res"));
  SaveResult r = SaveInstructionFile(ws, "2025/01/02 03:04:05");
  EXPECT_TRUE(r.InsBackup.empty());
  EXPECT_EQ(SavedNote(r), "");
  // Every number but one taken: nothing can keep the standing x.ins, so nothing is saved.
  Folder h;
  // Only z.000 is free, one number for two files, so the save throws before anything moves: z.ins
  // keeps its text, z.res stays, and z.000 is not created.
  fs::path res = h.Copy("traps.ins", "z.res");
  h.dir.Write("z.ins", "TITL edited\r\nEND\r\n");
  for (int n = 1; n <= 999; ++n)
    h.dir.Write(fmt::format("z.{:03d}", n), "");
  Workspace full = h.Read(res);
  EXPECT_THROW(SaveInstructionFile(full, "2025/01/02 03:04:05"), common::CommandStopped);
  EXPECT_EQ(testsupport::ReadAll(h.dir / "z.ins"), "TITL edited\r\nEND\r\n");
  EXPECT_TRUE(fs::exists(res));
  EXPECT_FALSE(fs::exists(h.dir / "z.000"));
}

TEST(InstructionFile, LongLabelsAreListedAfterTheSave) {
  Folder f;
  Workspace ws = f.Read(f.Copy("traps.ins", "x.ins"));
  // Ten elements, so that C1 can carry a two-digit SFAC number: five more on the first line.
  for (auto &l : ws.Doc.HeaderLines)
    if (l == "SFAC C H N O")
      l = "SFAC C H N O F S CL BR I";
  // Only HeaderLines was edited, so SfacCount is set by hand to match the ten elements.
  ws.SfacCount = 10;
  // C10AB has five characters, and element 10 gives a two-digit SFAC number.
  ws.AtomLabels[1] = "C10AB";
  ws.AtomElem[1] = 10;
  SaveResult r = SaveInstructionFile(ws, "2025/01/02 03:04:05");
  // The save still writes the file and reports the long labels in its result.
  EXPECT_EQ(r.LongLabels, std::vector<std::string>{"C10AB"});
  EXPECT_EQ(LongLabelWarning(r.LongLabels),
            "These labels are longer than the four characters SHELXL accepts: C10AB");
  auto lines = common::ReadLines(r.Written);
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](auto &l) { return l.rfind("C10AB 10 ", 0) == 0; }),
            lines.end())
      << "a blank stays between the label and the SFAC number";
}

TEST(FreeVariableRefresh, AnAtomAfterAnUnreadAtomLineKeepsItsFreeVariable) {
  // C8 is not read (nine items are no atom line), so its line is written back as it stands and
  // free variable 2 must stay 2; C1 keeps 3, whose value 0.3 is not moved either.
  Folder f;
  fs::path p = f.dir.Write("x.ins", "TITL t\nCELL 0.7 10 10 10 90 90 90\nZERR 1 0 0 0 0 0 0\n"
                                    "SFAC C\nUNIT 2\nL.S. 4\nFVAR 1 0.6 0.3 0.7\n"
                                    "C1 1 0.1 0.2 0.3 31.0 0.05\n"
                                    "C8 1 0.2 0.2 0.3 21.0 0.04 0.03 0.02\nHKLF 4\nEND\n");
  Workspace ws = f.Read(p);
  ASSERT_EQ(ws.AsymAtomCount, 1);
  ReAssignFV1Click(ws);
  ASSERT_EQ(ws.FvarCount, 3) << "free variable 4 is used by nothing";
  EXPECT_DOUBLE_EQ(ws.FvarValues[2], 0.6);
  EXPECT_DOUBLE_EQ(ws.FvarValues[3], 0.3);
  // With fv(2) kept, fv(3) keeps its number and C1's code stays 31.
  EXPECT_EQ(ws.ParamCodes[1][1][4], 31);
  SaveInstructionFile(ws, "2025/01/02 03:04:05");
  // After the save, occupancy 31 reads 1·fv(3) = 0.3.
  EXPECT_DOUBLE_EQ(f.Read(p).AtomOcc[1], 0.3);
}

TEST(FreeVariableRefresh, ACodeOfZeroTimesAFreeVariableMeansTheSameAfterASave) {
  // z = 60 is 0 times fv(6): it needs no free variable, and a renumbering must not turn it
  // into 20, which the next open reads alike but counts differently.
  Folder f;
  fs::path p = f.dir.Write("x.ins", "TITL t\nCELL 0.7 10 10 10 90 90 90\nZERR 1 0 0 0 0 0 0\n"
                                    "SFAC C\nUNIT 2\nL.S. 4\nFVAR 1 0.6 0.3 0.7 0.2 0.9\n"
                                    "C1 1 0.1 0.2 60.0 11.0 0.05\nHKLF 4\nEND\n");
  Workspace ws = f.Read(p);
  ReAssignFV1Click(ws);
  ReaderEvents ev;
  // The written lines are read again with ws as the template and renumbered once more; the count
  // and the values must match the first renumbering.
  Workspace back = ReadInstructionLines(ws, p, InstructionFileLines(ws), ev);
  ReAssignFV1Click(back);
  ASSERT_EQ(back.FvarCount, ws.FvarCount);
  for (int v = 1; v <= ws.FvarCount; ++v)
    EXPECT_DOUBLE_EQ(back.FvarValues[static_cast<size_t>(v)], ws.FvarValues[static_cast<size_t>(v)]);
  EXPECT_DOUBLE_EQ(back.FracZ[1][1], ws.FracZ[1][1]);
}

// Built by hand with three atoms and four free variables, where no code uses fv(2). Renumbering
// drops fv(2) and moves fv(3) and fv(4) down one, so each code shrinks by 10 in magnitude and
// keeps its part below 5: 41 becomes 31, −40.5 becomes −30.5 and −30.33333 becomes −20.33333.
TEST(FreeVariableRefresh, RenumbersOnFullValuesUnlessAnInstructionRefers) {
  Workspace ws;
  ws.Limits = ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  ws.AsymAtomCount = 3;
  ws.FvarCount = 4;
  ws.FvarValues[1] = 1, ws.FvarValues[2] = 0.6, ws.FvarValues[3] = 0.7, ws.FvarValues[4] = 0.8;
  ws.ParamCodes[1][1][4] = 41;
  ws.ParamCodes[1][2][4] = -40.5;
  ws.ParamCodes[1][3][5] = -30.33333; // free variable 3, not cut to the window's 8 characters
  // kept is the state before renumbering; each line case below starts from it.
  Workspace kept = ws;
  ReAssignFV1Click(ws);
  EXPECT_EQ(ws.FvarCount, 3);
  EXPECT_EQ(ws.FvarValues[2], 0.7);
  EXPECT_EQ(ws.FvarValues[3], 0.8);
  EXPECT_NEAR(ws.ParamCodes[1][3][5], -20.33333, 1e-12);
  EXPECT_EQ(ws.ParamCodes[1][1][4], 31);
  EXPECT_EQ(ws.ParamCodes[1][2][4], -30.5);

  // The table fixes which header lines count as referring to a free variable. Codes such as 21,
  // −31 and 31 do. Plain numbers such as 1.54 do not, and neither does 11 in the AFIX line, where
  // m is 1, nor a bare PART, PLAN, OMIT or TEMP line.
  struct Case {
    std::string line;
    bool refers;
  } lines[] = {{"SUMP 1 0.001 1 2 1 3", true},
               {"DFIX 21 0.02 C1 C2", true},
               {"DFIX 1.54 0.02 C1 C2", false},
               {"DANG -31.0 C1 C3", true},
               {"PART 1 21", true},
               {"PART 1", false},
               {"AFIX 137 0.96 31", true},
               {"AFIX 13 0.98 11 -1.2", false},
               {"HFIX 43 31", true},
               {"PLAN 20", false},
               {"OMIT -3 55", false},
               {"TEMP -173", false}};
  for (const Case &c : lines) {
    EXPECT_EQ(LineRefersToFreeVariable(c.line), c.refers) << c.line;
    Workspace w = kept;
    w.Doc.HeaderLines = {"TITL t", c.line};
    w.Doc.HeaderCount = 2;
    // When a header line refers to a free variable, ReAssignFV1Click renumbers nothing: all four
    // stay and −30.33333 is kept.
    ReAssignFV1Click(w);
    EXPECT_EQ(w.FvarCount, c.refers ? 4 : 3) << c.line;
    EXPECT_EQ(w.ParamCodes[1][3][5], c.refers ? -30.33333 : w.ParamCodes[1][3][5]) << c.line;
  }
}

// The bare HTAB row is replaced by the suggested HTAB rows and their EQIV rows, each once. The
// FMAP, PLAN and L.S. markers still point at their own keywords after the rows move.
TEST(InstructionFile, HydrogenBondSuggestionsAreNotDoubledAndFollowTheirEqiv) {
  Folder f;
  ReaderEvents ev;
  Workspace ws = ReadInstructionFile(f.start, f.Copy("htab_suggestions.res", "htab.res"), ev);
  ASSERT_TRUE(ev.HtabImported);
  std::vector<std::string> header(ws.Doc.HeaderLines.begin(),
                                  ws.Doc.HeaderLines.begin() + ws.Doc.HeaderCount);
  std::vector<std::string> want = {
      "HTAB O1 N1",    "EQIV $1 -x+1, -y, -z+1", "EQIV $2 x, -y+1/2, z+1/2",
      "HTAB N1 O2_$1", "HTAB N1 O1_$2",          "HTAB O1 O2_$1",
      "FMAP 2"};
  auto from = std::find(header.begin(), header.end(), "HTAB O1 N1");
  ASSERT_NE(from, header.end());
  EXPECT_EQ(std::vector<std::string>(from, from + static_cast<long>(want.size())), want);
  EXPECT_EQ(std::count(header.begin(), header.end(), "HTAB"), 0) << "the bare HTAB is replaced";
  // ev.HtabCheckLines holds the header rows exactly as kept.
  EXPECT_EQ(ev.HtabCheckLines, header);
  EXPECT_EQ(ws.Doc.HeaderLines[static_cast<size_t>(ws.Doc.Rows.FmapRow)], "FMAP 2");
  EXPECT_EQ(ws.Doc.HeaderLines[static_cast<size_t>(ws.Doc.Rows.PlanRow)], "PLAN 20");
  EXPECT_EQ(ws.Doc.HeaderLines[static_cast<size_t>(ws.Doc.Rows.LsRow)], "L.S. 4");

  // An EQIV carried on over two rows keeps its rows together, and the save reads back.
  std::vector<std::string> lines = common::ReadLines(f.dir / "htab.res");
  auto eqiv = std::find(lines.begin(), lines.end(), "EQIV $1 -x+1, -y, -z+1");
  ASSERT_NE(eqiv, lines.end());
  *eqiv = "EQIV $1 -x+1, -y, =";
  lines.insert(eqiv + 1, "   -z+1");
  Workspace continued = ReadInstructionLines(f.start, f.dir / "htab.res", lines, ev);
  std::vector<std::string> held(continued.Doc.HeaderLines.begin(),
                                continued.Doc.HeaderLines.begin() + continued.Doc.HeaderCount);
  // The two rows stand where the single EQIV row was: they are inserted after "HTAB O1 N1", then
  // the old row, now at index 3, is erased.
  want.insert(want.begin() + 1, {"EQIV $1 -x+1, -y, =", "   -z+1"});
  want.erase(want.begin() + 3);
  from = std::find(held.begin(), held.end(), "HTAB O1 N1");
  ASSERT_NE(from, held.end());
  EXPECT_EQ(std::vector<std::string>(from, from + static_cast<long>(want.size())), want);
  // Written and read back, the header rows equal those held before, including the two-row EQIV.
  Workspace back =
      ReadInstructionLines(continued, f.dir / "htab.ins", InstructionFileLines(continued), ev);
  EXPECT_EQ(std::vector<std::string>(back.Doc.HeaderLines.begin(),
                                     back.Doc.HeaderLines.begin() + back.Doc.HeaderCount),
            held);
}

TEST(InstructionFile, ASuggestionBlockHoldingOtherInstructionsIsNotTakenIntoTheHeader) {
  // The block runs into a second file: its HKLF and CELL rows must not become header lines,
  // where the saved file would end its atoms at them.
  Folder f;
  ReaderEvents ev;
  Workspace ws =
      ReadInstructionFile(f.start, f.Copy("htab_block_run_together.res", "htab.res"), ev);
  // The block is rejected as a whole: HtabImported stays false, the message is given, the bare
  // HTAB stays once, and no HKLF row reaches the header.
  EXPECT_FALSE(ev.HtabImported);
  EXPECT_NE(std::find(ev.Messages.begin(), ev.Messages.end(),
                      "Instructions for HTAB have some problems!!"),
            ev.Messages.end());
  std::vector<std::string> header(ws.Doc.HeaderLines.begin(),
                                  ws.Doc.HeaderLines.begin() + ws.Doc.HeaderCount);
  EXPECT_EQ(std::count(header.begin(), header.end(), "HTAB"), 1) << "the bare HTAB stays";
  EXPECT_EQ(std::count_if(header.begin(), header.end(),
                          [](const std::string &l) { return l.rfind("HKLF", 0) == 0; }),
            0);
  ReaderEvents again;
  // Reopening the written lines, here under a relative path, gives the same atom and H counts.
  Workspace reopened = ReadInstructionLines(ws, "htab.ins", InstructionFileLines(ws), again);
  EXPECT_EQ(reopened.AsymAtomCount, ws.AsymAtomCount);
  EXPECT_EQ(reopened.AsymHCount, ws.AsymHCount);
}

// Files run together or cut, as the open-save-reopen fuzzer found them: the saved file
// reopens with the atoms it was saved from and no peaks.
TEST(InstructionFile, AFileRunTogetherReopensAsItWasSaved) {
  // Each case appends rows to a valid header. A case that fails with an AppError at the open or in
  // InstructionFileLines is skipped. Otherwise the saved lines must reopen, and any refusal there
  // counts as a failure.
  const std::vector<std::string> head = {"TITL run together", "CELL 0.71073 8 9 10 90 95 90",
                                         "ZERR 4 0.001 0.001 0.001 0 0.01 0", "LATT 1",
                                         "SFAC C O", "UNIT 8 8", "L.S. 4"};
  struct Case {
    const char *name;
    std::vector<std::string> rest;
  } cases[] = {
      {"a peak-shaped row held in the header",
       {"Q1    1   0.2107 -0.0750  0.7533  11.00000  0.05    0.23", "FVAR 1.0",
        "C1    1    0.100000    0.200000    0.300000   11.000000   0.050000",
        "Q1    1   0.3000  0.3000  0.3000  11.00000  0.05    0.50",
        "Q2    1   0.3500  0.3000  0.3000  11.00000  0.05    0.40", "HKLF 4", "END"}},
      {"a Q row of eight items that are not numbers",
       {"FVAR 1.0", "Q1    1   0.2107 -0.0750  0.7533  11.00000  0.05    0.23",
        "Qeak  0.233,  deepest hole -0.425,  1-sigma level  0.063",
        "C1    1    0.100000    0.200000    0.300000   11.000000   0.050000",
        "Q1    1   0.3000  0.3000  0.3000  11.00000  0.05    0.50", "HKLF 4", "END"}},
      {"no FVAR, and a ZERR row between the first peak and the first atom",
       {"Q1    1   0.2107 -0.0750  0.7533  11.00000  0.05    0.23",
        "ZERR 4 0.001 0.001 0.001 0 0.01 run-together",
        "C1    1    0.100000    0.200000    0.300000   11.000000   0.050000", "HKLF 4", "END"}},
      {"a row shaped like a peak that is kept before the peaks",
       {"FVAR 1.0", "C1    1    0.100000    0.200000    0.300000   11.000000   0.050000",
        "Q1    x    0.5000  0.5000  0.5000  11.00000  0.05    1.20",
        "Q1    1   0.3000  0.3000  0.3000  11.00000  0.05    0.50", "HKLF 4", "END"}},
      {"a comment shaped like a peak, with FVAR",
       {"FVAR 1.0", "C1    1    0.100000    0.200000    0.300000   11.000000   0.050000",
        " Q1    1   0.5000  0.5000  0.5000  11.00000  0.05    1.20",
        "Q1    1   0.3000  0.3000  0.3000  11.00000  0.05    0.50", "HKLF 4", "END"}},
      {"a comment shaped like a peak, without FVAR",
       {"C1    1    0.100000    0.200000    0.300000   11.000000   0.050000",
        " Q  1   0.0480  0.5211  0.4380  11.00000  0.05    0.13", "HKLF 4", "END"}},
      {"no FVAR, and a PART row between the first peak and the first atom",
       {"Q1    1   0.2107 -0.0750  0.7533  11.00000  0.05    0.23", "PART 2",
        "CL1'  2    0.333333    0.254237    0", "HKLF 4", "END"}},
      {"a FVAR row without numbers, and an SFAC row among the atoms",
       {"FVAR", "C1    1    0.100000    0.200000    0.300000   11.000000   0.050000", "SFAC N",
        "HKLF 4", "END"}},
      {"a continuation row that holds only =",
       {"FVAR 1.0", "C1 1 0.1 0.2 0.3 11 0.02 0.03 =", " =", "O1 2 0.4 0.5 0.6 11 0.05", "HKLF 4",
        "END"}},
      {"an atom line ending = = before a peak and a comment row",
       {"FVAR 1.0", "C1 1 0.1 0.2 0.3 11 0.02 0.03 0.04 = =", "Q1 1 0.5 0.5 0.5 11 0.05 1.2",
        " 0.001 0.002 0.003", "O1 2 0.4 0.5 0.6 11 0.05", "HKLF 4", "END"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    std::vector<std::string> lines = head;
    lines.insert(lines.end(), c.rest.begin(), c.rest.end());
    ReaderEvents ev;
    Workspace ws;
    try {
      ws = ReadInstructionLines(f.start, f.dir / "t.res", lines, ev);
    } catch (const common::AppError &) {
      continue; // refused at the open: nothing is saved
    }
    std::vector<std::string> saved;
    try {
      saved = InstructionFileLines(ws);
    } catch (const common::AppError &) {
      continue; // the save refuses with the reason
    }
    ReaderEvents again;
    Workspace reopened;
    try {
      reopened = ReadInstructionLines(ws, f.dir / "t.ins", saved, again);
    } catch (const common::AppError &e) {
      ADD_FAILURE() << "the saved file is refused: " << e.what();
      continue;
    }
    // Nothing read from these files, as a peak or shaped like one, may come back as a peak after
    // the save.
    EXPECT_EQ(reopened.AsymPeakCount, 0);
    EXPECT_EQ(reopened.AsymAtomCount, ws.AsymAtomCount);
    // The parameter checks would index past a shorter table, so they run only when the counts
    // agree.
    if (reopened.AsymAtomCount != ws.AsymAtomCount)
      continue;
    for (size_t i = 1; i <= static_cast<size_t>(ws.AsymAtomCount); ++i) {
      EXPECT_EQ(reopened.AtomLabels[i], ws.AtomLabels[i]);
      EXPECT_EQ(reopened.AtomPart[i], ws.AtomPart[i]);
      EXPECT_EQ(reopened.AtomAniso[i], ws.AtomAniso[i]);
      // Coordinates, occupancy and the six U values are compared to 1e-6, since rows are written
      // with six decimals.
      const double before[] = {ws.FracX[1][i], ws.FracY[1][i], ws.FracZ[1][i], ws.AtomOcc[i],
                               ws.AtomU11[i],  ws.AtomU22[i],  ws.AtomU33[i],  ws.AtomU23[i],
                               ws.AtomU13[i],  ws.AtomU12[i]};
      const double after[] = {reopened.FracX[1][i], reopened.FracY[1][i], reopened.FracZ[1][i],
                              reopened.AtomOcc[i],  reopened.AtomU11[i],  reopened.AtomU22[i],
                              reopened.AtomU33[i],  reopened.AtomU23[i],  reopened.AtomU13[i],
                              reopened.AtomU12[i]};
      for (size_t p = 0; p < 10; ++p)
        EXPECT_NEAR(after[p], before[p], 1e-6) << ws.AtomLabels[i] << ", parameter " << p + 1;
    }
  }
}

// The lines are saved twice, the second time from the first save's output. The last rows must
// equal rest and the total must stay head plus rest, so a row written twice in a save would show
// as extra rows.
TEST(InstructionFile, AKeptLineIsWrittenOncePerSave) {
  const std::vector<std::string> head = {
      "TITL kept lines",
      "CELL 0.71073 8 9 10 90 95 90",
      "ZERR 4 0.001 0.001 0.001 0 0.01 0",
      "LATT 1",
      "SFAC C H",
      "UNIT 8 8",
      "L.S. 4",
      "FVAR       1.00000",
      "C1    1    0.100000    0.200000    0.300000   11.000000   0.050000"};
  // Instruction lines whose items a control byte separates, as it does for SHELXL.
  const std::string afix("AFIX\0"
                         "147",
                         8),
      part("PART\x01"
           "1");
  // afix is built with an explicit length of 8 because of its embedded NUL. Both literals are
  // split so that the escapes \0 and \x01 end before the digits that follow.
  const std::vector<std::string> rest = {
      afix, "H1    2    0.400000    0.500000    0.600000   11.000000  -1.200000", "AFIX 0",
      part, "C2    1    0.200000    0.200000    0.300000   11.000000   0.050000", "HKLF 4",
      "END"};
  Folder f;
  std::vector<std::string> lines = head;
  lines.insert(lines.end(), rest.begin(), rest.end());
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE("save " + std::to_string(save));
    ReaderEvents ev;
    Workspace ws = ReadInstructionLines(f.start, f.dir / "x.ins", lines, ev);
    ASSERT_EQ(ws.AsymHCount, 1);
    // PART 1, though its items are separated by \x01, still sets C2's part.
    EXPECT_EQ(ws.AtomPart[2], 1);
    std::vector<std::string> saved = InstructionFileLines(ws);
    EXPECT_EQ(std::vector<std::string>(saved.end() - static_cast<long>(rest.size()), saved.end()),
              rest);
    EXPECT_EQ(saved.size(), head.size() + rest.size());
    lines = saved;
  }
}

// Comments after "!" stay on their atom rows, one note goes on a REM row of its own, O1's note
// follows its continuation row, and MOLE 1 is written back. Every row stays within 80 columns.
TEST(InstructionFile, TrailingCommentsAndMoleSurviveASave) {
  Folder f;
  Workspace ws = f.Read(f.Copy("comments_and_mole.ins", "c.ins"));
  ASSERT_EQ(ws.AsymAtomCount, 3);
  ASSERT_EQ(ws.AsymHCount, 1);
  std::vector<std::string> lines = InstructionFileLines(ws);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "MOLE 1"), lines.end());
  std::vector<std::string> want = {
      "C1    1    0.100000    0.200000    0.300000   11.000000   0.050000 ! short",
      "REM ! a note too long for the line",
      "C2    1    0.200000    0.200000    0.300000   11.000000   0.050000",
      "O1    3    0.300000    0.200000    0.300000   11.000000   0.020000   0.020000 = ",
      "        0.020000   0.000000   0.000000   0.000000 ! first ! ring oxygen",
      "H1    2    0.310000    0.210000    0.310000   11.000000  -1.200000 !riding",
      "HKLF 4",
      "END"};
  auto from = std::find_if(lines.begin(), lines.end(),
                           [](const std::string &l) { return l.rfind("C1 ", 0) == 0; });
  EXPECT_EQ(std::vector<std::string>(from, lines.end()), want);
  for (const auto &l : lines)
    EXPECT_LE(l.size(), 80u) << l;
  // Read back and written again: the same lines.
  SaveResult saved = SaveInstructionFile(ws, "2025/01/02 03:04:05");
  std::vector<std::string> written = common::ReadLines(saved.Written);
  std::vector<std::string> again = InstructionFileLines(f.Read(saved.Written));
  ASSERT_EQ(again.size(), written.size());
  // Row 0 is skipped because it carries the save stamp.
  for (size_t i = 1; i < written.size(); ++i)
    EXPECT_EQ(again[i], written[i]);
}

} // namespace
} // namespace orva
