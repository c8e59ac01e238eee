// Axswap on a million generated reflections: open, count, save; and the pairwise count.
#include "axswap/friedel_pairs.h"
#include "axswap/hkl_file.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace axswap;

namespace {

constexpr int kMillion = 1000000;

// Indices within +-30 as in a real data set, so rescans and Friedel mates occur.
ReflectionList Generate(int rows) {
  // A fixed seed gives every run and every benchmark the same list.
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> idx(-30, 30);
  std::uniform_real_distribution<double> fo(-50, 20000);
  ReflectionList list;
  list.rows.resize(static_cast<size_t>(rows));
  for (auto &r : list.rows) {
    r.hkl = {idx(rng), idx(rng), idx(rng)};
    // An all-zero index ends the list, so it may appear only in the last row.
    if (r.hkl == std::array<int, 3>{0, 0, 0})
      r.hkl[0] = 1;
    r.foSquared = std::round(fo(rng) * 100) / 100;
    r.sigma = std::round(std::sqrt(std::fabs(r.foSquared) + 1) * 100) / 100;
  }
  // The last row is the zero terminator and is counted as a row, so a written and reread file
  // comes back with exactly kMillion rows.
  list.rows.back() = ReflectionRow{};
  list.terminated = true;
  return list;
}

const ReflectionList &Million() {
  // Built once, on first use, and shared by the open and save benchmarks.
  static const ReflectionList list = Generate(kMillion);
  return list;
}

fs::path TempFile(const char *name) {
  return fs::temp_directory_path() /
         (std::string("bench-axswap-") + std::to_string(getpid()) + "-" + name);
}

// A quadratic count to compare against: the first pass marks every later duplicate of an unmarked
// row as rescanned, and the second counts each pair of unmarked rows whose indices are exact
// negatives. It runs only on 20,000 rows, where n squared is still feasible.
FriedelCounts Pairwise(ReflectionList &list) {
  FriedelCounts c;
  auto &rows = list.rows;
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    if (rows[i].rescanned)
      continue;
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (rows[j].hkl == rows[i].hkl) {
        rows[j].rescanned = true;
        ++c.rescanned;
      }
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].rescanned)
      continue;
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (!rows[j].rescanned && rows[j].hkl[0] == -rows[i].hkl[0] &&
          rows[j].hkl[1] == -rows[i].hkl[1] && rows[j].hkl[2] == -rows[i].hkl[2])
        ++c.pairs;
  }
  return c;
}

void BM_AxswapOpen(benchmark::State &state) {
  fs::path file = TempFile("open.hkl");
  // The file is written once outside the loop, so each iteration times only the read.
  WriteHklFile(file, Million());
  for (auto _ : state) {
    HklReadResult r = ReadHklFile(file);
    if (r.error || r.list.rows.size() != kMillion)
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(r.list.rows.data());
  }
  state.SetItemsProcessed(state.iterations() * kMillion);
  fs::remove(file);
}
BENCHMARK(BM_AxswapOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AxswapCount(benchmark::State &state) {
  ReflectionList base = Generate(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The copy is left out of the timing, so only the count is measured.
    state.PauseTiming();
    ReflectionList list = base; // a freshly opened list, without marks
    state.ResumeTiming();
    FriedelCounts c = CountRescansAndFriedelPairs(list);
    benchmark::DoNotOptimize(c);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// A million rows shows the scale; 20,000 matches the pairwise benchmark for a direct comparison.
BENCHMARK(BM_AxswapCount)
    ->Arg(kMillion)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AxswapSave(benchmark::State &state) {
  fs::path file = TempFile("save.hkl");
  const ReflectionList &list = Million();
  for (auto _ : state)
    WriteHklFile(file, list);
  state.SetItemsProcessed(state.iterations() * kMillion);
  fs::remove(file);
}
BENCHMARK(BM_AxswapSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AxswapCountPairwise(benchmark::State &state) {
  ReflectionList base = Generate(20000);
  for (auto _ : state) {
    state.PauseTiming();
    ReflectionList list = base;
    state.ResumeTiming();
    FriedelCounts c = Pairwise(list);
    benchmark::DoNotOptimize(c);
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_AxswapCountPairwise)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
