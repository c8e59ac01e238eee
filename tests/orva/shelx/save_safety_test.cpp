// Saves that fail or stop at any file operation: the user's file always stands under its
// name, whole, the cause is named, and nothing is left behind.
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/text_file.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "support/faulty_file_ops.h"
#include "support/temp_dir.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace orva {
namespace {

namespace fs = std::filesystem;
using testsupport::FaultyFileOps;
using testsupport::ProgramStopped;
using testsupport::ReadAll;

// One fixed stamp string, so that saves of the same model can be compared byte for byte.
constexpr const char *Date = "2025/01/02 03:04:05";

// A temporary folder holding program data, the traps.ins fixture under the given name, an older
// x.000 backup, and the model read from the fixture.
struct Folder {
  testsupport::TempDir dir;
  Workspace ws;
  std::string original;
  fs::path file;
  // file is built from dir, which is declared first and so is constructed first.
  explicit Folder(const std::string &as) : file(dir / as) {
    testsupport::CopyProgramData(dir / "program");
    Workspace start;
    start.Paths.StartupDir = dir / "program";
    start.Limits = ArrayLimits::Defaults();
    start.Set_Array_MaxClick();
    fs::copy_file(testsupport::FixturePath("orva/shelx/traps.ins"), file);
    original = ReadAll(file);
    // An existing x.000 lets the tests check that a save leaves it alone and that the new backup
    // is x.001.
    dir.Write("x.000", "an older backup");
    ReaderEvents ev;
    ws = ReadInstructionFile(start, file, ev);
  }
  // A save that must be refused with a message naming `want`: the file and the backups stay
  // as they were. Returns the message.
  std::string SaveRefused(const std::string &want) {
    std::string message;
    // Only CommandStopped is caught; any other exception leaves this helper.
    try {
      SaveInstructionFile(ws, Date);
      ADD_FAILURE() << "saved";
    } catch (const common::CommandStopped &e) {
      message = e.what();
      EXPECT_NE(message.find(want), std::string::npos) << message;
    }
    EXPECT_EQ(ReadAll(file), original);
    // A refused save must not have moved the original into a new backup.
    EXPECT_FALSE(fs::exists(dir / "x.001"));
    return message;
  }
  // Counts the folder entries that IsTemporaryName accepts; the bool adds 0 or 1.
  int Temporaries() const {
    int n = 0;
    for (auto &e : fs::directory_iterator(dir.path()))
      n += common::IsTemporaryName(e.path().filename().string());
    return n;
  }
};

// What a save that runs to its end writes.
std::string CleanSave(const std::string &as) {
  Folder f(as);
  SaveInstructionFile(f.ws, Date);
  return ReadAll(f.dir / "x.ins");
}

int CallsOfACleanSave(const std::string &as) {
  Folder f(as);
  FaultyFileOps ops;
  common::ScopedFileOps scope(ops);
  SaveInstructionFile(f.ws, Date);
  return ops.calls;
}

TEST(SafeSave, EveryStopLeavesTheUserFileWholeUnderItsName) {
  for (const std::string as : {"x.ins", "x.res"}) {
    const std::string saved = CleanSave(as);
    const int calls = CallsOfACleanSave(as);
    // The stop loop needs at least seven file operations.
    ASSERT_GE(calls, 7) << as;
    // Stops before each file operation in turn; the installed ops throw ProgramStopped there.
    for (int stop = 1; stop <= calls; ++stop) {
      SCOPED_TRACE(as + ", stopped before call " + std::to_string(stop));
      Folder f(as);
      {
        // The inner scope removes the faulty ops before the checks read the folder.
        FaultyFileOps ops;
        ops.stopAt = stop;
        common::ScopedFileOps scope(ops);
        EXPECT_THROW(SaveInstructionFile(f.ws, Date), ProgramStopped);
      }
      EXPECT_EQ(ReadAll(f.dir / "x.000"), "an older backup");
      // For x.ins the file must hold either the old text or the complete new save, never anything
      // in between.
      const bool insNew = fs::exists(f.dir / "x.ins") && ReadAll(f.dir / "x.ins") == saved;
      if (as == "x.ins") {
        ASSERT_TRUE(fs::exists(f.dir / "x.ins"));
        EXPECT_TRUE(insNew || ReadAll(f.dir / "x.ins") == f.original);
      } else {
        // The result file goes to its backup only once the new .ins stands.
        const bool resKept = fs::exists(f.dir / "x.res") && ReadAll(f.dir / "x.res") == f.original;
        EXPECT_TRUE(resKept || insNew);
      }
      if (fs::exists(f.dir / "x.001")) {
        EXPECT_EQ(ReadAll(f.dir / "x.001"), f.original);
      }
      // The next save into the folder removes what the stopped one left.
      f.ws.Paths.CurrentFileName = f.dir / (fs::exists(f.dir / "x.ins") ? "x.ins" : as);
      SaveInstructionFile(f.ws, Date);
      EXPECT_EQ(f.Temporaries(), 0);
    }
  }
}

TEST(SafeSave, AFailedCallIsReportedWithItsCauseAndLeavesNothingNew) {
  const std::string saved = CleanSave("x.ins");
  FaultyFileOps probe;
  {
    Folder f("x.ins");
    // A save with no fault recorded, so probe.log names each file operation in order.
    common::ScopedFileOps scope(probe);
    SaveInstructionFile(f.ws, Date);
  }
  // The .ins stands after its rename; later calls belong to the .bak copy and the cleanup.
  int standsAfter = 0;
  // standsAfter is the 1-based index of the first "rename" call, and is 0 if there is none.
  for (int i = 0; i < static_cast<int>(probe.log.size()) && !standsAfter; ++i)
    if (probe.log[static_cast<size_t>(i)] == "rename")
      standsAfter = i + 1;
  ASSERT_GT(standsAfter, 0);
  // Each operation fails in turn, a write with ENOSPC and any other with EIO, so the message must
  // carry that cause.
  for (int fail = 1; fail <= probe.calls; ++fail) {
    const std::string op = probe.log[static_cast<size_t>(fail - 1)];
    SCOPED_TRACE("call " + std::to_string(fail) + " (" + op + ") fails");
    Folder f("x.ins");
    const std::string title = f.ws.Doc.HeaderLines[0];
    FaultyFileOps ops;
    ops.failAt = fail;
    ops.error = op == "write" ? ENOSPC : EIO;
    const std::string cause = common::ErrorText(ops.error);
    common::ScopedFileOps scope(ops);
    // Up to and including the rename, the save must fail with a FileError, and the file, the
    // backups and the title line must be unchanged.
    if (fail <= standsAfter) {
      try {
        SaveInstructionFile(f.ws, Date);
        ADD_FAILURE() << "reported as saved";
      } catch (const common::FileError &e) {
        // The user's file and why, never the temporary file the save works through.
        std::string msg = e.what();
        EXPECT_NE(msg.find(cause), std::string::npos) << msg;
        EXPECT_NE(msg.find("x.ins"), std::string::npos) << msg;
        EXPECT_EQ(msg.find(".tmp"), std::string::npos) << msg;
        EXPECT_NE(msg.find("The file on disk is unchanged."), std::string::npos) << msg;
      }
      EXPECT_EQ(ReadAll(f.dir / "x.ins"), f.original);
      EXPECT_FALSE(fs::exists(f.dir / "x.001")) << "a refused save leaves no new backup";
      EXPECT_FALSE(fs::exists(f.dir / "x.bak"));
      EXPECT_EQ(f.ws.Doc.HeaderLines[0], title);
    } else {
      // After the rename the save counts as done. A failed syncfolder or remove gives no warning;
      // any other failure gives exactly one, naming x.bak and the cause.
      SaveResult r = SaveInstructionFile(f.ws, Date);
      EXPECT_EQ(ReadAll(f.dir / "x.ins"), saved);
      EXPECT_EQ(ReadAll(f.dir / "x.001"), f.original);
      EXPECT_EQ(f.ws.Doc.FileBuffer, common::ReadLines(f.dir / "x.ins")) << "the model follows";
      if (op == "syncfolder" || op == "remove") {
        EXPECT_TRUE(r.Warnings.empty());
      } else {
        ASSERT_EQ(r.Warnings.size(), 1u);
        const std::string &w = r.Warnings[0];
        EXPECT_NE(w.find("x.bak"), std::string::npos) << w;
        EXPECT_NE(w.find(cause), std::string::npos) << w;
        EXPECT_NE(w.find("has been saved"), std::string::npos) << w;
      }
    }
    EXPECT_EQ(f.Temporaries(), 0);
  }
}

// Each case puts one value into atom C1 (set 1) or H1 (set 2) and expects either a refusal naming
// it or, for a want starting with a blank, that field text in the saved file.
TEST(SafeSave, AValueThatDoesNotFitItsFieldRefusesTheSaveNamingAtomAndItem) {
  struct Case {
    const char *name;
    int set, param;
    double value;
    std::string want; // part of the message, or the field written
    double code = 0;
  } cases[] = {
      {"x of an imported atom", 1, 1, 1e57, "C1: x = 1E57 does not fit in its 12 columns"},
      {"Uiso far too large", 1, 5, -3e12,
       "C1: Uiso = -3000000000000 does not fit in its 11 columns"},
      {"not a number", 1, 2, std::nan(""), "C1: y = "},
      {"H occupancy", 2, 4, 1e40, "H1: sof = 1E40 does not fit in its 12 columns"},
      {"U22 of an anisotropic H atom", 2, 6, 7, "H1: U22 = 7 would be read as a fixed"},
      // Written with three decimals, the code would read back as 0.003 times its variable.
      {"a code whose multiplier its field cannot hold", 1, 5, 0.0026,
       "C1: Uiso = -70810.0026 does not fit in its 11 columns", -70810.0026},
      {"a free x of 5 or more reads back as a code", 1, 1, 12345.678901,
       "C1: x = 12345.678901 would be read as a fixed or tied parameter"},
      {"far out", 1, 2, 350000, "C1: y = 350000 would be read as a fixed or tied parameter"},
      {"below -5", 1, 2, -7, "C1: y = -7 would be read as a fixed or tied parameter"},
      // Fixed at 7 is written 17, which reads as free variable 2: named as written.
      {"fixed at 7", 1, 1, 7, "C1: x = 17 would not be read for certain as fixed at 7", 10},
      {"fixed at -5", 1, 2, -5, "C1: y = -15 would not be read for certain as fixed at -5", -10},
      {"just below 5 is written", 1, 1, 4.999, "   4.999000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Folder f("x.ins");
    // The code of the parameter under test; it is 0 unless the case sets it.
    auto &codes = f.ws.ParamCodes[static_cast<size_t>(c.set)][1];
    codes[static_cast<size_t>(c.param)] = c.code;
    // For set 1, parameters 1 and 2 pick x and y, and any other picks AtomU11. For set 2,
    // parameter 6 picks the first aniso U of H1, and any other picks its occupancy.
    double *slot = c.set == 1 ? (c.param == 1   ? &f.ws.FracX[1][1]
                                 : c.param == 2 ? &f.ws.FracY[1][1]
                                                : &f.ws.AtomU11[1])
                              : c.param == 6 ? &f.ws.HUaniso[1][0]
                                             : &f.ws.HOcc[1];
    // Making H1 anisotropic fills its five U values; the case value is written over the first of
    // them after this.
    if (c.set == 2 && c.param == 6) {
      f.ws.HAniso[1] = 1;
      f.ws.HUaniso[1] = {0.03, 0.03, 0, 0, 0};
    }
    *slot = c.value;
    // With C1 isotropic, its AtomU11 slot is the Uiso the cases name.
    f.ws.AtomAniso[1] = 0;
    f.ws.AtomLabels[1] = "C1";
    f.ws.HLabels[1] = "H1";
    f.ws.HAfixGroup[1] = 0;
    // A zero occupancy code keeps H1's occupancy a plain value in the field.
    f.ws.ParamCodes[2][1][4] = 0;
    if (c.want[0] == ' ') {
      SaveInstructionFile(f.ws, Date);
      std::string text = ReadAll(f.dir / "x.ins");
      EXPECT_NE(text.find(c.want), std::string::npos);
      continue;
    }
    f.SaveRefused(c.want);
  }
}

TEST(SafeSave, AFreeVariableWithNoTextInTenColumnsRefusesTheSave) {
  struct Case {
    const char *name;
    double value;
    std::string want; // part of the message, or the FVAR field written
  } cases[] = {
      {"far too large", 1e300, "Free variable 2 = 1E300 has no text within the ten columns"},
      {"negative with eight digits", -12345678.0, "Free variable 2 = -12345678 has no text"},
      {"infinite", HUGE_VAL, "Free variable 2 = "},
      {"large but fits", 1234567.25, " 1234567.25000"},
  };
  // Each case sets free variable 2 and expects either a refusal naming it or, for a want starting
  // with a blank, that FVAR field in the file.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Folder f("x.ins");
    ASSERT_GE(f.ws.FvarCount, 2);
    f.ws.FvarValues[2] = c.value;
    if (c.want[0] == ' ') {
      SaveInstructionFile(f.ws, Date);
      EXPECT_NE(ReadAll(f.dir / "x.ins").find(c.want), std::string::npos);
      continue;
    }
    f.SaveRefused(c.want);
    EXPECT_EQ(f.Temporaries(), 0);
  }
}

TEST(AtomFields, AreWhatTheCorrectlyRoundedDecimalTextGives) {
  // The expected field uses the most decimals, from 6 down to 1, whose fixed text is shorter than
  // the width, padded on the left to the full width. For 4.999 at width 12, "4.999000" is 8
  // characters, so 4 blanks lead. A value that is not finite, or that does not fit, is refused.
  auto expected = [](double v, int width) -> std::string {
    if (!std::isfinite(v))
      return "refused";
    for (int decimals = 6; decimals >= 1; --decimals) {
      char buf[400];
      auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
      size_t n = static_cast<size_t>(r.ptr - buf);
      if (r.ec == std::errc() && n < static_cast<size_t>(width))
        return std::string(static_cast<size_t>(width) - n, ' ') + std::string(buf, n);
    }
    return "refused";
  };
  std::vector<double> values = {
      0.0,         -0.0, 1e-9, -1e-9, 0.0000005,    -0.0000005,     0.1234565, 2.5e-6, -0.0000025,
      0.9999995,   11.0, -1.2, 21.0,  123456.5,     999999.9999995, -99999.25, 1e6,    12345.678901,
      1234567.125, 3e10, 1e57, -3e12, std::nan(""), HUGE_VAL};
  // A fixed seed makes the random values the same on every run.
  std::mt19937_64 random(24);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int k = 0; k < 20000; ++k) {
    // Magnitudes cycle through powers of ten from 10^-2 to 10^5.
    double v = unit(random) * std::pow(10.0, k % 8 - 2);
    values.push_back(v);
    // The value one step toward zero from a halfway point at the sixth decimal, so rounding on
    // either side of a tie is tested.
    values.push_back(std::nextafter(std::round(v * 1e6 + 0.5) / 1e6 - 5e-7, 0.0)); // near ties
  }
  for (double v : values)
    for (int width : {11, 12}) {
      // A seven-character prefix; the field is compared from offset 7, and a refused value must
      // leave the line as it was.
      std::string line = "C1    1";
      std::string want = expected(v, width);
      bool ok = AppendAtomField(line, v, width);
      EXPECT_EQ(ok ? line.substr(7) : "refused", want) << v;
      if (!ok) {
        EXPECT_EQ(line, "C1    1");
      }
    }
}

