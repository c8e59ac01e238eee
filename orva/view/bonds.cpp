/*
 * Builds the Workspace bond lists from element radii scaled by the BndThr and PkBThr tenths and
 * from BIND header lines, and turns the lists into rows of the distance list. DetectConnection and
 * DetectConnectionPairwise share Plan, BindPass, Append and the *Bonded tests, so they compare the
 * same distances against the same limits. The grid version only narrows which pairs are tested.
 * Each list is capped at Limits.ConMax: Append reports, that pass stops, and the later passes
 * still run. The non-H list is always rebuilt; Plan decides which H and peak lists are cleared and
 * rebuilt.
 */
#include "orva/view/bonds.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/view/geometry.h"

#include <algorithm>
#include <cmath>

namespace orva {

std::string BondCapacityMessage(const char *kind, int limit) {
  return std::string("The number of components (") + kind + ") exceeds the Maximum allowed (" +
         std::to_string(limit) + ")!!";
}

namespace {

// A negative or too-large element index counts as radius 0.
double RadiusOf(const Workspace &ws, int sfac) {
  if (sfac < 0 || sfac >= static_cast<int>(ws.ElemRadii.size()))
    return 0;
  return ws.ElemRadii[static_cast<size_t>(sfac)];
}
double AtomRadius(const Workspace &ws, int i) {
  return i < static_cast<int>(ws.AtomElem.size()) ? RadiusOf(ws, ws.AtomElem[i]) : 0;
}
double HRadius(const Workspace &ws, int i) {
  return i < static_cast<int>(ws.HElem.size()) ? RadiusOf(ws, ws.HElem[i]) : 0;
}
double PeakRadius(const Workspace &ws) {
  // Every peak takes the radius in element slot 0.
  return RadiusOf(ws, 0);
}

// Appends a pair unless the list is full; false (after the message) when full.
bool Append(Workspace &ws, int kind, const char *name, int i, int j, const BondReport &report) {
  auto &list = ws.Bonds[kind];
  // The size is checked before the push, so a list never exceeds ConMax: with ConMax 500, the
  // 501st pair reports and returns false.
  if (static_cast<int>(list.size()) >= ws.Limits.ConMax) {
    if (report)
      report(BondCapacityMessage(name, ws.Limits.ConMax));
    return false;
  }
  list.push_back({i, j});
  return true;
}

std::string TrimUpper(const std::string &s) {
  // Only blanks are trimmed; an all-blank string gives an empty label.
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  if (b == std::string::npos)
    return {};
  return common::UpperAscii(s.substr(b, e - b + 1));
}

void BindPass(Workspace &ws, const BondReport &report) {
  for (int r = 0; r < ws.Doc.HeaderCount && r < static_cast<int>(ws.Doc.HeaderLines.size()); ++r) {
    std::string l1, l2;
    if (!ParseBindLine(ws.Doc.HeaderLines[r], l1, l2))
      continue;
    int a1 = 0, a2 = 0;
    // If a label occurs twice, the last atom with it wins; a BIND pair may repeat a distance bond
    // already in the list.
    for (int i = 1; i <= ws.AsymAtomCount; ++i) {
      std::string lab = TrimUpper(ws.AtomLabels[i]);
      if (lab == l1)
        a1 = i;
      if (lab == l2)
        a2 = i;
    }
    if (a1 == 0 || a2 == 0)
      continue;
    if (!Append(ws, NhBonds, "nhbonds", a1, a2, report))
      return;
  }
}

// Atoms of one kind sorted into cubic cells; each cell lists its atoms in ascending order,
// with their coordinates beside them so that a query reads memory in sequence.
class CellGrid {
public:
  struct Item {
    double x, y, z;
    int index;
  };

