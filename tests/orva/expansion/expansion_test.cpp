/*
 * Tests for the symmetry tools that add copies of the model to the view: operator texts and copy
 * labels, the bond search for connected units, appending copies to the atom, H and peak arrays,
 * the unit files, and packing by centroid. Each test builds its own Workspace with the viewtest
 * helpers, sets a space group with UseGroup where needed, and calls Frame after the last atom is
 * added and before any search. Every search result is compared through Codes, so only the operator
 * and the three cell translations count, and most searches are run both on the grid and pairwise,
 * which must give the same list in the same order.
 */
#include "common/errors.h"
#include "common/text_file.h"
#include "orva/shelx/space_groups.h"
#include "orva/view/expansion.h"
#include "orva/view/packing.h"
#include "orva/view/unit_cell.h"
#include "support/temp_dir.h"

#include "../view/view_model.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orva;

namespace {

// Copies the operators and the translation unit of a built-in table entry. A failed ASSERT here
// only returns from this helper, so the calling test goes on with the workspace's old symmetry.
void UseGroup(Workspace &ws, int group, int setting) {
  auto e = BuiltInEntry(group, setting);
  ASSERT_TRUE(e.has_value());
  ws.Symmetry.Operators = e->Operators;
  ws.Symmetry.TranslationUnit = e->TranslationUnit;
  ws.Symmetry.TranslationUnitText = e->TranslationUnitText;
}

std::vector<std::array<int, 4>> Codes(const std::vector<ExpansionUnit> &units) {
  std::vector<std::array<int, 4>> v;
  for (const auto &u : units)
    v.push_back({u.Operator, u.TransA, u.TransB, u.TransC});
  return v;
}

// r is the rotation in row-major order, so row i gives output coordinate i; t counts multiples of
// the group's translation unit.
SymmetryOperator Op(std::array<int, 9> r, std::array<int, 3> t) {
  SymmetryOperator op;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      op.R[i][j] = r[static_cast<size_t>(3 * i + j)];
  for (int i = 0; i < 3; ++i)
    op.T[i] = t[static_cast<size_t>(i)];
  return op;
}

// Each expected text is the operator followed by the cell shift as an integer: the first case
// writes T = 1 with unit 1/2 as "+1/2" and then tb = 0 adds nothing while tc = -1 appends "-1".
// The unit text is trimmed and a count above one is written as a multiple, as in "Z+3*1/4".
TEST(Expansion, UnitTexts) {
  struct Case {
    SymmetryOperator op;
    const char *unit;
    int ta, tb, tc;
    const char *text;
  } cases[] = {
      {Op({-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 1, 1}), "1/2", 1, 0, -1, " -X+1, Y+1/2, -Z+1/2-1"},
      {Op({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}), "1/2", 0, 0, 0, " X, Y, Z"},
      {Op({2, 0, 0, 0, -1, 1, 0, 0, 1}, {0, 0, 0}), "1/2", -2, 0, 0, " 2*X-2, -Y+Z, Z"},
      {Op({0, 1, 0, -1, 0, 0, 0, 0, 1}, {0, 0, 3}), " 1/4 ", 0, 0, 0, " Y, -X, Z+3*1/4"},
      // Longer than 30 characters: cut.
      {Op({-1, 1, 0, -1, 0, 1, 0, 0, -1}, {-1, 1, 1}), "1/2", -2, 2, -2,
       " -X+Y-1/2-2, -X+Z+1/2+2, -Z+1/"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(UnitText(c.op, c.unit, c.ta, c.tb, c.tc), c.text) << c.text;
}

// A copy label is the trimmed label, "*" and the unit number, cut to eight characters: "ABCDEF"
// with unit 12 gives nine characters and keeps "ABCDEF*1", and "ABCDEFGH" loses the whole suffix.
TEST(Expansion, CopyLabels) {
  struct Case {
    const char *label;
    int unit;
    const char *copy;
  } cases[] = {{"C12", 3, "C12*3"},        {" N1 ", 12, "N1*12"},       {"ABCDEF", 12, "ABCDEF*1"},
               {"ABCDEFG", 5, "ABCDEFG*"}, {"ABCDEFGH", 2, "ABCDEFGH"}, {"", 7, "*7"}};
  for (const Case &c : cases)
    EXPECT_EQ(CopyLabel(c.label, c.unit), c.copy) << c.label;
}

// A centrosymmetric molecule whose centroid is the inversion centre at the origin.
Workspace InversionDimer() {
  Workspace ws = viewtest::HandWorkspace(10, 10, 10);
  UseGroup(ws, 2, 1);
  viewtest::AddAtom(ws, "C1", 1, 0.07, 0.00, 0.00);
  viewtest::AddAtom(ws, "C2", 1, 0.02, 0.13, 0.01);
  viewtest::Frame(ws);
  return ws;
}

// A chain along a: C1-C2 bonded, C2 bonded to C1 of the next cell.
Workspace ChainAlongA() {
  // With a = 3 Å the two atoms are 1.5 Å apart both inside the cell (0.25 to 0.75) and across its
  // edge (0.75 to 1.25), so the only bonded units are the identity shifted by -1 and +1 along a.
  Workspace ws = viewtest::HandWorkspace(3.0, 10, 10);
  viewtest::AddAtom(ws, "C1", 1, 0.25, 0.5, 0.5);
  viewtest::AddAtom(ws, "C2", 1, 0.75, 0.5, 0.5);
  viewtest::Frame(ws);
  return ws;
}

// In the isolated case the two atoms are 0.06 × 20 = 1.2 Å apart, and no symmetry image lies close
// enough to either of them for the search to report a unit.
TEST(Expansion, SearchFindsTheBondedUnitsInOrder) {
  struct Case {
    const char *name;
    Workspace ws;
    std::vector<std::array<int, 4>> units;
  };
  Workspace isolated = viewtest::HandWorkspace(20, 20, 20);
  UseGroup(isolated, 14, 1);
  viewtest::AddAtom(isolated, "C1", 1, 0.30, 0.30, 0.30);
  viewtest::AddAtom(isolated, "C2", 1, 0.36, 0.30, 0.30);
  viewtest::Frame(isolated);
  Case cases[] = {{"inversion centre", InversionDimer(), {{2, 0, 0, 0}}},
                  {"chain", ChainAlongA(), {{1, -1, 0, 0}, {1, 1, 0, 0}}},
                  {"isolated", isolated, {}}};
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto units = ExpansionSearch(c.ws, 11, MaxConnectedUnits);
    EXPECT_EQ(Codes(units), c.units);
    EXPECT_EQ(Codes(ExpansionSearchPairwise(c.ws, 11, MaxConnectedUnits)), c.units);
  }
  // The texts come with the units.
  auto units = ExpansionSearch(InversionDimer(), 11, MaxConnectedUnits);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].Text, " -X, -Y, -Z");
}

