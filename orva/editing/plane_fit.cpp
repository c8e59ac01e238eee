#include "orva/editing/plane_fit.h"

#include "common/number_text.h"
#include "orva/view/geometry.h"

#include <cmath>

namespace orva {

const char *const kPlaneZeroDivision =
    "Zero Division Error! Check the validity of the Initial Parameters defined! It is also "
    "probable that the partial differential equations you defined have some serious problems!!";
const char *const kPlaneHAtomsTail =
    " H atom(s) selected! Remind H atoms are often not adopted in such plane calculations! "
    "Particularly, the use of H atoms located by X-ray diffraction does not make sense!";

namespace {

constexpr double kDegPerRad = 57.29577951308232;

void EnsureCell(std::vector<std::vector<std::string>> &g, size_t row, size_t col) {
  if (g.size() <= row)
    g.resize(row + 1);
  for (auto &r : g)
    if (r.size() <= col)
      r.resize(col + 1);
}

void SetColumns(std::vector<std::vector<std::string>> &g, size_t cols) {
  for (auto &r : g)
    r.resize(cols);
}

} // namespace

PlaneFit FitPlane(const std::vector<PlanePoint> &pts, int cycles) {
  PlaneFit f;
  for (int pass = 0;; ++pass) {
    const bool final = pass >= cycles;
    long double N[3][7] = {};
    long double U = 0;
    for (const auto &p : pts) {
      long double zc = -(f.a * p.x + f.b * p.y + f.d);
      long double r = zc - p.z;
      U += r * r;
      long double g[3] = {-p.x, -p.y, -1};
      for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k)
          N[j][k] += g[j] * g[k];
        N[j][3] -= g[j] * r;
      }
    }
    for (int j = 0; j < 3; ++j)
      N[j][4 + j] = 1;
    const int last = final ? 6 : 3;
    for (int c = 0; c < 3; ++c) {
      if (!final) {
        int p = c;
        for (int r = c + 1; r < 3; ++r)
          if (std::fabs(N[r][c]) > std::fabs(N[p][c]))
            p = r;
        if (p != c)
          for (int col = c; col <= 3; ++col)
            std::swap(N[c][col], N[p][col]);
      }
      long double pivot = N[c][c];
      if (pivot == 0) {
        f.zeroPivot = true;
        return f;
      }
      for (int col = c + 1; col <= last; ++col)
        N[c][col] /= pivot;
      for (int r = 0; r < 3; ++r) {
        if (r == c)
          continue;
        long double m = N[r][c];
        for (int col = c + 1; col <= last; ++col)
          N[r][col] -= m * N[c][col];
      }
    }
    if (final) {
      f.U = U;
      const size_t n = pts.size();
      if (n > 3) {
        f.hasEsd = true;
        for (int j = 0; j < 3; ++j)
          f.esd[j] = std::sqrt(std::fabs(U / (n - 3) * N[j][4 + j]));
      }
      long double sz2 = 0, sdiff = 0;
      for (const auto &p : pts) {
        long double zc = -(f.a * p.x + f.b * p.y + f.d);
        sz2 += p.z * p.z;
        sdiff += std::fabs(p.z * p.z - zc * zc);
      }
      f.rms = n ? std::sqrt(U / n) : 0;
      if (sz2 != 0)
        f.r2 = 100 * sdiff / sz2;
      return f;
    }
    f.Uprev = U;
    f.a += N[0][3];
    f.b += N[1][3];
    f.d += N[2][3];
    f.cyclesDone = pass + 1;
  }
}

long double PlaneDistance(const PlaneFit &p, const PlanePoint &q, bool signedDistance) {
  long double v = (p.a * q.x + p.b * q.y + q.z + p.d) / std::sqrt(p.a * p.a + p.b * p.b + 1);
  return signedDistance ? v : std::fabs(v);
}

double DihedralAngle(const PlaneFit &p, const PlaneFit &q) {
  long double dot = p.a * q.a + p.b * q.b + 1;
  long double n1 = std::sqrt(p.a * p.a + p.b * p.b + 1), n2 = std::sqrt(q.a * q.a + q.b * q.b + 1);
  long double c = std::fabs(dot) / (n1 * n2);
  if (c > 1)
    c = 1;
  return static_cast<double>(std::acos(c)) * kDegPerRad;
}

std::string Cut8(long double v) {
  return common::FormatGeneral(static_cast<double>(std::trunc(v * 1e8L) / 1e8L));
}

PlaneSheet::PlaneSheet() {
  Grid1 = {std::vector<std::string>(5)};
  Grid2 = std::vector<std::vector<std::string>>(10, std::vector<std::string>(2));
  Grid3 = {std::vector<std::string>(2)};
  RowAtoms = {{0, 0}};
  Planes.resize(2);
}

PlanePoint AtomPoint(const Workspace &ws, int kind, int index) {
  return {FracToCart(ws, kind, 1, index), FracToCart(ws, kind, 2, index),
          FracToCart(ws, kind, 3, index)};
}

