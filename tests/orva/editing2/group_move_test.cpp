// The group move by symmetry (search, preview, commit, undo), moving peaks and the
// maintenance access name.
#include "orva/editing/apply.h"
#include "orva/editing/group_move.h"
#include "orva/editing/maintenance_access.h"
#include "orva/editing/selection.h"
#include "orva/view/navigation.h"
#include "orva/view/unit_cell.h"

#include "../editing/editing_fixture.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace orva;

namespace {

SymmetryOperator Inversion() {
  SymmetryOperator op;
  for (int r = 0; r < 3; ++r)
    op.R[r][r] = -1;
  return op;
}

// P-1 with C1..C4 together near the origin, and C5, C6 a group whose inversion with shift
// (1, 0, 1) lies next to them.
Workspace P1bar() {
  Workspace ws = editingtest::SmallStructure();
  ws.Symmetry.Operators = {SymmetryOperator{}, Inversion()};
  const double f[6][3] = {{0.10, 0.10, 0.10}, {0.20, 0.10, 0.10},  {0.10, 0.20, 0.10},
                          {0.20, 0.20, 0.15}, {0.85, -0.12, 0.88}, {0.80, -0.18, 0.85}};
  for (int i = 1; i <= 6; ++i) {
    ws.FracX[1][i] = f[i - 1][0];
    ws.FracY[1][i] = f[i - 1][1];
    ws.FracZ[1][i] = f[i - 1][2];
  }
  ws.AsymAtomCount = ws.AtomCount = 6;
  ws.AsymHCount = ws.HCount = 0;
  ws.AsymPeakCount = ws.PeakCount = 0;
  UnitCellClick(ws);
  DetectMaxMin(ws);
  return ws;
}

void Select(Workspace &ws, std::initializer_list<PickEntry> entries) {
  ws.PickCount = 0;
  for (const auto &e : entries)
    Pick(ws, e[0], e[1]);
}

ApplyResult SearchFor(Workspace &ws) {
  ws.Mouse.Mode = MouseMode::MoveGrp;
  ws.Modes.MoveGrp = true;
  return ApplyButton(ws, {});
}

// The preview as the window shows it after Apply.
void ShowPreview(Workspace &ws, const SymmetryMove &m) {
  ws.SpaceGroup.Operator = m.op;
  ws.SpaceGroup.Shift = m.shift;
  ASSERT_TRUE(GroupMovePreview(ws));
}

} // namespace

TEST(GroupMove, SearchFindsTheInversionNextToTheRestAndKeepsAGroupInPlace) {
  Workspace ws = P1bar();
  Select(ws, {{1, 5}, {1, 6}});
  ApplyResult r = SearchFor(ws);
  ASSERT_TRUE(r.groupMove.has_value());
  EXPECT_EQ(r.groupMove->op, 2);
  EXPECT_EQ(r.groupMove->shift, (std::array<int, 3>{1, 0, 1}));
  EXPECT_EQ(ws.PickCount, 2); // the selection is kept for the commit
  EXPECT_EQ(ws.FracX[1][5], 0.85);

  // A group already next to its destination keeps operator 1 without a shift.
  Select(ws, {{1, 2}});
  ws.PickList2[1] = {1, 1};
  ws.PickCount2 = 1;
  r = SearchFor(ws);
  ASSERT_TRUE(r.groupMove.has_value());
  EXPECT_EQ(r.groupMove->op, 1);
  EXPECT_EQ(r.groupMove->shift, (std::array<int, 3>{0, 0, 0}));

  // Every atom in the group and no destination: no target point.
  ws.PickCount2 = 0;
  Select(ws, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}});
  r = SearchFor(ws);
  EXPECT_FALSE(r.groupMove.has_value());
  EXPECT_EQ(r.messages,
            std::vector<std::string>{"Pick a destination atom, or leave atoms out of the group!"});
}

