// Apply's actions on atom parameters, the selection-memory, plane and Align Vector rows.
#include "orva/editing/apply.h"
#include "orva/editing/atom_actions.h"
#include "orva/editing/selection.h"
#include "orva/editing/vector_align.h"
#include "orva/view/expansion.h"
#include "orva/view/navigation.h"
#include "orva/view/unit_cell.h"

#include "../editing/editing_fixture.h"
#include "common/errors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace orva;

namespace {

SymmetryOperator Op(std::array<int, 9> r, std::array<int, 3> t) {
  SymmetryOperator op;
  for (int i = 0; i < 9; ++i)
    op.R[i / 3][i % 3] = r[static_cast<size_t>(i)];
  for (int i = 0; i < 3; ++i)
    op.T[i] = t[static_cast<size_t>(i)];
  return op;
}

// P21/c: x,y,z; -x,y+1/2,-z+1/2; -x,-y,-z; x,-y+1/2,z+1/2.
void P21c(Workspace &ws) {
  ws.Symmetry.Operators = {
      Op({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}), Op({-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 1, 1}),
      Op({-1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 0, 0}), Op({1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 1, 1})};
  ws.Symmetry.TranslationUnit = 0.5;
}

Workspace Small() {
  Workspace ws = editingtest::SmallStructure();
  P21c(ws);
  return ws;
}

void Select(Workspace &ws, std::initializer_list<PickEntry> entries) {
  ws.PickCount = 0;
  for (const auto &e : entries)
    Pick(ws, e[0], e[1]);
}

ApplyResult ApplyIn(Workspace &ws, MouseMode mode, ApplyControls c = {}) {
  ws.Mouse.Mode = mode;
  return ApplyButton(ws, c);
}

} // namespace

TEST(AtomActions, AdoptTakesTheCopysPositionAndTurnsItsEllipsoid) {
  Workspace ws = Small();
  const int n = ws.AsymAtomCount;
  // Copies of the whole asymmetric unit behind it: C1*3 copies C1, O1*2 copies O1.
  ws.AtomCount = 2 * n;
  ws.AtomLabels[n + 1] = "C1*3";
  ws.AtomLabels[2 * n] = "O1*2";
  ws.AtomLabels[n + 2] = "C2";
  ws.CopySource[1].resize(static_cast<size_t>(2 * n) + 1, {0, 0});
  ws.CopySource[1][n + 1] = {1, 3};
  ws.CopySource[1][2 * n] = {n, 2};
  ws.ExpansionUnits[2] = {3, 0, 0, 0, ""};
  ws.ExpansionUnits[3] = {2, 1, 0, -1, ""};
  ws.AtomAniso[1] = 1;
  ws.AtomU11[1] = 0.02, ws.AtomU22[1] = 0.03, ws.AtomU33[1] = 0.04;
  ws.AtomU23[1] = 0.004, ws.AtomU13[1] = 0.005, ws.AtomU12[1] = 0.006;
  editingtest::PlaceInView(ws, 1, n + 1, 5, 6);
  const double c1x = ws.CartX[1][1];
  Select(ws, {{1, n + 2}, {1, n + 1}, {1, 2 * n}});
  const ApplyResult r = ApplyIn(ws, MouseMode::Adopt);

  // C2 is no copy (no record); the rest go on.
  ASSERT_EQ(r.messages, std::vector<std::string>{kNoStarInCopy});
  // Operator 2 with shift (1, 0, -1): -x+1, y+1/2, -z+1/2-1.
  EXPECT_DOUBLE_EQ(ws.FracX[1][1], -0.1 + 1);
  EXPECT_DOUBLE_EQ(ws.FracY[1][1], 0.1 + 0.5);
  EXPECT_DOUBLE_EQ(ws.FracZ[1][1], -0.1 + 0.5 - 1);
  EXPECT_DOUBLE_EQ(ws.AtomU11[1], 0.02);
  EXPECT_DOUBLE_EQ(ws.AtomU23[1], -0.004);
  EXPECT_DOUBLE_EQ(ws.AtomU13[1], 0.005);
  EXPECT_DOUBLE_EQ(ws.AtomU12[1], -0.006);
  // The drawing shows C1 where the copy was and the copy where C1 was.
  EXPECT_EQ(ws.CartX[1][1], 5);
  EXPECT_EQ(ws.CartX[1][n + 1], c1x);
  // O1 by the inversion.
  EXPECT_DOUBLE_EQ(ws.FracX[1][n], -0.7);
  EXPECT_EQ(ws.PickCount, 0);
  EXPECT_TRUE(r.detectConnection);
}