TEST(SafeSave, AnAtomWhoseSfacNumberTheSfacLinesLackIsRefusedByName) {
  // traps.ins names five elements: C H N O on one SFAC line, Hg in the long form.
  struct Case {
    int kind;
    const char *label;
    int sfac;
    const char *want; // empty: the save goes through
  } cases[] = {
      {NonH, "C1", 6, "C1 carries the SFAC number 6, but the SFAC line names 5 element(s)."},
      {NonH, "C1", 0, "C1 carries the SFAC number 0"},
      {Hydrogen, "H1B", 9, "H1B carries the SFAC number 9"},
      {NonH, "C1", 5, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.label) + " as " + std::to_string(c.sfac));
    Folder f("x.ins");
    ASSERT_EQ(f.ws.SfacCount, 5);
    const auto &labels = c.kind == NonH ? f.ws.AtomLabels : f.ws.HLabels;
    auto &elems = c.kind == NonH ? f.ws.AtomElem : f.ws.HElem;
    // Finds the first atom whose trimmed label is the case label.
    int i = 1;
    while (common::TrimControl(labels[static_cast<size_t>(i)]) != c.label)
      ++i;
    elems[static_cast<size_t>(i)] = c.sfac;
    // An empty want means the save must go through and leave the new x.001 backup.
    if (*c.want == 0) {
      SaveInstructionFile(f.ws, Date);
      EXPECT_TRUE(fs::exists(f.dir / "x.001"));
      continue;
    }
    EXPECT_NE(f.SaveRefused(c.want).find("Nothing has been saved!"), std::string::npos);
    EXPECT_EQ(f.Temporaries(), 0);
  }
}

