// Least-squares planes a*x + b*y + z + d = 0 through picked atoms, their distances and the
// dihedral angles between planes, with the three result grids of the plane window as data.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orva {

struct PlanePoint {
  long double x = 0, y = 0, z = 0;
};

// The orthogonal least-squares plane: the unit normal n (n_z >= 0) through the centroid c is
// the eigenvector of the smallest eigenvalue of the atoms' scatter matrix about c.
struct PlaneFit {
  std::array<long double, 3> n{0, 0, 1}, c{};
  bool hasAbd = false; // a*x + b*y + z + d = 0 exists only when n_z is not tiny
  long double a = 0, b = 0, d = 0;
  std::array<long double, 3> esd{};
  bool hasEsd = false;         // only with more than three atoms
  long double U = 0;           // sum of squared perpendicular distances
  long double rms = 0;         // sqrt(U / n)
  long double distanceEsd = 0; // sqrt(U / (n - 3)), the esd of every distance (n > 3)
  bool degenerate = false;     // fewer than three atoms, or all on one line
};

// Fits the plane through the points (angstrom).
PlaneFit FitPlane(const std::vector<PlanePoint> &points);
// Perpendicular distance of a point from the plane; unsigned unless `signedDistance`.
long double PlaneDistance(const PlaneFit &p, const PlanePoint &q, bool signedDistance);
// Angle in degrees between the two normals.
double DihedralAngle(const PlaneFit &p, const PlaneFit &q);
// Decimals the plane window shows: a, b, d, their esds, coordinates, distances and R.M.S.;
// U; angles.
inline constexpr int kPlaneLengthDecimals = 4, kPlaneUDecimals = 6, kPlaneAngleDecimals = 2;
// Rounded to `decimals` and written with exactly that many, never an exponent; a value that
// rounds to zero shows no sign.
std::string PlaneNumber(long double v, int decimals);

extern const char *const kPlaneDegenerate;
extern const char *const kPlaneNoAbd;
extern const char *const kPlaneHAtomsTail; // after the count of hydrogen atoms

// Grid2: rows 1 to 10 the results ("a = " .. "R^2 Factor = ", then "esd(dist) = "), the
// labels of the atoms used from this row on.
inline constexpr int kPlaneLabelRow = 11;

// The plane window's grids (rows of cells) and the planes computed so far.
struct PlaneSheet {
  std::vector<std::vector<std::string>> Grid1, Grid2, Grid3;
  std::vector<std::array<int, 2>> RowAtoms;    // Grid1 row -> (kind, index); row 0 the headings
  std::vector<std::optional<PlaneFit>> Planes; // [1..TotalPlane]
  int TotalPlane = 1, PlaneNum = 1;
  PlaneSheet();
};

// Cartesian angstrom position of a displayed atom, a symmetry copy where it is drawn: the fit
// and the distances work in angstrom.
PlanePoint AtomPoint(const Workspace &ws, int kind, int index);

// The atom list: a heading row, the displayed non-hydrogen atoms, then the hydrogen atoms.
void FillPlaneAtomList(PlaneSheet &sheet, const Workspace &ws);

struct PlaneRun {
  std::vector<std::string> messages;
  PlaneFit fit;
};
// Fits the plane PlaneNum through the picked atoms and fills the grids.
PlaneRun DefinePlane(PlaneSheet &sheet, const Workspace &ws);
void AddPlane(PlaneSheet &sheet);
void DecreasePlane(PlaneSheet &sheet);
// The report file's lines: the three grids, each after an empty line and its title.
std::vector<std::string> PlaneReport(const PlaneSheet &sheet);

} // namespace orva