  CellGrid(const Workspace &ws, int kind, int count, double size) {
    // An empty atom set or a non-positive, NaN or infinite cell size leaves the grid empty, and
    // Near then finds nothing.
    if (count <= 0 || !(size > 0) || !std::isfinite(size))
      return;
    const auto &X = ws.CartX[kind], &Y = ws.CartY[kind], &Z = ws.CartZ[kind];
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    bool any = false;
    for (int i = 1; i <= count; ++i) {
      double p[3] = {X[i], Y[i], Z[i]};
      // Atoms with a non-finite coordinate are left out of the bounds; CellOf later gives them -1,
      // so they are never listed.
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        continue;
      any = true;
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], p[a]);
        hi[a] = std::max(hi[a], p[a]);
      }
    }
    if (!any)
      return;
    // Never more cells than a few per atom (and never more than a fixed ceiling), however far
    // apart the atoms are: the cell counts are worked out in floating point, so an absurd
    // coordinate cannot overflow them, and an axis whose count is capped gets longer cells.
    const double maxCells = std::min(4.0 * count + 64, double(1 << 22));
    double want[3];
    int order[3] = {0, 1, 2};
    for (int a = 0; a < 3; ++a) {
      double extent = hi[a] - lo[a];
      want[a] = std::isfinite(extent) ? std::floor(extent / size) + 1 : maxCells;
      want[a] = std::clamp(want[a], 1.0, maxCells);
    }
    // Axes that want the fewest cells are settled first, so budget they do not use goes to the
    // larger axes. Budget 104 with wants 1, 5, 50: k=0 takes 1 of share 4; k=1 takes 5 of share
    // 10, budget becomes 20; k=2 takes 20. That is 100 cells. The 1e-12 factor keeps an exact root
    // such as 4 from flooring to 3.
    std::sort(order, order + 3, [&](int p, int q) { return want[p] < want[q]; });
    double budget = maxCells;
    for (int k = 0; k < 3; ++k) {
      int a = order[k];
      double share = std::floor(std::pow(budget, 1.0 / (3 - k)) * (1 + 1e-12));
      double n = std::clamp(std::min(want[a], share), 1.0, budget);
      n_[a] = static_cast<int>(n);
      budget = std::max(1.0, std::floor(budget / n));
      lo_[a] = lo[a];
      double extent = hi[a] - lo[a];
      // The step is never below `size`, so the 27 cells around a point cover any reach up to
      // `size`; a capped axis gets extent / n instead.
      step_[a] = std::max(size, std::isfinite(extent) ? extent / n_[a] : HUGE_VAL);
    }
    // Counting sort: the count of cell c goes into slot c + 1, and the prefix sums then give each
    // cell's first position. Counts 2, 0, 1 give start_ 0, 2, 2, 3.
    start_.assign(
        static_cast<size_t>(n_[0]) * static_cast<size_t>(n_[1]) * static_cast<size_t>(n_[2]) + 1,
        0);
    std::vector<int> cellOf(static_cast<size_t>(count) + 1, -1);
    for (int i = 1; i <= count; ++i) {
      int c = CellOf(X[i], Y[i], Z[i]);
      cellOf[static_cast<size_t>(i)] = c;
      if (c >= 0)
        ++start_[static_cast<size_t>(c) + 1];
    }
    for (size_t c = 1; c < start_.size(); ++c)
      start_[c] += start_[c - 1];
    items_.resize(static_cast<size_t>(start_.back()));
    // One cursor per cell; since atoms are placed in ascending i, each cell lists its atoms in
    // ascending index.
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (int i = 1; i <= count; ++i) {
      int c = cellOf[static_cast<size_t>(i)];
      if (c >= 0)
        items_[static_cast<size_t>(fill[static_cast<size_t>(c)]++)] = {X[i], Y[i], Z[i], i};
    }
  }

  // Calls f(j) for every atom j > `above` of the 27 cells around the point that lies within
  // `reach` of it (a generous bound: the exact test is the caller's).
  template <class F> void Near(double x, double y, double z, int above, double reach, F &&f) const {
    if (items_.empty() || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
      return;
    // Slightly enlarged so rounding cannot drop a pair exactly at `reach`; the caller's test
    // decides.
    const double reach2 = reach * reach * (1 + 1e-6) + 1e-12;
    int c[3];
    const double p[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
      double fl = std::floor((p[a] - lo_[a]) / step_[a]);
      if (std::isnan(fl)) // inf over inf: the far end of an axis that has no finite length
        fl = 0;
      // Clamping to -2..n+1 keeps the int conversion in range. At -2 or n+1 the neighbourhood
      // loops below are empty; at -1 or n they reach only the edge cell.
      c[a] = fl < -2 ? -2 : fl > n_[a] + 1 ? n_[a] + 1 : static_cast<int>(fl);
    }
    for (int ix = std::max(0, c[0] - 1); ix <= std::min(n_[0] - 1, c[0] + 1); ++ix)
      for (int iy = std::max(0, c[1] - 1); iy <= std::min(n_[1] - 1, c[1] + 1); ++iy)
        for (int iz = std::max(0, c[2] - 1); iz <= std::min(n_[2] - 1, c[2] + 1); ++iz) {
          size_t cell =
              (static_cast<size_t>(ix) * static_cast<size_t>(n_[1]) + static_cast<size_t>(iy)) *
                  static_cast<size_t>(n_[2]) +
              static_cast<size_t>(iz);
          for (int k = start_[cell]; k < start_[cell + 1]; ++k) {
            const Item &it = items_[static_cast<size_t>(k)];
            // Same-kind passes pass `above` = i, so each pair appears once with j > i; 0 admits
            // every atom.
            if (it.index <= above)
              continue;
            double dx = x - it.x, dy = y - it.y, dz = z - it.z;
            if (dx * dx + dy * dy + dz * dz <= reach2)
              f(it.index);
          }
        }
  }

private:
  int CellOf(double x, double y, double z) const {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
      return -1;
    const double p[3] = {x, y, z};
    int c[3];
    for (int a = 0; a < 3; ++a) {
      double fl = std::floor((p[a] - lo_[a]) / step_[a]);
      // Points past either end, and a NaN from floor, fold into the edge cells, so no finite atom
      // is lost; the far bound hi maps to n and folds to n - 1.
      c[a] = !(fl >= 0) ? 0 : fl >= n_[a] - 1 ? n_[a] - 1 : static_cast<int>(fl);
    }
    return (c[0] * n_[1] + c[1]) * n_[2] + c[2];
  }

  double step_[3] = {1, 1, 1}, lo_[3] = {0, 0, 0};
  int n_[3] = {0, 0, 0};
  std::vector<int> start_;
  std::vector<Item> items_;
};