TEST(AtomActions, AdoptTakesTheAtomAndUnitFromTheCopyNeverFromItsLabel) {
  // Labels of six and seven characters: their copies in unit 12 read "ABCDEF*1" and "ABCDEFG*".
  for (const char *label : {"ABCDEF", "ABCDEFG"}) {
    SCOPED_TRACE(label);
    Workspace ws = Small();
    const int n = ws.AsymAtomCount;
    ws.AtomLabels[1] = label;
    // Units 1 to 11 are whole-cell shifts; unit 12 the screw axis moved by a along a.
    for (int u = 1; u <= 11; ++u)
      ws.ExpansionUnits[u] = {1, u, 0, 0, ""};
    ws.ExpansionUnits[12] = {2, 1, 0, 0, ""};
    ws.ExpansionCount = ws.AppliedUnitCount = 12;
    AppendCopies(ws, NonH, nullptr);
    const int copy = 12 * n + 1;
    ASSERT_EQ(ws.AtomCount, 13 * n);
    EXPECT_EQ(ws.AtomLabels[copy], std::string(label) == "ABCDEF" ? "ABCDEF*1" : "ABCDEFG*");
    Select(ws, {{1, copy}});
    const ApplyResult r = ApplyIn(ws, MouseMode::Adopt);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_DOUBLE_EQ(ws.FracX[1][1], -0.1 + 1);
    EXPECT_DOUBLE_EQ(ws.FracY[1][1], 0.1 + 0.5);
    EXPECT_DOUBLE_EQ(ws.FracZ[1][1], -0.1 + 0.5);
  }
}

TEST(AtomActions, CenterBeIsoPartAndTheParameterWindowDefaults) {
  Workspace ws = Small();
  ws.RefPoints.X[2][0] = 7, ws.RefPoints.X[2][10] = 8;
  for (int p = 1; p <= 9; ++p)
    ws.RefPoints.X[2][p] = p;
  const double x3 = ws.CartX[1][3], y3 = ws.CartY[1][3], hx = ws.CartX[2][1];
  Select(ws, {{1, 3}, {1, 5}});
  ApplyIn(ws, MouseMode::Center);
  EXPECT_EQ(ws.CartX[1][3], 0); // only entry 1 counts
  EXPECT_EQ(ws.CartY[1][3], 0);
  EXPECT_EQ(ws.CartX[2][1], hx - x3);
  EXPECT_EQ(ws.RefPoints.X[2][1], 1 - x3);
  EXPECT_EQ(ws.RefPoints.X[2][9], 9 - x3);
  EXPECT_EQ(ws.RefPoints.X[2][0], 7); // the centroid and point 10 stay
  EXPECT_EQ(ws.RefPoints.X[2][10], 8);
  EXPECT_EQ(ws.FracX[1][3], 0.3);
  (void)y3;

  // BeISO: Uiso 0.05, the U11 code kept, codes 6 to 10 freed; H atoms and peaks ignored.
  ws.AtomAniso[2] = 1;
  ws.AtomU22[2] = 0.03;
  ws.ParamCodes[1][2][5] = 31;
  for (int p = 6; p <= 10; ++p)
    ws.ParamCodes[1][2][p] = 10;
  Select(ws, {{1, 2}, {2, 1}, {3, 1}});
  ApplyIn(ws, MouseMode::BeISO);
  EXPECT_EQ(ws.AtomAniso[2], 0);
  EXPECT_EQ(ws.AtomU11[2], 0.05);
  EXPECT_EQ(ws.AtomU22[2], 0);
  EXPECT_EQ(ws.ParamCodes[1][2][5], 31);
  EXPECT_EQ(ws.ParamCodes[1][2][8], 0);

  // PART reaches a hydrogen atom of the selection too.
  Select(ws, {{1, 4}, {2, 2}, {3, 2}});
  ApplyControls c;
  c.part = 2;
  ApplyIn(ws, MouseMode::PART, c);
  EXPECT_EQ(ws.AtomPart[4], 2);
  EXPECT_EQ(ws.HPart[2], 2);
  EXPECT_EQ(ws.PickCount, 0);

  // PARAM keeps the selection for the window.
  Select(ws, {{1, 1}});
  EXPECT_TRUE(ApplyIn(ws, MouseMode::PARAM).showParamWindow);
  EXPECT_EQ(ws.PickCount, 1);
  const NewFvarFields f = NewFvarDefaults(3);
  EXPECT_EQ(f.code, "41");
  EXPECT_EQ(f.number, "4");
  EXPECT_EQ(f.value, "0.5");
}

