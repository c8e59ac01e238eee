/*
 * Fits orthogonal least-squares planes through picked atoms and keeps the plane window's three
 * grids as rows of text. FillPlaneAtomList rebuilds the atom rows of Grid1 with Cartesian
 * coordinates from AtomPoint and records each row's (kind, index) in RowAtoms. DefinePlane later
 * reads RowAtoms to write signed shifts. DefinePlane fits plane PlaneNum through the pick list
 * with FitPlane and stores the fit in Planes. It fills that plane's column of Grid2 and its shift
 * column of Grid1, and rebuilds Grid3's dihedral angles. AddPlane and DecreasePlane only change
 * TotalPlane and PlaneNum, and the grids take their width from the next DefinePlane.
 */
#include "orva/editing/plane_fit.h"

#include "common/number_text.h"
#include "orva/view/expansion.h"
#include "orva/view/geometry.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace orva {

const char *const kPlaneDegenerate =
    "A plane needs at least three atoms that do not lie on one line!";
const char *const kPlaneNoAbd =
    "This plane is parallel to the z axis: it has no form a*x + b*y + z + d = 0, so a, b and d "
    "are left empty. Its distances and dihedral angles are shown.";
const char *const kPlaneHAtomsTail =
    " H atom(s) selected! Remind H atoms are often not adopted in such plane calculations! "
    "Particularly, the use of H atoms located by X-ray diffraction does not make sense!";

