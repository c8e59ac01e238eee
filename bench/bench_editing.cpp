// Editing a large structure: renaming every non-H atom at once, deleting a hundred atoms.
#include "common/text_file.h"
#include "orva/editing/apply.h"
#include "orva/editing/selection.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/label_renaming.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// ORVA_FIXTURES names another folder of the real SHELX files.
const fs::path Large =
    (std::getenv("ORVA_FIXTURES") ? fs::path(std::getenv("ORVA_FIXTURES"))
                                  : fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx") /
    "cr-wf5140.ins";

// Limits are assigned before Set_Array_MaxClick is called, and the reader starts from that
// prepared workspace rather than an empty one.
orva::Workspace Opened() {
  orva::Workspace start;
  start.Paths.StartupDir = SUITE_DATA_DIR;
  start.Limits = orva::ArrayLimits::Defaults();
  start.Set_Array_MaxClick();
  std::vector<std::string> lines = common::ReadLines(Large);
  // Leading lines that are empty after TrimControl are dropped so the first instruction line comes
  // first; a file of nothing but blank lines leaves an empty vector.
  while (!lines.empty() && common::TrimControl(lines.front()).empty())
    lines.erase(lines.begin());
  orva::ReaderEvents ev;
  return orva::ReadInstructionLines(start, Large, lines, ev);
}

void BM_RenameLabels(benchmark::State &state) {
  if (!fs::exists(Large)) {
    state.SkipWithError("cr-wf5140.ins is not in the fixture folder");
    return;
  }
  const orva::Workspace opened = Opened();
  std::vector<orva::RenamePair> pairs;
  // Atoms are indexed from 1 to AsymAtomCount, and each trimmed label maps to "Z" plus its index,
  // so atom 7 becomes "Z7".
  for (int i = 1; i <= opened.AsymAtomCount; ++i)
    pairs.push_back(
        {common::TrimControl(opened.AtomLabels[static_cast<size_t>(i)]), "Z" + std::to_string(i)});
  for (auto _ : state) {
    // The copy and the rename table are set up with timing paused, so each iteration measures only
    // RenameLabelsInModel on a fresh, unrenamed copy.
    state.PauseTiming();
    orva::Workspace ws = opened;
    ws.RenameTable = pairs;
    state.ResumeTiming();
    orva::RenameResult r = orva::RenameLabelsInModel(ws);
    benchmark::DoNotOptimize(r.Replaced);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_RenameLabels)->Unit(benchmark::kMillisecond);

void BM_DeleteAtoms(benchmark::State &state) {
  if (!fs::exists(Large)) {
    state.SkipWithError("cr-wf5140.ins is not in the fixture folder");
    return;
  }
  const orva::Workspace opened = Opened();
  // For 613 non-H atoms, step is 6, so the picks are atoms 6, 12, …, 600.
  const int step = opened.AsymAtomCount / 100;
  for (auto _ : state) {
    state.PauseTiming();
    orva::Workspace ws = opened;
    // The pick count is cleared on each fresh copy before the hundred picks are added.
    ws.PickCount = 0;
    for (int n = 1; n <= 100; ++n)
      orva::Pick(ws, orva::NonH, n * step);
    // The Delete mouse mode makes ApplyButton act on the hundred picks as a deletion.
    ws.Mouse.Mode = orva::MouseMode::Delete;
    state.ResumeTiming();
    orva::ApplyResult r = orva::ApplyButton(ws, {});
    benchmark::DoNotOptimize(r.ran);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DeleteAtoms)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
