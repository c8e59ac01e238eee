/*
 * Checks the settings files that an open reads from the startup folder. graphics1.inf gives 21
 * lines, 11 colours and then 10 sizes, with each size brought into its range; a short file or a
 * bad number names its line and changes nothing. A missing graphics file stops LoadSettingsAndSize
 * before array_max.inf or any table is touched. elems.inf gives tab-separated element rows behind
 * a header row, with the first row's radius used for peaks. AssignRadius looks each SFAC symbol up
 * in those rows.
 */
#include "common/errors.h"
#include "orva/model/settings_files.h"
#include "support/locale_guard.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace orva;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// 11 colours then 10 sizes, with the blanks and line ends a hand-edited file may have.
std::string GraphicsFile(int lines = 21, const std::string &line5 = "255") {
  std::string s;
  for (int n = 1; n <= lines; ++n) {
    std::string v = n == 5 ? line5 : std::to_string(n <= 11 ? n * 1000 : n);
    s += (n % 2 ? "  " : "") + v + (n % 3 ? "\r\n" : "\n");
  }
  return s;
}

// Only the startup folder is set, since every loader here finds its file there.
Workspace InFolder(const TempDir &dir) {
  Workspace ws;
  ws.Paths.StartupDir = dir.path();
  return ws;
}

} // namespace

TEST(GraphicsSettingsFile, ReadsColoursAndSizesIntoTheirRanges) {
  TempDir dir;
  dir.Write("graphics1.inf", GraphicsFile());
  Workspace ws = InFolder(dir);
  LoadGraphicsSettings(ws);
  EXPECT_EQ(ws.Graphics.Colors[1], 1000);
  EXPECT_EQ(ws.Graphics.Colors[5], 255);
  EXPECT_EQ(ws.Graphics.ColorTexts[11], "11000");
  // Lines 12..21 hold 12..21: each size is brought into its control's range.
  std::array<int, 11> expected{0, 10, 13, 10, 10, 10, 10, 10, 100, 20, 21};
  EXPECT_EQ(ws.Graphics.Sizes, expected);
}

TEST(GraphicsSettingsFile, ErrorsNameTheLineAndKeepTheSettings) {
  struct Case {
    std::string content, message;
  } cases[] = {
      {GraphicsFile(16), "graphics1.inf, line 17: the line is missing (the file needs 21 lines)"},
      {GraphicsFile(21, "12a"), "graphics1.inf, line 5: '12a' is not a valid integer value"},
      {GraphicsFile(21, ""), "graphics1.inf, line 5: '' is not a valid integer value"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    dir.Write("graphics1.inf", c.content);
    Workspace ws = InFolder(dir);
    // Colour 1 is valid in every case, so keeping the sentinel 77 shows that nothing is applied
    // when any later line fails.
    ws.Graphics.Colors[1] = 77;
    try {
      LoadGraphicsSettings(ws);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const common::ConversionError &e) {
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_EQ(ws.Graphics.Colors[1], 77) << "nothing of a bad file is taken";
  }
}

// The file name comes from GraphicsIniName and appears in the message. The callback must not fire,
// because the stop comes before any array_max.inf announcement.
TEST(GraphicsSettingsFile, MissingFileStopsTheCommandOnly) {
  TempDir dir;
  Workspace ws = InFolder(dir);
  ws.Paths.GraphicsIniName = "mine.inf";
  ws.Graphics.Sizes[2] = 33;
  try {
    LoadSettingsAndSize(ws, [](const std::string &) { ADD_FAILURE(); });
    ADD_FAILURE() << "no stop";
  } catch (const common::CommandStopped &e) {
    EXPECT_STREQ(e.what(), "mine.inf does not exits!");
  }
  EXPECT_EQ(ws.Graphics.Sizes[2], 33);
  EXPECT_FALSE(std::filesystem::exists(dir / "array_max.inf")) << "stops before array_max.inf";
  EXPECT_TRUE(ws.AtomLabels.empty()) << "tables not sized";
}

TEST(ElemsInf, ReadsRowsFieldsAndPeakRadius) {
  // A comma decimal locale is set, so passing with "0.5" and "1.25" shows that the numbers are
  // read with a decimal point whatever the locale.
  testsupport::CommaLocale comma;
  TempDir dir;
  dir.Write("elems.inf", "C\tC\tc\t12.011\t0.5\t8421504\r\n"
                         "CL\tCl\tcl\t35.453\t0.99\t65280\r\n"
                         "Xx\tXx\txx\t1.5\t1.25\r\n"
                         "Tb\tTB\ttb\t1\t2\t3\t4 extra\n");
  Workspace ws = InFolder(dir);
  // The rows are pre-sized so that row 3 already holds "4711" in its sixth field, which the short
  // Xx line must keep.
  ws.ElementDefinitions.resize(4);
  ws.ElementDefinitions[3].Fields[5] = "4711";
  LoadElemsInfClick(ws);
  const auto &rows = ws.ElementDefinitions;
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].Fields,
            (std::array<std::string, 6>{"Lab 1", "Lab 2", "Lab 3", "AW", "Radius", "Color Code"}));
  EXPECT_EQ(rows[2].Fields,
            (std::array<std::string, 6>{"CL", "Cl", "cl", "35.453", "0.99", "65280"}));
  EXPECT_EQ(rows[3].Fields[4], "1.25");
  EXPECT_EQ(rows[3].Fields[5], "4711") << "a missing field keeps the previous text";
  EXPECT_EQ(rows[4].Fields[5], "3\t4 extra") << "the last field runs to the end of the line";
  // The tables are not sized here, so ElemRadii holds only entry 0, the radius of the first row.
  ASSERT_EQ(ws.ElemRadii.size(), 1u);
  EXPECT_EQ(ws.ElemRadii[0], 0.5);
}