TEST(SafeSave, ALabelLongerThanItsFiveColumnsRefusesTheSave) {
  struct Case {
    int set;
    std::string label, want; // want empty: saved
  } cases[] = {
      {1, "C12345", "C12345: the label has more than the five characters its field holds."},
      {2, "H1\xff\xff\xff\xff", "has more than the five characters its field holds."},
      {1, "C1234", ""},
      {1, "C12  ", ""}, // blanks a renumbering padded with
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    Folder f("x.ins");
    (c.set == 1 ? f.ws.AtomLabels[1] : f.ws.HLabels[1]) = c.label;
    if (c.want.empty()) {
      SaveInstructionFile(f.ws, Date);
      // The saved file must hold a row that starts with the label's first five characters,
      // trailing blanks included.
      EXPECT_NE(ReadAll(f.dir / "x.ins").find("\n" + c.label.substr(0, 5)), std::string::npos);
      continue;
    }
    EXPECT_NE(f.SaveRefused(c.want).find("Nothing has been saved!"), std::string::npos);
  }
}

TEST(SafeSave, ASaveRemovesOnlyItsOwnStaleTemporariesOfTheSavedFile) {
  Folder f("x.ins");
  // What stopped saves of x.ins and of its .bak copy left behind: the first free names,
  // one of them freed since by a save that went through.
  for (const char *name : {"x.ins.tmp000000", "x.ins.tmp000002", "x.bak.tmp000000"})
    f.dir.Write(name, "left by a stopped save");
  // Not ours to remove: other files' temporaries, names like ours that are not ours, and
  // one newer than the file just saved, which may belong to a save still running.
  for (const char *name : {"notes.tmp000001", "a.hkl.tmp000000", "x.ins.tmp00000", "notes.tmp"})
    f.dir.Write(name, "the user's");
  f.dir.Write("x.ins.tmp000003", "newer");
  // Dated an hour ahead, so this temporary is newer than the file the save writes.
  fs::last_write_time(f.dir / "x.ins.tmp000003",
                      fs::file_time_type::clock::now() + std::chrono::hours(1));
  SaveInstructionFile(f.ws, Date);
  for (const char *name : {"x.ins.tmp000000", "x.ins.tmp000002", "x.bak.tmp000000"})
    EXPECT_FALSE(fs::exists(f.dir / name)) << name;
  for (const char *name :
       {"notes.tmp000001", "a.hkl.tmp000000", "x.ins.tmp00000", "notes.tmp", "x.ins.tmp000003"})
    EXPECT_TRUE(fs::exists(f.dir / name)) << name;
  EXPECT_EQ(ReadAll(f.dir / "x.ins.tmp000003"), "newer");

  // Any other file written through a temporary one does the same for its own name only.
  f.dir.Write("b.txt.tmp000000", "left by a stopped save of b.txt");
  // Dated an hour back, so it is older than the b.txt written next.
  fs::last_write_time(f.dir / "b.txt.tmp000000",
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  // Writing b.txt removes only b.txt's own stale temporary; the other names stay.
  common::WriteLines(f.dir / "b.txt", {"y"});
  EXPECT_FALSE(fs::exists(f.dir / "b.txt.tmp000000"));
  EXPECT_TRUE(fs::exists(f.dir / "notes.tmp000001"));
  EXPECT_TRUE(fs::exists(f.dir / "a.hkl.tmp000000"));
}

} // namespace
} // namespace orva