// One grid pass: for each i ascending, the bonded partners found near it are emitted in
// ascending order, as the double loop meets them. False when the list became full.
template <class Bonded>
bool GridPass(Workspace &ws, const CellGrid &grid, int kind, int count, bool onlyHigher,
              double reach, int listKind, const char *name, const BondReport &report,
              Bonded bonded) {
  // Near walks cells, not indices, so `found` is sorted to restore the ascending j of the double
  // loop.
  std::vector<int> found;
  for (int i = 1; i <= count; ++i) {
    found.clear();
    grid.Near(ws.CartX[kind][i], ws.CartY[kind][i], ws.CartZ[kind][i], onlyHigher ? i : 0, reach,
              [&](int j) {
                if (bonded(i, j))
                  found.push_back(j);
              });
    if (found.size() > 1)
      std::sort(found.begin(), found.end());
    for (int j : found)
      if (!Append(ws, listKind, name, i, j, report))
        return false;
  }
  return true;
}

double MaxAtomRadius(const Workspace &ws, int kind, int count) {
  double m = 0;
  for (int i = 1; i <= count; ++i)
    m = std::max(m, kind == NonH ? AtomRadius(ws, i) : HRadius(ws, i));
  return m;
}

// Makes a cell at least as large as the largest bond distance, with room for rounding.
double CellSize(double cutoff) {
  // E.g. a cutoff of 2.0 gives a cell of 2.000000003.
  return cutoff * (1 + 1e-9) + 1e-9;
}

// The distance tests of both forms: one place, so the two forms compare the same numbers.
bool NhBonded(const Workspace &ws, const BondThresholds &t, int i, int j) {
  double d = AtomDistance(ws, NonH, i, NonH, j);
  double r = AtomRadius(ws, i) + AtomRadius(ws, j);
  // With BndThr 11 and radii 0.77 + 0.77, a bond needs d < 11 * 1.54 / 10 = 1.694.
  return d < t.BndThr * r / 10;
}
bool HBonded(const Workspace &ws, const BondThresholds &t, int i, int j) {
  double d = AtomDistance(ws, Hydrogen, i, NonH, j);
  return d < t.BndThr * (HRadius(ws, i) + AtomRadius(ws, j)) / 10;
}
bool Pk1Bonded(const Workspace &ws, const BondThresholds &t, int i, int j) {
  double d = AtomDistance(ws, Peak, i, NonH, j);
  return d < t.PkBThr * (PeakRadius(ws) + AtomRadius(ws, j)) / 10;
}
bool Pk2Bonded(const Workspace &ws, const BondThresholds &t, int i, int j) {
  double d = AtomDistance(ws, Peak, i, Peak, j);
  return d < t.PkBThr * 2 * PeakRadius(ws) / 10;
}