// In search order the shift along c changes fastest: units 0 to 4 are b = -2 with c = -2 to 2, so
// unit 5 is the first one with b = -1. A limit cuts the list in this same order for both searches.
TEST(Expansion, SearchStopsAtTheLimitInSearchOrder) {
  // A tiny cell: every neighbour within two cells is bonded.
  Workspace ws = viewtest::HandWorkspace(0.8, 0.8, 0.8);
  viewtest::AddAtom(ws, "C1", 1, 0.5, 0.5, 0.5);
  viewtest::Frame(ws);
  for (int limit : {32, 7}) {
    auto units = ExpansionSearch(ws, 20, limit);
    ASSERT_EQ(static_cast<int>(units.size()), limit);
    EXPECT_EQ(Codes(units)[0], (std::array<int, 4>{1, -2, -2, -2}));
    EXPECT_EQ(Codes(units)[5], (std::array<int, 4>{1, -2, -1, -2}));
    EXPECT_EQ(Codes(units), Codes(ExpansionSearchPairwise(ws, 20, limit)));
  }
}

TEST(Expansion, GridSearchMatchesEveryPairOnAPackedStructure) {
  // A loose cloud in P21/c with contacts near the threshold, in a small cell.
  Workspace ws = viewtest::HandWorkspace(6.1, 7.3, 5.2, 90, 101, 90);
  UseGroup(ws, 14, 1);
  // A fixed linear congruential sequence makes the cloud the same on every run; next returns 16
  // bits over 65536, so each coordinate falls in [-0.2, 1.2) and atoms leave the cell on every
  // side.
  unsigned seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return ((seed >> 8) & 0xFFFF) / 65536.0;
  };
  for (int i = 0; i < 40; ++i)
    viewtest::AddAtom(ws, "C" + std::to_string(i + 1), i % 3 == 0 ? 3 : 1, next() * 1.4 - 0.2,
                      next() * 1.4 - 0.2, next() * 1.4 - 0.2);
  viewtest::Frame(ws);
  for (int thr : {5, 8, 11, 15}) {
    SCOPED_TRACE(thr);
    EXPECT_EQ(Codes(ExpansionSearch(ws, thr, 1000)), Codes(ExpansionSearchPairwise(ws, thr, 1000)));
  }
}