namespace {

// Degrees per radian (180 / pi), which turns the acos result of DihedralAngle into degrees.
constexpr double kDegPerRad = 57.29577951308232;
using Vec = std::array<long double, 3>;
using Mat = std::array<Vec, 3>;

// Grows the grid until cell (row, col) exists: rows are appended up to `row` and every row, old or
// new, is widened to at least col + 1 cells. It never shrinks a grid.
void EnsureCell(std::vector<std::vector<std::string>> &g, size_t row, size_t col) {
  if (g.size() <= row)
    g.resize(row + 1);
  for (auto &r : g)
    if (r.size() <= col)
      r.resize(col + 1);
}

// Sets every existing row to exactly `cols` cells, cutting cells off or padding with empty
// strings; it adds no rows.
void SetColumns(std::vector<std::vector<std::string>> &g, size_t cols) {
  for (auto &r : g)
    r.resize(cols);
}

long double Dot(const Vec &a, const Vec &b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Eigenvalues (ascending) and unit eigenvectors (columns of v) of a symmetric 3 x 3 matrix, by
// cyclic Jacobi rotations.
void SymmetricEigen(Mat m, Vec &values, Mat &v) {
  // v starts as the identity and collects every rotation, so its columns end as the eigenvectors
  // of the matrix passed in.
  v = Mat{Vec{1, 0, 0}, Vec{0, 1, 0}, Vec{0, 0, 1}};
  // At most 60 sweeps; each sweep rotates away the three off-diagonal pairs (0,1), (0,2), (1,2) in
  // turn, and the convergence test usually ends the loop much earlier.
  for (int sweep = 0; sweep < 60; ++sweep) {
    const long double off = m[0][1] * m[0][1] + m[0][2] * m[0][2] + m[1][2] * m[1][2];
    const long double scale = m[0][0] * m[0][0] + m[1][1] * m[1][1] + m[2][2] * m[2][2];
    // Stops when the off-diagonal sum of squares is zero or below 1e-36 of the diagonal's, that is
    // off-diagonal entries about 1e-18 the size of the diagonal ones.
    if (off == 0 || off <= 1e-36L * scale)
      break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        // An entry that is already zero needs no rotation, and skipping it also keeps the division
        // in theta away from zero.
        if (m[p][q] == 0)
          continue;
        // theta is cot(2 phi) of the rotation angle; t is the smaller root of t^2 + 2 theta t - 1
        // = 0, giving |phi| <= 45 degrees. Example: equal diagonal entries give theta = 0, t = 1,
        // c = s = 1/sqrt(2), a 45 degree rotation.
        const long double theta = (m[q][q] - m[p][p]) / (2 * m[p][q]);
        const long double t =
            (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const long double c = 1 / std::sqrt(t * t + 1), s = t * c;
        // The column update (m J) and then the row update (J^T m) must both run; only together do
        // they zero m[p][q] and keep m symmetric.
        for (int k = 0; k < 3; ++k) { // m := J^T m J
          const long double mkp = m[k][p], mkq = m[k][q];
          m[k][p] = c * mkp - s * mkq;
          m[k][q] = s * mkp + c * mkq;
        }
        for (int k = 0; k < 3; ++k) {
          const long double mpk = m[p][k], mqk = m[q][k];
          m[p][k] = c * mpk - s * mqk;
          m[q][k] = s * mpk + c * mqk;
        }
        // v := v J, so each column of v stays an eigenvector estimate of the original matrix.
        for (int k = 0; k < 3; ++k) {
          const long double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  // Sorts by diagonal value so values[0] is the smallest eigenvalue and column 0 of v is the plane
  // normal FitPlane reads.
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&](int i, int j) { return m[i][i] < m[j][j]; });
  Mat sorted{};
  for (int j = 0; j < 3; ++j) {
    values[j] = m[order[j]][order[j]];
    for (int k = 0; k < 3; ++k)
      sorted[k][j] = v[k][order[j]];
  }
  v = sorted;
}

// a, b, d of the plane with normal n through the point at offset q along n from c.
bool AbdOf(const Vec &n, const Vec &c, long double q, Vec &abd) {
  // The z form needs dividing by n_z: the normal's z part must be at least 1e-3 of its length. The
  // negated test also turns down a NaN component.
  const long double len = std::sqrt(Dot(n, n));
  if (!(std::fabs(n[2]) >= 1e-3L * len))
    return false;
  // The plane n . x = n . c + q (through c moved q along a unit n), divided by n_z: a = n_x/n_z, b
  // = n_y/n_z, d = -(n . c + q)/n_z.
  abd = {n[0] / n[2], n[1] / n[2], -(Dot(n, c) + q) / n[2]};
  return true;
}

} // namespace

PlaneFit FitPlane(const std::vector<PlanePoint> &pts) {
  PlaneFit f;
  const size_t n = pts.size();
  // Fewer than three points leave every other field at its default.
  if (n < 3) {
    f.degenerate = true;
    return f;
  }
  // The centroid c; the fitted plane always passes through it.
  Vec c{};
  for (const auto &p : pts) {
    c[0] += p.x;
    c[1] += p.y;
    c[2] += p.z;
  }
  for (auto &v : c)
    v /= static_cast<long double>(n);
  // The scatter matrix, the sum of r r^T about the centroid. Its smallest eigenvalue equals the
  // least sum of squared perpendicular distances, and that eigenvalue's eigenvector is the normal.
  Mat scatter{};
  for (const auto &p : pts) {
    const Vec r{p.x - c[0], p.y - c[1], p.z - c[2]};
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        scatter[j][k] += r[j] * r[k];
  }
  Vec lambda;
  Mat vectors;
  SymmetricEigen(scatter, lambda, vectors);
  // All atoms on one line (or one point): the middle eigenvalue vanishes too.
  if (!(lambda[1] > 1e-12L * std::max<long double>(lambda[2], 1e-300L)) || lambda[2] <= 0) {
    f.degenerate = true;
    return f;
  }
  // e[0] is the normal; e[1] and e[2] lie in the plane, and the esd step below tilts the normal
  // along them.
  Vec e[3];
  for (int j = 0; j < 3; ++j)
    e[j] = {vectors[0][j], vectors[1][j], vectors[2][j]};
  // Flipping gives n_z >= 0, so a, b, d and the sign of every shift come out the same whichever
  // sign the eigen solver returned.
  if (e[0][2] < 0)
    for (auto &v : e[0])
      v = -v;
  f.n = e[0];
  f.c = c;
  // U is summed from the distances rather than taken from lambda[0], so rounding in the rotations
  // does not enter it.
  for (const auto &p : pts) {
    const long double dist = f.n[0] * (p.x - c[0]) + f.n[1] * (p.y - c[1]) + f.n[2] * (p.z - c[2]);
    f.U += dist * dist;
  }
  f.rms = std::sqrt(f.U / static_cast<long double>(n));
  Vec abd;
  f.hasAbd = AbdOf(f.n, c, 0, abd);
  if (f.hasAbd) {
    f.a = abd[0];
    f.b = abd[1];
    f.d = abd[2];
  }
  // With exactly three atoms the plane passes through all of them, leaves no degrees of freedom
  // and gets no esds.
  if (n > 3) {
    // The normal tilts towards e1 and e2 with variances s^2 / lambda_k, the plane moves along
    // the normal with s^2 / n; a, b, d follow to first order.
    f.distanceEsd = std::sqrt(f.U / static_cast<long double>(n - 3));
    // Example: four atoms with U = 0.0004 give distanceEsd = sqrt(0.0004 / 1) = 0.02 and rms =
    // sqrt(0.0004 / 4) = 0.01.
    f.hasEsd = f.hasAbd;
    if (f.hasAbd) {
      const long double s2 = f.distanceEsd * f.distanceEsd;
      // The three independent motions and their variances: tilts towards e1 and e2, and a shift
      // along the normal.
      const long double var[3] = {s2 / lambda[1], s2 / lambda[2], s2 / static_cast<long double>(n)};
      // A finite-difference step: each motion is applied with size h and the change of a, b, d
      // divided by h estimates its derivative.
      const long double h = 1e-7L;
      for (int k = 0; k < 3; ++k) {
        Vec nk = f.n;
        long double q = 0;
        // k = 0 and 1 tilt the normal along an in-plane direction; k = 2 leaves the normal and
        // shifts the plane by q = h.
        if (k < 2)
          for (int j = 0; j < 3; ++j)
            nk[j] += h * e[k + 1][j];
        else
          q = h;
        Vec moved;
        // A motion that tips the plane out of the z form adds nothing to the esds.
        if (!AbdOf(nk, c, q, moved))
          continue;
        for (int j = 0; j < 3; ++j) {
          // Each derivative squared times its motion's variance is added, which treats the three
          // motions as independent.
          const long double g = (moved[j] - abd[j]) / h;
          f.esd[j] += g * g * var[k];
        }
      }
      for (auto &v : f.esd)
        v = std::sqrt(v);
    }
  }
  return f;
}

// n is a unit vector, so the dot product with the offset from the centroid is the distance. It is
// positive on the side the normal points to, the side of larger z.
long double PlaneDistance(const PlaneFit &p, const PlanePoint &q, bool signedDistance) {
  long double v = p.n[0] * (q.x - p.c[0]) + p.n[1] * (q.y - p.c[1]) + p.n[2] * (q.z - p.c[2]);
  return signedDistance ? v : std::fabs(v);
}

double DihedralAngle(const PlaneFit &p, const PlaneFit &q) {
  const long double n1 = std::sqrt(Dot(p.n, p.n)), n2 = std::sqrt(Dot(q.n, q.n));
  // The absolute cosine keeps the angle between 0 and 90 degrees, whichever way the normals point.
  // The clamp keeps rounding above 1 out of acos.
  long double c = std::fabs(Dot(p.n, q.n)) / (n1 * n2);
  if (c > 1)
    c = 1;
  return static_cast<double>(std::acos(c)) * kDegPerRad;
}

std::string PlaneNumber(long double v, int decimals) {
  // Infinite or NaN values become an empty cell.
  if (!std::isfinite(v))
    return {};
  std::string text = fmt::format("{:.{}f}", static_cast<double>(v), decimals);
  // A text made only of '-', '0' and '.' loses its sign, e.g. -0.00003 at four decimals gives
  // "-0.0000" and then "0.0000".
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
    text.erase(0, 1);
  return text;
}

// The empty window: Grid1 has a 5-cell heading row. Grid2 has the 11 rows above the labels, each
// with the name column and plane 1. Grid3 has one 2-cell row. RowAtoms has a placeholder for the
// heading. Planes has slots 0 and 1, so Planes[1] exists.
PlaneSheet::PlaneSheet() {
  Grid1 = {std::vector<std::string>(5)};
  Grid2 = std::vector<std::vector<std::string>>(static_cast<size_t>(kPlaneLabelRow),
                                                std::vector<std::string>(2));
  Grid3 = {std::vector<std::string>(2)};
  RowAtoms = {{0, 0}};
  Planes.resize(2);
}

PlanePoint AtomPoint(const Workspace &ws, int kind, int index) {
  const int asym = kind == NonH       ? ws.AsymAtomCount
                   : kind == Hydrogen ? ws.AsymHCount
                                      : ws.AsymPeakCount;
  double f[3] = {0, 0, 0};
  // Indices above the asymmetric unit are copies. Example: asym = 10 and index 23 give copy = 12 /
  // 10 = 1 and source = 12 % 10 + 1 = 3, so atom 3 moved by the second valid unit.
  if (index <= asym || asym <= 0) {
    f[0] = ws.FracX[kind][index];
    f[1] = ws.FracY[kind][index];
    f[2] = ws.FracZ[kind][index];
  } else {
    // Copies follow the asymmetric unit unit by unit, as the expansion appends them; a copy's
    // own slots in the fractional table are not kept.
    int copy = (index - asym - 1) / asym, source = (index - asym - 1) % asym + 1;
    // Units whose operator is not valid are skipped without using up a copy number.
    const int units = std::min(ws.AppliedUnitCount, ws.ExpansionCount);
    for (int u = 1; u <= units && u < static_cast<int>(ws.ExpansionUnits.size()); ++u) {
      const ExpansionUnit &unit = ws.ExpansionUnits[static_cast<size_t>(u)];
      if (!UnitOperatorValid(ws.Symmetry, unit))
        continue;
      if (copy-- == 0) {
        ApplyUnit(ws.Symmetry, unit, ws.FracX[kind][source], ws.FracY[kind][source],
                  ws.FracZ[kind][source], f);
        break;
      }
    }
  }
  // The matrix is 1-based and row i holds the Cartesian vector of fractional axis i, so each
  // Cartesian component is a sum over the three fractional coordinates.
  const auto &m = ws.Cell.OrthoMatrix;
  PlanePoint p;
  p.x = m[1][1] * f[0] + m[2][1] * f[1] + m[3][1] * f[2];
  p.y = m[1][2] * f[0] + m[2][2] * f[1] + m[3][2] * f[2];
  p.z = m[1][3] * f[0] + m[2][3] * f[1] + m[3][3] * f[2];
  return p;
}

void FillPlaneAtomList(PlaneSheet &s, const Workspace &ws) {
  // Keeps the grid's current width, at least the label and three coordinate columns, so each
  // plane's shift column survives; the cells themselves start empty.
  size_t cols = std::max<size_t>(s.Grid1.empty() ? 4 : s.Grid1[0].size(), 4);
  s.Grid1.assign(1, std::vector<std::string>(cols));
  s.Grid1[0][0] = "Atom Label";
  s.Grid1[0][1] = "X (angstrm)";
  s.Grid1[0][2] = "Y (angstrm)";
  s.Grid1[0][3] = "Z (angstrm)";
  // Headings of the shift columns already present: column 3 + k belongs to plane k.
  for (int k = 1; 3 + k < static_cast<int>(cols); ++k)
    s.Grid1[0][3 + k] = "Shift(A)@Plane_" + std::to_string(k);
  // Row 0 of RowAtoms stands for the heading row, so RowAtoms[r] always describes Grid1 row r.
  s.RowAtoms.assign(1, {0, 0});
  auto add = [&](int kind, int i, const std::string &label) {
    PlanePoint p = AtomPoint(ws, kind, i);
    std::vector<std::string> row(cols);
    row[0] = label;
    row[1] = PlaneNumber(p.x, kPlaneLengthDecimals);
    row[2] = PlaneNumber(p.y, kPlaneLengthDecimals);
    row[3] = PlaneNumber(p.z, kPlaneLengthDecimals);
    s.Grid1.push_back(std::move(row));
    s.RowAtoms.push_back({kind, i});
  };
  // Bounded by both the count and the label table, so a short table ends the list early.
  for (int i = 1; i <= ws.AtomCount && i < static_cast<int>(ws.AtomLabels.size()); ++i)
    add(NonH, i, ws.AtomLabels[i]);
  for (int i = 1; i <= ws.HCount && i < static_cast<int>(ws.HLabels.size()); ++i)
    add(Hydrogen, i, ws.HLabels[i]);
}

PlaneRun DefinePlane(PlaneSheet &s, const Workspace &ws) {
  PlaneRun run;
  const int T = s.TotalPlane, P = s.PlaneNum;
  // Grid1 gets exactly T + 4 columns: the label, x, y, z and one shift column per plane.
  SetColumns(s.Grid1, T + 4);
  std::vector<PlanePoint> pts;
  std::vector<std::string> labels;
  int h = 0;
  // The pick list is 1-based; its order gives the order of the label rows written below row 10 of
  // Grid2.
  for (int n = 1; n <= ws.PickCount; ++n) {
    auto [kind, i] = ws.PickList[n];
    pts.push_back(AtomPoint(ws, kind, i));
    if (kind == Hydrogen)
      ++h;
    const auto &names = kind == Hydrogen ? ws.HLabels : ws.AtomLabels;
    // Peaks, and indices past the label table, get an empty label.
    labels.push_back(kind == Peak || i >= static_cast<int>(names.size()) ? "" : names[i]);
  }
  // The hydrogen warning comes before the fit, so it is given even when the plane is degenerate.
  if (h > 0)
    run.messages.push_back(std::to_string(h) + kPlaneHAtomsTail);
  PlaneFit f = FitPlane(pts);
  run.fit = f;
  // Grid2 must hold the ten result rows and column T in both branches, as the label rows written
  // at the end assume them.
  EnsureCell(s.Grid2, static_cast<size_t>(kPlaneLabelRow - 1), T);
  if (f.degenerate) {
    run.messages.push_back(kPlaneDegenerate);
  } else {
    if (!f.hasAbd)
      run.messages.push_back(kPlaneNoAbd);
    // Planes is sized T + 1 so Planes[P] exists; a degenerate fit leaves the slot as it was.
    s.Planes.resize(T + 1);
    s.Planes[P] = f;
    // Grid2 is exactly T + 1 wide: the row-name column and one column per plane.
    SetColumns(s.Grid2, T + 1);
    static const char *rowNames[] = {
        "a = ",      "b = ",       "d = ",      "esd(a) = ",     "esd(b) = ",
        "esd(d) = ", "U Value = ", "R.M.S. = ", "R^2 Factor = ", "esd(dist) = "};
    for (int r = 1; r < kPlaneLabelRow; ++r)
      s.Grid2[r][0] = rowNames[r - 1];
    // Every heading is rewritten on each run, as T may have grown since the last one.
    for (int k = 1; k <= T; ++k) {
      s.Grid2[0][k] = "Plane " + std::to_string(k);
      s.Grid1[0][3 + k] = "Shift(A)@Plane_" + std::to_string(k);
    }
    // The R^2 factor measured the regression of z; an orthogonal fit has none.
    constexpr int L = kPlaneLengthDecimals;
    // col[r - 1] becomes Grid2 row r; entries not set below stay empty.
    std::string col[kPlaneLabelRow - 1];
    if (f.hasAbd) {
      col[0] = PlaneNumber(f.a, L);
      col[1] = PlaneNumber(f.b, L);
      col[2] = PlaneNumber(f.d, L);
    }
    // Esds exist only with more than three atoms and a z form.
    if (f.hasEsd)
      for (int j = 0; j < 3; ++j)
        col[3 + j] = PlaneNumber(f.esd[j], L);
    col[6] = PlaneNumber(f.U, kPlaneUDecimals);
    col[7] = PlaneNumber(f.rms, L);
    if (pts.size() > 3)
      col[9] = PlaneNumber(f.distanceEsd, L);
    for (int r = 1; r < kPlaneLabelRow; ++r)
      s.Grid2[r][P] = col[r - 1];
    // Signed for every atom: which side of the plane an atom lies on is half of its place.
    for (size_t r = 1; r < s.Grid1.size(); ++r) {
      auto [kind, i] = s.RowAtoms[r];
      // Column P + 3 is plane P's shift column; every row of the atom list gets a value, picked or
      // not.
      s.Grid1[r][P + 3] = PlaneNumber(PlaneDistance(f, AtomPoint(ws, kind, i), true), L);
    }
    // Grid3 exists only with two or more planes. It is T rows (heading and planes 1 to T - 1) by T
    // + 1 columns. Only the upper triangle, column m > row k, is filled.
    if (T >= 2) {
      s.Grid3.assign(T, std::vector<std::string>(T + 1));
      for (int k = 1; k <= T; ++k)
        s.Grid3[0][k] = "Plane_" + std::to_string(k);
      for (int k = 1; k < T; ++k)
        s.Grid3[k][0] = "Plane_" + std::to_string(k);
      // Planes not computed yet have no angle.
      for (int k = 1; k < T; ++k)
        for (int m = k + 1; m <= T; ++m)
          if (s.Planes[k] && s.Planes[m])
            s.Grid3[k][m] =
                PlaneNumber(DihedralAngle(*s.Planes[k], *s.Planes[m]), kPlaneAngleDecimals);
    }
  }
  // The labels start at row 11. The column is cleared first, so a shorter pick list leaves none of
  // the old labels.
  const size_t first = static_cast<size_t>(kPlaneLabelRow);
  EnsureCell(s.Grid2, labels.size() + first - 1, T);
  for (size_t r = first; r < s.Grid2.size(); ++r)
    s.Grid2[r][P].clear();
  for (size_t n = 0; n < labels.size(); ++n)
    s.Grid2[first + n][P] = labels[n];
  return run;
}

void AddPlane(PlaneSheet &s) {
  ++s.TotalPlane;
  // The new plane becomes the current one; its Planes slot stays empty until DefinePlane fits it.
  s.PlaneNum = s.TotalPlane;
  s.Planes.resize(s.TotalPlane + 1);
}

void DecreasePlane(PlaneSheet &s) {
  // The last remaining plane is emptied in place rather than removed: its shift column, its Grid2
  // column and every angle are cleared.
  if (s.TotalPlane == 1) {
    for (auto &r : s.Grid1)
      if (r.size() > 4)
        r[4].clear();
    for (auto &r : s.Grid2)
      if (r.size() > 1)
        r[1].clear();
    for (auto &r : s.Grid3)
      for (auto &c : r)
        c.clear();
    s.Planes[1].reset();
    return;
  }
  // Otherwise the highest plane is dropped, whichever is current, and the new last plane becomes
  // current.
  const int T = --s.TotalPlane;
  s.PlaneNum = T;
  s.Planes.resize(T + 1);
  SetColumns(s.Grid1, T + 4);
  SetColumns(s.Grid2, T + 1);
  // Grid3 keeps the T by T + 1 shape DefinePlane builds; with one plane left it goes back to the
  // constructor's single 2-cell row.
  if (T >= 2) {
    s.Grid3.resize(T);
    SetColumns(s.Grid3, T + 1);
  } else {
    s.Grid3.assign(1, std::vector<std::string>(2));
  }
}

// Each grid follows an empty line and its title, one text line per row with cells joined by tabs.
std::vector<std::string> PlaneReport(const PlaneSheet &s) {
  std::vector<std::string> out;
  auto grid = [&](const char *title, const std::vector<std::vector<std::string>> &g) {
    out.push_back("");
    out.push_back(title);
    for (const auto &row : g) {
      std::string line;
      for (size_t c = 0; c < row.size(); ++c)
        line += (c ? "\t" : "") + row[c];
      out.push_back(line);
    }
  };
  grid("List of Atomic Coordinates and Shifts from the Planes", s.Grid1);
  grid("Results of Least-Squares Calculation (plane definitino: aX+bY+Z+d=0)", s.Grid2);
  grid("Summary of Interplane Dihedral Angles", s.Grid3);
  return out;
}

} // namespace orva
