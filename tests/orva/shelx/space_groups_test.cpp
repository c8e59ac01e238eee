/*
 * Checks the space group sources against gemmi's tables. The built-in entries for groups 1 to 65
 * and the spcg.inf entries for 66 to 230 must each equal, as a set of operators, one setting that
 * gemmi lists under the same number. Operators from both sides are turned into 12-integer keys
 * with translations in 24ths, so settings compare whatever their order or translation unit.
 * Further tests pin the stored operator order and text, and the status codes of faulty spcg.inf
 * files. They also cover the REM SPCG line format and its parse, and how SpinEdit12Change writes
 * and rewrites that line in a header.
 */
#include "orva/shelx/space_groups.h"

#include "orva/shelx/header_lines.h"
#include "support/temp_dir.h"

#include <cmath>
#include <gemmi/symmetry.hpp>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace orva {
namespace {

using OpKey = std::array<int, 12>; // rotation and translation in 1/24, translation in [0, 24)

// Keeps the rotation as stored and scales the translation from TranslationUnit steps to 24ths,
// reduced into [0, 24): for a unit of 0.25 the step is 6, so T = 3 gives 18 and T = -1 gives -6,
// then 18 as well.
std::set<OpKey> Keys(const SpaceGroupEntry &e) {
  std::set<OpKey> s;
  int step = static_cast<int>(std::lround(24 * e.TranslationUnit));
  for (const auto &op : e.Operators) {
    OpKey k{};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c)
        k[static_cast<size_t>(r * 4 + c)] = op.R[r][c];
      k[static_cast<size_t>(r * 4 + 3)] = ((op.T[r] * step) % 24 + 24) % 24;
    }
    s.insert(k);
  }
  return s;
}

// gemmi stores rotations multiplied by Op::DEN, which is 24, and translations in 24ths. Only the
// rotation needs dividing, and the translation is just reduced into [0, 24).
std::set<OpKey> Keys(const gemmi::SpaceGroup &sg) {
  std::set<OpKey> s;
  for (gemmi::Op op : sg.operations()) {
    OpKey k{};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c)
        k[static_cast<size_t>(r * 4 + c)] = op.rot[r][c] / gemmi::Op::DEN;
      k[static_cast<size_t>(r * 4 + 3)] = ((op.tran[r] % 24) + 24) % 24;
    }
    s.insert(k);
  }
  return s;
}

// The gemmi sets are built once, on the first call, and grouped by number; at() throws for a
// number with no gemmi entry.
bool MatchesSomeSetting(int number, const SpaceGroupEntry &e) {
  std::set<OpKey> mine = Keys(e);
  // A repeated operator would shrink the set and could still match a gemmi setting, so a size
  // mismatch fails first.
  if (mine.size() != e.Operators.size())
    return false; // no operator twice
  static const auto gemmiSets = [] {
    std::map<int, std::vector<std::set<OpKey>>> sets;
    for (const auto &sg : gemmi::spacegroup_tables::main)
      sets[sg.number].push_back(Keys(sg));
    return sets;
  }();
  for (const auto &s : gemmiSets.at(number))
    if (s == mine)
      return true;
  return false;
}

// For a unit of 1/3 the allowed translation numerators are 0, 1 and 2; lround keeps
// 1/TranslationUnit from truncating to 2 when the quotient falls just below 3.
void ExpectWellFormed(const SpaceGroupEntry &e, const std::string &what) {
  ASSERT_FALSE(e.Operators.empty()) << what;
  EXPECT_EQ(e.Operators[0], SymmetryOperator{}) << what << ": operator 1 is the identity";
  int denominator = static_cast<int>(std::lround(1 / e.TranslationUnit));
  for (const auto &op : e.Operators)
    for (int t : op.T)
      EXPECT_TRUE(t >= 0 && t < denominator) << what;
}

