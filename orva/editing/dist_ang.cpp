// The neighbour table of the Dist/Ang mode.
#include "orva/editing/dist_ang.h"

#include "common/number_text.h"
#include "orva/view/bonds.h"
#include "orva/view/geometry.h"

#include <cmath>
#include <fmt/format.h>

namespace orva {

const char *const kNotEnoughBonds = "Not Enough Bonds Here To Show!";

namespace {

constexpr size_t kMaxNeighbours = 100;
// A bonded atom this close is the same site: a symmetry copy of the atom or of a neighbour
// on a special position, with no distance or angle to show.
constexpr double kSameSite = 0.01;

double HeightOf(const Workspace &ws, int i) {
  // A copy of a peak has the height of the peak it copies.
  if (ws.AsymPeakCount > 0 && i > ws.AsymPeakCount)
    i = (i - 1) % ws.AsymPeakCount + 1;
  return i >= 0 && i < static_cast<int>(ws.PeakHeights.size()) ? ws.PeakHeights[i] : 0.0;
}

std::string LabelOf(const Workspace &ws, int kind, int index) {
  if (kind == NonH)
    return ws.AtomLabels[index];
  if (kind == Hydrogen)
    return ws.HLabels[index];
  return fmt::format("Pk.{}", index);
}

// Rounded half to even, then shown with a fixed number of decimals in every row.
std::string Rounded(double v, int decimals) {
  const double scale = decimals == 3 ? 1000 : 100;
  return fmt::format("{:.{}f}", common::RoundHalfEven(v * scale) / scale + 0.0, decimals);
}

} // namespace

std::vector<std::array<int, 2>> DistAngNeighbours(const Workspace &ws, int kind, int index,
                                                  double peakThreshold) {
  std::vector<std::array<int, 2>> out;
  auto add = [&](int k, int i) {
    if (out.size() >= kMaxNeighbours || AtomDistance(ws, kind, index, k, i) < kSameSite)
      return;
    for (const auto &o : out)
      if (AtomDistance(ws, o[0], o[1], k, i) < kSameSite)
        return;
    out.push_back({k, i});
  };
  auto above = [&](int peak) { return HeightOf(ws, peak) > peakThreshold; };
  if (kind == NonH) {
    for (const auto &b : ws.Bonds[NhBonds]) {
      if (b[0] == index)
        add(NonH, b[1]);
      else if (b[1] == index)
        add(NonH, b[0]);
    }
    for (const auto &b : ws.Bonds[HBonds])
      if (b[1] == index)
        add(Hydrogen, b[0]);
    for (const auto &b : ws.Bonds[PkBonds1])
      if (b[1] == index && above(b[0]))
        add(Peak, b[0]);
  } else if (kind == Peak && above(index)) {
    for (const auto &b : ws.Bonds[PkBonds1])
      if (b[0] == index)
        add(NonH, b[1]);
    for (const auto &b : ws.Bonds[PkBonds2]) {
      if (b[0] == index && above(b[1]))
        add(Peak, b[1]);
      else if (b[1] == index && above(b[0]))
        add(Peak, b[0]);
    }
  }
  return out;
}

std::vector<std::array<std::string, 6>> DistAngTable(const Workspace &ws, int kind, int index,
                                                     double peakThreshold) {
  std::vector<std::array<std::string, 6>> rows;
  rows.push_back({"Atom1", "Dist.", "Atom2", "Dist.", "Atom3", "Angle"});
  const auto nb = DistAngNeighbours(ws, kind, index, peakThreshold);
  if (nb.size() < 2) {
    rows.push_back({kNotEnoughBonds, "", "", "", "", ""});
    return rows;
  }
  const std::string centre = LabelOf(ws, kind, index);
  for (size_t p = 0; p < nb.size(); ++p)
    for (size_t q = p + 1; q < nb.size(); ++q) {
      const auto &a = nb[p], &c = nb[q];
      rows.push_back(
          {LabelOf(ws, a[0], a[1]), Rounded(AtomDistance(ws, kind, index, a[0], a[1]), 3), centre,
           Rounded(AtomDistance(ws, kind, index, c[0], c[1]), 3), LabelOf(ws, c[0], c[1]),
           Rounded(BondAngle(ws, a[0], a[1], kind, index, c[0], c[1]), 2)});
    }
  return rows;
}

} // namespace orva
