// Mouse modes, the Rotate overlay, the drag steps and the selection commands.
#include "orva/editing/mouse_modes.h"
#include "orva/editing/selection.h"

#include "common/text_file.h"
#include "editing_fixture.h"
#include "support/temp_dir.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orva;
using editingtest::SmallStructure;

// The pick is made while Rotate is still on. Choosing DFIX must still drop it, clear both Rotate
// flags and Panel2, and report the inputs the mode needs.
TEST(MouseModes, ChoosingAModeLeavesRotateAndEmptiesTheSelection) {
  Workspace ws = SmallStructure();
  ws.Paths.CurrentFileName = "x.res";
  Pick(ws, 1, 1);
  EXPECT_TRUE(ws.Mouse.Rotate);
  ModeCommandEffects fx = RunModeCommand(ws, ModeCommand::DFIX1);
  EXPECT_FALSE(ws.Mouse.Rotate);
  EXPECT_FALSE(ws.Mouse.Rotate1);
  EXPECT_FALSE(ws.Mouse.Panel2Visible);
  EXPECT_EQ(ws.Mouse.Panel3Text, "DFIX");
  EXPECT_EQ(ws.Mouse.Mode, MouseMode::DFIX);
  EXPECT_EQ(ws.PickCount, 0);
  EXPECT_FALSE(IsPicked(ws, 1, 1));
  EXPECT_TRUE(fx.inputs.Edit9 && fx.inputs.Edit10);
  EXPECT_FALSE(fx.openPanel5);

  Pick(ws, 1, 2);
  // Adjust is the one mode choice here that leaves the current pick in place. HFIX then empties it
  // again.
  RunModeCommand(ws, ModeCommand::Adjust1); // Adjust keeps the selection
  EXPECT_EQ(ws.PickCount, 1);
  fx = RunModeCommand(ws, ModeCommand::HFIX1);
  EXPECT_EQ(ws.PickCount, 0);
  // HFIX asks for Form4, both spin boxes and Panel5, but not the distance box.
  EXPECT_TRUE(fx.showForm4 && fx.inputs.SpinEdit22 && fx.inputs.SpinEdit23 && fx.openPanel5);
  EXPECT_FALSE(fx.inputs.Edit9);
  EXPECT_EQ(RunModeCommand(ws, ModeCommand::Distance1).inputs, ModeInputs{});
  EXPECT_EQ(ws.Mouse.Panel3Text, "Dsitance");

  // With MoveGrp off, CheckDst leaves Dst off. Choosing the destination command turns it on and
  // Grp off. Any other mode then clears it.
  CheckDst(ws); // MoveGrp is off: "Dst" stays off
  EXPECT_FALSE(ws.Mouse.Dst);
  RunModeCommand(ws, ModeCommand::MoveGroupdefinedestination1);
  EXPECT_TRUE(ws.Mouse.Dst);
  EXPECT_FALSE(ws.Mouse.Grp);
  RunModeCommand(ws, ModeCommand::SADI1);
  EXPECT_FALSE(ws.Mouse.Dst);
  EXPECT_TRUE(ws.Modes.SADI);
}

TEST(MouseModes, RestoreModeMapsEveryItemToItsBox) {
  // Each command in the table is run on a fresh workspace. Its box is unchecked as a one-atom
  // command would leave it, and then restored. Four commands come back as None. Grp and Dst are
  // set only by their own two commands.
  for (const auto &info : ModeCommands()) {
    Workspace ws = SmallStructure();
    RunModeCommand(ws, info.command);
    UncheckModeBox(ws, ws.Mouse.Mode); // as a one-atom command leaves it
    RestoreMode(ws);
    const bool restores = info.command != ModeCommand::MemoSelection1 &&
                          info.command != ModeCommand::MemoUnselect1 &&
                          info.command != ModeCommand::PlaneCalculation1 &&
                          info.command != ModeCommand::AngleVec1vsVec2;
    EXPECT_EQ(ws.Mouse.Mode, restores ? info.box : MouseMode::None) << info.item;
    EXPECT_EQ(ws.Mouse.Grp, info.command == ModeCommand::MoveGroupdefinegroup1) << info.item;
    EXPECT_EQ(ws.Mouse.Dst, info.command == ModeCommand::MoveGroupdefinedestination1) << info.item;
  }
}

