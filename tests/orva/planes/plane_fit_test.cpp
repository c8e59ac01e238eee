// Least-squares planes: the fit, distances in angstrom, dihedral angles, planes and the report.
#include "common/number_text.h"
#include "orva/editing/plane_fit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orva;

namespace {

struct Atom {
  std::string label;
  int kind;
  double x, y, z; // fractional
};

// A model with the given cell matrix rows (a, b, c in Cartesian components) and atoms, all picked.
Workspace Model(const std::vector<Atom> &atoms, const double m[3][3]) {
  Workspace ws;
  ws.Limits = ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      ws.Cell.OrthoMatrix[r + 1][c + 1] = m[r][c];
  for (const auto &a : atoms) {
    int &count = a.kind == Hydrogen ? ws.HCount : ws.AtomCount;
    int i = ++count;
    (a.kind == Hydrogen ? ws.HLabels : ws.AtomLabels)[i] = a.label;
    ws.FracX[a.kind][i] = a.x;
    ws.FracY[a.kind][i] = a.y;
    ws.FracZ[a.kind][i] = a.z;
  }
  ws.AsymAtomCount = ws.AtomCount;
  ws.AsymHCount = ws.HCount;
  return ws;
}

const double kUnit[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

void Pick(Workspace &ws, const std::vector<std::array<int, 2>> &picks) {
  ws.PickCount = 0;
  for (auto p : picks)
    ws.PickList[++ws.PickCount] = p;
}

double Num(const std::string &s) {
  return s.empty() ? NAN : common::ParseDouble(s);
}

} // namespace

TEST(PlaneFit, FourAtomsOnAPlaneGiveItExactlyWithZeroDistances) {
  Workspace ws = Model({{"C1", NonH, 0, 0, 0.5},
                        {"C2", NonH, 1, 0, 0.5},
                        {"C3", NonH, 0, 1, 0.5},
                        {"C4", NonH, 1, 1, 0.5},
                        {"O1", NonH, 0, 0, 1.5}},
                       kUnit);
  Pick(ws, {{1, 1}, {1, 2}, {1, 3}, {1, 4}});
  PlaneSheet s;
  FillPlaneAtomList(s, ws);
  PlaneRun run = DefinePlane(s, ws, 7);
  EXPECT_TRUE(run.messages.empty());
  EXPECT_EQ(s.Grid2[1][1], "0");
  EXPECT_EQ(s.Grid2[2][1], "0");
  EXPECT_EQ(s.Grid2[3][1], "-0.5");
  EXPECT_EQ(s.Grid2[7][1], "0");
  EXPECT_EQ(s.Grid2[0][1], "Plane 1");
  EXPECT_EQ(s.Grid2[4][0], "esd(a) = ");
  EXPECT_EQ(s.Grid2[4][1], "0");
  for (int r = 1; r <= 4; ++r)
    EXPECT_EQ(s.Grid1[r][4], "0") << r;
  EXPECT_EQ(s.Grid1[5][4], "1");
  EXPECT_EQ(s.Grid1[0][4], "Shift(A)@Plane_1");
  EXPECT_EQ(s.Grid2[10][1], "C1");
  EXPECT_EQ(s.Grid2[13][1], "C4");
}

TEST(PlaneFit, ThreeAtomsPassExactlyWithoutEsdsAndOneCycleIsEnough) {
  std::vector<PlanePoint> three{{0, 0, 1}, {1, 0, 2}, {0, 1, 0.5}};
  PlaneFit f = FitPlane(three, 7);
  EXPECT_NEAR(static_cast<double>(f.U), 0, 1e-20);
  EXPECT_FALSE(f.hasEsd);
  for (const auto &p : three)
    EXPECT_NEAR(static_cast<double>(PlaneDistance(f, p, false)), 0, 1e-15);
  std::vector<PlanePoint> noisy{
      {0, 0, 0.1}, {1, 0, -0.05}, {0, 1, 0.02}, {1, 1, 0.08}, {2, 1, 0.3}};
  PlaneFit one = FitPlane(noisy, 1), seven = FitPlane(noisy, 7);
  EXPECT_NEAR(static_cast<double>(one.a - seven.a), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(one.d - seven.d), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(one.U - seven.U), 0, 1e-15);
  EXPECT_TRUE(seven.hasEsd);
  EXPECT_GT(seven.esd[0], 0);
  // A plane containing the z direction cannot be written as a*x + b*y + z + d = 0.
  EXPECT_TRUE(FitPlane({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}}, 7).zeroPivot);
}

