// Least-squares planes: the fit, distances in angstrom, dihedral angles, planes and the report.
#include "common/number_text.h"
#include "orva/editing/plane_fit.h"
#include "orva/view/expansion.h"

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
  PlaneRun run = DefinePlane(s, ws);
  EXPECT_TRUE(run.messages.empty());
  EXPECT_EQ(s.Grid2[1][1], "0.0000");
  EXPECT_EQ(s.Grid2[2][1], "0.0000");
  EXPECT_EQ(s.Grid2[3][1], "-0.5000");
  EXPECT_EQ(s.Grid2[7][1], "0.000000");
  EXPECT_EQ(s.Grid2[0][1], "Plane 1");
  EXPECT_EQ(s.Grid2[4][0], "esd(a) = ");
  EXPECT_EQ(s.Grid2[4][1], "0.0000");
  EXPECT_EQ(s.Grid2[10][0], "esd(dist) = ");
  EXPECT_EQ(s.Grid2[10][1], "0.0000");
  for (int r = 1; r <= 4; ++r)
    EXPECT_EQ(s.Grid1[r][4], "0.0000") << r;
  EXPECT_EQ(s.Grid1[5][4], "1.0000");
  EXPECT_EQ(s.Grid1[0][4], "Shift(A)@Plane_1");
  EXPECT_EQ(s.Grid2[11][1], "C1");
  EXPECT_EQ(s.Grid2[14][1], "C4");
}

TEST(PlaneFit, NumbersAreRoundedToFixedDecimalsAndEveryDistanceIsSigned) {
  // The plane z = 2.001 through four atoms; C5 lies 1e-6 A below it, O1 and O2 on either side.
  Workspace ws = Model({{"C1", NonH, 0, 0, 2.001},
                        {"C2", NonH, 1, 0, 2.001},
                        {"C3", NonH, 0, 1, 2.001},
                        {"C4", NonH, 1, 1, 2.001},
                        {"C5", NonH, 0.5, 0.5, 2.000999},
                        {"O1", NonH, 0, 0, 3.23456},
                        {"O2", NonH, 0, 0, 0.5}},
                       kUnit);
  Pick(ws, {{1, 1}, {1, 2}, {1, 3}, {1, 4}});
  PlaneSheet s;
  FillPlaneAtomList(s, ws);
  DefinePlane(s, ws);
  EXPECT_EQ(s.Grid1[1][3], "2.0010");
  EXPECT_EQ(s.Grid2[3][1], "-2.0010");
  EXPECT_EQ(s.Grid2[7][1], "0.000000");
  EXPECT_EQ(s.Grid2[8][1], "0.0000");
  EXPECT_EQ(s.Grid1[5][4], "0.0000"); // -1e-6: no sign on a zero
  EXPECT_EQ(s.Grid1[6][4], "1.2336");
  EXPECT_EQ(s.Grid1[7][4], "-1.5010");
  EXPECT_EQ(s.Grid2[10][1], "0.0000"); // the distances' esd, four atoms
  // Three atoms have no esds; a tilted plane shows its U with six decimals.
  Pick(ws, {{1, 1}, {1, 2}, {1, 6}});
  DefinePlane(s, ws);
  EXPECT_EQ(s.Grid2[4][1], "");
  EXPECT_EQ(s.Grid2[10][1], "");
  Pick(ws, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}});
  DefinePlane(s, ws);
  const std::string u = s.Grid2[7][1];
  ASSERT_EQ(u.size(), 8u) << u;
  EXPECT_EQ(u.find_first_of("eE"), std::string::npos);
  EXPECT_EQ(u.substr(1, 1), ".");
  const std::string esd = s.Grid2[10][1];
  EXPECT_NEAR(Num(esd), std::sqrt(Num(u) / 2), 1e-4) << esd;
  EXPECT_EQ(esd.size(), 6u) << esd;
}