TEST(MouseModes, RotateOverlayKeepsAndRestoresTheSelection) {
  Workspace ws = SmallStructure();
  // In SADI the same atom may be picked twice, so C1, C2, C1 gives three entries.
  RunModeCommand(ws, ModeCommand::SADI1);
  Pick(ws, 1, 1);
  Pick(ws, 1, 2);
  Pick(ws, 1, 1);
  EnterRotate(ws);
  EXPECT_TRUE(ws.Mouse.Rotate && ws.Mouse.Panel2Visible && !ws.Mouse.Panel3Visible);
  // The mode stays SADI under the overlay. Releasing during Rotate empties only the live
  // selection, and LeaveRotate restores all three entries in their order.
  EXPECT_EQ(ws.Mouse.Mode, MouseMode::SADI); // waits underneath
  ReleaseSelection(ws);
  LeaveRotate(ws);
  EXPECT_FALSE(ws.Mouse.Rotate);
  EXPECT_EQ(ws.Mouse.Mode, MouseMode::SADI);
  ASSERT_EQ(ws.PickCount, 3);
  EXPECT_EQ(ws.PickList[3], (PickEntry{1, 1}));
  // Entering with nothing picked forgets an older copy.
  ReleaseSelection(ws);
  EnterRotate(ws);
  EXPECT_FALSE(ws.SelectionMemory.has_value());
  LeaveRotate(ws);
  EXPECT_EQ(ws.PickCount, 0);
}

TEST(MouseModes, InitGrphLeavesRotateAndTheSelection) {
  Workspace ws = SmallStructure();
  RunModeCommand(ws, ModeCommand::FLAT1);
  EnterRotate(ws);
  Pick(ws, 1, 4);
  // AtomCount is raised as if symmetry copies were shown. ResetModes cuts it back to
  // AsymAtomCount, keeps Rotate and the pick, and clears the mode, the checked item and the
  // caption.
  ws.AtomCount = 20;
  ResetModes(ws);
  EXPECT_TRUE(ws.Mouse.Rotate);
  EXPECT_EQ(ws.Mouse.Mode, MouseMode::None);
  EXPECT_EQ(ws.Mouse.Checked, ModeCommand::None);
  EXPECT_EQ(ws.Mouse.Panel3Text, "");
  EXPECT_EQ(ws.AtomCount, ws.AsymAtomCount);
  EXPECT_EQ(ws.PickCount, 1);
}

TEST(MouseModes, DragSteps) {
  ViewState v;
  DragInput in;
  in.buttonKind = 1;
  in.dx = 100;
  in.asymAtoms = 5; // counts as 20
  in.displayed = 50;
  in.width = 800;
  // A horizontal left drag turns by rotAngleM, whose sign follows dx, and leaves rotAngle at 0.
  DragStep s = ComputeDragStep(v, in);
  EXPECT_EQ(s.op, DragStep::RotateM);
  EXPECT_NEAR(s.rotAngleM, 0.4646, 1e-4);
  EXPECT_DOUBLE_EQ(s.rotAngle, 0);
  EXPECT_EQ(s.redrawPause, 99);
  in.dx = -100;
  EXPECT_NEAR(ComputeDragStep(v, in).rotAngleM, -0.4646, 1e-4);

  in.dx = 0;
  in.dy = 30;
  s = ComputeDragStep(v, in);
  EXPECT_EQ(s.op, DragStep::RX);
  // Vertical left drag: 30 / 57.2958 = 0.5236 rad, times 10 / 24 = 0.2182, times sqrt(20) =
  // 0.9757, divided by 7 = 0.1394. The 20 here is the floor on the atom count.
  EXPECT_NEAR(s.rotAngle, std::sqrt(20.0) * (30 / 57.29577951308232 * 10 / 24) / 7, 1e-12);

  in.buttonKind = 2; // right, mostly horizontal: about the viewing axis, against dx
  in.dx = 40;
  in.dy = 10;
  s = ComputeDragStep(v, in);
  EXPECT_EQ(s.op, DragStep::RZ);
  EXPECT_LT(s.rotAngle, 0);

  // Each row gives a button and an axis and the expected deltas of track sliders 4 to 8. For
  // ShiftXY, dy = 50 gives 0.63 x 50 x 200 / 800 = 7.875, which rounds to 8 and is applied as -8.
  struct Track {
    int button, axis;
    double dx, dy;
    DragStep::Op op;
    int t4, t5, t6, t7, t8;
  } tracks[] = {
      {1, 1, 100, 50, DragStep::ShiftXY, 16, -8, 0, 0, 0}, // Round(0.63*100*200/800) = 16
      {1, 2, 10, 100, DragStep::Zoom, 0, 0, 0, -38, 0},    // Round(-1.5*100*200/800) = -38 (even)
      {2, 1, 100, 10, DragStep::ShiftZ, 0, 0, 16, 0, 0},
      {2, 2, 0, -80, DragStep::Slab, 0, 0, 0, 0, 15}, // Round(1.5*80*100/800) = 15
      {1, 3, 100, 0, DragStep::None, 0, 0, 0, 0, 0},  // Ctrl: the press opened a menu
      {0, 0, 100, 0, DragStep::None, 0, 0, 0, 0, 0},  // no left or right press yet
  };
  // Only the button, the axis, dx and dy change per row. asymAtoms 5, displayed 50 and width 800
  // are carried over from above.
  for (const auto &t : tracks) {
    in.buttonKind = t.button;
    in.axis = t.axis;
    in.dx = t.dx;
    in.dy = t.dy;
    s = ComputeDragStep(v, in);
    EXPECT_EQ(s.op, t.op);
    EXPECT_EQ(std::vector<int>({s.track4, s.track5, s.track6, s.track7, s.track8}),
              std::vector<int>({t.t4, t.t5, t.t6, t.t7, t.t8}));
  }
}