// Applying unit 1 doubles each enabled kind. The arrays start at index 1, so the copies of C1 and
// C2 sit at 3 and 4 with the unit number as suffix, and the copied H atom and peak are second in
// their arrays.
TEST(Expansion, AppendedCopiesCarryLabelsElementsAndViewCoordinates) {
  Workspace ws = InversionDimer();
  viewtest::AddH(ws, "H1", 0.12, 0.0, 0.0);
  viewtest::AddPeak(ws, 1.0, 0.0, 0.2, 0.0);
  viewtest::Frame(ws);
  StoreUnits(ws, ExpansionSearch(ws, 11, MaxConnectedUnits));
  ws.AppliedUnitCount = 1;
  std::vector<std::string> messages;
  AppendEnabledCopies(ws, [&](const std::string &m) { messages.push_back(m); });
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ws.AtomCount, 4);
  EXPECT_EQ(ws.HCount, 2);
  EXPECT_EQ(ws.PeakCount, 2);
  EXPECT_EQ(ws.AtomLabels[3], "C1*1");
  EXPECT_EQ(ws.AtomLabels[4], "C2*1");
  EXPECT_EQ(ws.HLabels[2], "H1*1");
  EXPECT_EQ(ws.AtomElem[4], 1);
  // The centroid is the origin: a copy is the atom mirrored through the view centre.
  const double c = -(0.07 + 0.02) / 2 * 10 * 2;
  EXPECT_NEAR(ws.CartX[NonH][3], -ws.CartX[NonH][1] + c, 1e-12);
  EXPECT_NEAR(ws.CartY[Peak][2], -ws.CartY[Peak][1] - 2 * ws.View.ViewCenterY, 1e-12);

  // Switched off, the hydrogen atoms and peaks stay alone.
  ResetDisplayCounts(ws);
  ws.Switches.HExpOn = ws.Switches.PkExpOn = false;
  AppendEnabledCopies(ws, {});
  EXPECT_EQ(ws.AtomCount, 4);
  EXPECT_EQ(ws.HCount, 1);
  EXPECT_EQ(ws.PeakCount, 1);
}

// Two units of two atoms each would give 2 + 4 = 6 entries against ExpMax 5: appending stops at 5,
// keeps what it appended, and reports once. The message table is indexed by kind, with an empty
// entry at 0.
TEST(Expansion, CapacityKeepsWhatWasAppended) {
  for (int kind : {NonH, Hydrogen, Peak}) {
    SCOPED_TRACE(kind);
    Workspace ws = ChainAlongA();
    viewtest::AddH(ws, "H1", 0.3, 0.6, 0.5);
    viewtest::AddH(ws, "H2", 0.7, 0.6, 0.5);
    viewtest::AddPeak(ws, 1.0, 0.3, 0.4, 0.5);
    viewtest::AddPeak(ws, 1.0, 0.7, 0.4, 0.5);
    viewtest::Frame(ws);
    StoreUnits(ws, ExpansionSearch(ws, 11, MaxConnectedUnits));
    ASSERT_EQ(ws.ExpansionCount, 2);
    ws.AppliedUnitCount = 2;
    ws.Limits.ExpMax = 5; // room for two copies and a half
    std::vector<std::string> messages;
    AppendCopies(ws, kind, [&](const std::string &m) { messages.push_back(m); });
    const char *expected[4] = {"",
                               "Sorry, the number of nonH atoms expanded exceeds the Maximum (5)!!",
                               "Sorry, the number ofH atoms expanded exceeds the Maximum (5)!!",
                               "Sorry, the number of peaks expanded exceeds the Maximum (5)!!"};
    EXPECT_EQ(messages, std::vector<std::string>{expected[kind]});
    int count = kind == NonH ? ws.AtomCount : kind == Hydrogen ? ws.HCount : ws.PeakCount;
    EXPECT_EQ(count, 5);
    if (kind == NonH) {
      // Entries 1 and 2 are the originals and 3 and 4 the copies from unit 1, so entry 5 is the
      // first copy from unit 2.
      EXPECT_EQ(ws.AtomLabels[5], "C1*2");
    }
  }
}