TEST(SpaceGroups, BuiltInTableMatchesGemmiOperatorSets) {
  int entries = 0;
  for (int g = 1; g <= 65; ++g) {
    int n = BuiltInSettingCount(g);
    // Summed over the 65 groups: 4 for P1, 3 times 3, 5 times 2 and 56 groups with one setting
    // give the 79 entries checked at the end.
    int want = g == 1                                               ? 4
               : (g == 7 || g == 13 || g == 14)                     ? 3
               : (g == 5 || g == 8 || g == 9 || g == 12 || g == 15) ? 2
                                                                    : 1;
    EXPECT_EQ(n, want) << g;
    for (int s = 1; s <= n; ++s) {
      auto e = BuiltInEntry(g, s);
      ASSERT_TRUE(e) << g << "/" << s;
      ++entries;
      ExpectWellFormed(*e, e->Name);
      EXPECT_TRUE(MatchesSomeSetting(g, *e)) << g << "/" << s << " " << e->Name;
    }
  }
  EXPECT_EQ(entries, 79);
}

TEST(SpaceGroups, BuiltInEntriesInStoredOrder) {
  auto p21c = BuiltInEntry(14, 1);
  ASSERT_EQ(p21c->Operators.size(), 4u);
  // Each translation is written with the unit text, and the given cell shift, one along a here, is
  // added to the first coordinate, giving -X+1.
  EXPECT_EQ(OperatorText(p21c->Operators[1], p21c->TranslationUnitText, {1, 0, 0}),
            " -X+1, Y+1/2, -Z+1/2");
  auto c2c = BuiltInEntry(15, 1);
  EXPECT_EQ(OperatorText(c2c->Operators[6], "1/2", {}), " -X+1/2, -Y+1/2, -Z");
  auto fdd2 = BuiltInEntry(43, 1);
  EXPECT_EQ(fdd2->TranslationUnit, 0.25);
  EXPECT_EQ(fdd2->Operators.size(), 16u);
  // A numerator above 1 is written as a product with the unit text, and the blanks around " 1/4 "
  // do not reach the output.
  EXPECT_EQ(OperatorText(fdd2->Operators[4], " 1/4 ", {}), " X, Y+2*1/4, Z+2*1/4");
  EXPECT_EQ(OperatorText(fdd2->Operators[10], "1/4", {}), " -X+3*1/4, Y+1/4, Z+3*1/4");
  auto f1 = BuiltInEntry(1, 3);
  EXPECT_EQ(OperatorText(f1->Operators[3], "1/2", {}), " X+1/2, Y+1/2, Z");
}

TEST(SpaceGroups, ShippedSpcgInfMatchesGemmiOperatorSets) {
  auto file = std::filesystem::path(SUITE_DATA_DIR) / "spcg.inf";
  int entries = 0;
  for (int g = 66; g <= 230; ++g) {
    // The lookup of setting 1 also gives the setting count that bounds the loop; one setting past
    // it must report SettingAbove.
    SpcgLookup first = LookUpSpcgFile(file, g, 1);
    ASSERT_EQ(first.Status, SpcgStatus::Found) << g;
    for (int s = 1; s <= first.SettingCount; ++s) {
      SpcgLookup r = LookUpSpcgFile(file, g, s);
      ASSERT_EQ(r.Status, SpcgStatus::Found) << g << "/" << s;
      ++entries;
      ExpectWellFormed(r.Entry, r.Entry.Name);
      EXPECT_EQ(r.Entry.Name.find(' '), std::string::npos);
      EXPECT_TRUE(MatchesSomeSetting(g, r.Entry)) << g << "/" << s << " " << r.Entry.Name;
    }
    EXPECT_EQ(LookUpSpcgFile(file, g, first.SettingCount + 1).Status, SpcgStatus::SettingAbove);
  }
  // More entries than the 165 groups, because some groups list several settings.
  EXPECT_GT(entries, 165);
  // Origin choice 2 first, hexagonal axes first, and the face-centred cubic groups whole.
  EXPECT_EQ(LookUpSpcgFile(file, 227, 1).Entry.Name, "Fd-3m:2");
  // The 48 point operators times the 4 face-centring translations.
  EXPECT_EQ(LookUpSpcgFile(file, 227, 1).Entry.Operators.size(), 192u);
  EXPECT_EQ(LookUpSpcgFile(file, 148, 1).Entry.Name, "R-3:H");
  EXPECT_EQ(LookUpSpcgFile(file, 148, 1).Entry.TranslationUnitText, "1/3");
  EXPECT_EQ(LookUpSpcgFile(file, 169, 1).Entry.TranslationUnitText, "1/6");
}

