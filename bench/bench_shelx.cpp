// Reading and saving a large instruction file (about a thousand atoms).
#include "common/file_ops.h"
#include "common/text_file.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "orva/shelx/model_checks.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>

namespace {

namespace fs = std::filesystem;

// The folder of real SHELX files: ORVA_FIXTURES when set, else the shared fixtures.
fs::path FixtureDir() {
  if (const char *dir = std::getenv("ORVA_FIXTURES"); dir != nullptr && *dir != '\0')
    return dir;
  return fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx";
}

const fs::path Large = FixtureDir() / "cr-wf5140.ins";

// The file's empty first line is dropped in memory, so its TITL line comes first.
std::vector<std::string> LargeLines() {
  std::vector<std::string> lines = common::ReadLines(Large);
  while (!lines.empty() && common::TrimControl(lines.front()).empty())
    lines.erase(lines.begin());
  return lines;
}

orva::Workspace Start() {
  orva::Workspace ws;
  ws.Paths.StartupDir = SUITE_DATA_DIR;
  ws.Limits = orva::ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  return ws;
}

void BM_ReadInstructionFile(benchmark::State &state) {
  if (!fs::exists(Large)) {
    state.SkipWithError("cr-wf5140.ins is not in the fixture folder");
    return;
  }
  const std::vector<std::string> lines = LargeLines();
  const orva::Workspace start = Start();
  for (auto _ : state) {
    orva::ReaderEvents ev;
    orva::Workspace ws = orva::ReadInstructionLines(start, Large, lines, ev);
    benchmark::DoNotOptimize(ws.AsymAtomCount);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_ReadInstructionFile)->Unit(benchmark::kMillisecond);

// Argument 0: without flushing to the disk, so the figure is the writer's own; 1: as saved.
// A nine-line file: what the read costs beside the model it builds, as in a fuzz run.
void BM_ReadSmallInstructionFile(benchmark::State &state) {
  const std::vector<std::string> lines = {"TITL small",
                                          "CELL 0.71073 10 11 12 90 95 90",
                                          "ZERR 4 0.001 0.001 0.001 0 0.01 0",
                                          "SFAC C O",
                                          "UNIT 8 4",
                                          "L.S. 4",
                                          "C1 1 0.1 0.2 0.3 11 0.02",
                                          "HKLF 4",
                                          "END"};
  const orva::Workspace start = Start();
  for (auto _ : state) {
    orva::ReaderEvents ev;
    orva::Workspace ws = orva::ReadInstructionLines(start, "small.ins", lines, ev);
    benchmark::DoNotOptimize(ws.AsymAtomCount);
  }
}
BENCHMARK(BM_ReadSmallInstructionFile)->Unit(benchmark::kMicrosecond);

void BM_WriteInstructionFile(benchmark::State &state) {
  common::SetSyncOnSave(state.range(0) != 0);
  if (!fs::exists(Large)) {
    state.SkipWithError("cr-wf5140.ins is not in the fixture folder");
    return;
  }
  fs::path dir = fs::temp_directory_path() / ("bench-shelx-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  orva::ReaderEvents ev;
  orva::Workspace ws = orva::ReadInstructionLines(Start(), dir / "large.ins", LargeLines(), ev);
  common::WriteLines(dir / "large.ins", LargeLines());
  int n = 0;
  for (auto _ : state) {
    orva::SaveInstructionFile(ws, "2025/01/02 03:04:05");
    // Keep the backups from filling up all numbers.
    state.PauseTiming();
    if (++n % 900 == 0)
      for (int k = 0; k <= 999; ++k) {
        char ext[8];
        std::snprintf(ext, sizeof ext, "%03d", k);
        fs::remove(dir / (std::string("large.") + ext));
      }
    state.ResumeTiming();
  }
  fs::remove_all(dir);
  common::SetSyncOnSave(true);
}
BENCHMARK(BM_WriteInstructionFile)->ArgName("sync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The duplicate-label check over n non-H atoms: residues of a hundred atoms that share their
// hundred labels, and in every thousand atoms one label given twice.
void BM_DuplicationCheck(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  orva::Workspace ws;
  ws.Limits = orva::ArrayLimits::Defaults();
  ws.Limits.AtmMax = std::max(ws.Limits.AtmMax, n); // no more than the atoms need
  ws.Set_Array_MaxClick();
  for (int i = 1; i <= n; ++i) {
    const size_t k = static_cast<size_t>(i);
    ws.AtomLabels[k] = i % 1000 == 0 ? ws.AtomLabels[k - 1] : fmt::format("C{}", i % 100 + 1);
    ws.AtomResiNumber[k] = (i - 1) / 100 + 1;
  }
  ws.AsymAtomCount = ws.AtomCount = n;
  size_t rows = 0;
  for (auto _ : state) {
    std::vector<std::string> d = orva::DuplicateLabels(ws);
    rows = d.size();
    benchmark::DoNotOptimize(d.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DuplicationCheck)->Arg(80000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
