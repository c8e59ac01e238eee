// Benchmarks of the view: bond detection, the drawing and the coordinate list of a real
// structure, packed by lattice translations up to 10,000 displayed atoms.
#include "common/text_file.h"
#include "common/ui/image_canvas.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/ins_reader.h"
#include "orva/view/bonds.h"
#include "orva/view/renderer.h"
#include "orva/view/unit_cell.h"
#include "orva/view/working_coordinates.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using namespace orva;

namespace {

// An unset or empty ORVA_FIXTURES falls back to the shared fixtures folder.
fs::path FixturesDir() {
  const char *v = std::getenv("ORVA_FIXTURES");
  return (v && *v) ? fs::path(v) : fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx";
}

// cr-wf5140.ins as an open leaves it (its empty first line dropped in memory), then packed
// with copies shifted by whole cells until `atoms` non-H and H atoms are displayed.
std::unique_ptr<Workspace> Packing(int atoms, std::string &error) {
  // Packings are cached by atom count and handed out as copies, so a benchmark can change its
  // workspace without touching the cache; only successful builds are stored.
  static std::map<int, std::unique_ptr<Workspace>> made;
  if (made.count(atoms))
    return std::make_unique<Workspace>(*made[atoms]);
  fs::path file = FixturesDir() / "cr-wf5140.ins";
  if (!fs::exists(file)) {
    error = "missing " + file.string() + " (set ORVA_FIXTURES)";
    return nullptr;
  }
  try {
    Workspace start;
    start.Paths.StartupDir = SUITE_DATA_DIR;
    start.Limits = ArrayLimits::Defaults();
    // ExpMax is raised before Set_Array_MaxClick, which is called after the limits are in place.
    start.Limits.ExpMax = 20000;
    start.Set_Array_MaxClick();
    start.Graphics =
        ReadGraphicsSettings(fs::path(SUITE_DATA_DIR) / "graphics1.inf", "graphics1.inf");
    auto lines = common::ReadLines(file);
    while (!lines.empty() && common::TrimControl(lines.front()).empty())
      lines.erase(lines.begin());
    ReaderEvents events;
    auto ws = std::make_unique<Workspace>(ReadInstructionLines(start, file, lines, events));
    // Both calls run before OrthoMatrix is read and before any copy is made.
    UnitCellClick(*ws);
    DetectMaxMin(*ws);
    const int nAtoms = ws->AsymAtomCount, nH = ws->AsymHCount;
    const auto &m = ws->Cell.OrthoMatrix;
    // Units shifted by (ta, tb, tc) in a compact block around the asymmetric unit.
    int units = (atoms + nAtoms + nH - 1) / (nAtoms + nH);
    double maxExtent = 0;
    for (int u = 1; u < units && ws->AtomCount + ws->HCount < atoms; ++u) {
      // Cell shifts follow u: 1 gives (1,0,0), 4 gives (1,1,0) and 7 gives (1,0,1), keeping the
      // block compact.
      int ta = u % 3, tb = (u / 3) % 2, tc = u / 6;
      double s[3];
      // The Cartesian shift is the sum of the OrthoMatrix rows, indexed 1 to 3, weighted by the
      // whole-cell counts.
      for (int j = 1; j <= 3; ++j)
        s[j - 1] = m[1][j] * ta + m[2][j] * tb + m[3][j] * tc;
      // Non-H atoms are copied before hydrogens, so when the cap is reached mid-unit the last unit
      // may lack some or all of its hydrogens.
      for (int kind : {NonH, Hydrogen}) {
        int &count = kind == NonH ? ws->AtomCount : ws->HCount;
        int asym = kind == NonH ? nAtoms : nH;
        for (int i = 1; i <= asym && ws->AtomCount + ws->HCount < atoms; ++i) {
          int n = ++count;
          ws->CartX[kind][n] = ws->CartX[kind][i] + s[0];
          ws->CartY[kind][n] = ws->CartY[kind][i] + s[1];
          ws->CartZ[kind][n] = ws->CartZ[kind][i] + s[2];
          if (kind == NonH) {
            ws->AtomElem[n] = ws->AtomElem[i];
            // Copied non-H labels get "*" and the unit number, such as C1*3; hydrogen labels are
            // copied unchanged.
            ws->AtomLabels[n] = ws->AtomLabels[i] + "*" + std::to_string(u);
          } else {
            ws->HElem[n] = ws->HElem[i];
            ws->HLabels[n] = ws->HLabels[i];
          }
        }
      }
    }
    // The extent is twice the largest distance of a non-H atom from the origin; hydrogens do not
    // enter it.
    for (int i = 1; i <= ws->AtomCount; ++i) {
      double x = ws->CartX[NonH][i], y = ws->CartY[NonH][i], z = ws->CartZ[NonH][i];
      maxExtent = std::max(maxExtent, 2 * std::sqrt(x * x + y * y + z * z));
    }
    ws->View.PaintWidth = 1200;
    ws->View.PaintHeight = 900;
    ws->View.PaintScale = 900;
    // The 1.1 factor leaves a margin around the widest atom.
    ws->View.ViewScale = ws->View.BaseViewScale = maxExtent * 1.1;
    made[atoms] = std::make_unique<Workspace>(*ws);
    return ws;
  } catch (const std::exception &e) {
    error = e.what();
    return nullptr;
  }
}

// The packing of the benchmark's size, or none with the benchmark skipped and told why.
std::unique_ptr<Workspace> PackingOrSkip(benchmark::State &state) {
  std::string error;
  // The benchmark argument is the number of displayed atoms wanted.
  auto ws = Packing(static_cast<int>(state.range(0)), error);
  if (!ws)
    state.SkipWithError(error.c_str());
  return ws;
}

void Ignore(const std::string &) {}

void BM_DetectConnection(benchmark::State &state) {
  auto ws = PackingOrSkip(state);
  if (!ws)
    return;
  for (auto _ : state) {
    DetectConnection(*ws, {}, Ignore);
    benchmark::DoNotOptimize(ws->Bonds[NhBonds].data());
  }
  // The counter sums the four bond lists as left by the last iteration.
  state.counters["bonds"] =
      static_cast<double>(ws->Bonds[NhBonds].size() + ws->Bonds[HBonds].size() +
                          ws->Bonds[PkBonds1].size() + ws->Bonds[PkBonds2].size());
  state.SetItemsProcessed(state.iterations() * (ws->AtomCount + ws->HCount + ws->PeakCount));
}

void BM_DetectConnectionPairwise(benchmark::State &state) {
  auto ws = PackingOrSkip(state);
  if (!ws)
    return;
  for (auto _ : state) {
    DetectConnectionPairwise(*ws, {}, Ignore);
    benchmark::DoNotOptimize(ws->Bonds[NhBonds].data());
  }
  state.SetItemsProcessed(state.iterations() * (ws->AtomCount + ws->HCount + ws->PeakCount));
}

void BM_DrawMolecule(benchmark::State &state) {
  auto ws = PackingOrSkip(state);
  if (!ws)
    return;
  // Bonds are detected once, outside the timed loop, so the loop measures only the drawing.
  DetectConnection(*ws, {}, Ignore);
  common::ImageCanvas canvas(1200, 900);
  RenderOptions o;
  o.DepthSlab = 100; // the whole depth: every atom drawn
  for (auto _ : state) {
    DrawMolecule(*ws, canvas, o);
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * (ws->AtomCount + ws->HCount));
}

// "List of XYZs": every displayed atom's fractional coordinates back from the view, as the
// rows of the working-coordinates window.
void BM_ListOfXyzs(benchmark::State &state) {
  auto ws = PackingOrSkip(state);
  if (!ws)
    return;
  for (auto _ : state) {
    auto rows = ListedCoordinateRows(*ws);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * (ws->AtomCount + ws->HCount));
}

// 1065 is the asymmetric unit alone (613 non-H plus 452 H atoms); 10000 is the packed block.
BENCHMARK(BM_DetectConnection)->Arg(1065)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectConnectionPairwise)->Arg(1065)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMolecule)->Arg(1065)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOfXyzs)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The GUI application must exist before the renderer measures or draws label text.
  QGuiApplication app(argc, argv); // fonts for the labels
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
