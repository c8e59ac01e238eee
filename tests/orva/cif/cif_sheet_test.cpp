// The CIF editor's sheet: save filter, marks, line editing, printing and tokens.
#include "orva/cif/cif_sheet.h"

#include "common/errors.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace orva;

// The " OMIT " row is dropped as well, so marks are trimmed before being compared, but "omit" is
// kept because the comparison is case-sensitive; the default line end is CRLF.
TEST(CifSheet, SavingDropsOnlyExactOmitMarks) {
  testsupport::TempDir dir;
  CifSheet sheet{{"", "data_a"},   {"OMIT", "_b 1"}, {" OMIT ", "_c 1"},
                 {"omit", "_d 1"}, {"ORVA", "_e 1"}, {"SHELX", "_f 1"}};
  auto message = SaveSheet(sheet, dir / "out.cif");
  EXPECT_EQ(message, "A new cif file written into a file: " + (dir / "out.cif").string());
  EXPECT_EQ(testsupport::ReadAll(dir / "out.cif"), "data_a\r\n_d 1\r\n_e 1\r\n_f 1\r\n");
}

TEST(CifSheet, DoubleClickCyclesOmitAndOrva) {
  // Any mark other than OMIT becomes OMIT; OMIT becomes ORVA, so double clicks alternate between
  // the two.
  for (std::string start : {"", "SHELX", "Rigaku", "Check"}) {
    CifRow row{start, "x"};
    ToggleOmit(row);
    EXPECT_EQ(row.mark, "OMIT");
    ToggleOmit(row);
    EXPECT_EQ(row.mark, "ORVA");
    ToggleOmit(row);
    EXPECT_EQ(row.mark, "OMIT");
  }
  // Lowercase "omit" counts as OMIT here, unlike on saving.
  CifRow lower{"omit", "x"};
  ToggleOmit(lower);
  EXPECT_EQ(lower.mark, "ORVA");
}

TEST(CifSheet, UpdateCutsLongLinesTo80WithTheMessage) {
  CifRow row{"SHELX", "old"};
  // Blanks are trimmed before the length check: 84 characters trim to 80, which is accepted with
  // no message.
  EXPECT_EQ(UpdateLine(row, "  " + std::string(80, 'x') + "  "), "");
  EXPECT_EQ(row.text, std::string(80, 'x'));
  // 81 characters are cut to the first 80 and the message is returned; the mark is left unchanged.
  EXPECT_EQ(UpdateLine(row, std::string(81, 'y')),
            "The line you updated had more than 80 characters! Please revise it!!");
  EXPECT_EQ(row.text, std::string(80, 'y'));
  EXPECT_EQ(row.mark, "SHELX");
}

TEST(CifSheet, PrintingStopsAtTheEmbeddedReflections) {
  CifSheet sheet{{"", "data_x"}, {"OMIT", "_a 1"}, {"SHELX", " _shelx_hkl_file "}, {"", "1 0 0"}};
  // Each line is printed as "mark | text", OMIT rows included; printing stops before the row whose
  // trimmed text is _shelx_hkl_file.
  EXPECT_EQ(PrintLines(sheet), (std::vector<std::string>{" | data_x", "OMIT | _a 1"}));
  sheet[2].text = "_SHELX_HKL_FILE";
  // The stop row is matched without regard to letter case.
  EXPECT_EQ(PrintLines(sheet).size(), 2u);
}

TEST(CifSheet, DecodeSplitsAtBlanksAfterWords) {
  struct Case {
    std::string line;
    std::vector<std::string> tokens;
  } cases[] = {
      {"  O1 H1   O2  0.84 ", {"O1", "H1", "O2", "0.84"}},
      {"single", {"single"}},
      {"a b", {"a", "b"}},
      {"", {""}},
  };
  // An empty line gives one empty token, not zero tokens.
  for (const auto &c : cases)
    EXPECT_EQ(Decode(c.line).tokens, c.tokens) << c.line;
  std::string many;
  for (int i = 1; i <= 25; ++i)
    many += "w" + std::to_string(i) + " ";
  auto t = Decode(many);
  // Decode keeps at most 20 tokens, so 25 words give w1 to w20.
  ASSERT_EQ(t.count(), 20);
  EXPECT_EQ(t.tokens[19], "w20");
}

TEST(CifSheet, MissingTemplateStopsWithTheMessage) {
  testsupport::TempDir dir;
  try {
    LoadTemplate(dir / "template.cif");
    FAIL();
  } catch (const common::CommandStopped &e) {
    EXPECT_EQ(std::string(e.what()),
              "Place an appropriate template CIF file inside the Orva folder. The name of file "
              "must be \"template.cif\"! Remind that this file was provided within the Orva "
              "folder when the folder was unzipped!!");
  }
  dir.Write("template.cif", "data_t\r\n_a  1\n");
  // Mixed CRLF and LF line ends both load; each row gets an empty mark.
  EXPECT_EQ(LoadTemplate(dir / "template.cif"), (CifSheet{{"", "data_t"}, {"", "_a  1"}}));
}