TEST(SpaceGroups, SpcgFileFaultsLeaveNothingHalfRead) {
  testsupport::TempDir dir;
  // The name line gives the operator count, the unit as a number and as text; one line of 12
  // integers follows per operator. This text ends its lines in CRLF, the other cases in LF.
  const std::string good = "#70\r\n1\r\n$1\r\nX 2 0.5 1/2\r\n1 0 0 0 0 1 0 0 0 0 1 0\r\n"
                           "-1 0 0 1 0 -1 0 1 0 0 -1 0\r\nSEND\r\nEND\r\n";
  struct Case {
    const char *name;
    std::string text;
    int group, setting;
    SpcgStatus want;
  } cases[] = {
      {"good", good, 70, 1, SpcgStatus::Found},
      {"no such group", good, 71, 1, SpcgStatus::NoInfo},
      {"no END", "#70\n1\n$1\nX 1 0.5 1/2\n1 0 0 0 0 1 0 0 0 0 1 0\nSEND\n", 70, 1,
       SpcgStatus::NoInfo},
      {"setting above", good, 70, 2, SpcgStatus::SettingAbove},
      {"setting only in a later group",
       "#70\n2\n$1\nX 1 0.5 1/2\n1 0 0 0 0 1 0 0 0 0 1 0\nSEND\nEND\n#71\n2\n$2\nY 1 0.5 1/2\n"
       "1 0 0 0 0 1 0 0 0 0 1 0\nSEND\nEND\n",
       70, 2, SpcgStatus::NoInfo},
      {"too few lines", "#70\n1\n$1\nX 3 0.5 1/2\n1 0 0 0 0 1 0 0 0 0 1 0\nSEND\nEND\n", 70, 1,
       SpcgStatus::Mistake},
      {"more than the table holds", "#70\n1\n$1\nX 193 0.5 1/2\nSEND\nEND\n", 70, 1,
       SpcgStatus::Mistake},
      {"not a number", "#70\n1\n$1\nX 1 0.5 1/2\n1 0 0 0 0 1 0 0 0 0 a 0\nSEND\nEND\n", 70, 1,
       SpcgStatus::Mistake},
      {"short operator line", "#70\n1\n$1\nX 1 0.5 1/2\n1 0 0 0 0 1 0 0 0 0 1\nSEND\nEND\n", 70, 1,
       SpcgStatus::Mistake},
  };
  for (const Case &c : cases) {
    // Each case overwrites the same spcg.inf before its lookup.
    auto file = dir.Write("spcg.inf", c.text);
    EXPECT_EQ(LookUpSpcgFile(file, c.group, c.setting).Status, c.want) << c.name;
  }
  EXPECT_EQ(LookUpSpcgFile(dir / "none.inf", 70, 1).Status, SpcgStatus::MissingFile);
}

TEST(SpaceGroups, RemSpcgLineReadsBack) {
  // The name is right-aligned in 12 columns after REM SPCG, and the group and setting in 5 each; a
  // longer name is cut to its first 12 characters.
  EXPECT_EQ(RemSpcgLine("P21/n", 14, 3), "REM SPCG       P21/n   14    3");
  EXPECT_EQ(RemSpcgLine("P1", 1, 1), "REM SPCG          P1    1    1");
  EXPECT_EQ(RemSpcgLine("ABCDEFGHIJKLMNOP", 68, 12), "REM SPCGABCDEFGHIJKL   68   12");
  struct Case {
    std::string line;
    bool ok;
    int group, setting;
  } cases[] = {{RemSpcgLine("P21/n", 14, 3), true, 14, 3},
               {RemSpcgLine("ABCDEFGHIJKLMNOP", 68, 12), true, 68, 12},
               {"REM SPCG    P21/c 14 1", true, 14, 1},
               {"REM SPCG P21/c", false, 0, 0}};
  for (const Case &c : cases) {
    int g = 0, s = 0;
    EXPECT_EQ(ParseRemSpcgLine(c.line, g, s), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(std::make_pair(g, s), std::make_pair(c.group, c.setting)) << c.line;
    }
  }
}

