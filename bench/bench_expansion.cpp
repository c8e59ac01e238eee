// Benchmarks of the symmetry copies on a large real structure (613 non-H and 452 H atoms in
// P21/n): the packing view as its command builds it, and the connection search.
#include "common/text_file.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/space_groups.h"
#include "orva/view/bonds.h"
#include "orva/view/expansion.h"
#include "orva/view/packing.h"
#include "orva/view/unit_cell.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace orva;

namespace {

fs::path FixturesDir() {
  const char *v = std::getenv("ORVA_FIXTURES");
  return (v && *v) ? fs::path(v) : fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx";
}

// cr-wf5140.ins as an open leaves it (its empty first line dropped in memory), with the
// operators of P21/n chosen, framed.
std::unique_ptr<Workspace> Opened(std::string &error) {
  static std::unique_ptr<Workspace> made;
  if (made)
    return std::make_unique<Workspace>(*made);
  fs::path file = FixturesDir() / "cr-wf5140.ins";
  if (!fs::exists(file)) {
    error = "missing " + file.string() + " (set ORVA_FIXTURES)";
    return nullptr;
  }
  try {
    Workspace start;
    start.Paths.StartupDir = SUITE_DATA_DIR;
    start.Limits = ArrayLimits::Defaults();
    start.Limits.ExpMax = 20000;
    start.Set_Array_MaxClick();
    auto lines = common::ReadLines(file);
    while (!lines.empty() && common::TrimControl(lines.front()).empty())
      lines.erase(lines.begin());
    ReaderEvents events;
    auto ws = std::make_unique<Workspace>(ReadInstructionLines(start, file, lines, events));
    auto group = BuiltInEntry(14, 3); // P21/n
    ws->Symmetry.Operators = group->Operators;
    ws->Symmetry.TranslationUnit = group->TranslationUnit;
    ws->Symmetry.TranslationUnitText = group->TranslationUnitText;
    UnitCellClick(*ws);
    DetectMaxMin(*ws);
    made = std::make_unique<Workspace>(*ws);
    return ws;
  } catch (const std::exception &e) {
    error = e.what();
    return nullptr;
  }
}

void Ignore(const std::string &) {}

// The packing command's work: the range search, the copies of every kind, the bonds of the
// whole picture and the cell framing.
void BM_Packing(benchmark::State &state) {
  std::string error;
  auto ws = Opened(error);
  if (!ws) {
    state.SkipWithError(error.c_str());
    return;
  }
  const Workspace start = *ws;
  for (auto _ : state) {
    *ws = start;
    PackingResult r = PackingSearch(*ws, ParsePackingRange(ws->PackingRange), ws->Limits.SymMax);
    StoreUnits(*ws, r.units);
    ws->AppliedUnitCount = ws->ExpansionCount;
    AppendEnabledCopies(*ws, Ignore);
    DetectConnection(*ws, {}, Ignore);
    PackFraming(*ws);
    benchmark::DoNotOptimize(ws->Bonds[NhBonds].data());
  }
  state.counters["units"] = ws->ExpansionCount;
  state.counters["atoms"] = ws->AtomCount + ws->HCount + ws->PeakCount;
}

void BM_ExpansionSearch(benchmark::State &state) {
  std::string error;
  auto ws = Opened(error);
  if (!ws) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<ExpansionUnit> units;
  for (auto _ : state) {
    units = ExpansionSearch(*ws, 11, MaxConnectedUnits);
    benchmark::DoNotOptimize(units.data());
  }
  state.counters["units"] = static_cast<double>(units.size());
}

void BM_ExpansionSearchPairwise(benchmark::State &state) {
  std::string error;
  auto ws = Opened(error);
  if (!ws) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<ExpansionUnit> units;
  for (auto _ : state) {
    units = ExpansionSearchPairwise(*ws, 11, MaxConnectedUnits);
    benchmark::DoNotOptimize(units.data());
  }
  state.counters["units"] = static_cast<double>(units.size());
}

BENCHMARK(BM_Packing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpansionSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpansionSearchPairwise)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