TEST(AtomActions, AdjustTakesTheViewPositionBackIntoFractions) {
  Workspace ws = Small();
  UnitCellClick(ws);
  DetectMaxMin(ws);
  RotateAboutZ(ws, 0.7); // any orientation
  // Move C2 in the view by one a-axis length: its x grows by 1.
  const double dx = ws.RefPoints.X[2][2] - ws.RefPoints.X[2][1];
  const double dy = ws.RefPoints.Y[2][2] - ws.RefPoints.Y[2][1];
  ws.CartX[1][2] += dx;
  ws.CartY[1][2] += dy;
  ws.LocateAdjustMode = true;
  ws.SelectionMemory = std::vector<std::array<int, 2>>{{1, 2}};
  Select(ws, {{1, 2}});
  ws.Mouse.Mode = MouseMode::Adjust;
  ApplyButton(ws, {});
  EXPECT_NEAR(ws.FracX[1][2], 1.2, 1e-12);
  EXPECT_NEAR(ws.FracY[1][2], 0.1, 1e-12);
  EXPECT_NEAR(ws.FracZ[1][2], 0.1, 1e-12);
  EXPECT_FALSE(ws.LocateAdjustMode);
  EXPECT_FALSE(ws.SelectionMemory.has_value());
}

TEST(AtomActions, PlaneAndAlignVectorNeedTheirAtoms) {
  Workspace ws = Small();
  Select(ws, {{1, 1}, {1, 2}});
  ApplyResult r = ApplyIn(ws, MouseMode::CalcPlane);
  EXPECT_EQ(r.messages,
            std::vector<std::string>{"At least 3 atoms should be selected to conduct plane "
                                     "calculation!"});
  EXPECT_EQ(ws.PickCount, 2);
  Select(ws, {{1, 1}, {1, 2}, {1, 3}});
  EXPECT_TRUE(ApplyIn(ws, MouseMode::CalcPlane).calcPlane);

  // One atom gives no vector: nothing moves.
  Select(ws, {{1, 4}});
  const double x4 = ws.CartX[1][4];
  r = ApplyIn(ws, MouseMode::AlignVec);
  EXPECT_EQ(r.messages, std::vector<std::string>{kAlignNeedsTwo});
  EXPECT_TRUE(r.turns.empty());
  EXPECT_EQ(ws.CartX[1][4], x4);

  // Two atoms: centred on the first, both picked again, the vector kept.
  Select(ws, {{1, 2}, {1, 5}});
  const double vx = ws.CartX[1][5] - ws.CartX[1][2];
  r = ApplyIn(ws, MouseMode::AlignVec);
  EXPECT_EQ(ws.CartX[1][2], 0);
  EXPECT_EQ(ws.PickCount, 2);
  EXPECT_TRUE(IsPicked(ws, 1, 5));
  EXPECT_EQ(ws.LocateX, vx);
  EXPECT_EQ(r.turns.size(), 3u);
}

TEST(AtomActions, AlignVectorTurnsBringTheVectorOntoTheChosenAxis) {
  struct Case {
    int sense, axis;
    std::array<double, 3> end;
    size_t turns;
  };
  const Case cases[] = {{1, 1, {1, 0, 0}, 3},  {1, 2, {0, 1, 0}, 3},  {1, 3, {0, 0, 1}, 3},
                        {0, 1, {-1, 0, 0}, 2}, {0, 2, {0, -1, 0}, 3}, {0, 3, {0, 0, -1}, 3}};
  const std::array<double, 3> vectors[] = {{1.2, -0.7, 0.4}, {-2, 1, -1}, {1, 0, 0}, {0, 0, 2}};
  for (const auto &v : vectors)
    for (const Case &c : cases) {
      double x = v[0], y = v[1], z = v[2];
      const auto turns = AlignVectorTurns(x, y, z, c.axis, c.sense == 1);
      EXPECT_EQ(turns.size(), c.turns);
      for (const ViewTurn &t : turns) {
        const double cs = std::cos(t.angle), sn = std::sin(t.angle);
        const double x0 = x, y0 = y, z0 = z;
        if (t.axis == 'Z') {
          x = cs * x0 - sn * y0;
          y = sn * x0 + cs * y0;
        } else {
          z = cs * z0 - sn * x0;
          x = sn * z0 + cs * x0;
        }
      }
      const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      EXPECT_NEAR(x, c.end[0] * len, 1e-12) << v[0] << " " << v[1] << " " << v[2];
      EXPECT_NEAR(y, c.end[1] * len, 1e-12);
      EXPECT_NEAR(z, c.end[2] * len, 1e-12);
    }
  // In the XY plane to the right of atom 1: the first turn is -pi.
  EXPECT_DOUBLE_EQ(AlignVectorTurns(1, 0, 0, 1, false)[0].angle, -std::numbers::pi);
  EXPECT_TRUE(AlignVectorTurns(0, 0, 0, 1, true).empty());
}
