// The instruction lines of Apply: builders, the 80-column split and the insertion.
#include "orva/editing/apply.h"
#include "orva/editing/restraint_lines.h"
#include "orva/editing/selection.h"

#include "common/errors.h"
#include "editing_fixture.h"

#include <gtest/gtest.h>

using namespace orva;
using editingtest::SmallStructure;

namespace {

// Rotate is switched off so the workspace is in the given mode, and the picks are made in the
// listed order.
Workspace WithMode(MouseMode m, std::initializer_list<PickEntry> picks) {
  Workspace ws = SmallStructure();
  ws.Mouse.Mode = m;
  ws.Mouse.Rotate = false;
  for (const auto &p : picks)
    Pick(ws, p[0], p[1]);
  return ws;
}

std::vector<std::string> Header(const Workspace &ws) {
  // Only the first HeaderCount rows are live. Rows beyond them are not part of the header.
  return {ws.Doc.HeaderLines.begin(), ws.Doc.HeaderLines.begin() + ws.Doc.HeaderCount};
}

} // namespace

TEST(RestraintLines, SplitAt80Columns) {
  std::string line = "FLAT";
  // "FLAT" plus " C1" to " C60" is far longer than 170 characters, so each prefix below is cut
  // from the same line.
  for (int i = 1; i <= 60; ++i)
    line += " C" + std::to_string(i);
  for (size_t len : {80u, 81u, 95u, 170u}) {
    const std::string text = line.substr(0, len);
    const auto parts = SplitInstruction(text);
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i + 1 < parts.size()) {
        EXPECT_LE(parts[i].size(), 79u);
        ASSERT_EQ(parts[i].back(), '=');
        EXPECT_EQ(parts[i][parts[i].size() - 2], ' ');
        EXPECT_EQ(parts[i + 1][0], ' ');
        // The " =" is dropped, and the next piece starts with the blank it split on, so joining
        // the pieces gives back the original text.
        joined += parts[i].substr(0, parts[i].size() - 2); // the blank returns with the next
      } else {
        EXPECT_LE(parts[i].size(), 80u);
        joined += parts[i];
      }
    }
    EXPECT_EQ(joined, text) << len;
    // Up to 80 characters stay on one line, 81 to 95 need two lines, and 170 needs three.
    EXPECT_EQ(parts.size(), len <= 80 ? 1u : len <= 95 ? 2u : 3u) << len;
  }
  // 95 characters: the first piece ends after the last blank at or before column 78.
  const auto two = SplitInstruction(line.substr(0, 95));
  // " C1" to " C9" put blanks at 4, 7, ..., 28, and " C10" onward at 31 + 4k. The last one at or
  // before 77 is 75, so the first piece is 76 characters plus "=".
  const size_t blank = line.rfind(' ', 77); // 0-based 77 is column 78
  EXPECT_EQ(two[0], line.substr(0, blank + 1) + "=");
  EXPECT_EQ(two[1], line.substr(blank, 95 - blank));
}

TEST(RestraintLines, ApplyInsertsBeforeLsAndMovesTheMarkers) {
  struct Case {
    MouseMode mode;
    std::vector<PickEntry> picks;
    int m, n;
    std::string line;
  } cases[] = {
      {MouseMode::HFIX, {{1, 1}, {1, 2}}, 2, 3, "HFIX 23 -1.2 C1 C2"},
      {MouseMode::HFIX, {{1, 3}}, 13, 7, "HFIX 137 -1.5 C3"},
      {MouseMode::SADI, {{1, 1}, {1, 2}, {1, 1}, {1, 3}, {1, 4}}, 4, 3, "SADI C1 C2 C1 C3"},
      {MouseMode::ANIS, {{1, 5}, {1, 6}}, 4, 3, "ANIS C5 C6"},
      {MouseMode::SAME, {{1, 1}, {3, 1}, {2, 1}, {1, 2}}, 4, 3, "SAME C1 C2"},
      {MouseMode::DELU, {{1, 7}}, 4, 3, "DELU O1"},
  };
  for (const auto &c : cases) {
    Workspace ws = SmallStructure();
    ws.Mouse.Mode = c.mode;
    for (const auto &p : c.picks)
      Pick(ws, p[0], p[1]);
    // The inputs are m, n, the distance text and the esd text.
    const ApplyResult r = ApplyButton(ws, {c.m, c.n, "", "0.03"});
    EXPECT_TRUE(r.ran);
    // Each line takes row 7, where L.S. stood. L.S. moves to 8, FMAP from 9 to 10 and WGHT from 11
    // to 12. UNIT at 6 is above the insertion and stays. Extra SADI atoms, hydrogens and peaks in
    // SAME are left out of the line.
    EXPECT_EQ(ws.Doc.HeaderLines[7], c.line);
    EXPECT_EQ(ws.Doc.HeaderLines[8], "L.S. 4");
    EXPECT_EQ(ws.Doc.Rows.LsRow, 8);
    EXPECT_EQ(ws.Doc.Rows.FmapRow, 10);
    EXPECT_EQ(ws.Doc.Rows.WghtRow, 12);
    EXPECT_EQ(ws.Doc.Rows.UnitRow, 6);
    EXPECT_EQ(ws.Doc.HeaderCount, 13);
    EXPECT_EQ(ws.PickCount, 0);
    EXPECT_FALSE(IsPicked(ws, 1, c.picks[0][1]));
  }
  Workspace ws = WithMode(MouseMode::HFIX, {{1, 1}, {1, 2}});
  ApplyButton(ws, {2, 3, "", ""});
  // Only the picked atoms get AFIX group -1, so C3 stays at 0.
  EXPECT_EQ(ws.AtomAfixGroup[1], -1);
  EXPECT_EQ(ws.AtomAfixGroup[2], -1);
  EXPECT_EQ(ws.AtomAfixGroup[3], 0);
  ws = WithMode(MouseMode::ANIS, {{1, 5}});
  ApplyButton(ws, {});
  // ANIS marks the atom's anisotropy flag as -1.
  EXPECT_EQ(ws.AtomAniso[5], -1);
}

