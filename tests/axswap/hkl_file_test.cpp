// Reading and writing reflection files in SHELXL's fixed columns.
#include "axswap/hkl_file.h"
#include "axswap/index_transform.h"
#include "common/errors.h"
#include "support/locale_guard.h"
#include "support/temp_dir.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace axswap;
using testsupport::TempDir;

TEST(HklRead, RealFieldsAsFortranReadsThem) {
  testsupport::CommaLocale comma; // "." is the decimal mark whatever the locale
  ASSERT_TRUE(comma.ok());
  struct Case {
    const char *field;
    double value;
  } cases[] = {
      {"  123.45", 123.45},   {"   12345", 123.45}, {"      -5", -0.05}, {"       7", 0.07},
      {"-9.52332", -9.52332}, {" 676.500", 676.5},  {"  +1.25 ", 1.25},  {"  1.5E+2", 150},
      {"   15E+1", 1.5},      {"  1.5d2 ", 150},    {"  1.5-01", 0.15},  {"     .5 ", 0.5},
  };
  // Without a written point, two decimals are implied, so "   12345" reads 123.45 and "      -5"
  // reads -0.05. The implied point applies before the exponent, so "   15E+1" is 0.15 times 10,
  // which is 1.5. D works as E, a sign alone starts an exponent ("1.5-01" is 0.15), and trailing
  // blanks are ignored.
  for (const auto &c : cases)
    EXPECT_DOUBLE_EQ(ParseHklReal(c.field), c.value) << c.field;
  // Refused: a blank or empty field, a second point, letters, inf, an exponent without digits, and
  // a sign set apart from its digits.
  for (const char *bad :
       {"        ", "", "   1.2.3", "  12a.00", "     inf", "   1.5E ", "  - 1.0"})
    EXPECT_THROW(ParseHklReal(bad), common::ConversionError) << bad;
}

TEST(HklRead, LineFieldsAndBatchColumn) {
  // The columns run three I4, two F8 and one I4: "  -1", "  12", "-123", "  123.45", "    1.23", "
  // 17". The indices may touch, as in 12-123.
  ReflectionRow r = ParseHklLine("  -1  12-123  123.45    1.23  17 anything");
  EXPECT_EQ(r.hkl, (std::array<int, 3>{-1, 12, -123}));
  EXPECT_DOUBLE_EQ(r.foSquared, 123.45);
  EXPECT_DOUBLE_EQ(r.sigma, 1.23);
  EXPECT_FALSE(r.rescanned);
  // The sixth field (batch or twin component, I4) is kept; what follows it is not read.
  EXPECT_TRUE(r.hasBatch);
  EXPECT_EQ(r.batch, 17);
  struct BatchCase {
    const char *line;
    bool has;
    int batch;
  } batches[] = {
      {"   1   2   3  123.45    1.23  -2", true, -2},
      {"   1   2   3  123.45    1.23 -12", true, -12},
      {"   1   2   3  123.45    1.23", false, 0},
      {"   1   2   3  123.45    1.23    ", false, 0},
      {"   1   2   3  123.45    1.239999", true, 9999},
      {"   1   2   3  123.45    1.23 7", true, 7},
  };
  // The batch field is columns 29 to 32. If it is all blank or absent, there is no batch.
  // "1.239999" splits into sigma 1.23 and batch 9999, and a short " 7" still reads 7.
  for (const auto &b : batches) {
    ReflectionRow row = ParseHklLine(b.line);
    EXPECT_EQ(row.hasBatch, b.has) << b.line;
    EXPECT_EQ(row.batch, b.batch) << b.line;
  }
  // A record cut short is read as far as it goes, as Fortran pads it with blanks...
  EXPECT_DOUBLE_EQ(ParseHklLine("   1   2   3  123.45   1.5").sigma, 1.5);
  // ...but a missing field is not a number.
  struct Bad {
    const char *line;
    const char *message;
  } bad[] = {
      {"   1   2   3  123.45", "'' is not a valid floating point value"},
      {"   1   x   3  123.45    1.23", "'   x' is not a valid integer value"},
      {"   1   2   3  123.45        ", "'        ' is not a valid floating point value"},
      {"   1   2   3  123.45    1.23   x", "'   x' is not a valid integer value"},
  };
  // Each message quotes the field as cut from the line: '' when the line ends before the field,
  // and the blanks when the field is blank.
  for (const auto &b : bad) {
    try {
      ParseHklLine(b.line);
      ADD_FAILURE() << b.line;
    } catch (const common::ConversionError &e) {
      EXPECT_EQ(std::string(e.what()), b.message);
    }
  }
}

