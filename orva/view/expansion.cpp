/*
 * Finds, stores, applies and saves the symmetry units that expand the asymmetric unit.
 * ExpansionSearch and its every-pair twin walk each operator with lattice shifts -2..2 through
 * SearchOrder. They keep a unit when some copied non-hydrogen atom lies within bond range of an
 * asymmetric-unit atom. StoreUnits writes the result into entries 1.. of ws.ExpansionUnits.
 * AppendCopies turns the applied units into displayed atoms appended after the current display
 * counts, which ResetDisplayCounts sets back to the asymmetric unit's. WriteUnitFile and
 * ReadUnitFile keep units as fixed-column text lines.
 */
#include "orva/view/expansion.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace orva {

const char *const kChooseSpaceGroupFirst = "Choose a space group in the panel first!";

bool SpaceGroupChosen(const Workspace &ws) {
  // Only the exact text "Choose!!" means no group; any other name counts as chosen.
  return ws.SpaceGroup.Name != "Choose!!";
}

bool UnitOperatorValid(const SymmetryTable &sym, const ExpansionUnit &u) {
  // Operators are numbered from 1. ApplyUnit indexes Operators[Operator - 1] without a check, so
  // this test guards it.
  return u.Operator >= 1 && u.Operator <= sym.SymmetryOperatorCount();
}

void ApplyUnit(const SymmetryTable &sym, const ExpansionUnit &u, double x, double y, double z,
               double out[3]) {
  const SymmetryOperator &op = sym.Operators[static_cast<size_t>(u.Operator - 1)];
  // Example: a row R=(-1,0,0), T=1, TranslationUnit 0.5, x=0.2 and a lattice shift of 1 give -0.2
  // + 0.5 + 1 = 1.3.
  const int lattice[3] = {u.TransA, u.TransB, u.TransC};
  for (int r = 0; r < 3; ++r)
    out[r] = op.R[r][0] * x + op.R[r][1] * y + op.R[r][2] * z + op.T[r] * sym.TranslationUnit +
             lattice[r];
}