// Lists that the switches leave alone keep their last build; a kind without displayed atoms
// has none.
struct PassPlan {
  bool hPass, peakPasses;
};
// A kind with no displayed atoms is emptied even when its switch is off; a switched-off kind that
// has atoms keeps its old list.
PassPlan Plan(Workspace &ws) {
  if (ws.HCount <= 0)
    ws.Bonds[HBonds].clear();
  if (ws.PeakCount <= 0) {
    ws.Bonds[PkBonds1].clear();
    ws.Bonds[PkBonds2].clear();
  }
  PassPlan p{ws.Switches.ShowHs && ws.HCount > 0, ws.Switches.ShowPks && ws.PeakCount > 0};
  if (p.hPass)
    ws.Bonds[HBonds].clear();
  if (p.peakPasses) {
    ws.Bonds[PkBonds1].clear();
    ws.Bonds[PkBonds2].clear();
  }
  return p;
}

} // namespace

void DetectConnection(Workspace &ws, const BondThresholds &t, const BondReport &report) {
  ws.Bonds[NhBonds].clear();
  PassPlan plan = Plan(ws);
  const int n = ws.AtomCount;
  const double rMax = MaxAtomRadius(ws, NonH, n);
  // Cutoffs use the largest radius of the displayed atoms, so every pair the exact test can accept
  // lies within them: BndThr 11 and rMax 1.0 give 2.2.
  const double nhCut = t.BndThr * 2 * rMax / 10;
  const double hCut = t.BndThr * (MaxAtomRadius(ws, Hydrogen, ws.HCount) + rMax) / 10;
  const double pk1Cut = t.PkBThr * (PeakRadius(ws) + rMax) / 10;
  const double pk2Cut = t.PkBThr * 2 * PeakRadius(ws) / 10;
  // One grid of non-H atoms serves the non-H, H and peak-to-atom passes, so its cells must fit the
  // largest cutoff among the passes that run.
  double cut = nhCut;
  if (plan.hPass)
    cut = std::max(cut, hCut);
  if (plan.peakPasses)
    cut = std::max(cut, pk1Cut);
  CellGrid atoms(ws, NonH, n, CellSize(cut));

  // A cutoff of 0 cannot admit any distance under the strict test, so the pass is skipped.
  if (nhCut > 0)
    GridPass(ws, atoms, NonH, n, true, nhCut, NhBonds, "nhbonds", report,
             [&](int i, int j) { return NhBonded(ws, t, i, j); });
  // BIND pairs come after the distance pairs and before the H pass, in the same order as the
  // pairwise version.
  BindPass(ws, report);
  if (plan.hPass && hCut > 0)
    GridPass(ws, atoms, Hydrogen, ws.HCount, false, hCut, HBonds, "hbonds", report,
             [&](int i, int j) { return HBonded(ws, t, i, j); });
  if (plan.peakPasses) {
    if (pk1Cut > 0)
      GridPass(ws, atoms, Peak, ws.PeakCount, false, pk1Cut, PkBonds1, "pkbonds1", report,
               [&](int i, int j) { return Pk1Bonded(ws, t, i, j); });
    if (pk2Cut > 0) {
      // Peak-to-peak pairs need a grid of the peaks themselves.
      CellGrid peaks(ws, Peak, ws.PeakCount, CellSize(pk2Cut));
      GridPass(ws, peaks, Peak, ws.PeakCount, true, pk2Cut, PkBonds2, "pkbonds2", report,
               [&](int i, int j) { return Pk2Bonded(ws, t, i, j); });
    }
  }
}

void DetectConnectionPairwise(Workspace &ws, const BondThresholds &t, const BondReport &report) {
  ws.Bonds[NhBonds].clear();
  PassPlan plan = Plan(ws);
  const int n = ws.AtomCount;
  // Each pass is an immediately invoked lambda, so a full list returns from that pass alone and
  // the next pass still runs.
  [&] {
    for (int i = 1; i < n; ++i)
      for (int j = i + 1; j <= n; ++j)
        if (NhBonded(ws, t, i, j) && !Append(ws, NhBonds, "nhbonds", i, j, report))
          return;
  }();
  BindPass(ws, report);
  if (plan.hPass)
    [&] {
      for (int i = 1; i <= ws.HCount; ++i)
        for (int j = 1; j <= n; ++j)
          if (HBonded(ws, t, i, j) && !Append(ws, HBonds, "hbonds", i, j, report))
            return;
    }();
  if (plan.peakPasses) {
    [&] {
      for (int i = 1; i <= ws.PeakCount; ++i)
        for (int j = 1; j <= n; ++j)
          if (Pk1Bonded(ws, t, i, j) && !Append(ws, PkBonds1, "pkbonds1", i, j, report))
            return;
    }();
    [&] {
      for (int i = 1; i < ws.PeakCount; ++i)
        for (int j = i + 1; j <= ws.PeakCount; ++j)
          if (Pk2Bonded(ws, t, i, j) && !Append(ws, PkBonds2, "pkbonds2", i, j, report))
            return;
    }();
  }
}

