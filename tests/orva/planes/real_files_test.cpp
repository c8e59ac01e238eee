// Planes through every six-membered ring of the real SHELX files, against a fit of our own.
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/editing/plane_fit.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/ins_reader.h"
#include "orva/view/bonds.h"
#include "orva/view/unit_cell.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace orva;

namespace {

using V3 = std::array<double, 3>;

// Six-membered rings of the non-hydrogen bond list, each once, as atom indices.
std::vector<std::vector<int>> SixRings(const Workspace &ws) {
  std::vector<std::vector<int>> next(static_cast<size_t>(ws.AtomCount) + 1);
  for (const auto &b : ws.Bonds[NhBonds]) {
    next[static_cast<size_t>(b[0])].push_back(b[1]);
    next[static_cast<size_t>(b[1])].push_back(b[0]);
  }
  std::set<std::vector<int>> seen;
  std::vector<std::vector<int>> rings;
  std::vector<int> path;
  auto walk = [&](auto &&self, int at) -> void {
    if (path.size() == 6) {
      if (std::find(next[static_cast<size_t>(at)].begin(), next[static_cast<size_t>(at)].end(),
                    path[0]) == next[static_cast<size_t>(at)].end())
        return;
      std::vector<int> key = path;
      std::sort(key.begin(), key.end());
      if (seen.insert(key).second)
        rings.push_back(path);
      return;
    }
    for (int n : next[static_cast<size_t>(at)])
      if (n > path[0] && std::find(path.begin(), path.end(), n) == path.end()) {
        path.push_back(n);
        self(self, n);
        path.pop_back();
      }
  };
  for (int i = 1; i <= ws.AsymAtomCount; ++i) {
    path = {i};
    walk(walk, i);
  }
  return rings;
}

// The normal of the orthogonal plane by the closed form of the scatter matrix's eigenvalues
// and a cross product of two rows of (S - lambda I).
V3 OwnNormal(const std::vector<V3> &p, V3 &centre) {
  centre = {0, 0, 0};
  for (const auto &q : p)
    for (int j = 0; j < 3; ++j)
      centre[j] += q[j] / p.size();
  double S[3][3] = {};
  for (const auto &q : p)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        S[j][k] += (q[j] - centre[j]) * (q[k] - centre[k]);
  const double m = (S[0][0] + S[1][1] + S[2][2]) / 3;
  double B[3][3];
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k)
      B[j][k] = S[j][k] - (j == k ? m : 0);
  double q2 = 0;
  for (auto &row : B)
    for (double v : row)
      q2 += v * v;
  const double pp = std::sqrt(q2 / 6);
  const double det = B[0][0] * (B[1][1] * B[2][2] - B[1][2] * B[2][1]) -
                     B[0][1] * (B[1][0] * B[2][2] - B[1][2] * B[2][0]) +
                     B[0][2] * (B[1][0] * B[2][1] - B[1][1] * B[2][0]);
  const double r = std::clamp(det / (2 * pp * pp * pp), -1.0, 1.0);
  const double lambda = m + 2 * pp * std::cos(std::acos(r) / 3 + 2 * M_PI / 3); // the smallest
  V3 best{0, 0, 0};
  double bestLen = 0;
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      V3 ra{S[a][0], S[a][1], S[a][2]}, rb{S[b][0], S[b][1], S[b][2]};
      ra[a] -= lambda;
      rb[b] -= lambda;
      V3 c{ra[1] * rb[2] - ra[2] * rb[1], ra[2] * rb[0] - ra[0] * rb[2],
           ra[0] * rb[1] - ra[1] * rb[0]};
      double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
      if (len > bestLen)
        best = c, bestLen = len;
    }
  for (double &v : best)
    v /= bestLen;
  if (best[2] < 0)
    for (double &v : best)
      v = -v;
  return best;
}

// The orthogonalisation of the file's own CELL line (a along x, b in the xy plane), so that
// the check does not lean on the program's matrix.
struct Orthogonal {
  double m[3][3] = {};
  bool ok = false;
  explicit Orthogonal(const std::vector<std::string> &lines) {
    for (const auto &l : lines) {
      if (common::UpperAscii(common::TrimControl(l).substr(0, 4)) != "CELL")
        continue;
      std::istringstream in(common::TrimControl(l).substr(4));
      double v[7];
      for (double &x : v) {
        std::string item;
        if (!(in >> item) || !common::TryParseDouble(item, x))
          return;
      }
      const double d = M_PI / 180, a = v[1], b = v[2], c = v[3];
      const double ca = std::cos(v[4] * d), cb = std::cos(v[5] * d), cg = std::cos(v[6] * d),
                   sg = std::sin(v[6] * d);
      m[0][0] = a;
      m[1][0] = b * cg;
      m[1][1] = b * sg;
      m[2][0] = c * cb;
      m[2][1] = c * (ca - cb * cg) / sg;
      m[2][2] = std::sqrt(c * c - m[2][0] * m[2][0] - m[2][1] * m[2][1]);
      ok = std::isfinite(m[2][2]) && m[2][2] > 0;
      return;
    }
  }
  V3 operator()(const Workspace &ws, int i) const {
    const double f[3] = {ws.FracX[NonH][i], ws.FracY[NonH][i], ws.FracZ[NonH][i]};
    V3 out{};
    for (int j = 0; j < 3; ++j)
      out[static_cast<size_t>(j)] = m[0][j] * f[0] + m[1][j] * f[1] + m[2][j] * f[2];
    return out;
  }
};