void FillPlaneAtomList(PlaneSheet &s, const Workspace &ws) {
  size_t cols = std::max<size_t>(s.Grid1.empty() ? 4 : s.Grid1[0].size(), 4);
  s.Grid1.assign(1, std::vector<std::string>(cols));
  s.Grid1[0][0] = "Atom Label";
  s.Grid1[0][1] = "X (angstrm)";
  s.Grid1[0][2] = "Y (angstrm)";
  s.Grid1[0][3] = "Z (angstrm)";
  for (int k = 1; 3 + k < static_cast<int>(cols); ++k)
    s.Grid1[0][3 + k] = "Shift(A)@Plane_" + std::to_string(k);
  s.RowAtoms.assign(1, {0, 0});
  auto add = [&](int kind, int i, const std::string &label) {
    PlanePoint p = AtomPoint(ws, kind, i);
    std::vector<std::string> row(cols);
    row[0] = label;
    row[1] = Cut8(p.x);
    row[2] = Cut8(p.y);
    row[3] = Cut8(p.z);
    s.Grid1.push_back(std::move(row));
    s.RowAtoms.push_back({kind, i});
  };
  for (int i = 1; i <= ws.AtomCount && i < static_cast<int>(ws.AtomLabels.size()); ++i)
    add(NonH, i, ws.AtomLabels[i]);
  for (int i = 1; i <= ws.HCount && i < static_cast<int>(ws.HLabels.size()); ++i)
    add(Hydrogen, i, ws.HLabels[i]);
}

PlaneRun DefinePlane(PlaneSheet &s, const Workspace &ws, int cycles) {
  PlaneRun run;
  const int T = s.TotalPlane, P = s.PlaneNum;
  SetColumns(s.Grid1, T + 4);
  std::vector<PlanePoint> pts;
  std::vector<std::string> labels;
  int h = 0;
  for (int n = 1; n <= ws.PickCount; ++n) {
    auto [kind, i] = ws.PickList[n];
    pts.push_back(AtomPoint(ws, kind, i));
    if (kind == Hydrogen)
      ++h;
    const auto &names = kind == Hydrogen ? ws.HLabels : ws.AtomLabels;
    labels.push_back(kind == Peak || i >= static_cast<int>(names.size()) ? "" : names[i]);
  }
  if (h > 0)
    run.messages.push_back(std::to_string(h) + kPlaneHAtomsTail);
  PlaneFit f = FitPlane(pts, cycles);
  run.fit = f;
  EnsureCell(s.Grid2, 9, T);
  if (f.zeroPivot) {
    run.messages.push_back(kPlaneZeroDivision);
    if (f.cyclesDone > 0) { // the last cycle's parameters stay shown
      s.Grid2[1][P] = Cut8(f.a);
      s.Grid2[2][P] = Cut8(f.b);
      s.Grid2[3][P] = Cut8(f.d);
    }
  } else {
    s.Planes.resize(T + 1);
    s.Planes[P] = f;
    SetColumns(s.Grid2, T + 1);
    static const char *rowNames[] = {
        "a = ",      "b = ",       "d = ",      "esd(a) = ",    "esd(b) = ",
        "esd(d) = ", "U Value = ", "R.M.S. = ", "R^2 Factor = "};
    for (int r = 1; r <= 9; ++r)
      s.Grid2[r][0] = rowNames[r - 1];
    for (int k = 1; k <= T; ++k) {
      s.Grid2[0][k] = "Plane " + std::to_string(k);
      s.Grid1[0][3 + k] = "Shift(A)@Plane_" + std::to_string(k);
    }
    std::string col[9] = {Cut8(f.a), Cut8(f.b), Cut8(f.d)};
    if (f.hasEsd)
      for (int j = 0; j < 3; ++j)
        col[3 + j] = Cut8(f.esd[j]);
    col[6] = Cut8(f.U);
    col[7] = Cut8(f.rms);
    col[8] = f.r2 ? Cut8(*f.r2) : "";
    for (int r = 1; r <= 9; ++r)
      s.Grid2[r][P] = col[r - 1];
    for (size_t r = 1; r < s.Grid1.size(); ++r) {
      auto [kind, i] = s.RowAtoms[r];
      s.Grid1[r][P + 3] = Cut8(PlaneDistance(f, AtomPoint(ws, kind, i), kind == Hydrogen));
    }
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
            s.Grid3[k][m] = common::FormatGeneral(DihedralAngle(*s.Planes[k], *s.Planes[m]));
    }
  }
  EnsureCell(s.Grid2, labels.size() + 9, T);
  for (size_t r = 10; r < s.Grid2.size(); ++r)
    s.Grid2[r][P].clear();
  for (size_t n = 0; n < labels.size(); ++n)
    s.Grid2[10 + n][P] = labels[n];
  return run;
}

void AddPlane(PlaneSheet &s) {
  ++s.TotalPlane;
  s.PlaneNum = s.TotalPlane;
  s.Planes.resize(s.TotalPlane + 1);
}

void DecreasePlane(PlaneSheet &s) {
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
  const int T = --s.TotalPlane;
  s.PlaneNum = T;
  s.Planes.resize(T + 1);
  SetColumns(s.Grid1, T + 4);
  SetColumns(s.Grid2, T + 1);
  if (T >= 2) {
    s.Grid3.resize(T);
    SetColumns(s.Grid3, T + 1);
  } else {
    s.Grid3.assign(1, std::vector<std::string>(2));
  }
}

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
