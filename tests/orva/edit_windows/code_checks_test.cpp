// One check for every window that takes a fixing code, the field ranges of the one-atom editor
// and the atom table, and what the fixing window and the parameter setter write back.
#include "common/number_text.h"
#include "orva/editing/atom_editor.h"
#include "orva/editing/atom_table.h"
#include "orva/editing/fixing_codes.h"
#include "orva/editing/selection.h"
#include "orva/shelx/free_variables.h"

#include "editing_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orva;

namespace {

// Free variable 2 only (0.75) besides the scale factor.
Workspace WithFreeVariable() {
  Workspace ws = editingtest::SmallStructure();
  ws.FvarCount = 2;
  ws.FvarValues[1] = 1;
  ws.FvarValues[2] = 0.75;
  return ws;
}

} // namespace

TEST(CodeChecks, EveryWindowTakesTheSameCodes) {
  struct Case {
    const char *code;
    bool taken;
  };
  // 0, 10, -10 and 10m + p (or its negative) with m >= 2 defined and 0 < |p| < 5, as SHELXL
  // reads them: 29.5 is -0.5 fv(3), 16 is -4 fv(2), 25 lies half-way between two readings.
  const Case cases[] = {{"0", true},     {"10", true},    {"-10", true},  {"21", true},
                        {"-21", true},   {"20.5", true},  {"19.9", true}, {"16", true},
                        {"-24.9", true}, {"29.5", false}, {"25", false},  {"25.1", false},
                        {"20", false},   {"-20", false},  {"30", false},  {"15", false},
                        {"11", false},   {"-15", false},  {"5", false},   {"31", false},
                        {"51", false},   {"40", false},   {"0.5", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    const double code = common::ParseDouble(c.code);
    EXPECT_EQ(CodeRefusal(code, 2).empty(), c.taken);

    // The fixing window: O1's occupancy (row 7, column 4).
    Workspace ws = WithFreeVariable();
    const std::string refusal = ApplyCodeToCell(ws, 7, 4, c.code);
    EXPECT_EQ(refusal.empty(), c.taken);
    if (!c.taken) {
      EXPECT_EQ(ws.ParamCodes[1][7][4], 0);
      EXPECT_EQ(ws.AtomOcc[7], 1.0);
    }

    // The one-atom editor: the sof code of C2; nothing is written when it is refused.
    ws = WithFreeVariable();
    AtomEditorFields f = LoadAtomFields(ws, 1, 2);
    f[14] = c.code;
    f[1] = "0.35";
    const AtomWriteResult w = WriteAtomFields(ws, 1, 2, f);
    EXPECT_EQ(w.written, c.taken) << w.message;
    if (!c.taken) {
      EXPECT_NE(w.message.find("sof"), std::string::npos) << w.message;
      EXPECT_EQ(ws.ParamCodes[1][2][4], 0);
      EXPECT_EQ(ws.FracX[1][2], 0.2);
    }

    // The parameter setter with "Use PreDefined".
    ws = WithFreeVariable();
    Pick(ws, NonH, 3);
    const bool tied = FreeVariableOf(code) >= 2;
    const SetterResult s = SetParameterOfPicks(ws, 4, SetterWay::UsePreDefined, c.code, "0.5");
    if (tied) {
      EXPECT_EQ(s.changed, c.taken) << s.message;
      if (!c.taken) {
        EXPECT_EQ(ws.ParamCodes[1][3][4], 0);
      }
    }
  }
  // "Use PreDefined" offers the last free variable, never the scale factor (11).
  EXPECT_EQ(PreDefinedCode(3), "31");
  EXPECT_EQ(PreDefinedCode(1), "");
}

TEST(CodeChecks, EditorAndTableTakeOnlyTheOwnGroupAnisoAndSfacThatExist) {
  Workspace ws = WithFreeVariable();
  ws.AfixGroupCount = 2;
  ws.AtomAfixGroup[1] = 1;
  ws.HAfixGroup[1] = 1;
  struct Field {
    int field;
    const char *text;
    const char *named; // in the refusal
  };
  // The AFIX field takes 0 or the atom's own group: moving an atom into another group would
  // split that group in the saved file.
  for (const Field &c : {Field{24, "99", "AFIX"}, Field{24, "-3", "AFIX"}, Field{24, "2", "AFIX"},
                         Field{24, "1", "AFIX"}, Field{22, "5", "SFAC"}, Field{22, "0", "SFAC"}}) {
    SCOPED_TRACE(c.text);
    Workspace w = ws;
    AtomEditorFields f = LoadAtomFields(w, 1, 2);
    f[static_cast<size_t>(c.field)] = c.text;
    f[2] = "0.3";
    const AtomWriteResult r = WriteAtomFields(w, 1, 2, f);
    EXPECT_FALSE(r.written);
    EXPECT_NE(r.message.find(c.named), std::string::npos) << r.message;
    EXPECT_EQ(w.FracY[1][2], 0.1);
    EXPECT_EQ(w.AtomAfixGroup[2], 0);
  }
  // The atom's own group, or 0, is taken.
  AtomEditorFields f = LoadAtomFields(ws, 2, 1);
  f[24] = "2";
  EXPECT_FALSE(WriteAtomFields(ws, 2, 1, f).written);
  EXPECT_EQ(ws.HAfixGroup[1], 1);
  f[24] = "0";
  EXPECT_TRUE(WriteAtomFields(ws, 2, 1, f).written);
  EXPECT_EQ(ws.HAfixGroup[1], 0);
  EXPECT_EQ(ws.AtomAfixGroup[1], 0); // the group is freed whole, its pivot included
  ws.HAfixGroup[1] = ws.AtomAfixGroup[1] = 1;
  f = LoadAtomFields(ws, 1, 1);
  f[24] = "1";
  EXPECT_TRUE(WriteAtomFields(ws, 1, 1, f).written);
  EXPECT_EQ(ws.AtomAfixGroup[1], 1);

  // The atom table: AFIX (column 14), ANI? (16) and SFAC (2) of C3 (row 3).
  struct Cell {
    int col;
    const char *text;
    bool taken;
  };
  for (const Cell &c :
       {Cell{14, "99", false}, Cell{14, "2", false}, Cell{14, "0", true}, Cell{16, "2", false},
        Cell{16, "-2", false}, Cell{16, "1", true}, Cell{16, "-1", true}, Cell{2, "9", false}}) {
    SCOPED_TRACE(c.text);
    Workspace w = ws;
    const CellEditResult r = ApplyOneCell(w, c.col, 3, c.text, false);
    EXPECT_EQ(r.message.empty(), c.taken) << r.message;
    if (!c.taken) {
      EXPECT_EQ(w.AtomAfixGroup[3], 0);
      EXPECT_EQ(w.AtomAniso[3], 0);
      EXPECT_EQ(w.AtomElem[3], 1);
      EXPECT_EQ(ApplyMultiCells(w, c.col, 3, c.col, 4, c.text).message.empty(), false);
      EXPECT_EQ(w.AtomAniso[4], 0);
    }
  }
}

TEST(CodeChecks, FixingWindowWritesOnlyWhatWasChanged) {
  Workspace ws = WithFreeVariable();
  ws.ParamCodes[1][1][4] = -20.66667;
  ws.FvarValues[2] = 0.123456789;
  // The cell shows -20.6666 and the list 0.123456: applied as shown, both stay whole.
  EXPECT_EQ(ApplyCodeToCell(ws, 1, 4, CodeGridCell(ws, 1, 4)), "");
  EXPECT_EQ(ws.ParamCodes[1][1][4], -20.66667);
  SetFreeVariable(ws, 2, Cut8(ws.FvarValues[2]));
  EXPECT_EQ(ws.FvarValues[2], 0.123456789);
  // A typed code is stored as typed.
  EXPECT_EQ(ApplyCodeToCell(ws, 1, 4, "-20.5"), "");
  EXPECT_EQ(ws.ParamCodes[1][1][4], -20.5);
}

TEST(ParameterSetter, NewCoordinatesMoveTheDrawnAtom) {
  Workspace ws = WithFreeVariable();
  // A 10 A cube with its origin drawn at (-1, 0, 0).
  ws.RefPoints.X[2][2] = 10;
  ws.RefPoints.Y[2][4] = 10;
  ws.RefPoints.Z[2][5] = 10;
  ws.RefPoints.X[2][9] = -1;
  Pick(ws, NonH, 2);
  Pick(ws, Hydrogen, 1);
  const SetterResult r = SetParameterOfPicks(ws, 1, SetterWay::FixedValue, "10.0", "0.35");
  ASSERT_TRUE(r.changed) << r.message;
  EXPECT_DOUBLE_EQ(ws.CartX[1][2], 2.5);
  EXPECT_DOUBLE_EQ(ws.CartY[1][2], 1.0);
  EXPECT_DOUBLE_EQ(ws.CartX[2][1], 2.5);
}