bool ParseBindLine(const std::string &line, std::string &label1, std::string &label2) {
  if (common::UpperAscii(line.substr(0, 4)) != "BIND")
    return false;
  // Word starts: 1-based positions p from 4 to length - 1 where a blank is followed by a
  // non-blank.
  std::vector<size_t> starts;
  // A word start is a non-blank after a blank, searched from just after "BIND". "BIND C1 C2" gives
  // starts 5 and 8, so the substrings " C1" and " C2" trim to C1 and C2. Anything but exactly two
  // words is rejected.
  for (size_t p = 4; p + 1 <= line.size() && p <= line.size() - 1; ++p)
    if (line[p - 1] == ' ' && line[p] != ' ')
      starts.push_back(p);
  if (starts.size() != 2)
    return false;
  label1 = TrimUpper(line.substr(starts[0] - 1, starts[1] - starts[0]));
  label2 = TrimUpper(line.substr(starts[1] - 1));
  return true;
}

std::vector<DistanceEntry> DistanceEntries(const Workspace &ws) {
  std::vector<DistanceEntry> rows;
  size_t total = 0;
  for (int k = NhBonds; k <= PkBonds2; ++k)
    total += ws.Bonds[k].size();
  rows.reserve(total);
  auto label = [&](const Table<std::string> &t, int i) {
    return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : std::string();
  };
  // Both peak kinds use the slot-0 radius.
  const double r0 = PeakRadius(ws);
  for (int k = NhBonds; k <= PkBonds2; ++k) {
    int number = 0;
    for (const auto &b : ws.Bonds[k]) {
      DistanceEntry e;
      // Numbering restarts at 1 for each kind.
      e.number = ++number;
      int i = b[0], j = b[1];
      switch (k) {
      case NhBonds:
        e.label1 = label(ws.AtomLabels, i);
        e.label2 = label(ws.AtomLabels, j);
        e.distance = AtomDistance(ws, NonH, i, NonH, j);
        e.radii = AtomRadius(ws, i) + AtomRadius(ws, j);
        break;
      case HBonds:
        e.label1 = label(ws.HLabels, i);
        e.label2 = label(ws.AtomLabels, j);
        e.distance = AtomDistance(ws, Hydrogen, i, NonH, j);
        e.radii = HRadius(ws, i) + AtomRadius(ws, j);
        break;
      case PkBonds1:
        e.label1 = "Pk." + std::to_string(i);
        e.label2 = label(ws.AtomLabels, j);
        e.distance = AtomDistance(ws, Peak, i, NonH, j);
        e.radii = r0 + AtomRadius(ws, j);
        break;
      default:
        e.label1 = "Pk." + std::to_string(i);
        e.label2 = "Pk." + std::to_string(j);
        e.distance = AtomDistance(ws, Peak, i, Peak, j);
        e.radii = 2 * r0;
        break;
      }
      rows.push_back(std::move(e));
    }
  }
  return rows;
}

std::string DistanceCell(const DistanceEntry &e, int column) {
  switch (column) {
  case 0:
    return std::to_string(e.number);
  case 1:
    return e.label1;
  case 2:
    return e.label2;
  case 3:
    // The text is truncated to 6 characters, not rounded.
    return common::FormatGeneral(e.distance).substr(0, 6);
  case 4:
    return common::FormatGeneral(e.radii);
  default:
    return {};
  }
}

double PeakThresholdValue(int tens, int units, int tenths, int hundredths) {
  // Summed as an integer and divided once: digits 0, 1, 2, 5 give 125 / 100.0 = 1.25.
  return (1000 * tens + 100 * units + 10 * tenths + hundredths) / 100.0;
}

} // namespace orva