namespace {

// Only spaces and tabs are trimmed; a string made only of these gives an empty result.
std::string TrimBlanks(const std::string &s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// An element index outside ElemRadii gives radius 0, so that atom contributes nothing to the bond
// threshold.
double RadiusOf(const Workspace &ws, int sfac) {
  if (sfac < 0 || sfac >= static_cast<int>(ws.ElemRadii.size()))
    return 0;
  return ws.ElemRadii[static_cast<size_t>(sfac)];
}

// AtomElem is read by the 1-based atom index; an index past the table gives element 0.
int ElementOf(const Workspace &ws, int i) {
  return i < static_cast<int>(ws.AtomElem.size()) ? ws.AtomElem[static_cast<size_t>(i)] : 0;
}

// The asymmetric unit's non-hydrogen atoms as the search sees them.
struct AsymAtoms {
  // n mirrors AsymAtomCount (never negative); atom i of the workspace is entry i-1 here.
  int n = 0;
  // View coordinates, as the asymmetric unit is displayed, and the radius of each atom's element.
  std::vector<double> x, y, z, r; // 0-based
  // Fractional coordinates, which ApplyUnit transforms for each unit.
  std::vector<double> fx, fy, fz;
};

AsymAtoms Collect(const Workspace &ws) {
  AsymAtoms a;
  // Indices 1..AsymAtomCount of the non-hydrogen tables are read, so those tables must hold them.
  a.n = std::max(0, ws.AsymAtomCount);
  for (int i = 1; i <= a.n; ++i) {
    a.x.push_back(ws.CartX[NonH][i]);
    a.y.push_back(ws.CartY[NonH][i]);
    a.z.push_back(ws.CartZ[NonH][i]);
    a.r.push_back(RadiusOf(ws, ElementOf(ws, i)));
    a.fx.push_back(ws.FracX[NonH][i]);
    a.fy.push_back(ws.FracY[NonH][i]);
    a.fz.push_back(ws.FracZ[NonH][i]);
  }
  return a;
}

// The view image of a fractional point, as FracToCart less the view centre.
void ToView(const Workspace &ws, const double f[3], double out[3]) {
  const auto &m = ws.Cell.OrthoMatrix;
  const double c[3] = {ws.View.ViewCenterX, ws.View.ViewCenterY, ws.View.ViewCenterZ};
  // OrthoMatrix is indexed from 1 on both sides: row r is fractional component r, column j is
  // Cartesian axis j, exactly as in FracToCart.
  for (int j = 1; j <= 3; ++j)
    out[j - 1] = m[1][j] * f[0] + m[2][j] * f[1] + m[3][j] * f[2] - c[j - 1];
}

// Example: bndThr 12 and two radii of 0.77 give a threshold of 12 × 1.54 / 10 = 1.848. The test is
// strict, so a pair at exactly that distance is not bonded.
bool Bonded(double dx, double dy, double dz, int bndThr, double ri, double rj) {
  double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  return d < bndThr * (ri + rj) / 10;
}

// Calls `trial` for every unit of the search in order; it returns true when the unit is
// taken. Stops after `limit` units.
template <class Trial>
std::vector<ExpansionUnit> SearchOrder(const Workspace &ws, int limit, Trial trial) {
  std::vector<ExpansionUnit> units;
  // A limit of 0 or less returns before any trial is run.
  if (limit <= 0)
    return units;
  const SymmetryTable &sym = ws.Symmetry;
  // Each operator gives 5 × 5 × 5 = 125 candidates, with tc innermost. The identity without a
  // shift is skipped because it is the asymmetric unit itself.
  for (int op = 1; op <= sym.SymmetryOperatorCount(); ++op)
    for (int ta = -2; ta <= 2; ++ta)
      for (int tb = -2; tb <= 2; ++tb)
        for (int tc = -2; tc <= 2; ++tc) {
          if (op == 1 && ta == 0 && tb == 0 && tc == 0)
            continue;
          ExpansionUnit u{op, ta, tb, tc, {}};
          if (!trial(u))
            continue;
          // The text is built only for units that are taken.
          u.Text = UnitText(sym.Operators[static_cast<size_t>(op - 1)], sym.TranslationUnitText, ta,
                            tb, tc);
          units.push_back(u);
          if (static_cast<int>(units.size()) >= limit)
            return units;
        }
  return units;
}

// The copy of every atom of the asymmetric unit under a unit, in view coordinates.
void CopyOf(const Workspace &ws, const AsymAtoms &a, const ExpansionUnit &u,
            std::vector<double> &cx, std::vector<double> &cy, std::vector<double> &cz) {
  // The same vectors are refilled for each unit, and their size follows a.n.
  cx.resize(static_cast<size_t>(a.n));
  cy.resize(static_cast<size_t>(a.n));
  cz.resize(static_cast<size_t>(a.n));
  for (size_t i = 0; i < static_cast<size_t>(a.n); ++i) {
    double f[3], v[3];
    ApplyUnit(ws.Symmetry, u, a.fx[i], a.fy[i], a.fz[i], f);
    ToView(ws, f, v);
    cx[i] = v[0];
    cy[i] = v[1];
    cz[i] = v[2];
  }
}

// The asymmetric unit sorted into cubic cells at least as large as the longest bond.
class AsymGrid {
public:
  // Non-finite atoms are left out of the bounding box and, through CellOf returning -1, out of the
  // cells.
  AsymGrid(const AsymAtoms &a, double size) {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    bool any = false;
    for (int i = 0; i < a.n; ++i) {
      const double p[3] = {a.x[static_cast<size_t>(i)], a.y[static_cast<size_t>(i)],
                           a.z[static_cast<size_t>(i)]};
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        continue;
      any = true;
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
    }
    // With no finite atom or an unusable size the grid stays empty, and ExpansionSearch then
    // returns no units.
    if (!any || !(size > 0) || !std::isfinite(size))
      return;
    // Estimated cell count: the product over axes of (extent + size) / size. Above 4n + 64 cells,
    // size grows by the cube root of the excess plus 1%. Example: n=10 allows 104 cells, and an
    // estimate of 832 doubles the size (× 1.01). Cells only ever grow, so each still spans the
    // bond cutoff.
    double cells = 1;
    for (int k = 0; k < 3; ++k)
      cells *= ((hi[k] - lo[k]) + size) / size;
    const double maxCells = 4.0 * a.n + 64;
    if (cells > maxCells)
      size *= std::cbrt(cells / maxCells) * 1.01;
    size_ = size;
    for (int k = 0; k < 3; ++k) {
      lo_[k] = lo[k] - size; // a margin of one cell keeps every reach inside the box test
      hi_[k] = hi[k] + size;
      // At least one cell per axis: floor(extent / size) + 1.
      n_[k] = static_cast<int>((hi[k] - lo[k]) / size) + 1;
    }
    // This is a counting sort. start_[c+1] first counts the atoms of cell c. After the prefix
    // sums, items of cell c occupy start_[c] up to start_[c+1].
    start_.assign(static_cast<size_t>(n_[0]) * n_[1] * n_[2] + 1, 0);
    std::vector<int> cellOf(static_cast<size_t>(a.n), -1);
    for (int i = 0; i < a.n; ++i) {
      int c = CellOf(a.x[static_cast<size_t>(i)], a.y[static_cast<size_t>(i)],
                     a.z[static_cast<size_t>(i)], lo);
      cellOf[static_cast<size_t>(i)] = c;
      if (c >= 0)
        ++start_[static_cast<size_t>(c) + 1];
    }
    for (size_t c = 1; c < start_.size(); ++c)
      start_[c] += start_[c - 1];
    items_.resize(static_cast<size_t>(start_.back()));
    // One write cursor per cell, starting at that cell's first slot.
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (int i = 0; i < a.n; ++i) {
      int c = cellOf[static_cast<size_t>(i)];
      if (c >= 0)
        items_[static_cast<size_t>(fill[static_cast<size_t>(c)]++)] = {
            a.x[static_cast<size_t>(i)], a.y[static_cast<size_t>(i)], a.z[static_cast<size_t>(i)],
            a.r[static_cast<size_t>(i)]};
    }
    // origin_ is the unwidened box minimum, the corner of cell 0 that AnyBonded measures from. The
    // widened lo_ and hi_ serve only Reaches.
    for (int k = 0; k < 3; ++k)
      origin_[k] = lo[k];
  }

  bool Empty() const { return items_.empty(); }
  // True when the point can lie near an atom at all (the grid's box widened by a cell).
  bool Reaches(double x, double y, double z) const {
    // The cell size is at least the largest possible bond length, so a point outside this box can
    // be bonded to no atom. This test also rejects NaN coordinates, which fail every comparison.
    return x >= lo_[0] && x <= hi_[0] && y >= lo_[1] && y <= hi_[1] && z >= lo_[2] && z <= hi_[2];
  }
  // True when an atom of the 27 cells around the point is bonded to it.
  bool AnyBonded(double x, double y, double z, double r, int bndThr) const {
    int c[3];
    const double p[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
      // Clamping to -2..n+1 keeps far points from overflowing int. A point clamped to -2 or n+1
      // has no neighbouring cell inside 0..n-1, so the loops below run zero times.
      double fl = std::floor((p[k] - origin_[k]) / size_);
      c[k] = fl < -2 ? -2 : fl > n_[k] + 1 ? n_[k] + 1 : static_cast<int>(fl);
    }
    // Any bonded atom lies within one cell size, so it sits in one of these up to 27 cells.
    for (int ix = std::max(0, c[0] - 1); ix <= std::min(n_[0] - 1, c[0] + 1); ++ix)
      for (int iy = std::max(0, c[1] - 1); iy <= std::min(n_[1] - 1, c[1] + 1); ++iy)
        for (int iz = std::max(0, c[2] - 1); iz <= std::min(n_[2] - 1, c[2] + 1); ++iz) {
          size_t cell = (static_cast<size_t>(ix) * n_[1] + iy) * n_[2] + iz;
          for (int k = start_[cell]; k < start_[cell + 1]; ++k) {
            const Item &it = items_[static_cast<size_t>(k)];
            if (Bonded(x - it.x, y - it.y, z - it.z, bndThr, r, it.r))
              return true;
          }
        }
    return false;
  }

private:
  struct Item {
    double x, y, z, r;
  };
  // Out-of-range positions are pushed into the edge cells, so an atom exactly at the maximum lands
  // in the last cell.
  int CellOf(double x, double y, double z, const double lo[3]) const {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
      return -1;
    const double p[3] = {x, y, z};
    int c[3];
    for (int k = 0; k < 3; ++k)
      c[k] = std::clamp(static_cast<int>(std::floor((p[k] - lo[k]) / size_)), 0, n_[k] - 1);
    // Row-major with z fastest, the same order as the cell index in AnyBonded.
    return (c[0] * n_[1] + c[1]) * n_[2] + c[2];
  }

  double size_ = 1, origin_[3] = {0, 0, 0}, lo_[3] = {0, 0, 0}, hi_[3] = {0, 0, 0};
  int n_[3] = {0, 0, 0};
  std::vector<int> start_;
  std::vector<Item> items_;
};

} // namespace

std::string UnitText(const SymmetryOperator &op, const std::string &translationUnitText, int ta,
                     int tb, int tc) {
  const std::string unit = TrimBlanks(translationUnitText);
  const int lattice[3] = {ta, tb, tc};
  const char *axes[3] = {"X", "Y", "Z"};
  std::string s = " ";
  for (int r = 0; r < 3; ++r) {
    if (r > 0)
      s += ", ";
    const int entries[4] = {op.R[r][0], op.R[r][1], op.R[r][2], op.T[r]};
    // Terms are signed. A "+" is left out right after a blank, that is for the first term of the
    // string or after ", ". Example: row (-1,0,0), T=1, unit "1/2" and shift 1 give "-X+1/2+1".
    for (int e = 0; e < 4; ++e) {
      int v = entries[e];
      if (v == 0)
        continue;
      if (v < 0)
        s += "-";
      else if (s.back() != ' ')
        s += "+";
      if (std::abs(v) != 1)
        s += std::to_string(std::abs(v)) + "*";
      s += e < 3 ? axes[e] : unit;
    }
    // The lattice shift always carries its sign, even when the row has no other term.
    if (lattice[r] != 0)
      s += (lattice[r] < 0 ? "-" : "+") + std::to_string(std::abs(lattice[r]));
  }
  return s.substr(0, 30);
}

std::string CopyLabel(const std::string &label, int unit) {
  // Example: "C12" and unit 3 give "C12*3". An 8-character label keeps no star, and the unit
  // number is then cut away too.
  std::string s = (TrimBlanks(label) + "*").substr(0, 8);
  return (s + std::to_string(unit)).substr(0, 8);
}

std::string ExpandedCapacityMessage(int kind, int limit) {
  // Any kind other than NonH and Hydrogen gets the peaks message.
  const char *head = kind == NonH ? "Sorry, the number of nonH atoms expanded exceeds the Maximum ("
                     : kind == Hydrogen
                         ? "Sorry, the number ofH atoms expanded exceeds the Maximum ("
                         : "Sorry, the number of peaks expanded exceeds the Maximum (";
  return head + std::to_string(limit) + ")!!";
}

std::vector<ExpansionUnit> ExpansionSearch(const Workspace &ws, int bndThr, int limit) {
  const AsymAtoms a = Collect(ws);
  if (a.n == 0)
    return {};
  double rMax = 0;
  for (double r : a.r)
    rMax = std::max(rMax, r);
  // Largest possible bond distance, with both atoms at rMax. Example: bndThr 12 and rMax 1.0 give
  // 2.4.
  const double cutoff = bndThr * 2 * rMax / 10;
  if (!(cutoff > 0))
    return {};
  // The cell is made a hair larger than the cutoff, so a pair at just the cutoff still falls
  // within neighbouring cells.
  const AsymGrid grid(a, cutoff * (1 + 1e-9) + 1e-9);
  if (grid.Empty())
    return {};
  std::vector<double> cx, cy, cz;
  // A unit is taken as soon as one copied atom is bonded to any asymmetric atom. The box test
  // skips the cell lookup for far copies.
  return SearchOrder(ws, limit, [&](const ExpansionUnit &u) {
    CopyOf(ws, a, u, cx, cy, cz);
    for (size_t i = 0; i < static_cast<size_t>(a.n); ++i)
      if (grid.Reaches(cx[i], cy[i], cz[i]) && grid.AnyBonded(cx[i], cy[i], cz[i], a.r[i], bndThr))
        return true;
    return false;
  });
}

// Compares every copied atom with every asymmetric atom, n² tests per unit. Without atoms every
// trial fails, so no unit is taken.
std::vector<ExpansionUnit> ExpansionSearchPairwise(const Workspace &ws, int bndThr, int limit) {
  const AsymAtoms a = Collect(ws);
  std::vector<double> cx, cy, cz;
  return SearchOrder(ws, limit, [&](const ExpansionUnit &u) {
    CopyOf(ws, a, u, cx, cy, cz);
    for (size_t i = 0; i < static_cast<size_t>(a.n); ++i)
      for (size_t j = 0; j < static_cast<size_t>(a.n); ++j)
        if (Bonded(cx[i] - a.x[j], cy[i] - a.y[j], cz[i] - a.z[j], bndThr, a.r[i], a.r[j]))
          return true;
    return false;
  });
}

void StoreUnits(Workspace &ws, const std::vector<ExpansionUnit> &units) {
  // Entry 0 is unused, so the capacity is the table size less one. Units beyond it are dropped
  // without a message.
  const int capacity = std::max(0, static_cast<int>(ws.ExpansionUnits.size()) - 1);
  const int n = std::min(capacity, static_cast<int>(units.size()));
  for (int k = 1; k <= n; ++k)
    ws.ExpansionUnits[static_cast<size_t>(k)] = units[static_cast<size_t>(k - 1)];
  ws.ExpansionCount = n;
}

void ResetDisplayCounts(Workspace &ws) {
  ws.AtomCount = ws.AsymAtomCount;
  ws.HCount = ws.AsymHCount;
  ws.PeakCount = ws.AsymPeakCount;
}

void AppendCopies(Workspace &ws, int kind, const ExpansionReport &report) {
  // Any kind other than NonH and Hydrogen is handled as peaks, which have no label or element
  // table.
  const int asym = kind == NonH       ? ws.AsymAtomCount
                   : kind == Hydrogen ? ws.AsymHCount
                                      : ws.AsymPeakCount;
  int &count = kind == NonH ? ws.AtomCount : kind == Hydrogen ? ws.HCount : ws.PeakCount;
  Table<std::string> *labels = kind == NonH       ? &ws.AtomLabels
                               : kind == Hydrogen ? &ws.HLabels
                                                  : nullptr;
  Table<int> *elems = kind == NonH ? &ws.AtomElem : kind == Hydrogen ? &ws.HElem : nullptr;
  // Every table a copy is written to must hold the index.
  int room = static_cast<int>(std::min({ws.CartX[kind].size(), ws.CartY[kind].size(),
                                        ws.CartZ[kind].size(), ws.SelFlags[kind].size()})) -
             1;
  if (labels)
    room =
        std::min({room, static_cast<int>(labels->size()) - 1, static_cast<int>(elems->size()) - 1});
  // Only units that are both stored and applied are expanded.
  const int units = std::min(ws.AppliedUnitCount, ws.ExpansionCount);
  for (int u = 1; u <= units; ++u) {
    const ExpansionUnit &unit = ws.ExpansionUnits[static_cast<size_t>(u)];
    // A unit whose operator is not in the current table is skipped, so it never reaches the
    // unchecked index in ApplyUnit.
    if (!UnitOperatorValid(ws.Symmetry, unit))
      continue;
    for (int j = 1; j <= asym; ++j) {
      const int idx = count + 1;
      // The kind stops at the first copy past ExpMax or past the table room. Copies appended
      // earlier remain. The message always names ExpMax, even when the table room was the bound.
      if (idx > ws.Limits.ExpMax || idx > room) {
        if (report)
          report(ExpandedCapacityMessage(kind, ws.Limits.ExpMax));
        return;
      }
      double f[3], v[3];
      ApplyUnit(ws.Symmetry, unit, ws.FracX[kind][j], ws.FracY[kind][j], ws.FracZ[kind][j], f);
      ToView(ws, f, v);
      ws.CartX[kind][idx] = v[0];
      ws.CartY[kind][idx] = v[1];
      ws.CartZ[kind][idx] = v[2];
      ws.SelFlags[kind][idx] = 0;
      auto &source = ws.CopySource[kind];
      // CopySource grows on demand; each copy records its source atom j and unit u.
      if (source.size() <= static_cast<size_t>(idx))
        source.resize(static_cast<size_t>(idx) + 1, {0, 0});
      source[static_cast<size_t>(idx)] = {j, u};
      if (labels) {
        (*elems)[static_cast<size_t>(idx)] = (*elems)[static_cast<size_t>(j)];
        (*labels)[static_cast<size_t>(idx)] = CopyLabel((*labels)[static_cast<size_t>(j)], u);
      }
      // count advances per copy, so an early stop leaves it matching what was written.
      count = idx;
    }
  }
}

void AppendEnabledCopies(Workspace &ws, const ExpansionReport &report) {
  AppendCopies(ws, NonH, report);
  if (ws.Switches.HExpOn)
    AppendCopies(ws, Hydrogen, report);
  if (ws.Switches.PkExpOn)
    AppendCopies(ws, Peak, report);
}

std::string UnitFileLine(const ExpansionUnit &u) {
  // Example: units 2, 1, 0, -1 give "    2    1    0   -1" and then five blanks. UnitText's
  // leading blank lands at column 26. A number wider than five digits shifts the text column that
  // ReadUnitFile reads.
  return fmt::format("{:5d}{:5d}{:5d}{:5d}     {}", u.Operator, u.TransA, u.TransB, u.TransC,
                     u.Text);
}

void WriteUnitFile(const std::filesystem::path &file, const Workspace &ws) {
  std::vector<std::string> lines;
  for (int k = 1; k <= ws.ExpansionCount; ++k)
    lines.push_back(UnitFileLine(ws.ExpansionUnits[static_cast<size_t>(k)]));
  common::WriteLines(file, lines);
}

std::string UnitFileCapacityMessage(int limit) {
  return "Sorry, the number of units read exceeds the Maximum (" + std::to_string(limit) + ")!!";
}

UnitFile ReadUnitFile(const std::filesystem::path &file, int operatorCount, int limit) {
  UnitFile result;
  const std::vector<std::string> lines = common::ReadLines(file);
  const std::string name = file.filename().string();
  int lineNumber = 0;
  for (const std::string &line : lines) {
    ++lineNumber;
    if (TrimBlanks(line).empty())
      continue;
    // truncated is set when a non-blank line follows the limit'th unit; blank lines never count.
    // With limit 0 the first non-blank line already sets it.
    if (static_cast<int>(result.units.size()) >= limit) {
      result.truncated = true;
      break;
    }
    auto column = [&](size_t from, size_t width) {
      // A column past the end of a short line reads as empty text.
      return from < line.size() ? line.substr(from, width) : std::string();
    };
    ExpansionUnit u;
    try {
      u.Operator = common::ParseInt(column(0, 5));
      u.TransA = common::ParseInt(column(5, 5));
      u.TransB = common::ParseInt(column(10, 5));
      u.TransC = common::ParseInt(column(15, 5));
    } catch (const common::ConversionError &e) {
      // The platform's text alone would not say which file and line hold the bad column.
      throw common::ConversionError(name + ", line " + std::to_string(lineNumber) + ": " +
                                    e.what());
    }
    u.Text = TrimBlanks(column(25, std::string::npos)).substr(0, 30);
    // Checks run per line as it is parsed; a throw abandons the whole read, so no partial list is
    // returned.
    if (u.Operator < 1 || u.Operator > operatorCount)
      throw common::CommandStopped(name + ", line " + std::to_string(lineNumber) + ": operator " +
                                   std::to_string(u.Operator) + " is not one of the 1 to " +
                                   std::to_string(operatorCount) + " of the space group!");
    for (int t : {u.TransA, u.TransB, u.TransC})
      if (t < -128 || t > 127)
        throw common::CommandStopped(name + ", line " + std::to_string(lineNumber) +
                                     ": the translation " + std::to_string(t) +
                                     " is outside -128 to 127!");
    result.units.push_back(u);
  }
  return result;
}

} // namespace orva
