#include "common/errors.h"
#include "common/text_file.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_support.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <string>
#include <tuple>
#include <vector>

namespace fuzz {
namespace {

using orva::Workspace;

// A file that was accepted and saved reads back as something else: a fault of the writer or
// the reader. Ends the run so that the fuzzer keeps the input.
// The file the save gave, shown with a disagreement.
const std::vector<std::string> *savedLines = nullptr;

[[noreturn]] void Disagree(const std::string &what) {
  std::fprintf(stderr, "open, save and reopen disagree: %s\n", what.c_str());
  if (savedLines) {
    std::fprintf(stderr, "the saved file:\n");
    for (const auto &l : *savedLines)
      std::fprintf(stderr, "%s\n", l.c_str());
  }
  std::abort();
}

// Values pass through fixed fields of six decimals, free variables through seven characters,
// and a value coded on a free variable is decoded again from the written one.
bool Near(double a, double b) {
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(a));
}

void Same(double a, double b, const std::string &what) {
  if (!Near(a, b))
    Disagree(fmt::format("{}: {} before, {} after", what, a, b));
}

std::string Trim(const std::string &s) {
  return common::TrimControl(s);
}

// An H atom as it can be compared whatever the order the file gives them.
using HRow = std::tuple<std::string, int, std::array<double, 5>>;

std::vector<HRow> HRows(const Workspace &ws) {
  std::vector<HRow> rows;
  for (int h = 1; h <= ws.AsymHCount; ++h) {
    const size_t i = static_cast<size_t>(h);
    rows.emplace_back(Trim(ws.HLabels[i]), ws.HElem[i],
                      std::array<double, 5>{ws.FracX[orva::Hydrogen][i],
                                            ws.FracY[orva::Hydrogen][i],
                                            ws.FracZ[orva::Hydrogen][i], ws.HOcc[i], ws.HUiso[i]});
  }
  std::sort(rows.begin(), rows.end(), [](const HRow &a, const HRow &b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  return rows;
}

void Compare(const Workspace &a, const Workspace &b) {
  if (a.AsymAtomCount != b.AsymAtomCount)
    Disagree(fmt::format("{} atoms before, {} after", a.AsymAtomCount, b.AsymAtomCount));
  for (int k = 1; k <= a.AsymAtomCount; ++k) {
    const size_t i = static_cast<size_t>(k);
    const std::string label = Trim(a.AtomLabels[i]);
    if (label != Trim(b.AtomLabels[i]))
      Disagree(fmt::format("atom {} is {} before, {} after", k, label, Trim(b.AtomLabels[i])));
    if (a.AtomElem[i] != b.AtomElem[i] || a.AtomPart[i] != b.AtomPart[i])
      Disagree(label + ": SFAC number or PART");
    if ((a.AtomAniso[i] == 1) != (b.AtomAniso[i] == 1))
      Disagree(label + ": anisotropic before or after only");
    Same(a.FracX[orva::NonH][i], b.FracX[orva::NonH][i], label + " x");
    Same(a.FracY[orva::NonH][i], b.FracY[orva::NonH][i], label + " y");
    Same(a.FracZ[orva::NonH][i], b.FracZ[orva::NonH][i], label + " z");
    Same(a.AtomOcc[i], b.AtomOcc[i], label + " sof");
    Same(a.AtomU11[i], b.AtomU11[i], label + " U11");
    if (a.AtomAniso[i] == 1) {
      Same(a.AtomU22[i], b.AtomU22[i], label + " U22");
      Same(a.AtomU33[i], b.AtomU33[i], label + " U33");
      Same(a.AtomU23[i], b.AtomU23[i], label + " U23");
      Same(a.AtomU13[i], b.AtomU13[i], label + " U13");
      Same(a.AtomU12[i], b.AtomU12[i], label + " U12");
    }
  }
  if (a.AsymHCount != b.AsymHCount)
    Disagree(fmt::format("{} H atoms before, {} after", a.AsymHCount, b.AsymHCount));
  const std::vector<HRow> ha = HRows(a), hb = HRows(b);
  for (size_t i = 0; i < ha.size(); ++i) {
    const std::string &label = std::get<0>(ha[i]);
    if (label != std::get<0>(hb[i]) || std::get<1>(ha[i]) != std::get<1>(hb[i]))
      Disagree("H atom " + label + " before, " + std::get<0>(hb[i]) + " after");
    static constexpr const char *names[] = {"x", "y", "z", "sof", "Uiso"};
    for (size_t p = 0; p < 5; ++p)
      Same(std::get<2>(ha[i])[p], std::get<2>(hb[i])[p], label + " " + names[p]);
  }
  // Peaks are not written.
  if (b.AsymPeakCount != 0)
    Disagree(fmt::format("{} peaks after the save", b.AsymPeakCount));
  if (a.Doc.NoFvarLine != b.Doc.NoFvarLine)
    Disagree("a FVAR line before or after only");
  if (a.FvarCount != b.FvarCount)
    Disagree(fmt::format("{} free variables before, {} after", a.FvarCount, b.FvarCount));
  for (int v = 1; v <= a.FvarCount; ++v)
    Same(a.FvarValues[static_cast<size_t>(v)], b.FvarValues[static_cast<size_t>(v)],
         fmt::format("free variable {}", v));
}

} // namespace

int FuzzInsRoundTrip(const std::uint8_t *data, std::size_t size) {
  Workspace opened;
  try {
    orva::ReaderEvents events;
    opened = orva::ReadInstructionLines(StartModel(), "fuzz.res", Lines(data, size), events);
    orva::ReAssignFV1Click(opened);
  } catch (const common::AppError &) {
    return 0; // refused at the open: nothing to save
  }
  std::vector<std::string> written;
  try {
    written = orva::InstructionFileLines(opened);
  } catch (const common::AppError &) {
    return 0; // the save refuses with the reason
  }
  savedLines = &written;
  Workspace reopened;
  try {
    orva::ReaderEvents events;
    reopened = orva::ReadInstructionLines(opened, "fuzz.ins", written, events);
    orva::ReAssignFV1Click(reopened);
  } catch (const common::AppError &e) {
    Disagree(std::string("the saved file is refused: ") + e.what());
  }
  Compare(opened, reopened);
  // What was saved once is saved again as it stands: no line is lost or written twice.
  std::vector<std::string> again;
  try {
    again = orva::InstructionFileLines(reopened);
  } catch (const common::AppError &e) {
    Disagree(std::string("the second save is refused: ") + e.what());
  }
  for (size_t k = 0; k < std::max(written.size(), again.size()); ++k)
    if (k >= written.size() || k >= again.size() || written[k] != again[k])
      Disagree(fmt::format("line {} of the second save is \"{}\", of the first \"{}\"", k + 1,
                           k < again.size() ? again[k] : "", k < written.size() ? written[k] : ""));
  savedLines = nullptr;
  return 0;
}

} // namespace fuzz