TEST(PlaneFit, ThreeAtomsPassExactlyWithoutEsdsAndAtomsOnALineMakeNoPlane) {
  std::vector<PlanePoint> three{{0, 0, 1}, {1, 0, 2}, {0, 1, 0.5}};
  PlaneFit f = FitPlane(three);
  EXPECT_NEAR(static_cast<double>(f.U), 0, 1e-20);
  EXPECT_FALSE(f.hasEsd);
  for (const auto &p : three)
    EXPECT_NEAR(static_cast<double>(PlaneDistance(f, p, false)), 0, 1e-15);
  std::vector<PlanePoint> noisy{
      {0, 0, 0.1}, {1, 0, -0.05}, {0, 1, 0.02}, {1, 1, 0.08}, {2, 1, 0.3}};
  PlaneFit five = FitPlane(noisy);
  EXPECT_TRUE(five.hasEsd);
  EXPECT_GT(five.esd[0], 0);
  EXPECT_NEAR(static_cast<double>(five.distanceEsd), std::sqrt(static_cast<double>(five.U) / 2),
              1e-15);
  // A plane containing the z direction is a plane, only without the a, b, d form.
  PlaneFit wall = FitPlane({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}});
  EXPECT_FALSE(wall.degenerate);
  EXPECT_FALSE(wall.hasAbd);
  EXPECT_NEAR(static_cast<double>(std::fabs(wall.n[0])), 1, 1e-15);
  EXPECT_TRUE(FitPlane({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}).degenerate);
  EXPECT_TRUE(FitPlane({{0, 0, 0}, {1, 1, 1}}).degenerate);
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
  PlaneRun run = DefinePlane(s, ws);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_EQ(run.messages[0], "1 H atom(s) selected! Remind H atoms are often not adopted in such "
                             "plane calculations! Particularly, the use of H atoms located by "
                             "X-ray diffraction does not make sense!");
  EXPECT_NEAR(Num(s.Grid1[5][4]), 7 * std::sin(beta), 5e-5);
  EXPECT_EQ(s.Grid1[0][3], "Z (angstrm)");
  EXPECT_NEAR(Num(s.Grid1[1][2]), 0, 1e-12);
  EXPECT_NEAR(Num(s.Grid1[5][1]), 1 + 7 * std::cos(beta), 5e-5);
}

TEST(PlaneFit, DihedralAnglesAndRemovingTheLastPlane) {
  PlaneFit flat, tilted;
  flat.n = {0, 0, 1};
  tilted.n = {1 / std::sqrt(2.0L), 0, 1 / std::sqrt(2.0L)};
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
  DefinePlane(s, ws);
  AddPlane(s);
  Pick(ws, {{1, 4}, {1, 5}, {1, 6}}); // z = 1 - x
  DefinePlane(s, ws);
  AddPlane(s);
  EXPECT_EQ(s.TotalPlane, 3);
  ASSERT_EQ(s.Grid3.size(), 2u);
  EXPECT_EQ(s.Grid3[0][2], "Plane_2");
  EXPECT_EQ(s.Grid3[1][0], "Plane_1");
  EXPECT_EQ(s.Grid3[1][2], "45.00");
  // Plane 3 was never computed: its angles stay empty, and with plane 1 current it is removed.
  Pick(ws, {{1, 1}, {1, 2}, {1, 3}});
  s.PlaneNum = 1;
  DefinePlane(s, ws);
  EXPECT_EQ(s.Grid3[1][3], "");
  EXPECT_EQ(s.Grid3[1][2], "45.00");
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

namespace {

// A regular hexagon of radius 1.39 A about `centre` in the plane with unit normal n, its
// atoms alternately `pucker` above and below the plane.
std::vector<Atom> Ring(const double centre[3], const double n[3], double pucker,
                       const std::string &prefix) {
  // Two unit vectors in the plane.
  double u[3] = {n[1], -n[0], 0};
  if (std::hypot(u[0], u[1]) < 1e-9)
    u[0] = 1, u[1] = 0;
  const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  for (double &c : u)
    c /= lu;
  const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2],
                       n[0] * u[1] - n[1] * u[0]};
  std::vector<Atom> out;
  for (int k = 0; k < 6; ++k) {
    const double t = k * M_PI / 3, h = (k % 2 ? -pucker : pucker);
    double p[3];
    for (int j = 0; j < 3; ++j)
      p[j] = centre[j] + 1.39 * (std::cos(t) * u[j] + std::sin(t) * v[j]) + h * n[j];
    out.push_back({prefix + std::to_string(k + 1), NonH, p[0], p[1], p[2]});
  }
  return out;
}

} // namespace

