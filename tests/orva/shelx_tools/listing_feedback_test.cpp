/*
 * Tests the readers for a SHELXL listing file. They cover the listing name derived from an .ins or
 * .res path, the table of disagreeable reflections in an old and a newer layout, and the h, k, l
 * and resolution fields used to build OMIT lines. They also cover the lines that propose splitting
 * an atom, and AppendSplitAtoms, which adds the two split atoms to a workspace. The last test runs
 * the readers over every .lst file in a folder named by ORVA_LST_FIXTURES, and skips when there is
 * no such folder.
 */
#include "orva/shelx/listing_feedback.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

namespace fs = std::filesystem;

// Reads a named file from the shelx_tools fixture folder as a list of lines.
std::vector<std::string> Fixture(const std::string &name) {
  return common::ReadLines(testsupport::FixturePath("orva/shelx_tools/" + name));
}

TEST(ListingFeedback, ListingName) {
  EXPECT_EQ(ListingFileName("/w/abc.res"), fs::path("/w/abc.lst"));
  EXPECT_EQ(ListingFileName("/w/abc.ins"), fs::path("/w/abc.lst"));
}

TEST(ListingFeedback, DisagreeableReflectionsInBothLayouts) {
  // In the old layout, Rows holds the heading, three lines and then the reflections, so the first
  // reflection is at index 4. Row 2, the column headings, must not count as a reflection.
  DisagreeableSection old = ReadDisagreeableReflections(Fixture("old.lst"));
  ASSERT_EQ(old.Rows.size(), 9u) << "heading, three lines, five reflections";
  EXPECT_EQ(old.FirstReflectionRow, 4);
  ReflectionFields f = ReflectionRowFields(old.Rows[4]);
  EXPECT_EQ(OmitLine(f.H, f.K, f.L), "OMIT -4 2 1");
  EXPECT_EQ(f.Resolution, "1.40");
  EXPECT_FALSE(IsReflectionLine(old.Rows[2])) << "the column headings";

  // The newer layout has five lines before its reflections, so they sit at rows 6 to 8.
  DisagreeableSection modern = ReadDisagreeableReflections(Fixture("new.lst"));
  ASSERT_EQ(modern.Rows.size(), 9u) << "heading, five lines, three reflections";
  EXPECT_EQ(modern.FirstReflectionRow, 6);
  EXPECT_EQ(ReflectionRowFields(modern.Rows[8]).L, "12");

  // A listing without the section gives empty Rows rather than an error.
  EXPECT_TRUE(ReadDisagreeableReflections({"no such section", ""}).Rows.empty());
}

TEST(ListingFeedback, SplitProposals) {
  bool found = false;
  auto rows = ReadSplitProposals(Fixture("old.lst"), found);
  ASSERT_TRUE(found);
  ASSERT_EQ(rows.size(), 2u) << "only the lines over 50 characters";
  SplitProposal c3 = SplitProposalFields(rows[0]);
  EXPECT_EQ(c3.Label, "C3");
  EXPECT_EQ(c3.NameA, "C3A");
  EXPECT_EQ(c3.NameB, "C3B");
  // The six coordinates are kept as the text written in the listing, with no conversion.
  EXPECT_EQ(c3.Coordinates, (std::array<std::string, 6>{"0.3210", "0.1234", "0.4567", "0.3110",
                                                        "0.1334", "0.4467"}));
  ReadSplitProposals({"nothing"}, found);
  EXPECT_FALSE(found);
}

TEST(ListingFeedback, OnlySplitLinesAreProposals) {
  bool found = false;
  // Both NON POSITIVE DEFINITE lines are rejected, including the C4 line, which is longer than 50
  // characters. So length alone does not make a proposal; only the "may be split into" line does.
  auto rows = ReadSplitProposals(
      {" Principal mean square atomic displacements U", "", "   0.0305   0.0179   0.0128   N1  ",
       "   0.0341   0.0178  -0.0023   H11   ** NON POSITIVE DEFINITE **",
       "   0.0938   0.0244   0.0159   C3  may be split into   0.3210  0.1234  0.4567  and   "
       "0.3110  0.1334  0.4467",
       "  -0.0012  -0.0244  -0.0159   C4   ** NON POSITIVE DEFINITE **  and some more text", ""},
      found);
  ASSERT_TRUE(found);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(SplitProposalFields(rows[0]).Label, "C3");
}

