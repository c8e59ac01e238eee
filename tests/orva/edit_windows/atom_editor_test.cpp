// The one-atom editor's fields and write-back, and the parameter setter.
#include "orva/editing/atom_editor.h"

#include "common/errors.h"
#include "editing_fixture.h"
#include "orva/editing/selection.h"

#include <gtest/gtest.h>

using namespace orva;

// Load reads from the workspace and nothing else: the label goes to field 21, the SFAC number to
// 22, x to 1 and U11 to 5. U11 = 0.0512345678 is shown with six significant digits as 0.0512346.
// Atom 2 is isotropic, so fields 6 to 10 stay empty instead of showing zero. EditorKindMax is 2
// while the structure has hydrogens and 1 once AsymHCount is 0.
TEST(AtomEditor, LoadShowsIsotropicAtomsWithoutAnisotropicFields) {
  Workspace ws = editingtest::SmallStructure();
  ws.AtomU11[2] = 0.0512345678;
  AtomEditorFields f = LoadAtomFields(ws, 1, 2);
  EXPECT_EQ(f[21], "C2");
  EXPECT_EQ(f[22], "1");
  EXPECT_EQ(f[1], "0.2");
  EXPECT_EQ(f[5], "0.0512346");
  for (int p = 6; p <= 10; ++p)
    EXPECT_EQ(f[p], "");
  EXPECT_EQ(EditorKindMax(ws), 2);
  ws.AsymHCount = 0;
  EXPECT_EQ(EditorKindMax(ws), 1);
}

TEST(AtomEditor, WriteBackRenamesChecksAndKeepsUntouchedValuesWhole) {
  Workspace ws = editingtest::SmallStructure();
  ws.FracY[1][1] = 0.123456789;
  // The view position follows the coordinates through the cell corners (a 10 A cube here).
  ws.RefPoints.X[2][2] = 10;
  ws.RefPoints.Y[2][4] = 10;
  ws.RefPoints.Z[2][5] = 10;
  // With the origin drawn at x = -1 in the 10 A cube, x = 0.25 gives CartX = 0.25 * 10 - 1 = 1.5.
  ws.RefPoints.X[2][9] = -1;
  AtomEditorFields f = LoadAtomFields(ws, 1, 1);
  // Labels are upper-cased before the clash check, so "c3" meets the existing C3.
  f[21] = "c3"; // used already
  f[1] = "0.25";
  AtomWriteResult r = WriteAtomFields(ws, 1, 1, f);
  EXPECT_EQ(r.message, kNameInUse);
  // A refused label stops only the rename. The other fields are still written, so x becomes 0.25
  // and r.written is true.
  EXPECT_TRUE(r.written);
  EXPECT_EQ(ws.AtomLabels[1], "C1");
  EXPECT_DOUBLE_EQ(ws.FracX[1][1], 0.25);
  EXPECT_DOUBLE_EQ(ws.FracY[1][1], 0.123456789); // shown cut, kept whole
  EXPECT_DOUBLE_EQ(ws.CartX[1][1], 1.5);

  // "c12" is free. It is stored as C12, and r.renamed carries one pair whose OldLabel is C1.
  f[21] = "c12";
  r = WriteAtomFields(ws, 1, 1, f);
  ASSERT_EQ(r.renamed.size(), 1u);
  EXPECT_EQ(r.renamed[0].OldLabel, "C1");
  EXPECT_EQ(ws.AtomLabels[1], "C12");

  // A bad field changes nothing at all.
  f = LoadAtomFields(ws, 1, 2);
  f[2] = "0.3";
  // Every field is converted before anything is stored. The bad field 23 throws even though y =
  // 0.3 was set first, and y keeps 0.1.
  f[23] = "one";
  EXPECT_THROW(WriteAtomFields(ws, 1, 2, f), common::ConversionError);
  EXPECT_DOUBLE_EQ(ws.FracY[1][2], 0.1);
  // An SFAC number outside the list is refused.
  f = LoadAtomFields(ws, 1, 2);
  // 7 lies past the SFAC list, so a message comes back and the element stays 1.
  f[22] = "7";
  EXPECT_FALSE(WriteAtomFields(ws, 1, 2, f).message.empty());
  EXPECT_EQ(ws.AtomElem[2], 1);
}