TEST(HklRead, ListEndsAtZeroLineAndKeepsWhatFollows) {
  // The list ends at 0 0 0, which is kept as a row. The lines after it are kept as text without
  // their CRLF, the empty one included.
  HklReadResult r = ParseHklText("   1   2   3    1.00    0.10\r\n"
                                 "   0   0   0    0.00    0.00\r\n"
                                 "\r\n"
                                 "TITL x\r\n"
                                 "not a reflection at all");
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.list.rows.size(), 2u);
  EXPECT_TRUE(r.list.terminated);
  EXPECT_EQ(r.list.trailingLines,
            (std::vector<std::string>{"", "TITL x", "not a reflection at all"}));

  HklReadResult open = ParseHklText("   1   2   3    1.00    0.10\n   2   2   3    1.00    0.10");
  ASSERT_FALSE(open.error);
  EXPECT_EQ(open.list.rows.size(), 2u);
  EXPECT_FALSE(open.list.terminated);
  // Without the 0 0 0 line the list is unterminated, and the save writes only the rows it has,
  // each ending in CRLF.
  EXPECT_EQ(FormatHklFile(open.list), "   1   2   3    1.00    0.10\r\n"
                                      "   2   2   3    1.00    0.10\r\n"); // no 0 0 0 added
}

TEST(HklRead, ListEndsAtTheLineThatPaddedWithBlanksReadsZeroIndices) {
  // SHELXL pads a short record with blanks, so a short or empty line reads h = k = l = 0.
  const std::string before = "   1   2   3    1.00    0.10\n"
                             "  -1  -2  -3    2.00    0.20\n";
  struct Case {
    const char *end;
    const char *saved; // the end line as the save writes it
  } cases[] = {
      {"   0   0   0    0.00    0.00   0", "   0   0   0    0.00    0.00   0"},
      {"   0   0   0    0.00    0.00", "   0   0   0    0.00    0.00"},
      {"   0   0   0", "   0   0   0    0.00    0.00"},
      {"   0   0", "   0   0   0    0.00    0.00"},
      {"  -0  +0   0    1.50", "   0   0   0    1.50    0.00"},
      {"", "   0   0   0    0.00    0.00"},
      {"        ", "   0   0   0    0.00    0.00"},
  };
  // A short line pads to blanks, so any end line whose present fields read as zero indices closes
  // the list. The save fills missing fields with 0.00, writes -0 and +0 as 0, keeps 1.50, and
  // keeps a batch field only where one was read.
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("end line '") + c.end + "'");
    // The last line looks like a reflection but stays text, since it follows the end line.
    HklReadResult r = ParseHklText(before + c.end + "\nTITL x\n\n   4   5   6 text");
    ASSERT_FALSE(r.error) << *r.error << " at line " << r.errorLine;
    ASSERT_EQ(r.list.rows.size(), 3u); // two reflections and the end line
    EXPECT_TRUE(r.list.terminated);
    EXPECT_EQ(r.list.rows[2].hkl, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(r.list.trailingLines, (std::vector<std::string>{"TITL x", "", "   4   5   6 text"}));
    EXPECT_EQ(FormatHklFile(r.list), "   1   2   3    1.00    0.10\r\n"
                                     "  -1  -2  -3    2.00    0.20\r\n" +
                                         std::string(c.saved) +
                                         "\r\n"
                                         "TITL x\r\n\r\n   4   5   6 text\r\n");
  }
  // Only the end line reads blank fields as zero: a reflection still needs its values.
  for (const char *line : {"   1   0   0", "   0   0   1    1.00", "   0   0   0    x.00"}) {
    // A non-zero index or a bad value does not make an end line, so the missing or bad field is an
    // error. errorLine counts from 1.
    HklReadResult r = ParseHklText(before + line + "\n");
    EXPECT_TRUE(r.error) << line;
    EXPECT_EQ(r.errorLine, 3) << line;
  }
}

TEST(HklRead, FilesThatCannotBeRead) {
  TempDir dir;
  // A missing path and a directory both throw FileError, while an empty file gives an empty list.
  EXPECT_THROW(ReadHklFile(dir / "missing.hkl"), common::FileError);
  EXPECT_THROW(ReadHklFile(dir.path()), common::FileError);
  EXPECT_TRUE(ReadHklFile(dir.Write("empty.hkl", "")).list.rows.empty());
}

