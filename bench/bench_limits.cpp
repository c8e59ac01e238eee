// Opening a ten-line instruction file through the main window, with the limits of
// array_max.inf at their defaults and with every limit at its largest value: the tables are
// sized from the limits at every open, so the open must stay fast and small at the bounds.
#include "common/dialogs.h"
#include "common/text_file.h"
#include "orva/app/ui/windows.h"
#include "orva/model/array_limits.h"
#include "orva/view/ui/main_window.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The file holds one atom, C1, which is why the check after the loop expects AsymAtomCount to be
// 1.
const std::vector<std::string> TenLines = {"TITL small",
                                           "CELL 0.71073 10 11 12 90 95 90",
                                           "ZERR 4 0.001 0.001 0.001 0 0.01 0",
                                           "SFAC C O",
                                           "UNIT 8 4",
                                           "L.S. 4",
                                           "FVAR 1.0",
                                           "C1 1 0.1 0.2 0.3 11 0.02",
                                           "HKLF 4",
                                           "END"};

// Writes one line per limit in the order ExpMax, AtmMax, ElemMax, SymMax, ConMax, CmdMax, FrgMax,
// with "Limit:" left-aligned in 70 columns so each value starts at column 71.
std::vector<std::string> LimitsFile(const orva::ArrayLimits &l) {
  std::vector<std::string> lines;
  for (int v : {l.ExpMax, l.AtmMax, l.ElemMax, l.SymMax, l.ConMax, l.CmdMax, l.FrgMax})
    lines.push_back(fmt::format("{:<70}{}", "Limit:", v));
  return lines;
}

// ru_maxrss is the peak for the whole process so far, so the figure also covers earlier runs in
// the same process.
double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Argument 0: the default limits; 1: every limit at its bound.
void BM_OpenTenLineFile(benchmark::State &state) {
  const bool atBounds = state.range(0) != 0;
  // The folder name carries the process id and the argument, so the two arguments and parallel
  // runs never share files.
  const fs::path dir =
      fs::temp_directory_path() / fmt::format("bench-limits-{}-{}", ::getpid(), state.range(0));
  const fs::path program = dir / "program", work = dir / "work";
  fs::create_directories(work);
  // The data folder is copied so array_max.inf can be overwritten without touching SUITE_DATA_DIR.
  fs::copy(SUITE_DATA_DIR, program, fs::copy_options::recursive);
  common::WriteLines(
      program / "array_max.inf",
      LimitsFile(atBounds ? orva::ArrayLimits::Bounds() : orva::ArrayLimits::Defaults()));
  common::WriteLines(work / "x.ins", TenLines);
  const fs::path cwd = fs::current_path();
  // The working directory stays in the program copy while the windows exist and is restored only
  // after the block destroys them.
  fs::current_path(program);
  {
    common::ScriptedDialogs dialogs;
    orva::OrvaWindows windows(dialogs, program);
    orva::TForm1 &main = *windows.Form1;
    main.resize(1200, 900);
    for (auto _ : state) {
      // Each open takes one queued path; with the queue empty, OpenFile returns no path and the
      // open is cancelled.
      dialogs.openFiles.push_back(work / "x.ins");
      main.Open1Click();
      benchmark::DoNotOptimize(main.ws.AsymAtomCount);
    }
    if (main.ws.AsymAtomCount != 1 || !dialogs.messages.empty())
      state.SkipWithError(("the file did not open as it should: " +
                           (dialogs.messages.empty() ? std::string() : dialogs.messages[0]))
                              .c_str());
    // Index 0 of the coordinate tables is unused because atoms count from 1, so size minus one is
    // the table capacity the limits produced.
    state.counters["tables_atm_max"] = static_cast<double>(main.ws.FracX[1].size() - 1);
  }
  fs::current_path(cwd);
  // The folder is removed after the working directory is restored, never while it is the current
  // one.
  fs::remove_all(dir);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_OpenTenLineFile)->ArgName("at_bounds")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// The offscreen platform is chosen only when none is set, so the window runs without a display.
int main(int argc, char **argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The widgets need the QApplication, so it is created before any benchmark runs.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
