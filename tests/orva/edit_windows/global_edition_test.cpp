// Global edition's lists and operations, and the overall shift.
#include "orva/editing/global_edition.h"
#include "orva/editing/picking.h"

#include "common/errors.h"
#include "editing_fixture.h"

#include <gtest/gtest.h>

using namespace orva;

TEST(GlobalEditionLists, AddOnlyNewAtomsAndRemoveBlocks) {
  Workspace ws = editingtest::SmallStructure();
  // Ten rows: seven non-H atoms then three H atoms, each as {label, kind, index}; atoms[7] is H1,
  // of kind 2 and index 1.
  auto atoms = GlobalAtomRows(ws);
  ASSERT_EQ(atoms.size(), 10u);
  EXPECT_EQ(atoms[7], (GlobalRow{"H1", "2", "1"}));
  // A single empty row stands for the empty list. The first AddRows replaces it, which is why the
  // size stays at 1.
  std::vector<GlobalRow> list{GlobalRow{}};
  AddRows(list, {atoms[1]});
  AddRows(list, {atoms[1]}); // already there
  ASSERT_EQ(list.size(), 1u);
  // atoms[1] is already present, so only atoms[0] and atoms[2] are appended, giving 3 rows.
  AddRows(list, {atoms[0], atoms[1], atoms[2]});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], atoms[0]);
  EXPECT_EQ(list[2], atoms[2]);
  // Removing rows 0 to 2 clears every row, and IsEmptyList then holds.
  RemoveRows(list, 0, 2);
  EXPECT_TRUE(IsEmptyList(list));
  EXPECT_EQ(HydrogenRows(atoms).size(), 3u);
}

TEST(GlobalEdition, SetFvarCodesAndDecodes) {
  struct Case {
    const char *code;
    double occ;
    const char *message;
  } cases[] = {{"21", 0.7, ""}, {"-21", 0.3, ""}, {"31", 1.0, kFvarFirstDefined}};
  for (const auto &c : cases) {
    Workspace ws = editingtest::SmallStructure();
    ws.FvarCount = 2;
    ws.FvarValues[2] = 0.7;
    GlobalInputs in;
    in.code = c.code;
    GlobalResult r = ApplyGlobal(ws, GlobalOp::SetFvar, {{"C1", "1", "1"}, {"H1", "2", "1"}}, in);
    EXPECT_DOUBLE_EQ(ws.AtomOcc[1], c.occ) << c.code;
    EXPECT_DOUBLE_EQ(ws.HOcc[1], c.occ) << c.code;
    EXPECT_EQ(r.messages.empty() ? "" : r.messages[0], std::string(c.message));
  }
  // An H atom with an anisotropic parameter stops the operation at that atom.
  Workspace ws = editingtest::SmallStructure();
  ws.FvarCount = 2;
  GlobalInputs in;
  in.param = 6;
  // H1 comes first in the list, so the refusal at parameter 6 leaves C1, listed after it, without
  // a code as well.
  GlobalResult r = ApplyGlobal(ws, GlobalOp::SetFvar, {{"H1", "2", "1"}, {"C1", "1", "1"}}, in);
  EXPECT_EQ(r.messages, std::vector<std::string>{kGlobalHAniso});
  EXPECT_DOUBLE_EQ(ws.ParamCodes[2][1][6], 0);
  EXPECT_DOUBLE_EQ(ws.ParamCodes[1][1][6], 0);
  // The empty list converts nothing.
  EXPECT_THROW(ApplyGlobal(ws, GlobalOp::FixXYZ, {GlobalRow{}}, in), common::ConversionError);
}