// Rows: TITL 0, CELL 1, SFAC 2, UNIT 3, L.S. 4, FMAP 5, with no REM SPCG line yet;
// DeriveHeaderRows sets the row markers from these lines.
Workspace HeaderWorkspace() {
  Workspace ws;
  ws.Limits = ArrayLimits::Defaults();
  ws.Doc.HeaderLines = {"TITL x", "CELL 1 2 3 4 90 90 90", "SFAC C", "UNIT 4", "L.S. 4", "FMAP 2"};
  ws.Doc.HeaderCount = 6;
  DeriveHeaderRows(ws.Doc);
  return ws;
}

TEST(SpaceGroups, ChoosingAGroupWritesTheLineOnceAndRewritesIt) {
  Workspace ws = HeaderWorkspace();
  std::vector<std::string> messages;
  auto msg = [&](const std::string &m) { messages.push_back(m); };
  ws.SpaceGroup.Group = 14;
  ws.SpaceGroup.Setting = 3;
  // The first choice inserts the REM SPCG line at the L.S. row, 4, which pushes L.S. to 5, and
  // loads the four operators of setting 3.
  SpinEdit12Change(ws, msg);
  EXPECT_EQ(ws.Symmetry.SymmetryOperatorCount(), 4);
  EXPECT_EQ(ws.SpaceGroup.Name, "P21/n");
  EXPECT_FALSE(ws.SpaceGroup.NameRed);
  EXPECT_EQ(ws.Doc.HeaderLines[4], "REM SPCG       P21/n   14    3");
  EXPECT_EQ(ws.Doc.Rows.SpcgRow, 4);
  EXPECT_EQ(ws.Doc.Rows.LsRow, 5);
  ws.SpaceGroup.Group = 19; // one setting: the setting comes back to 1
  SpinEdit12Change(ws, msg);
  EXPECT_EQ(ws.SpaceGroup.Setting, 1);
  EXPECT_EQ(ws.SpaceGroup.SettingMax, 1);
  EXPECT_EQ(ws.Doc.HeaderLines[4], "REM SPCG     P212121   19    1");
  // The line was rewritten in place, not added again: six lines plus one.
  EXPECT_EQ(ws.Doc.HeaderCount, 7);

  // Above 65 without spcg.inf: the message, and neither the table nor the line change.
  testsupport::TempDir dir;
  ws.Paths.StartupDir = dir.path();
  ws.SpaceGroup.Group = 227;
  SpinEdit12Change(ws, msg);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "spcg.inf file is missing in the program folder!!");
  EXPECT_EQ(ws.Symmetry.SymmetryOperatorCount(), 4);
  EXPECT_EQ(ws.Doc.HeaderLines[4], "REM SPCG     P212121   19    1");

  // With the shipped file the 192 operators of Fd-3m fit, and the setting range follows.
  testsupport::CopyProgramData(dir.path());
  // Setting 2 of group 227 is origin choice 1, since the shipped file lists origin choice 2 first.
  ws.SpaceGroup.Setting = 2;
  SpinEdit12Change(ws, msg);
  EXPECT_EQ(ws.SpaceGroup.Name, "Fd-3m:1");
  EXPECT_EQ(ws.SpaceGroup.SettingMax, 2);
  EXPECT_EQ(ws.Symmetry.SymmetryOperatorCount(), 192);
  EXPECT_EQ(ws.Doc.HeaderLines[4], "REM SPCG     Fd-3m:1  227    2");
  // Group 69 has a single setting, so the setting falls back from 2 to 1.
  ws.SpaceGroup.Group = 69;
  SpinEdit12Change(ws, msg);
  EXPECT_EQ(ws.SpaceGroup.Setting, 1);
  EXPECT_EQ(ws.SpaceGroup.SettingMax, 1);
  EXPECT_EQ(ws.SpaceGroup.Name, "Fmmm");
}

TEST(SpaceGroups, AMarkerLeftOnAnotherLineIsNotOverwritten) {
  Workspace ws = HeaderWorkspace();
  ws.Doc.Rows.SpcgRow = 2; // points at SFAC, as a removal could leave it
  ws.SpaceGroup.Group = 2;
  // A marker whose line is not a REM SPCG line is passed over, and the new line goes in at the
  // L.S. row, 4.
  SpinEdit12Change(ws, [](const std::string &) {});
  EXPECT_EQ(ws.Doc.HeaderLines[2], "SFAC C");
  EXPECT_EQ(ws.Doc.HeaderLines[4], "REM SPCG         P1-    2    1");
}

} // namespace
} // namespace orva
