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

struct PlaneFit {
  long double a = 1, b = 1, d = 1;
  std::array<long double, 3> esd{};
  bool hasEsd = false;   // only with more than three atoms
  long double U = 0;     // sum of squared residuals with the final parameters
  long double Uprev = 0; // of the last refinement cycle
  long double rms = 0;
  std::optional<long double> r2; // R^2 factor in %, absent when all z are 0
  bool zeroPivot = false;
  int cyclesDone = 0; // refinement cycles whose result was taken
};

// Refines a, b, d from 1, 1, 1 by `cycles` Gauss-Jordan cycles, then a final pass for U and
// the inverse normal matrix.
PlaneFit FitPlane(const std::vector<PlanePoint> &points, int cycles);
// Distance of a point from the plane; unsigned unless `signedDistance`.
long double PlaneDistance(const PlaneFit &p, const PlanePoint &q, bool signedDistance);
// Angle in degrees between the normals (a1, b1, 1) and (a2, b2, 1).
double DihedralAngle(const PlaneFit &p, const PlaneFit &q);
// Cut toward zero to 8 decimals, then the general number text.
std::string Cut8(long double v);

extern const char *const kPlaneZeroDivision;
extern const char *const kPlaneHAtomsTail; // after the count of hydrogen atoms

// The plane window's grids (rows of cells) and the planes computed so far.
struct PlaneSheet {
  std::vector<std::vector<std::string>> Grid1, Grid2, Grid3;
  std::vector<std::array<int, 2>> RowAtoms;    // Grid1 row -> (kind, index); row 0 the headings
  std::vector<std::optional<PlaneFit>> Planes; // [1..TotalPlane]
  int TotalPlane = 1, PlaneNum = 1;
  PlaneSheet();
};

// Cartesian angstrom position of a displayed atom: the fit and the distances work in angstrom.
PlanePoint AtomPoint(const Workspace &ws, int kind, int index);

// The atom list: a heading row, the displayed non-hydrogen atoms, then the hydrogen atoms.
void FillPlaneAtomList(PlaneSheet &sheet, const Workspace &ws);

struct PlaneRun {
  std::vector<std::string> messages;
  PlaneFit fit;
};
// Fits the plane PlaneNum through the picked atoms and fills the grids.
PlaneRun DefinePlane(PlaneSheet &sheet, const Workspace &ws, int cycles);
void AddPlane(PlaneSheet &sheet);
void DecreasePlane(PlaneSheet &sheet);
// The report file's lines: the three grids, each after an empty line and its title.
std::vector<std::string> PlaneReport(const PlaneSheet &sheet);

} // namespace orva