// Each line is written as four right-aligned five-column integers, five blanks and the unit text,
// ending in CRLF; reading it back with 4 operators and a limit of 200 gives the same codes with
// the text trimmed.
TEST(Expansion, UnitFilesKeepTheirColumns) {
  testsupport::TempDir dir;
  Workspace ws = viewtest::HandWorkspace();
  UseGroup(ws, 14, 1);
  const auto &op2 = ws.Symmetry.Operators[1];
  StoreUnits(ws, {{2, -1, 0, 1, UnitText(op2, "1/2", -1, 0, 1)}, {4, 12, -128, 0, " X"}});
  WriteUnitFile(dir / "expand.txt", ws);
  EXPECT_EQ(testsupport::ReadAll(dir / "expand.txt"),
            "    2   -1    0    1      -X-1, Y+1/2, -Z+1/2+1\r\n"
            "    4   12 -128    0      X\r\n");
  UnitFile back = ReadUnitFile(dir / "expand.txt", 4, 200);
  ASSERT_EQ(back.units.size(), 2u);
  EXPECT_EQ(Codes(back.units), (std::vector<std::array<int, 4>>{{2, -1, 0, 1}, {4, 12, -128, 0}}));
  EXPECT_EQ(back.units[0].Text, "-X-1, Y+1/2, -Z+1/2+1"); // trimmed
  EXPECT_FALSE(back.truncated);

  // Blanks around the numbers, a long text, a blank line; and a limit.
  dir.Write("loose.txt", "  3   0     0     -1  x  " + std::string(40, 'A') + "  \n\n" +
                             "    1    1    1    1\n");
  back = ReadUnitFile(dir / "loose.txt", 4, 200);
  ASSERT_EQ(back.units.size(), 2u);
  EXPECT_EQ(Codes(back.units)[0], (std::array<int, 4>{3, 0, 0, -1}));
  EXPECT_EQ(back.units[0].Text, std::string(30, 'A'));
  EXPECT_EQ(back.units[1].Text, "");
  back = ReadUnitFile(dir / "loose.txt", 4, 1);
  EXPECT_EQ(back.units.size(), 1u);
  EXPECT_TRUE(back.truncated);
  EXPECT_EQ(UnitFileCapacityMessage(1),
            "Sorry, the number of units read exceeds the Maximum (1)!!");
}