TEST(ListingFeedback, SplitAtomsAppendedWholeOrNotAtAll) {
  Workspace ws;
  ws.Limits = ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  // AtomCount 5 and HCount 3 exceed the asymmetric counts here, so the test can check that a split
  // resets them.
  ws.AsymAtomCount = 2, ws.AtomCount = 5, ws.HCount = 3, ws.IsoCount = 0;
  ws.AtomLabels[1] = "C3", ws.AtomLabels[2] = "Cl1abcde";
  ws.AtomElem[1] = 1, ws.AtomElem[2] = 4;
  ws.AtomOcc[1] = 1.0, ws.AtomOcc[2] = 0.5;
  const std::array<std::string, 6> xyz = {"0.3210", "0.1234", "0.4567",
                                          "0.3110", "0.1334", "0.4467"};
  // When no atom has the parent label, the call returns false and changes no count.
  EXPECT_FALSE(AppendSplitAtoms(ws, "C9", "C9A", "C9B", xyz));
  EXPECT_EQ(ws.AsymAtomCount, 2);

  // A bad fifth coordinate must throw ConversionError with the count still 2. All six numbers are
  // parsed before anything is written.
  Workspace bad = ws;
  auto badXyz = xyz;
  badXyz[4] = "0.13a";
  EXPECT_THROW(AppendSplitAtoms(bad, "C3", "C3A", "C3B", badXyz), common::ConversionError);
  EXPECT_EQ(bad.AsymAtomCount, 2) << "no atom counted before every number was read";

  // After the split, the two new atoms take indices 3 and 4. AtomCount drops back to the
  // asymmetric count, HCount to AsymHCount, and IsoCount goes from 0 to 2. Each new atom gets the
  // parent's element, half its occupancy (1.0 becomes 0.5), U 0.05 and no PART, and parameter code
  // 10 only at position 4.
  ASSERT_TRUE(AppendSplitAtoms(ws, "c3", "C3A", "C3B", xyz)) << "labels compared without case";
  EXPECT_EQ(ws.AsymAtomCount, 4);
  EXPECT_EQ(ws.AtomCount, 4);
  EXPECT_EQ(ws.HCount, ws.AsymHCount);
  EXPECT_EQ(ws.IsoCount, 2);
  for (int i : {3, 4}) {
    EXPECT_EQ(ws.AtomElem[i], 1);
    EXPECT_DOUBLE_EQ(ws.AtomOcc[i], 0.5);
    EXPECT_DOUBLE_EQ(ws.AtomU11[i], 0.05);
    EXPECT_EQ(ws.AtomAniso[i], 0);
    EXPECT_EQ(ws.AtomPart[i], 0);
    for (int p = 1; p <= 10; ++p)
      EXPECT_EQ(ws.ParamCodes[1][i][p], p == 4 ? 10 : 0) << p;
  }
  EXPECT_EQ(ws.AtomLabels[3], "C3A");
  // The second new atom takes the last three coordinates, so its z is the sixth value, 0.4467.
  EXPECT_DOUBLE_EQ(ws.FracZ[1][4], 0.4467);
  EXPECT_EQ(ws.AtomLabels[1], "C3") << "the parent stays";

  // The parent occupancy 0.5 gives 0.25 for each half. "Cl1abcdeA" is cut to its first 8
  // characters.
  ASSERT_TRUE(AppendSplitAtoms(ws, "Cl1abcde", "Cl1abcdeA", "Cl1abcdeB", xyz));
  EXPECT_EQ(ws.AtomLabels[5], "Cl1abcde") << "cut back to 8 characters";
  EXPECT_DOUBLE_EQ(ws.AtomOcc[6], 0.25);

  // With 6 atoms, adding two would make 8, which is more than AtmMax 7. The call must throw before
  // either atom is counted.
  ws.Limits.AtmMax = 7;
  EXPECT_THROW(AppendSplitAtoms(ws, "C3", "C3A", "C3B", xyz), common::CapacityError);
  EXPECT_EQ(ws.AsymAtomCount, 6);
}

// Every real listing: the disagreeable reflections are found whatever the layout, each row
// from the first reflection on is one, and the proposals (if any) parse.
TEST(RealFiles, ListingFeedback) {
  // The folder comes from the environment variable or else the shared default, and an empty path
  // means neither was found.
  fs::path dir = testsupport::RealFilesDir("ORVA_LST_FIXTURES", SUITE_SHARED_DIR "/fixtures/lst");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real listings (ORVA_LST_FIXTURES)";
  testsupport::TempDir tmp;
  int files = 0;
  for (const auto &e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file() || common::LowerAscii(e.path().extension().string()) != ".lst")
      continue;
    // Each listing is read from a copy in a temp folder, not from the fixture folder itself.
    fs::path copy = tmp / e.path().filename().string();
    fs::copy_file(e.path(), copy);
    auto lines = common::ReadLines(copy);
    ++files;
    SCOPED_TRACE(e.path().filename().string());
    DisagreeableSection s = ReadDisagreeableReflections(lines);
    ASSERT_FALSE(s.Rows.empty());
    // The first reflection must come after the heading and within the six rows seen in the known
    // layouts. Every row before it must be a non-reflection line, and every row from it on must be
    // a reflection with a parsable resolution.
    ASSERT_GT(s.FirstReflectionRow, 0);
    EXPECT_LE(s.FirstReflectionRow, 6);
    EXPECT_GT(s.Rows.size(), static_cast<size_t>(s.FirstReflectionRow));
    for (size_t r = 1; r < static_cast<size_t>(s.FirstReflectionRow); ++r)
      EXPECT_FALSE(IsReflectionLine(s.Rows[r])) << s.Rows[r];
    for (size_t r = static_cast<size_t>(s.FirstReflectionRow); r < s.Rows.size(); ++r) {
      ASSERT_TRUE(IsReflectionLine(s.Rows[r])) << s.Rows[r];
      ReflectionFields f = ReflectionRowFields(s.Rows[r]);
      EXPECT_NO_THROW(common::ParseDouble(f.Resolution)) << s.Rows[r];
    }
    bool found = false;
    for (const auto &p : ReadSplitProposals(lines, found)) {
      SplitProposal sp = SplitProposalFields(p);
      for (const auto &c : sp.Coordinates)
        EXPECT_NO_THROW(common::ParseDouble(c)) << p;
    }
  }
  // Fails if the folder held no .lst file, so an empty folder cannot pass.
  EXPECT_GT(files, 0);
}

} // namespace
} // namespace orva