double Num(const std::string &text) {
  double v = NAN;
  return common::TryParseDouble(text, v) ? v : NAN;
}

} // namespace

TEST(RealFiles, PlaneDistances) {
  fs::path dir =
      testsupport::RealFilesDir("ORVA_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real SHELX files (set ORVA_FIXTURES)";
  int ringsSeen = 0;
  for (const auto &entry : fs::directory_iterator(dir)) {
    std::string ext = common::LowerAscii(entry.path().extension().string());
    if (!entry.is_regular_file() || (ext != ".ins" && ext != ".res"))
      continue;
    SCOPED_TRACE(entry.path().filename().string());
    testsupport::TempDir tmp;
    testsupport::CopyProgramData(tmp.path());
    fs::path file = tmp / entry.path().filename().string();
    fs::copy_file(entry.path(), file);
    Workspace start;
    start.Paths.StartupDir = tmp.path();
    LoadSettingsAndSize(start, [](const std::string &) {});
    auto lines = common::ReadLines(file);
    while (!lines.empty() && common::TrimControl(lines.front()).empty())
      lines.erase(lines.begin());
    ReaderEvents events;
    Workspace ws;
    try {
      ws = ReadInstructionLines(start, file, lines, events);
    } catch (const std::exception &e) {
      // A file the reader refuses is the reader's concern, not the planes'.
      std::cout << "[ skipped  ] " << entry.path().filename().string()
                << ": the reader refuses it: " << e.what() << std::endl;
      continue;
    }
    const Orthogonal cartesian(lines);
    if (!cartesian.ok) {
      std::cout << "[ skipped  ] " << entry.path().filename().string()
                << ": no CELL line of six numbers" << std::endl;
      continue;
    }
    UnitCellClick(ws);
    DetectMaxMin(ws);
    DetectConnection(ws, BondThresholds{}, [](const std::string &) {});
    const auto rings = SixRings(ws);
    PlaneSheet full;
    FillPlaneAtomList(full, ws);
    for (const auto &ring : rings) {
      // The list holds the ring and the first atoms of the file: the whole list of a large
      // file for each of its many rings would take minutes.
      std::vector<int> rows = ring;
      for (int i = 1; i <= std::min(ws.AtomCount, 12); ++i)
        rows.push_back(i);
      PlaneSheet sheet;
      sheet.Grid1.assign(1, full.Grid1[0]);
      for (int i : rows) {
        sheet.Grid1.push_back(full.Grid1[static_cast<size_t>(i)]);
        sheet.RowAtoms.push_back({NonH, i});
      }
      ws.PickCount = 0;
      std::vector<V3> pts;
      for (int i : ring) {
        ws.PickList[static_cast<size_t>(++ws.PickCount)] = {NonH, i};
        pts.push_back(cartesian(ws, i));
      }
      PlaneRun run = DefinePlane(sheet, ws);
      EXPECT_FALSE(run.fit.degenerate);
      if (run.fit.degenerate)
        continue; // the next ring, and the next file, are still checked
      ++ringsSeen;
      V3 c;
      const V3 n = OwnNormal(pts, c);
      // The same normal up to its sign, which a normal nearly in the xy plane may flip.
      double dot = 0;
      for (int j = 0; j < 3; ++j)
        dot += static_cast<double>(run.fit.n[static_cast<size_t>(j)]) * n[j];
      const double side = dot < 0 ? -1 : 1;
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(static_cast<double>(run.fit.n[static_cast<size_t>(j)]), side * n[j], 1e-4);
      double u = 0;
      for (const auto &p : pts) {
        const double d = (p[0] - c[0]) * n[0] + (p[1] - c[1]) * n[1] + (p[2] - c[2]) * n[2];
        u += d * d;
      }
      // Shown to four decimals (U to six): half a unit of the last decimal apart at most.
      EXPECT_NEAR(Num(sheet.Grid2[8][1]), std::sqrt(u / 6), 5.1e-5);
      EXPECT_NEAR(Num(sheet.Grid2[7][1]), u, 5.1e-7);
      EXPECT_NEAR(Num(sheet.Grid2[10][1]), std::sqrt(u / 3), 5.1e-5);
      for (size_t r = 1; r < sheet.Grid1.size(); ++r) {
        const int i = sheet.RowAtoms[r][1];
        const V3 p = cartesian(ws, i);
        const double d =
            side * ((p[0] - c[0]) * n[0] + (p[1] - c[1]) * n[1] + (p[2] - c[2]) * n[2]);
        EXPECT_NEAR(Num(sheet.Grid1[r][4]), d, 5.1e-5) << ws.AtomLabels[static_cast<size_t>(i)];
      }
    }
  }
  if (ringsSeen == 0)
    GTEST_SKIP() << "no six-membered ring in the files of " << dir.string();
}