namespace {
// Free variable 1 (the scale factor) is 1 and free variable 2 is 0.75. Each (kind, index) pair is
// picked in the order given.
Workspace Picked(std::vector<std::array<int, 2>> picks) {
  Workspace ws = editingtest::SmallStructure();
  ws.FvarCount = 2;
  ws.FvarValues[1] = 1;
  ws.FvarValues[2] = 0.75;
  for (auto p : picks)
    Pick(ws, p[0], p[1]);
  return ws;
}
} // namespace

TEST(ParameterSetter, TheFourWays) {
  {
    Workspace ws = Picked({{1, 1}, {1, 2}, {1, 3}});
    // Code -21 means 1 - fv(2), so each picked occupancy becomes 1 - 0.75 = 0.25 and the code is
    // stored with it. A successful set also clears the picks.
    SetterResult r = SetParameterOfPicks(ws, 4, SetterWay::UsePreDefined, "-21", "0.75");
    EXPECT_TRUE(r.changed);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_DOUBLE_EQ(ws.AtomOcc[i], 0.25);
      EXPECT_DOUBLE_EQ(ws.ParamCodes[1][i][4], -21);
    }
    EXPECT_EQ(ws.PickCount, 0);
  }
  {
    Workspace ws = Picked({{1, 1}, {1, 2}});
    // A third free variable is added with value 0.6, and code 31 ties the occupancy to it: 1 *
    // fv(3) = 0.6.
    SetParameterOfPicks(ws, 4, SetterWay::AddNewFvar, "31", "0.6");
    EXPECT_EQ(ws.FvarCount, 3);
    EXPECT_DOUBLE_EQ(ws.AtomOcc[2], 0.6);
    EXPECT_DOUBLE_EQ(ws.ParamCodes[1][2][4], 31);
  }
  {
    Workspace ws = Picked({{1, 1}});
    // With None, the occupancy and code keep their starting values of 0.5 and 10.
    SetParameterOfPicks(ws, 4, SetterWay::None, "21", "0.3");
    EXPECT_DOUBLE_EQ(ws.AtomOcc[1], 0.5);
    EXPECT_DOUBLE_EQ(ws.ParamCodes[1][1][4], 10);
  }
  {
    Workspace ws = Picked({{1, 1}, {3, 1}});
    SetParameterOfPicks(ws, 1, SetterWay::FixedValue, "10.0", "0.125");
    EXPECT_DOUBLE_EQ(ws.FracX[1][1], 0.125);
    EXPECT_DOUBLE_EQ(ws.ParamCodes[1][1][1], 10);
    EXPECT_DOUBLE_EQ(ws.FracX[3][1], 0.125); // a peak moves but carries no code
  }
  {
    Workspace ws = Picked({{3, 1}});
    const double occ = ws.AtomOcc[1];
    // Only a peak is picked, so non-H atom 1, which shares index 1, keeps its occupancy.
    SetParameterOfPicks(ws, 4, SetterWay::UnfixedValue, "0.0", "0.9");
    EXPECT_DOUBLE_EQ(ws.AtomOcc[1], occ);
  }
}

TEST(ParameterSetter, RefusalsChangeNothing) {
  struct Case {
    int p;
    SetterWay way;
    const char *edit2, *edit4, *message;
    bool close;
  } cases[] = {
      {6, SetterWay::UsePreDefined, "21", "0.7", kSetterHAniso, true},
      {4, SetterWay::UsePreDefined, "", "0.7", kSetterNotDefined, false},
      {4, SetterWay::UsePreDefined, "41", "0.7", "New FVAR should be added before assigning it!!",
       false},
      {4, SetterWay::UsePreDefined, "11", "0.7", "New FVAR should be added before assigning it!!",
       false},
  };
  for (const auto &c : cases) {
    // One atom and one hydrogen are picked, so the parameter-6 case has a hydrogen to refuse on.
    // Code 41 needs fv(4), but only two free variables exist. Code 11 points at the scale factor
    // and gets the same message.
    Workspace ws = Picked({{1, 1}, {2, 1}});
    SetterResult r = SetParameterOfPicks(ws, c.p, c.way, c.edit2, c.edit4);
    EXPECT_EQ(r.message, c.message) << c.edit2;
    EXPECT_EQ(r.close, c.close);
    EXPECT_FALSE(r.changed);
    EXPECT_DOUBLE_EQ(ws.ParamCodes[1][1][c.p], 0);
    EXPECT_EQ(ws.PickCount, 2);
  }
}