TEST(PlaneFit, SteepRingsAreFittedByPerpendicularDistances) {
  // Two puckered rings (atoms 0.004 A off their planes) whose planes stand steep to z and at
  // 89.54 degrees to each other; a unit cell, so fractional and Cartesian agree.
  const double deg = M_PI / 180;
  const double n1[3] = {std::sin(70 * deg), 0, std::cos(70 * deg)};
  // The second normal: n1 turned by 89.54 degrees about the y axis.
  const double t = 89.54 * deg;
  const double m2[3] = {std::sin(70 * deg + t), 0, std::cos(70 * deg + t)};
  const double c1[3] = {5, 5, 5}, c2[3] = {9, 6, 4};
  std::vector<Atom> atoms = Ring(c1, n1, 0.004, "C");
  for (const auto &a : Ring(c2, m2, 0.004, "N"))
    atoms.push_back(a);
  Workspace ws = Model(atoms, kUnit);
  PlaneSheet s;
  FillPlaneAtomList(s, ws);
  Pick(ws, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}});
  DefinePlane(s, ws);
  EXPECT_NEAR(Num(s.Grid2[8][1]), 0.004, 5e-5);             // R.M.S.
  EXPECT_NEAR(Num(s.Grid2[7][1]), 6 * 0.004 * 0.004, 5e-7); // U Value
  // The atoms lie alternately above and below the plane.
  for (int r = 1; r <= 6; ++r)
    EXPECT_NEAR(Num(s.Grid1[r][4]) * Num(s.Grid1[1][4]), (r % 2 ? 1 : -1) * 0.004 * 0.004, 1e-7)
        << r;
  // a, b, d: the plane n1 . (x - c1) = 0 divided by n1_z.
  EXPECT_NEAR(Num(s.Grid2[1][1]), n1[0] / n1[2], 5e-5);
  EXPECT_NEAR(Num(s.Grid2[2][1]), 0, 5e-5);
  EXPECT_NEAR(Num(s.Grid2[3][1]), -(n1[0] * 5 + n1[2] * 5) / n1[2], 5e-5);
  // Three or more atoms: the distances' esd sqrt(U / (n - 3)) scales the parameter esds.
  EXPECT_FALSE(s.Grid2[4][1].empty());
  // R^2 and the previous U belong to the regression of z and stay empty.
  EXPECT_EQ(s.Grid2[9][1], "");
  AddPlane(s);
  Pick(ws, {{1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}});
  DefinePlane(s, ws);
  EXPECT_NEAR(Num(s.Grid2[8][2]), 0.004, 5e-5);
  EXPECT_EQ(s.Grid3[1][2], "89.54");
}

TEST(PlaneFit, APlaneContainingZHasNoABDFormButItsDistances) {
  // The plane x = 2: its normal has no z component.
  Workspace ws = Model({{"C1", NonH, 2, 0, 0},
                        {"C2", NonH, 2, 1, 0},
                        {"C3", NonH, 2, 0, 1},
                        {"C4", NonH, 2, 1, 1},
                        {"O1", NonH, 3.5, 0, 0}},
                       kUnit);
  PlaneSheet s;
  FillPlaneAtomList(s, ws);
  Pick(ws, {{1, 1}, {1, 2}, {1, 3}, {1, 4}});
  PlaneRun run = DefinePlane(s, ws);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_EQ(s.Grid2[1][1], "");
  EXPECT_EQ(s.Grid2[3][1], "");
  EXPECT_EQ(s.Grid2[7][1], "0.000000");
  EXPECT_EQ(std::fabs(Num(s.Grid1[5][4])), 1.5);
  EXPECT_EQ(s.Grid1[1][4], "0.0000");
}

TEST(PlaneFit, ASymmetryCopyEntersWhereItIsDrawn) {
  // A 10 A cubic cell; the copies are the atoms moved by one cell along a.
  const double m[3][3] = {{10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
  Workspace ws = Model({{"C1", NonH, 0.90, 0.10, 0.10},
                        {"C2", NonH, 0.95, 0.20, 0.10},
                        {"C3", NonH, 0.02, 0.12, 0.10},
                        {"O1", NonH, 0.02, 0.12, 0.30}},
                       m);
  ws.ExpansionUnits.resize(2);
  ws.ExpansionUnits[1] = ExpansionUnit{1, 1, 0, 0, "x+1, y, z"};
  ws.ExpansionCount = ws.AppliedUnitCount = 1;
  AppendCopies(ws, NonH, {});
  ASSERT_EQ(ws.AtomCount, 8);
  PlaneSheet s;
  FillPlaneAtomList(s, ws);
  // C1 and C2 of the asymmetric unit with the copy of C3 (at x = 10.2 A): the plane z = 1.
  EXPECT_EQ(s.Grid1[7][1], "10.2000");
  Pick(ws, {{1, 1}, {1, 2}, {1, 7}});
  DefinePlane(s, ws);
  EXPECT_EQ(s.Grid2[7][1], "0.000000");
  EXPECT_EQ(s.Grid2[3][1], "-1.0000");
  EXPECT_EQ(s.Grid1[8][4], "2.0000"); // the copy of O1
  EXPECT_EQ(s.Grid1[4][4], "2.0000");
}