TEST(HklRead, ErrorKeepsOnlyTheRowsBefore) {
  HklReadResult r = ParseHklText("   1   2   3    1.00    0.10\n"
                                 "   2   2   3    1.00    0.10\n"
                                 "   1   2\n"
                                 "   3   2   3    1.00    0.10\n");
  ASSERT_TRUE(r.error);
  // "   1   2" has no l field and, with non-zero indices, is not an end line. Reading stops there,
  // keeping the two rows before it and nothing after.
  EXPECT_EQ(*r.error, "'' is not a valid integer value");
  EXPECT_EQ(r.errorLine, 3);
  EXPECT_EQ(r.list.rows.size(), 2u);
  EXPECT_TRUE(r.list.trailingLines.empty());
}

TEST(HklWrite, FieldsKeepTheirColumns) {
  struct Case {
    double value;
    const char *text; // nullptr: refused
  } cases[] = {
      {123.456, "  123.46"},   {0.125, "    0.13"},     {1.005, "    1.01"},
      {2.675, "    2.68"},     {-0.005, "   -0.01"},    {-0.001, "    0.00"},
      {0, "    0.00"},         {99999.994, "99999.99"}, {99999.995, "100000.0"},
      {-12345.6, "-12345.6"},  {123456.78, "123456.8"}, {-99999.99, "-100000."},
      {-9999.994, "-9999.99"}, {1234567.4, "1234567."}, {-999999.4, "-999999."},
      {9999999.5, nullptr},    {12345678, nullptr},     {-1234567, nullptr},
      {NAN, nullptr},
  };
  // Values are written as F8.2 where they fit. 99999.995 rounds to 100000.00, which is nine
  // characters, so a decimal is dropped, and -99999.99 keeps only the point. Halves round away
  // from zero even where the double lies just below them, so 1.005 gives 1.01, and -0.001 gives
  // 0.00 without a sign. Values that fit no form, and NaN, are refused.
  for (const auto &c : cases) {
    auto s = FormatHklReal(c.value);
    if (c.text) {
      ASSERT_TRUE(s) << c.value;
      EXPECT_EQ(*s, c.text) << c.value;
      EXPECT_NEAR(ParseHklReal(*s), c.value, 0.5) << "reads back as written";
    } else {
      EXPECT_FALSE(s) << c.value << " gave " << *s;
    }
  }
  // An index takes four columns: 9999 and -999 fit, while 10000 and -1000 do not.
  EXPECT_EQ(FormatHklIndex(9999), "9999");
  EXPECT_EQ(FormatHklIndex(-999), "-999");
  EXPECT_EQ(FormatHklIndex(7), "   7");
  EXPECT_FALSE(FormatHklIndex(10000));
  EXPECT_FALSE(FormatHklIndex(-1000));
}

TEST(HklWrite, RoundTripKeepsBatchColumnAndTheRest) {
  TempDir dir;
  HklReadResult r = ReadHklFile(testsupport::FixturePath("axswap/batch.hkl"));
  ASSERT_FALSE(r.error) << *r.error;
  EXPECT_EQ(r.list.rows.size(), 6u);
  WriteHklFile(dir / "out.hkl", r.list);
  // The written file must equal the stored expected file byte for byte.
  EXPECT_EQ(testsupport::ReadAll(dir / "out.hkl"),
            testsupport::ReadAll(testsupport::FixturePath("axswap/batch_saved.hkl")));
}

TEST(HklWrite, TwinComponentsFollowTheirRowsThroughPermutationAndMatrix) {
  // HKLF 5: a negative component number marks the overlapping contributions of one
  // observation; losing it or its sign leaves a file that no longer describes the twin.
  HklReadResult r = ParseHklText("   1   2   3  100.00    2.00  -2\r\n"
                                 "   3   2   1  100.00    2.00   1\r\n"
                                 "   2   0   0   50.00    1.00   1\r\n"
                                 "   0   0   0    0.00    0.00   0\r\n");
  ASSERT_FALSE(r.error);
  // Traced for 1 2 3: cba gives 3 2 1, and the matrix swaps the first two indices and negates the
  // third, giving 2 3 -1. Each batch value, -2 included, stays with its row, and 0 0 0 stays 0 0
  // 0.
  ApplyPermutation(r.list, kPermutations[3].source); // cba
  ASSERT_TRUE(ApplyIndexMatrix(r.list, {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}));
  EXPECT_EQ(FormatHklFile(r.list), "   2   3  -1  100.00    2.00  -2\r\n"
                                   "   2   1  -3  100.00    2.00   1\r\n"
                                   "   0   0  -2   50.00    1.00   1\r\n"
                                   "   0   0   0    0.00    0.00   0\r\n");
  // Rows without the field are written as before, beside rows with it.
  ReflectionList mixed;
  mixed.rows.resize(2);
  mixed.rows[0].hkl = {1, 1, 1};
  mixed.rows[1].hkl = {2, 2, 2};
  mixed.rows[1].hasBatch = true;
  mixed.rows[1].batch = 3;
  // A row without a batch gets no field, and default values are written as 0.00.
  EXPECT_EQ(FormatHklFile(mixed), "   1   1   1    0.00    0.00\r\n"
                                  "   2   2   2    0.00    0.00   3\r\n");
}