TEST(Selection, RememberReselectAndInvert) {
  testsupport::TempDir dir;
  Workspace ws = SmallStructure();
  ws.Paths.WorkDir = dir.path();
  Pick(ws, 1, 3);
  Pick(ws, 2, 1);
  Pick(ws, 1, 1);
  MemSelect(ws);
  EXPECT_EQ(ws.PickCount, 0);
  // The file is the count on the first line, then one "kind TAB index" line per pick, in pick
  // order, each ended with CR LF.
  EXPECT_EQ(testsupport::ReadAll(dir / "selection_mem.txt"), "3\r\n1\t3\r\n2\t1\r\n1\t1\r\n");
  ReSelect(ws);
  ASSERT_EQ(ws.PickCount, 3);
  EXPECT_EQ(ws.PickList[1], (PickEntry{1, 3}));
  EXPECT_TRUE(IsPicked(ws, 2, 1));

  // A file from another structure of the folder names atoms that are not there.
  dir.Write("selection_mem.txt", "4\r\n1\t2 extra\r\n1\t99\r\n5\t1\r\n3\t2\r\n");
  // The file replaces the current picks. "1\t2 extra" is read as C2 with its tail ignored. Index
  // 99 and kind 5 name nothing and are skipped. Peak 2 is kept. So 2 picks remain and C3 is no
  // longer picked.
  ReSelect(ws);
  EXPECT_EQ(ws.PickCount, 2);
  EXPECT_EQ(ws.PickList[2], (PickEntry{3, 2}));
  EXPECT_FALSE(IsPicked(ws, 1, 3));

  // The inversion runs over atoms and hydrogens only, so the picked peak 2 is dropped rather than
  // inverted. The last entry is the last hydrogen, H3.
  ReverseSelection(ws); // peaks drop out: 6 + 3 atoms besides C2
  EXPECT_EQ(ws.PickCount, 9);
  EXPECT_FALSE(IsPicked(ws, 1, 2));
  EXPECT_FALSE(IsPicked(ws, 3, 2));
  EXPECT_EQ(ws.PickList[9], (PickEntry{2, 3}));

  MemUnselect(ws); // remembers C2 only; nothing picked
  EXPECT_EQ(ws.PickCount, 0);
  // The file then holds only the one atom or hydrogen that was not picked. Peak 2, also unpicked,
  // is not written.
  EXPECT_EQ(testsupport::ReadAll(dir / "selection_mem.txt"), "1\r\n1\t2\r\n");
  Pick(ws, 1, 5);
  ws.SelectionMemory = std::vector<PickEntry>{{1, 1}};
  // ClearSelection also forgets the remembered copy, so a later Rotate exit cannot restore C1.
  EXPECT_TRUE(ClearSelection(ws));
  EXPECT_EQ(ws.PickCount, 0);
  EXPECT_FALSE(ws.SelectionMemory.has_value());
  EXPECT_FALSE(IsPicked(ws, 1, 5));
}
