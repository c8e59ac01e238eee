// The fixing window's code edits, decoding and printed lists.
#include "orva/editing/fixing_codes.h"

#include "common/errors.h"
#include "editing_fixture.h"
#include "orva/shelx/fvar_refresh.h"

#include <gtest/gtest.h>

using namespace orva;

namespace {
// Free variable 1 is 0.9 and free variable 2 is 0.75; the expected values below are derived from
// 0.75.
Workspace WithFreeVariables() {
  Workspace ws = editingtest::SmallStructure();
  ws.FvarCount = 2;
  ws.FvarValues[1] = 0.9;
  ws.FvarValues[2] = 0.75;
  return ws;
}
} // namespace

// Worked values: 21 gives 1 x fv(2) = 0.75, -21 gives 1 - 0.75 = 0.25, and 20.5 gives 0.5 x 0.75.
// Code 31 names free variable 3, beyond FvarCount 2, so it is refused and the occupancy stays at
// 1.0.
TEST(FixingCodes, CellCodesDecodeTheirParameter) {
  struct Case {
    int row, col;
    const char *code;
    const char *refusal;
    double value; // of the parameter afterwards
  } cases[] = {
      {1, 4, "21", "", 0.75},  // sof tied to free variable 2
      {2, 4, "-21", "", 0.25}, // and its complement
      {3, 4, "10", "", 1.0},   // fixed: the value stays
      {4, 4, "31", kNewFvarFirst, 1.0},
      {5, 4, "15", kNotACode, 1.0},
      {6, 4, "20.5", "", 0.5 * 0.75},
  };
  for (const auto &c : cases) {
    // A fresh workspace for each case, so no case sees the edits of an earlier one.
    Workspace ws = WithFreeVariables();
    EXPECT_EQ(ApplyCodeToCell(ws, c.row, c.col, c.code), c.refusal) << c.code;
    EXPECT_DOUBLE_EQ(ws.AtomOcc[c.row], c.value) << c.code;
  }
  // A hydrogen atom's U22 column keeps the code and decodes nothing.
  Workspace ws = WithFreeVariables();
  // Row AsymAtomCount + 1 is the first H atom, because the rows list the non-H atoms first. The
  // code lands in ParamCodes[2][1][6].
  ApplyCodeToCell(ws, ws.AsymAtomCount + 1, 6, "21");
  EXPECT_DOUBLE_EQ(ws.ParamCodes[2][1][6], 21);
  EXPECT_THROW(ApplyCodeToCell(ws, 1, 1, ""), common::ConversionError);
}

TEST(FixingCodes, GridShowsCutTextsAndTheModelKeepsWholeCodes) {
  Workspace ws = WithFreeVariables();
  ws.FvarCount = 3;
  ws.FvarValues[3] = 0.5;
  ws.ParamCodes[1][1][4] = -30.33333;
  ws.ParamCodes[1][2][4] = 21;
  EXPECT_EQ(CodeGridCell(ws, 0, 4), "sof_info");
  // Row 0 is the heading. The cell text is cut to -30.3333, while the model keeps -30.33333.
  EXPECT_EQ(CodeGridCell(ws, 1, 4), "-30.3333");
  // With seven non-H atoms, row 8 is the first H atom.
  EXPECT_EQ(CodeGridCell(ws, 8, 0), "H1");
  ReAssignFV1Click(ws);
  EXPECT_DOUBLE_EQ(ws.ParamCodes[1][1][4], -30.33333);
  // Free variables change: every tied parameter follows.
  ws.FvarValues[3] = 0.4;
  Update4Click(ws);
  // Decoding -30.33333: 30 names fv(3) and the sign takes the complement, so 0.33333 x (1 - 0.4) =
  // 0.33333 x 0.6.
  EXPECT_NEAR(ws.AtomOcc[1], 0.33333 * 0.6, 1e-12);
  EXPECT_DOUBLE_EQ(ws.AtomOcc[2], 0.75);
}

TEST(FixingCodes, FreeVariableEditsAndCapacity) {
  Workspace ws = WithFreeVariables();
  SetFreeVariable(ws, 1, "0.5"); // the scale factor is not taken from the list
  EXPECT_DOUBLE_EQ(ws.FvarValues[1], 0.9);
  SetFreeVariable(ws, 2, "0.6");
  EXPECT_DOUBLE_EQ(ws.FvarValues[2], 0.6);
  AddFreeVariable(ws, "0.3");
  EXPECT_EQ(ws.FvarCount, 3);
  EXPECT_THROW(AddFreeVariable(ws, "x"), common::ConversionError);
  // Fills the list; the next add is refused with CapacityError.
  ws.FvarCount = static_cast<int>(ws.FvarValues.size()) - 1;
  EXPECT_THROW(AddFreeVariable(ws, "0.1"), common::CapacityError);
}

TEST(FixingCodes, PrintedLists) {
  Workspace ws = WithFreeVariables();
  ws.AsymAtomCount = 3;
  ws.AsymHCount = 0;
  auto lines = FixingPrintLines(ws);
  ASSERT_EQ(lines.size(), 2u + 3 + 5 + 4 + 1);
  EXPECT_EQ(lines[0], " List of Free Variables");
  EXPECT_EQ(lines[1], std::string(22, '_'));
  EXPECT_EQ(lines[2], "No.       FVAR      ");
  EXPECT_EQ(lines[4], "2         0.75      ");
  EXPECT_EQ(lines[8], " Fixing and FVAR Information");
  for (size_t i = 10; i < 14; ++i)
    EXPECT_EQ(lines[i].size(), 110u);
  EXPECT_EQ(lines[10].substr(0, 20), "Label     X_info    ");
  EXPECT_EQ(lines.back(), std::string(110, '_'));
}

TEST(FixingCodes, TypedFreeVariablesRoundHalfAwayFromZeroToFiveDecimals) {
  Workspace ws = WithFreeVariables();
  SetFreeVariable(ws, 2, "1.000005"); // just below 1.000005 in binary
  // Expects 1.00001 even though the double lies just below the midpoint, so the rounding cannot
  // rest on the binary value alone. -0.123455 rounds away from zero to -0.12346.
  EXPECT_EQ(ws.FvarValues[2], 1.00001);
  AddFreeVariable(ws, "-0.123455");
  EXPECT_EQ(ws.FvarValues[3], -0.12346);
}