// A single bad line refuses the whole file. Fields that are no integer, including a missing field
// read as '', throw ConversionError; an operator outside 1 to the operator count or a translation
// outside -128 to 127 throws CommandStopped, both naming the file and the line.
TEST(Expansion, BadUnitFilesAreRefusedWhole) {
  testsupport::TempDir dir;
  struct Case {
    const char *content;
    bool conversion;
    const char *message;
  } cases[] = {
      {"    1    1    0    0      X+1\n    2    x    0    0      Y\n", true,
       "bad.txt, line 2: '    x' is not a valid integer value"},
      {"    1    1    0\n", true, "bad.txt, line 1: '' is not a valid integer value"},
      {"    5    0    0    0      X\n", false,
       "bad.txt, line 1: operator 5 is not one of the 1 to 4 of the space group!"},
      {"    1    1    0    0\n    1  200    0    0\n", false,
       "bad.txt, line 2: the translation 200 is outside -128 to 127!"},
  };
  for (const Case &c : cases) {
    dir.Write("bad.txt", c.content);
    try {
      ReadUnitFile(dir / "bad.txt", 4, 200);
      ADD_FAILURE() << c.content;
    } catch (const common::ConversionError &e) {
      EXPECT_TRUE(c.conversion);
      EXPECT_EQ(std::string(e.what()), c.message);
    } catch (const common::CommandStopped &e) {
      EXPECT_FALSE(c.conversion);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(Packing, UnitsWhoseCentroidIsStrictlyInsideTheRange) {
  Workspace ws = viewtest::HandWorkspace(8, 9, 10, 90, 100, 90);
  UseGroup(ws, 14, 1);
  viewtest::AddAtom(ws, "C1", 1, 0.1875, 0.125, 0.375);
  viewtest::AddAtom(ws, "C2", 1, 0.3125, 0.125, 0.375);
  viewtest::Frame(ws); // centroid (0.25, 0.125, 0.375): the range is -0.1..1.1 each way
  PackingBounds b = ParsePackingRange(ws.PackingRange);
  EXPECT_EQ(b.lo[0], -0.1);
  EXPECT_EQ(b.hi[2], 1.1);
  // Images: op 2 (-0.25, 0.625, 0.125), op 3 (-0.25, -0.125, -0.375), op 4 (0.25, 0.375, 0.875);
  // the asymmetric unit itself is not a unit.
  PackingResult r = PackingSearch(ws, b, 200);
  EXPECT_EQ(Codes(r.units),
            (std::vector<std::array<int, 4>>{{2, 1, 0, 0}, {3, 1, 1, 1}, {4, 0, 0, 0}}));
  EXPECT_FALSE(r.full);
  EXPECT_EQ(r.units[0].Text, " -X+1, Y+1/2, -Z+1/2");

  // At the limit of 2 the search keeps the first two units and sets full.
  r = PackingSearch(ws, b, 2);
  EXPECT_EQ(r.units.size(), 2u);
  EXPECT_TRUE(r.full);
  EXPECT_EQ(PackedCapacityMessage(2),
            "Sorry, the number of units packed exceeds the Maximum (2)!!");

  // A centroid image exactly on a bound is not taken.
  ws.PackingRange.Edits[3] = "0.375";
  r = PackingSearch(ws, ParsePackingRange(ws.PackingRange), 200);
  EXPECT_EQ(Codes(r.units), (std::vector<std::array<int, 4>>{{2, 1, 0, 0}, {3, 1, 1, 1}}));

  // A comma is read as a point; a text that is no number stops the search.
  ws.PackingRange.Edits[1] = "-0,1";
  EXPECT_EQ(ParsePackingRange(ws.PackingRange).lo[0], -0.1);
  ws.PackingRange.Edits[4] = "1.1.";
  EXPECT_THROW(ParsePackingRange(ws.PackingRange), common::ConversionError);
}

// PackFraming sets ViewScale to 1.5 times the cell diagonal, sqrt(8² + 9² + 10²) = sqrt(245),
// leaves BaseViewScale unchanged, and moves the view origin to the cell centre. The atom at x =
// 0.2 therefore moves to 0.2 × 8 - 4 = -2.4 Å.
TEST(Packing, FramingCentresTheCell) {
  Workspace ws = viewtest::HandWorkspace(8, 9, 10);
  viewtest::AddAtom(ws, "C1", 1, 0.20, 0.10, 0.30);
  viewtest::AddAtom(ws, "C2", 1, 0.30, 0.10, 0.30);
  viewtest::Frame(ws);
  const double base = ws.View.BaseViewScale;
  const double x1 = ws.CartX[NonH][1];
  PackFraming(ws);
  EXPECT_NEAR(ws.View.ViewScale, 1.5 * std::sqrt(64.0 + 81 + 100), 1e-12);
  EXPECT_EQ(ws.View.BaseViewScale, base);
  // The cell centre (0.5, 0.5, 0.5) is now the view origin.
  EXPECT_NEAR(ws.RefPoints.X[2][1], -4, 1e-12);
  EXPECT_NEAR(ws.RefPoints.Z[2][7], 5, 1e-12);
  EXPECT_NEAR(ws.RefPoints.Y[2][9], -4.5, 1e-12); // the origin image
  EXPECT_NEAR(ws.CartX[NonH][1], 0.2 * 8 - 4, 1e-12);
  EXPECT_NE(ws.CartX[NonH][1], x1);
}

} // namespace