TEST(ElemsInf, MissingFileOrBadRadiusStops) {
  TempDir dir;
  Workspace ws = InFolder(dir);
  try {
    LoadElemsInfClick(ws);
    ADD_FAILURE();
  } catch (const common::CommandStopped &e) {
    EXPECT_STREQ(e.what(), "elems.inf file does not exits!");
  }
  dir.Write("elems.inf", "C\tC\tc\t12.011\t0,77\t0\n");
  try {
    LoadElemsInfClick(ws);
    ADD_FAILURE();
  } catch (const common::ConversionError &e) {
    EXPECT_STREQ(e.what(), "elems.inf, line 1: '0,77' is not a valid floating point value");
  }
}

// Every open reads elems.inf: a file edited or removed since the last read is what counts,
// whether the last read came from this file or an older one.
TEST(ElemsInf, EveryLoadSeesTheFileAsItIsNow) {
  TempDir dir;
  // The write time is set an hour back, so a later load must read the content even when the time
  // stamp is not new.
  auto settled = [&](const std::string &text) {
    fs::path file = dir.Write("elems.inf", text);
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  settled("C\tC\tc\t12.011\t0.77\t100\nO\tO\to\t15.999\t0.66\t300\n");
  Workspace ws = InFolder(dir);
  LoadElemsInfClick(ws);
  Workspace again = InFolder(dir);
  // Nine pre-sized rows come back as the same three rows as the first load: the header plus two
  // elements.
  again.ElementDefinitions.resize(9);
  LoadElemsInfClick(again);
  EXPECT_EQ(again.ElementDefinitions, ws.ElementDefinitions) << "a second read gives the same rows";
  EXPECT_EQ(again.ElemRadii[0], 0.77);

  // The text is the same size as before with one radius changed, and the new radius must still be
  // seen.
  dir.Write("elems.inf", "C\tC\tc\t12.011\t0.55\t100\nO\tO\to\t15.999\t0.66\t300\n");
  LoadElemsInfClick(ws);
  EXPECT_EQ(ws.ElemRadii[0], 0.55) << "the same size written again";
  EXPECT_EQ(ws.ElementDefinitions[1].Fields[4], "0.55");

  settled("N\tN\tn\t14.007\t0.70\t200\n");
  LoadElemsInfClick(ws);
  // Rows from the longer file do not survive: only the header and N remain.
  ASSERT_EQ(ws.ElementDefinitions.size(), 2u);
  EXPECT_EQ(ws.ElementDefinitions[1].Fields[0], "N");

  fs::remove(dir / "elems.inf");
  EXPECT_THROW(LoadElemsInfClick(ws), common::CommandStopped);
}

// A symbol matches any of the three spellings in a row, with case kept, and the first spelling is
// shown. When rows repeat, the last row wins. An unmatched symbol keeps its own spelling and gets
// zeros. ElemRadii[0] takes the first row's radius.
TEST(AssignRadius, MatchesAnySpellingWithCaseAndLastRowWins) {
  TempDir dir;
  dir.Write("elems.inf", "C\tC\tc\t12.011\t0.77\t100\n"
                         "Cl\tCL\tcl\t35.453\t0.99\t200\n"
                         "O\tO\to\t15.999\t0.66\t300\n"
                         "O\tO\to\t16.5\t0.7\t301\n"
                         "Na\tNA\tna\tbad\t1.5\t400\n");
  Workspace ws = InFolder(dir);
  ws.Limits = ArrayLimits::Defaults();
  // The tables are sized with the default limits so that the per-element entries for the five
  // symbols exist.
  ws.Set_Array_MaxClick();
  LoadElemsInfClick(ws);
  struct Case {
    std::string sfac, shown;
    double weight, radius;
    int colour;
  } cases[] = {
      {"Cl", "CL", 35.453, 0.99, 200}, // mixed case: first spelling
      {"cl", "CL", 35.453, 0.99, 200}, // third spelling
      {"O", "O", 16.5, 0.7, 301},      // two rows: the last wins
      {"Xx", "Xx", 0, 0, 0},           // no row: own spelling, fresh values
      {"cL", "cL", 0, 0, 0},           // the comparison keeps case
  };
  // The five cases fill SFAC entries 1 to 5, which leaves entry 0 for the peak radius.
  ws.SfacCount = static_cast<int>(std::size(cases));
  for (int i = 1; i <= ws.SfacCount; ++i)
    ws.SfacSymbols[static_cast<size_t>(i)] = cases[i - 1].sfac;
  AssignRadius(ws);
  for (int i = 1; i <= ws.SfacCount; ++i) {
    const Case &c = cases[i - 1];
    SCOPED_TRACE(c.sfac);
    EXPECT_EQ(ws.SfacSymbols[static_cast<size_t>(i)], c.shown);
    EXPECT_EQ(ws.ElemWeights[static_cast<size_t>(i)], c.weight);
    EXPECT_EQ(ws.ElemRadii[static_cast<size_t>(i)], c.radius);
    EXPECT_EQ(ws.ElemColors[static_cast<size_t>(i)], c.colour);
  }
  EXPECT_EQ(ws.ElemRadii[0], 0.77);

  ws.SfacSymbols[1] = "Na";
  try {
    AssignRadius(ws);
    ADD_FAILURE();
  } catch (const common::ConversionError &e) {
    EXPECT_STREQ(e.what(), "elems.inf, line 5: 'bad' is not a valid floating point value");
  }
}
