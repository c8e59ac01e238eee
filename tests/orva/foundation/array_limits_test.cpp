/*
 * Checks how array_max.inf is created, read and applied to the workspace tables. LoadArrayLimits
 * creates a missing file with the default seven limits and reports that through its callback. It
 * reads an existing file through the same line rules that ReadArrayLimits applies: one limit per
 * line, taken from column 71. A line that is not a number, or is below 1, throws ConversionError
 * and keeps the limits read before it. A limit above its bound falls back to its default with a
 * message. Set_Array_MaxClick then resizes every table from the limits and keeps the entries that
 * still fit.
 */
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/model/array_limits.h"
#include "orva/model/workspace.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace orva;
using testsupport::TempDir;

namespace {

// A limits line with its number starting at column `column` (1-based).
std::string LimitLine(const std::string &number, int column) {
  // The padding is column minus one minus the six label characters, so the column must be greater
  // than 7 for the count to stay positive; for column 71 that gives 64 blanks and the number's
  // first digit at position 71.
  std::string label = "Limit:";
  return label + std::string(static_cast<size_t>(column - 1) - label.size(), ' ') + number;
}

} // namespace

// With no array_max.inf in the folder, one announcement naming the new file's full path is
// expected, the defaults are taken, and the file is written with CRLF line ends.
TEST(ArrayLimitsFile, MissingFileIsCreatedByteForByte) {
  TempDir dir;
  ArrayLimits limits;
  std::vector<std::string> shown;
  LoadArrayLimits(dir.path(), limits, [&](const std::string &m) { shown.push_back(m); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "number of maximum numbers of atoms will be set in a newly created file: " +
                          dir.path().string() + "/array_max.inf");
  // The seven values are in file-line order: exp_max, atm_max, elem_max, sym_max, con_max,
  // cmd_max, frg_max.
  EXPECT_EQ(limits, (ArrayLimits{10000, 1000, 30, 200, 30000, 500, 300}));
  const std::string expected =
      "Maximum number of all atoms including expanded atoms (exp_max):           10000\r\n"
      "Maximum number of non-H atoms = Maximum number of H atoms (atm_max):      1000\r\n"
      "Maximum number of elements to be handled (elem_max):                       30\r\n"
      "Maximum number of symmetry operations (sym_max):                           200\r\n"
      "Maximum number of bond connections to be handled (con_max):               30000\r\n"
      "Maximum number of command lines in ins/res files (cmd_max):                500\r\n"
      "Maximum number of atoms for the locating fragments (frg_max):              300\r\n"
      "\r\n"
      "Note!: the value given in the end of each line should start, at least, after 71st letter "
      "of the line. The example starts at 76th character.\r\n";
  // The whole text is compared, including the column at which each number starts and the closing
  // note, so any change to the written layout shows up here.
  EXPECT_EQ(testsupport::ReadAll(dir / "array_max.inf"), expected);

  // The written file reads back as the defaults, and a second load announces nothing.
  ArrayLimits again;
  // ADD_FAILURE in the callback turns any announcement on this second load into a test failure.
  LoadArrayLimits(dir.path(), again, [&](const std::string &) { ADD_FAILURE(); });
  EXPECT_EQ(again, ArrayLimits::Defaults());
}

// The first case shows the column rule. "2000" at 72 is read as " 2000". "1500" at 70 loses its
// "1" and gives 500. A leading tab pushes "40" one place right, and the trailing blanks are
// dropped. The four missing lines keep their prior value of 1.
TEST(ArrayLimitsFile, ReadsFromColumn71) {
  struct Case {
    std::vector<std::string> lines;
    ArrayLimits before, after;
  } cases[] = {
      // Column 72 is read (" 2000" from column 71); column 70 loses its first digit.
      {{LimitLine("2000", 72), LimitLine("1500", 70), "\t" + LimitLine("40", 71) + " \t"},
       {1, 1, 1, 1, 1, 1, 1},
       {2000, 500, 40, 1, 1, 1, 1}},
      // Five lines: exp_max to con_max; the others keep what they had, the default when unset.
      {{LimitLine("1", 71), LimitLine("2", 71), LimitLine("3", 71), LimitLine("4", 71),
        LimitLine("5", 71)},
       {9, 9, 9, 9, 9, 0, 7},
       {1, 2, 3, 4, 5, 500, 7}},
      // Lines after the seventh are ignored.
      {{LimitLine("1", 71), LimitLine("2", 71), LimitLine("3", 71), LimitLine("4", 71),
        LimitLine("5", 71), LimitLine("6", 71), LimitLine("7", 71), "", "anything"},
       {},
       {1, 2, 3, 4, 5, 6, 7}},
  };
  // Each case gets its own folder, so no file from an earlier case is read.
  for (const auto &c : cases) {
    TempDir dir;
    common::WriteLines(dir / "array_max.inf", c.lines);
    ArrayLimits limits = c.before;
    ReadArrayLimits(dir / "array_max.inf", limits);
    // The first line of the case is streamed so that a failure shows which case broke.
    EXPECT_EQ(limits, c.after) << c.lines[0];
  }
}

TEST(ArrayLimitsFile, BadLimitStopsAndKeepsTheLimitsReadSoFar) {
  struct Case {
    std::string second, message;
  } cases[] = {
      {LimitLine("10O0", 71), "array_max.inf, line 2: '10O0' is not a valid integer value"},
      {"short line", "array_max.inf, line 2: '' is not a valid integer value"},
      {LimitLine("0", 71), "array_max.inf, line 2: the limit must be at least 1 ('0')"},
      {LimitLine("-5", 71), "array_max.inf, line 2: the limit must be at least 1 ('-5')"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    // A line shorter than 71 characters has no text at column 71, so it reaches the parser as an
    // empty string.
    common::WriteLines(dir / "array_max.inf", {LimitLine("123", 71), c.second, LimitLine("9", 71)});
    ArrayLimits limits{1, 2, 3, 4, 5, 6, 7};
    try {
      ReadArrayLimits(dir / "array_max.inf", limits);
      ADD_FAILURE() << c.second;
    } catch (const common::ConversionError &e) {
      EXPECT_EQ(e.what(), c.message);
    }
    // Checked after the catch, so it holds whether or not the read threw.
    EXPECT_EQ(limits, (ArrayLimits{123, 2, 3, 4, 5, 6, 7}));
  }
}

// Bounds are checked first. atm_max allows at least 200000 atoms, exp_max at least ten times that,
// and con_max at least thirty times that. The cases then show that a value above its bound is
// replaced by the default and reported, never thrown. This holds even for a 20-digit number that
// does not fit in an int. A value equal to the bound (1000000) is accepted silently.
TEST(ArrayLimitsFile, ALimitAboveItsBoundTakesItsDefaultAndIsNamed) {
  const ArrayLimits bounds = ArrayLimits::Bounds();
  EXPECT_GE(bounds.AtmMax, 200000) << "room for a 200,000-atom structure";
  EXPECT_GE(bounds.ExpMax, 10 * bounds.AtmMax) << "what Raise_Array_Max would set";
  EXPECT_GE(bounds.ConMax, 30 * bounds.AtmMax);
  struct Case {
    int line;
    std::string number, message; // message empty: accepted
  } cases[] = {
      {3, "2147483647",
       "array_max.inf, line 3: elem_max 2147483647 is above its largest value 1000; the default "
       "30 is used."},
      {6, "2147483647",
       "array_max.inf, line 6: cmd_max 2147483647 is above its largest value 1000000; the "
       "default 500 is used."},
      {1, "99999999999999999999",
       "array_max.inf, line 1: exp_max 99999999999999999999 is above its largest value "
       "10000000; the default 10000 is used."},
      {2, "1000001",
       "array_max.inf, line 2: atm_max 1000001 is above its largest value 1000000; the default "
       "1000 is used."},
      {2, "1000000", ""},
      {7, "1000000", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.number + " on line " + std::to_string(c.line));
    // Every line holds 7, and only the line under test is replaced, so every other limit is
    // expected to read 7.
    std::vector<std::string> lines(7, LimitLine("7", 71));
    lines[static_cast<size_t>(c.line - 1)] = LimitLine(c.number, 71);
    TempDir dir;
    common::WriteLines(dir / "array_max.inf", lines);
    ArrayLimits limits;
    std::vector<std::string> shown;
    LoadArrayLimits(dir.path(), limits, [&](const std::string &m) { shown.push_back(m); });
    ArrayLimits want{7, 7, 7, 7, 7, 7, 7};
    // The pointers follow the file-line order, so k selects the field that the replaced line sets,
    // in both the expected value and the defaults.
    int *slot[] = {&want.ExpMax, &want.AtmMax, &want.ElemMax, &want.SymMax,
                   &want.ConMax, &want.CmdMax, &want.FrgMax};
    const ArrayLimits defaults = ArrayLimits::Defaults();
    const int *fallback[] = {&defaults.ExpMax, &defaults.AtmMax, &defaults.ElemMax,
                             &defaults.SymMax, &defaults.ConMax, &defaults.CmdMax,
                             &defaults.FrgMax};
    const size_t k = static_cast<size_t>(c.line - 1);
    *slot[k] = c.message.empty() ? common::ParseInt(c.number) : *fallback[k];
    EXPECT_EQ(limits, want);
    // An accepted value must produce no message at all; a rejected one produces exactly its one
    // message.
    EXPECT_EQ(shown,
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
}

// Most tables get limit+1 entries and leave entry 0 unused. ExpMax 50 gives 51 and AtmMax 10 gives
// 11. ElemMax 4 gives 5, SymMax 6 gives 7 and CmdMax 8 gives 9. FragmentSets is the exception and
// gets exactly FrgMax (9) entries.
TEST(ArrayLimitsSizing, EveryTableFollowsTheLimitsAndKeepsWhatFits) {
  Workspace ws;
  ws.Limits = {50, 10, 4, 6, 70, 8, 9};
  ws.Set_Array_MaxClick();
  EXPECT_EQ(ws.AtomLabels.size(), 51u);
  EXPECT_EQ(ws.CartX[Peak].size(), 51u);
  EXPECT_EQ(ws.SelFlags[Hydrogen].size(), 51u);
  EXPECT_EQ(ws.ElemRadii.size(), 5u) << "entry 0 is the peak radius";
  EXPECT_EQ(ws.FracX[Peak].size(), 11u);
  EXPECT_EQ(ws.ParamCodes[NonH].size(), 11u);
  EXPECT_EQ(ws.Doc.HeaderLines.size(), 9u);
  EXPECT_EQ(ws.ExpansionUnits.size(), 7u);
  EXPECT_EQ(ws.FragmentSets.size(), 9u);

  // Values are placed beyond the sizes that come next: label 20 beyond an ExpMax of 10, and
  // fractional entry 10 beyond an AtmMax of 5.
  ws.AtomLabels[3] = "C3";
  ws.AtomLabels[20] = "C20";
  ws.FracX[NonH][10] = 0.5;
  ws.AsymAtomCount = 10;
  ws.Limits.AtmMax = 5;
  ws.Limits.ExpMax = 10;
  // Shrinking to AtmMax 5 leaves 6 entries, so the count of 10 is cut to 5.
  ws.Set_Array_MaxClick();
  EXPECT_EQ(ws.FracX[NonH].size(), 6u);
  EXPECT_EQ(ws.AsymAtomCount, 5) << "no count points past a shortened table";
  ws.Limits.AtmMax = 100;
  ws.Limits.ExpMax = 100;
  // Growing back brings the lost entries back empty, while entry 3 survives both resizes.
  ws.Set_Array_MaxClick();
  EXPECT_EQ(ws.AtomLabels[3], "C3");
  EXPECT_EQ(ws.AtomLabels[20], "") << "dropped when the table was shorter";
  EXPECT_EQ(ws.FracX[NonH][10], 0.0);
}