TEST(GlobalEdition, FixReleaseIsoAndDeleteAllHs) {
  Workspace ws = editingtest::SmallStructure();
  ws.AtomAfixGroup[2] = 3;
  ws.HAfixGroup[1] = ws.HAfixGroup[2] = 3;
  ws.AtomAniso[1] = 1;
  ws.AtomU22[1] = 0.04;
  ws.ParamCodes[1][1][7] = 21;
  GlobalInputs in;
  // Expects code 10 on every Uij parameter (5 to 10), including the 21 set at parameter 7.
  ApplyGlobal(ws, GlobalOp::FixAllUij, {{"C1", "1", "1"}}, in);
  for (int p = 5; p <= 10; ++p)
    EXPECT_DOUBLE_EQ(ws.ParamCodes[1][1][p], 10);
  // Releasing C2 clears its AFIX group and also HAfixGroup for H1 and H2, which share group 3.
  ApplyGlobal(ws, GlobalOp::ReleaseAfix, {{"C2", "1", "2"}}, in);
  EXPECT_EQ(ws.AtomAfixGroup[2], 0);
  EXPECT_EQ(ws.HAfixGroup[1], 0);
  EXPECT_EQ(ws.HAfixGroup[2], 0);
  GlobalResult r =
      ApplyGlobal(ws, GlobalOp::AnisoIntoIso, {{"C1", "1", "1"}, {"H1", "2", "1"}}, in);
  EXPECT_EQ(r.messages, std::vector<std::string>{kIsoTreated});
  EXPECT_EQ(ws.AtomAniso[1], 0);
  EXPECT_DOUBLE_EQ(ws.AtomU11[1], 0.05);
  EXPECT_DOUBLE_EQ(ws.AtomU22[1], 0);
  EXPECT_DOUBLE_EQ(ws.HUiso[1], 0.05);
  // Delete only marks the atom and asks the caller to run the deletion (runApplyDelete);
  // GlobalDelete does the compaction.
  r = ApplyGlobal(ws, GlobalOp::Delete, {{"C3", "1", "3"}}, in);
  EXPECT_TRUE(r.runApplyDelete);
  EXPECT_EQ(ws.DeleteMarks[1][3], 1);

  // Deleting every H atom keeps the instruction lines that stood before them.
  ws.HAnchor.assign(4, 0);
  ws.LinesBefore[1].resize(8);
  ws.LinesBefore[2].resize(4);
  // H1 rides on non-H atom 2, and its own lines (kind 2, index 1) hold a REM line and an AFIX
  // line.
  ws.HAnchor[1] = 2;
  ws.LinesBefore[2][1] = {"REM riding", "AFIX 43"};
  r = ApplyGlobal(ws, GlobalOp::DeleteAllHs, {GlobalRow{}}, in);
  EXPECT_TRUE(r.redraw);
  EXPECT_EQ(ws.AsymHCount, 0);
  // The REM line is expected to move before non-H atom 3, the atom that follows anchor C2, while
  // the AFIX line is not kept.
  EXPECT_EQ(ws.LinesBefore[1][3], std::vector<std::string>{"REM riding"});
}

TEST(GlobalEdition, DeleteCompactsOnlyTheMarkedAtoms) {
  // The main window's Name mode with O1 picked: neither the mode nor the pick runs.
  Workspace ws = editingtest::SmallStructure();
  ws.Mouse.Mode = MouseMode::Name;
  ws.PickCount = 1;
  // The pick is kind 1, index 7, which is O1.
  ws.PickList[1] = {1, 7};
  ws.SelFlags[1][7] = 1;
  ASSERT_TRUE(
      ApplyGlobal(ws, GlobalOp::Delete, {{"C1", "1", "1"}, {"H2", "2", "2"}}, {}).runApplyDelete);
  // Compacting after C1 and H2 were marked moves C2 to index 1 and O1 to index 6, leaves two H
  // atoms and clears the pick and its selection flag.
  ApplyResult r = GlobalDelete(ws, {});
  EXPECT_TRUE(r.ran);
  EXPECT_TRUE(r.fvarUpdate);
  EXPECT_EQ(ws.AtomLabels[1], "C2");
  EXPECT_EQ(ws.AsymAtomCount, 6);
  EXPECT_EQ(ws.AtomLabels[6], "O1");
  EXPECT_EQ(ws.AtomElem[6], 4);
  EXPECT_EQ(ws.AsymHCount, 2);
  EXPECT_EQ(ws.PickCount, 0);
  EXPECT_EQ(ws.SelFlags[1][7], 0);
  EXPECT_DOUBLE_EQ(ws.UnitCounts[1], 4 * 4.5); // five C, one of them half, four positions

  // With copies shown nothing goes, and no mark is left for a later delete.
  ws.AtomCount = 12;
  ApplyGlobal(ws, GlobalOp::Delete, {{"C2", "1", "1"}}, {});
  r = GlobalDelete(ws, {});
  EXPECT_EQ(r.messages, std::vector<std::string>{kExpandedDenied});
  EXPECT_FALSE(r.ran);
  EXPECT_EQ(ws.AtomLabels[1], "C2");
  EXPECT_EQ(ws.DeleteMarks[1][1], 0);
}