TEST(PlaneFit, DistancesAreAngstromInAMonoclinicCell) {
  // a = 5 along x, b = 6 along y, c = 7 at beta = 110 degrees in the xz plane.
  const double beta = 110 / 57.29577951308232;
  const double m[3][3] = {{5, 0, 0}, {0, 6, 0}, {7 * std::cos(beta), 0, 7 * std::sin(beta)}};
  // Four atoms in the plane z = 0 (Cartesian) and one at Cartesian height 7 sin(beta).
  Workspace ws = Model({{"C1", NonH, 0, 0, 0},
                        {"C2", NonH, 0.5, 0, 0},
                        {"C3", NonH, 0, 0.5, 0},
                        {"C4", NonH, 0.3, 0.4, 0},
                        {"O1", NonH, 0.2, 0.2, 1},
                        {"H1", Hydrogen, 0, 0, -0.1}},
                       m);
  Pick(ws, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}});
  ws.FracZ[Hydrogen][1] = 0; // the picked H lies in the plane too
  PlaneSheet s;
  FillPlaneAtomList(s, ws);
  PlaneRun run = DefinePlane(s, ws, 7);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_EQ(run.messages[0], "1 H atom(s) selected! Remind H atoms are often not adopted in such "
                             "plane calculations! Particularly, the use of H atoms located by "
                             "X-ray diffraction does not make sense!");
  EXPECT_NEAR(Num(s.Grid1[5][4]), 7 * std::sin(beta), 1e-7);
  EXPECT_EQ(s.Grid1[0][3], "Z (angstrm)");
  EXPECT_NEAR(Num(s.Grid1[1][2]), 0, 1e-12);
  EXPECT_NEAR(Num(s.Grid1[5][1]), 1 + 7 * std::cos(beta), 1e-7);
}

TEST(PlaneFit, DihedralAnglesAndRemovingTheLastPlane) {
  PlaneFit flat, tilted;
  flat.a = flat.b = 0;
  tilted.a = 1;
  tilted.b = 0;
  EXPECT_NEAR(DihedralAngle(flat, tilted), 45, 1e-12);

  Workspace ws = Model({{"C1", NonH, 0, 0, 0},
                        {"C2", NonH, 1, 0, 0},
                        {"C3", NonH, 0, 1, 0},
                        {"C4", NonH, 0, 0, 1},
                        {"C5", NonH, 1, 0, 0},
                        {"C6", NonH, 0, 1, 1}},
                       kUnit);
  PlaneSheet s;
  FillPlaneAtomList(s, ws);
  Pick(ws, {{1, 1}, {1, 2}, {1, 3}});
  DefinePlane(s, ws, 7);
  AddPlane(s);
  Pick(ws, {{1, 4}, {1, 5}, {1, 6}}); // z = 1 - x
  DefinePlane(s, ws, 7);
  AddPlane(s);
  EXPECT_EQ(s.TotalPlane, 3);
  ASSERT_EQ(s.Grid3.size(), 2u);
  EXPECT_EQ(s.Grid3[0][2], "Plane_2");
  EXPECT_EQ(s.Grid3[1][0], "Plane_1");
  EXPECT_NEAR(Num(s.Grid3[1][2]), 45, 1e-9);
  // Plane 3 was never computed: its angles stay empty, and with plane 1 current it is removed.
  Pick(ws, {{1, 1}, {1, 2}, {1, 3}});
  s.PlaneNum = 1;
  DefinePlane(s, ws, 7);
  EXPECT_EQ(s.Grid3[1][3], "");
  EXPECT_NEAR(Num(s.Grid3[1][2]), 45, 1e-9);
  s.PlaneNum = 1;
  DecreasePlane(s);
  EXPECT_EQ(s.TotalPlane, 2);
  EXPECT_EQ(s.PlaneNum, 2);
  EXPECT_EQ(s.Grid1[0].size(), 6u);
  EXPECT_EQ(s.Grid2[0].size(), 3u);
  EXPECT_EQ(s.Grid2[0][2], "Plane 2");
  DecreasePlane(s);
  DecreasePlane(s); // one plane: its results are cleared
  EXPECT_EQ(s.TotalPlane, 1);
  EXPECT_EQ(s.Grid2[1][1], "");
  EXPECT_EQ(s.Grid1[1][4], "");
}

TEST(PlaneFit, ReportHasThreeTitledSectionsOfTabSeparatedRows) {
  PlaneSheet s;
  s.Grid1 = {{"Atom Label", "X (angstrm)"}, {"C1", "0.5"}};
  s.Grid2 = {{"", "Plane 1"}};
  s.Grid3 = {{"", ""}};
  EXPECT_EQ(
      PlaneReport(s),
      (std::vector<std::string>{
          "", "List of Atomic Coordinates and Shifts from the Planes", "Atom Label\tX (angstrm)",
          "C1\t0.5", "", "Results of Least-Squares Calculation (plane definitino: aX+bY+Z+d=0)",
          "\tPlane 1", "", "Summary of Interplane Dihedral Angles", "\t"}));
}