TEST(HklWrite, RefusedSaveNamesTheLineAndWritesNothing) {
  TempDir dir;
  auto target = dir.Write("old.hkl", "old content\r\n");
  ReflectionList list;
  list.rows.resize(3);
  list.rows[1].hkl = {1, 10000, 0};
  try {
    // The index 10000 in the second row needs five columns; the message counts lines from 1.
    WriteHklFile(target, list);
    ADD_FAILURE();
  } catch (const common::CommandStopped &e) {
    EXPECT_EQ(std::string(e.what()),
              "The index 10000 in line 2 does not fit in 4 columns. Nothing was saved.");
  }
  list.rows[1].hkl = {1, 1, 0};
  list.rows[2].foSquared = 12345678;
  try {
    WriteHklFile(target, list);
    ADD_FAILURE();
  } catch (const common::CommandStopped &e) {
    EXPECT_EQ(std::string(e.what()),
              "The value 12345678 in line 3 does not fit in 8 columns. Nothing was saved.");
  }
  // The old content is intact and the directory holds only that file, so no partial or temporary
  // file is left.
  EXPECT_EQ(testsupport::ReadAll(target), "old content\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(HklWrite, ProposedSaveName) {
  // X is added to the stem, and the extension is written as .hkl in lower case.
  EXPECT_EQ(ProposedSaveName("/x/data.hkl"), "/x/dataX.hkl");
  EXPECT_EQ(ProposedSaveName("/x/abc.HKL"), "/x/abcX.hkl");
}

TEST(HklWrite, TextAfterTheBatchColumnStaysUntilTheAxesChange) {
  const std::string original = testsupport::ReadAll(testsupport::FixturePath("axswap/cosines.hkl"));
  HklReadResult r = ParseHklText(original);
  ASSERT_FALSE(r.error) << *r.error;
  ASSERT_EQ(r.list.rows.size(), 5u);
  EXPECT_EQ(FormatHklFile(r.list), original); // written back byte for byte
  // With the axes unchanged, the text after the batch column is written back, so no line loses
  // any.
  EXPECT_EQ(LinesWithTextLeftOut(r.list), 0u);
  // A refused matrix changes no axis.
  EXPECT_FALSE(ApplyIndexMatrix(r.list, {{{0.5, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
  EXPECT_EQ(FormatHklFile(r.list), original);

  HklReadResult permuted = ParseHklText(original);
  ApplyPermutation(permuted.list, kPermutations[1].source); // bac
  // After a permutation, three lines would lose their text, and the save writes those rows without
  // it.
  EXPECT_EQ(LinesWithTextLeftOut(permuted.list), 3u);
  EXPECT_EQ(FormatHklFile(permuted.list), "   0   1   0  123.45    1.23   1\r\n"
                                          "   1   0   0   45.60    0.88   1\r\n"
                                          "   0   0   1    7.89    0.45\r\n"
                                          "   0  -1   0  120.00    1.20   2\r\n"
                                          "   0   0   0    0.00    0.00   0\r\n");
  // Records padded with blanks leave no text out.
  HklReadResult padded = ParseHklText("   1   2   3  123.45    1.23   1        \n"
                                      "   1   2   3  123.45    1.23            \n"
                                      "   1   2   3  123.45    1.23   1 \t  x   \n"
                                      "   0   0   0    0.00    0.00   0        \n");
  ApplyPermutation(padded.list, kPermutations[1].source);
  // Blanks and tabs after the fields are not text; only the line ending in x counts.
  EXPECT_EQ(LinesWithTextLeftOut(padded.list), 1u);
  HklReadResult transformed = ParseHklText(original);
  ASSERT_TRUE(ApplyIndexMatrix(transformed.list, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
  // Even the identity matrix counts as an axis change, so the text is dropped and 0.12345 no
  // longer appears.
  EXPECT_EQ(LinesWithTextLeftOut(transformed.list), 3u);
  EXPECT_EQ(FormatHklFile(transformed.list).find("0.12345"), std::string::npos);
}
