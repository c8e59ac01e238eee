/*
 * Tests the settings-window helpers. GraphicsSettingsLines turns colour texts and sizes into file
 * lines and rejects texts that are not whole numbers. SettingsFileName and InProgramFolder decide
 * where a settings file sits. ElemsInfLines writes the element table, and ApplyElementCell checks
 * each cell edit before it changes the table or the peak radius.
 */
#include "common/errors.h"
#include "orva/view/settings_windows.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace orva;

TEST(SettingsWindows, GraphicsLinesAreTheColourTextsThenTheSizes) {
  // Slot 0 of texts and slot 0 of sizes are never written. Lines come from texts[1..11] and
  // sizes[1..10], which gives 11 + 10 = 21 lines.
  std::array<std::string, 12> texts;
  for (size_t n = 1; n <= 11; ++n)
    texts[n] = std::to_string(n * 100);
  std::array<int, 11> sizes{0, 2, 20, 1, 1, 1, 1, 1, 280, 5, 24};
  auto lines = GraphicsSettingsLines(texts, sizes);
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "100");
  EXPECT_EQ(lines[10], "1100");
  // lines[11] is sizes[1] (2), not sizes[0], and lines[20] is sizes[10] (24).
  EXPECT_EQ(lines[11], "2");
  EXPECT_EQ(lines[20], "24");
  // An empty text, trailing letters and a hex prefix must each raise ConversionError.
  for (const char *bad : {"", "12a", "0x10"}) {
    texts[4] = bad;
    EXPECT_THROW(GraphicsSettingsLines(texts, sizes), common::ConversionError) << bad;
  }
}

TEST(SettingsWindows, NamesAndTheProgramFolder) {
  testsupport::TempDir program, other;
  // Only the bare file name is returned, whatever folder it is in.
  EXPECT_EQ(SettingsFileName(other / "my.inf"), "my.inf");
  EXPECT_TRUE(InProgramFolder(program / "my.inf", program.path()));
  // A "." path component must still count as the program folder.
  EXPECT_TRUE(InProgramFolder(program.path() / "." / "my.inf", program.path()));
  EXPECT_FALSE(InProgramFolder(other / "my.inf", program.path()));
}

TEST(SettingsWindows, ElemsInfRowsAndCellEdits) {
  Workspace ws;
  // Row 0 is the column header, row 2 is all blank and row 3 holds the NewElementRow defaults.
  ws.ElementDefinitions = {{{"Lab 1", "Lab 2", "Lab 3", "AW", "Radius", "Color Code"}},
                           {{"C", "C", "c", "12.0107", "0.73", "9474192"}},
                           {},
                           NewElementRow()};
  // The header row is not written, so four rows give three lines. Fields are tab-joined, so the
  // blank row is five tabs.
  auto lines = ElemsInfLines(ws.ElementDefinitions);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "C\tC\tc\t12.0107\t0.73\t9474192");
  EXPECT_EQ(lines[1], "\t\t\t\t\t");
  EXPECT_EQ(lines[2], "NewElm1\tNewElm2\tNewElm3\t200\t1.2\t0");

  ws.ElemRadii = {0.73};
  // The cases require a dot decimal, a whole colour code within 0..16777215, rows from 1 to the
  // last row, and columns below 6.
  struct Case {
    int row, column;
    const char *text;
    bool ok;
  } cases[] = {{1, Lab2, "Cx", true},
               {1, AtomicWeight, "12.5", true},
               {1, AtomicWeight, "12,5", false},
               {1, ColorCode, "1.5", false},
               {1, ColorCode, "255", true},
               {1, ColorCode, "16777215", true},
               {1, ColorCode, "16777216", false},
               {1, ColorCode, "-5", false},
               {3, Radius, "1.1", true},
               {1, Radius, "abc", false},
               {0, Lab1, "X", false},
               {4, Lab1, "X", false},
               {1, 6, "X", false}};
  for (const Case &c : cases) {
    // A snapshot is taken so a refused edit can be shown to leave every row unchanged.
    Workspace before = ws;
    if (c.ok) {
      ApplyElementCell(ws, c.row, c.column, c.text);
      EXPECT_EQ(ws.ElementDefinitions[c.row].Fields[c.column], c.text);
    } else {
      EXPECT_ANY_THROW(ApplyElementCell(ws, c.row, c.column, c.text)) << c.text;
      for (size_t r = 0; r < ws.ElementDefinitions.size(); ++r)
        EXPECT_EQ(ws.ElementDefinitions[r].Fields, before.ElementDefinitions[r].Fields);
    }
    // Editing row 3's radius, or any refused edit, must leave ElemRadii[0] as it was.
    EXPECT_EQ(ws.ElemRadii[0], 0.73) << "only row 1's radius is the peak radius";
  }
  // An edit to row 1's radius does update ElemRadii[0].
  ApplyElementCell(ws, 1, Radius, "0.9");
  EXPECT_EQ(ws.ElemRadii[0], 0.9);
}