TEST(RestraintLines, LongFlatGoesInAsTwoLines) {
  Workspace ws = SmallStructure();
  for (int i = 1; i <= 7; ++i)
    ws.AtomLabels[i] = "C10" + std::to_string(i) + "ABCDEFGHIJ";
  ws.Mouse.Mode = MouseMode::FLAT;
  for (int i = 1; i <= 7; ++i)
    Pick(ws, 1, i); // "FLAT" + 7 x 14 characters = 102
  ApplyButton(ws, {});
  const auto h = Header(ws);
  ASSERT_EQ(h.size(), 14u);
  EXPECT_EQ(h[7].back(), '=');
  EXPECT_EQ(h[8][0], ' ');
  EXPECT_EQ(h[9], "L.S. 4");
  EXPECT_EQ(ws.Doc.Rows.LsRow, 9);
  EXPECT_EQ(ws.Doc.Rows.PlanRow, 12);
  EXPECT_EQ(ws.Doc.Rows.SfacRow, 5);
}

TEST(RestraintLines, DfixTakesNumbersOnly) {
  Workspace ws = WithMode(MouseMode::DFIX, {{1, 1}, {1, 2}});
  ApplyResult r = ApplyButton(ws, {4, 3, "1.54", "0.03"});
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(ws.Doc.HeaderLines[7], "DFIX 1.54 0.03 C1 C2");
  ws = WithMode(MouseMode::DFIX, {{1, 1}, {2, 3}});
  // Blanks around the distance are trimmed, and a picked hydrogen is written by its label.
  ApplyButton(ws, {4, 3, " 0.96 ", "0.01"});
  EXPECT_EQ(ws.Doc.HeaderLines[7], "DFIX 0.96 0.01 C1 H3");

  struct Bad {
    std::string d, s, message;
  } bad[] = {{"", "0.03", kDfixDistanceNotNumber},
             {"1,54", "0.03", kDfixDistanceNotNumber},
             {"1.54", "", kDfixEsdNotNumber},
             {"1.54", "0.o3", kDfixEsdNotNumber}};
  // A comma, a letter or an empty field each give one message. The header keeps 12 rows and both
  // picks stay.
  for (const auto &b : bad) {
    ws = WithMode(MouseMode::DFIX, {{1, 1}, {1, 2}});
    r = ApplyButton(ws, {4, 3, b.d, b.s});
    ASSERT_EQ(r.messages.size(), 1u) << b.d << "/" << b.s;
    EXPECT_EQ(r.messages[0], b.message);
    EXPECT_EQ(ws.Doc.HeaderCount, 12);
    EXPECT_EQ(ws.PickCount, 2); // kept for a second try
  }
  // A peak among the picks makes Apply write nothing and give no message.
  ws = WithMode(MouseMode::DFIX, {{1, 1}, {3, 1}}); // a peak: nothing, no message
  r = ApplyButton(ws, {4, 3, "1.5", "0.02"});
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(ws.Doc.HeaderCount, 12);
}

TEST(RestraintLines, BindAddsLineAndBond) {
  Workspace ws = WithMode(MouseMode::BIND, {{1, 3}, {1, 6}});
  ws.Bonds[1] = {{1, 2}};
  ApplyButton(ws, {});
  EXPECT_EQ(ws.Doc.HeaderLines[7], "BIND C3 C6");
  ASSERT_EQ(ws.Bonds[1].size(), 2u);
  // The new bond is appended after the existing {1,2}.
  EXPECT_EQ(ws.Bonds[1][1], (std::array<int, 2>{3, 6}));
  ws = WithMode(MouseMode::BIND, {{1, 3}, {2, 1}}); // a hydrogen atom: nothing
  ApplyButton(ws, {});
  EXPECT_EQ(ws.Doc.HeaderCount, 12);
  ws = WithMode(MouseMode::BIND, {{1, 3}, {1, 4}});
  // With no room for another bond, Apply throws CapacityError before it inserts the BIND line.
  ws.Limits.ConMax = 0;
  EXPECT_THROW(ApplyButton(ws, {}), common::CapacityError);
  EXPECT_EQ(ws.Doc.HeaderCount, 12);
}

TEST(RestraintLines, FullHeaderRefusesAndNothingPickedDoesNothing) {
  Workspace ws = WithMode(MouseMode::SADI, {{1, 1}, {1, 2}});
  // CmdMax 11 is already below the 12 header rows, so Apply throws before writing a line or
  // setting an AFIX group.
  ws.Limits.CmdMax = 11;
  EXPECT_THROW(ApplyButton(ws, {}), common::CapacityError);
  EXPECT_EQ(ws.Doc.HeaderCount, 12);
  EXPECT_EQ(ws.AtomAfixGroup[1], 0);

  ws = WithMode(MouseMode::SADI, {});
  ws.UnitCounts[1] = 99;
  // With nothing picked Apply does not run at all, so the planted 99 survives.
  EXPECT_FALSE(ApplyButton(ws, {}).ran);
  EXPECT_DOUBLE_EQ(ws.UnitCounts[1], 99); // not even the recount
  ws = WithMode(MouseMode::Distance, {{1, 1}});
  // Distance with one pick runs, and its recount overwrites the planted 99.
  EXPECT_TRUE(ApplyButton(ws, {}).ran);
  EXPECT_DOUBLE_EQ(ws.UnitCounts[1], 22); // the tail counts the cell contents
}