TEST(GroupMove, CommitOnceUndoInTheTurnedViewAndTheMessagesAfterRelease) {
  Workspace ws = P1bar();
  ws.AtomAniso[5] = 1;
  ws.AtomU12[5] = 0.01;
  Select(ws, {{1, 5}, {1, 6}});
  const SymmetryMove m = *SearchFor(ws).groupMove;
  ShowPreview(ws, m);
  EXPECT_TRUE(ws.UndoMoveAvailable);
  // The preview draws the group where the move takes it; the fractions stay.
  const auto moved = ViewImageOf(ws, {-0.85 + 1, 0.12, -0.88 + 1});
  EXPECT_NEAR(ws.CartX[1][5], moved[0], 1e-12);
  EXPECT_EQ(ws.FracX[1][5], 0.85);

  GroupMoveCommand c = CommitGroupMove(ws);
  EXPECT_TRUE(c.changed);
  EXPECT_NEAR(ws.FracX[1][5], 0.15, 1e-12);
  EXPECT_NEAR(ws.FracY[1][5], 0.12, 1e-12);
  EXPECT_NEAR(ws.FracZ[1][5], 0.12, 1e-12);
  EXPECT_DOUBLE_EQ(ws.AtomU12[5], 0.01); // the inversion leaves U as it is
  EXPECT_FALSE(ws.UndoMoveAvailable);
  c = CommitGroupMove(ws); // a second commit does nothing
  EXPECT_FALSE(c.changed);
  EXPECT_NEAR(ws.FracX[1][5], 0.15, 1e-12);

  // Undo after turning the view: the group returns to its place in the turned view.
  ShowPreview(ws, {2, {0, 0, 0}, 0});
  RotateAboutZ(ws, 0.5);
  RotateAboutY(ws, -0.3);
  c = UndoGroupMove(ws);
  EXPECT_TRUE(c.changed);
  const auto back = ViewImageOf(ws, {0.15, 0.12, 0.12});
  EXPECT_NEAR(ws.CartX[1][5], back[0], 1e-12);
  EXPECT_NEAR(ws.CartY[1][5], back[1], 1e-12);
  EXPECT_NEAR(ws.CartZ[1][5], back[2], 1e-12);

  // A preview whose group is no longer picked: both buttons only speak.
  ShowPreview(ws, {2, {0, 0, 0}, 0});
  ReleaseSelection(ws);
  EXPECT_EQ(CommitGroupMove(ws).message, kUpdateWhileSelected);
  EXPECT_EQ(UndoGroupMove(ws).message, kUndoAfterRelease);
  EXPECT_NEAR(ws.FracX[1][5], 0.15, 1e-12);
  // Outside the MoveGrp mode nothing happens and nothing is said.
  Select(ws, {{1, 5}});
  ws.Mouse.Mode = MouseMode::Name;
  EXPECT_EQ(CommitGroupMove(ws).message, "");
  EXPECT_FALSE(CommitGroupMove(ws).changed);
}

TEST(GroupMove, PeaksMoveByWholeCellsToTheNearestAtom) {
  Workspace ws = P1bar();
  ws.Symmetry.Operators = {SymmetryOperator{}}; // P1
  ws.AsymPeakCount = ws.PeakCount = 2;
  const double peaks[2][3] = {{1.12, -0.9, 2.1}, {0.21, 0.2, 0.16}};
  for (int p = 1; p <= 2; ++p) {
    ws.FracX[3][p] = peaks[p - 1][0];
    ws.FracY[3][p] = peaks[p - 1][1];
    ws.FracZ[3][p] = peaks[p - 1][2];
  }
  DetectMaxMin(ws);
  MovePeaksNearModel(ws);
  EXPECT_NEAR(ws.FracX[3][1], 0.12, 1e-12);
  EXPECT_NEAR(ws.FracY[3][1], 0.1, 1e-12);
  EXPECT_NEAR(ws.FracZ[3][1], 0.1, 1e-12);
  EXPECT_EQ(ws.FracX[3][2], 0.21); // already nearest: the identity stays
  const auto image = ViewPositionOf(ws, {0.12, 0.1, 0.1});
  EXPECT_NEAR(ws.CartX[3][1], image[0], 1e-12);

  // Without non-hydrogen atoms there is nothing to move towards.
  ws.AsymAtomCount = ws.AtomCount = 0;
  ws.FracX[3][2] = 5.21;
  MovePeaksNearModel(ws);
  EXPECT_EQ(ws.FracX[3][2], 5.21);
}

TEST(MaintenanceAccess, ThePickedNameMustEqualTheSettingExactly) {
  testsupport::TempDir dir;
  EXPECT_EQ(ReadMaintenanceAccessName(dir.path()), "");
  EXPECT_FALSE(MaintenanceNameMatches("/x/", ""));
  common::WriteLines(MaintenanceSettingsFile(dir.path()), {"Key4Test9Access1#"});
  const std::string name = ReadMaintenanceAccessName(dir.path());
  EXPECT_EQ(name, "Key4Test9Access1#");
  EXPECT_TRUE(MaintenanceNameMatches(dir.path() / "sub" / "Key4Test9Access1#", name));
  EXPECT_FALSE(MaintenanceNameMatches(dir.path() / "key4test9access1#", name));
  EXPECT_FALSE(MaintenanceNameMatches(dir.path() / "Key4Test9Access1#.txt", name));
}