TEST(GlobalEditionLists, ChosenAtomsFollowTheRefilledList) {
  const std::vector<GlobalRow> atoms{{"C2", "1", "1"}, {"C9", "1", "2"}, {"O1", "1", "3"},
                                     {"C5", "1", "4"}, {"C5", "1", "5"}, {"H1", "2", "1"}};
  // Same row; moved up after a deletion; renamed (gone); a label residues repeat; an H atom.
  const std::vector<GlobalRow> chosen{
      {"C2", "1", "1"}, {"O1", "1", "4"}, {"C3", "1", "2"}, {"C5", "1", "6"}, {"H1", "2", "1"}};
  // Rows are matched by label and kind, and the index follows the new position (O1 4 to 3). C3 is
  // absent and C5 matches two rows, so both are dropped.
  EXPECT_EQ(FollowRows(chosen, atoms),
            (std::vector<GlobalRow>{{"C2", "1", "1"}, {"O1", "1", "3"}, {"H1", "2", "1"}}));
  // When nothing is matched, the result is the one-empty-row list.
  EXPECT_EQ(FollowRows({{"C3", "1", "2"}}, atoms), std::vector<GlobalRow>{GlobalRow{}});
  EXPECT_EQ(FollowRows({GlobalRow{}}, atoms), std::vector<GlobalRow>{GlobalRow{}});
}

TEST(OverallShift, MovesEverythingAndDropsCopies) {
  Workspace ws = editingtest::SmallStructure();
  ws.AtomCount = 12;
  // Adds (1, 0, -1) to every fractional coordinate and drops the copies. C1 x is 0.1 + 1 = 1.1,
  // and O1 z is 0.1 - 1 = -0.9. The fixture never sets H3 x or peak 2 z, so they become 1.0 and
  // -1.0.
  ShiftAllCoordinates(ws, 1, 0, -1);
  EXPECT_EQ(ws.AtomCount, ws.AsymAtomCount);
  EXPECT_DOUBLE_EQ(ws.FracX[1][1], 1.1);
  EXPECT_DOUBLE_EQ(ws.FracZ[1][7], -0.9);
  EXPECT_DOUBLE_EQ(ws.FracX[2][3], 1.0);
  EXPECT_DOUBLE_EQ(ws.FracZ[3][2], -1.0);
}

TEST(OverallShift, NamesOnlyTheAtomsWhoseShiftedCoordinatesAreFreeVariables) {
  Workspace ws = editingtest::SmallStructure();
  ws.ParamCodes[1][2][3] = -31; // z of C2
  ws.ParamCodes[2][3][2] = 21;  // y of H3
  ws.ParamCodes[1][4][1] = 10;  // x of C4 only fixed: written as 10 + x, so it moves
  // Only C4 x carries a code on the shifted axis, and a bare 10 is not a free variable, so no atom
  // is named. A zero shift names nothing either.
  EXPECT_EQ(ShiftTiedMessage(ws, 1, 0, 0), "");
  EXPECT_EQ(ShiftTiedMessage(ws, 0, 0, 0), "");
  EXPECT_EQ(ShiftTiedMessage(ws, 0, -1, 0), std::string(kShiftTiedCoordinates) + "H3");
  // With all three axes shifted, C2 (z) and H3 (y) are named in index order of kind.
  EXPECT_EQ(ShiftTiedMessage(ws, 1, 1, 1), std::string(kShiftTiedCoordinates) + "C2 H3");
}
