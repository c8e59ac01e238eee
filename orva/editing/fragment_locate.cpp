/*
 * Builds new atoms at a picked atom. It reads fragment files into element and offset records, maps
 * each fragment element to an SFAC number (appending one from the element definitions when SFAC
 * lacks it), gives the new atoms labels of four characters at most and recounts UNIT. For
 * placement it appends peaks of the asymmetric unit at view positions and converts them to
 * fractional coordinates. The neighbour list, the bond turn angles and the centroid vector supply
 * those positions.
 */
#include "orva/editing/fragment_locate.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/editing/label_rules.h"
#include "orva/editing/rename_delete.h"
#include "orva/shelx/formula.h"
#include "orva/view/geometry.h"

#include <algorithm>
#include <cmath>

namespace orva {

const char *const kElementNotFound = "Cannot find the element! Check the naming of atoms!";
const char *const kHydrogensNotAvailable = "Sorry!  Not availble as yet!";
const char *const kSelectGrvty = "Select one of Origin/Mid(1)/Mid(2)";
const char *const kNowInAdjustMode =
    "Now in the \"Adjust\" mode!  After or without adjustment, press \"Apply\" to Update";
const char *const kVectorWithoutDirection =
    "The centroids Grvty1 and Grvty2 coincide: the vector has no direction!";

// Only a blank separates fields, and each run of blanks before a field is skipped. The last field
// takes the rest of the line after TrimControl: "12 1 C 0.5" with count 2 gives "12" and "1 C
// 0.5". The resize pads a short line with empty fields, so callers may index up to count - 1.
std::vector<std::string> FragmentFields(const std::string &line, int count) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (static_cast<int>(fields.size()) < count) {
    while (i < line.size() && line[i] == ' ')
      ++i;
    if (i >= line.size())
      break;
    if (static_cast<int>(fields.size()) == count - 1) {
      fields.push_back(common::TrimControl(line.substr(i)));
      break;
    }
    size_t end = line.find(' ', i);
    if (end == std::string::npos)
      end = line.size();
    fields.push_back(line.substr(i, end - i));
    i = end;
  }
  fields.resize(count);
  return fields;
}

// Past the last line `next` returns an empty line, so a short file gives empty fields. Type 1
// takes one extra line whose second field, cut to two characters, is the origin element. The atom
// loop stops at n atoms or at the end of the lines, so `atoms` may hold fewer than n. Field 0 of
// an atom line is not read.
Fragment ParseFragment(const std::vector<std::string> &lines) {
  Fragment f;
  size_t row = 0;
  auto next = [&]() -> std::string { return row < lines.size() ? lines[row++] : std::string(); };
  auto head = FragmentFields(next(), 2);
  f.n = common::ParseInt(head[0]);
  f.type = common::ParseInt(head[1]);
  if (f.type == 1)
    f.originElement = FragmentFields(next(), 2)[1].substr(0, 2);
  for (int k = 0; k < f.n && row < lines.size(); ++k) {
    auto fields = FragmentFields(next(), 5);
    FragmentAtom a;
    a.element = fields[1].substr(0, 2);
    a.x = common::ParseDouble(fields[2]);
    a.y = common::ParseDouble(fields[3]);
    a.z = common::ParseDouble(fields[4]);
    f.atoms.push_back(a);
  }
  return f;
}

int FindFragmentElement(Workspace &ws, const std::string &element) {
  // Only the first two characters take part in both searches.
  const std::string e = element.substr(0, 2);
  // SFAC symbols are compared with their blanks removed and in upper case, so "cl" finds " Cl".
  for (int v = 1; v <= ws.SfacCount; ++v) {
    std::string s;
    for (char c : ws.SfacSymbols[v])
      if (c != ' ')
        s += c;
    if (common::UpperAscii(e) == common::UpperAscii(s))
      return v;
  }
  // Definitions are matched in exact case on columns 0 to 2; the new SFAC symbol is column 0 cut
  // to two characters, and columns 3, 4 and 5 give weight, radius and colour.
  for (size_t r = 1; r < ws.ElementDefinitions.size(); ++r) {
    const auto &f = ws.ElementDefinitions[r].Fields;
    if (f[0] != e && f[1] != e && f[2] != e)
      continue;
    // A new element must reach the SFAC and UNIT lines, or SHELXL would refuse the file.
    if (!SfacLineRewritable(ws.Doc))
      throw common::CommandStopped(kSfacNotRewritable);
    const int n = ws.SfacCount + 1;
    // Index n is written into SfacSymbols, so n must lie below its size as well as within ElemMax.
    if (n > ws.Limits.ElemMax || n >= static_cast<int>(ws.SfacSymbols.size()))
      throw common::CapacityError(
          "The number of elements (elem_max) exceeds the Maximum allowed (" +
          std::to_string(ws.Limits.ElemMax) + ")!!");
    ws.SfacCount = n;
    ws.SfacSymbols[n] = f[0].substr(0, 2);
    ws.ElemWeights[n] = common::ParseDouble(f[3]);
    ws.ElemRadii[n] = common::ParseDouble(f[4]);
    ws.ElemColors[n] = common::ParseInt(f[5]);
    ws.UnitCounts[n] = 0;
    // UNIT is rebuilt for every element 1..n, the new one with count 0.
    std::vector<std::string> units;
    for (int v = 1; v <= n; ++v)
      units.push_back(UnitNumberText(ws.UnitCounts[v]));
    ElemParams(ws, FormulaRequest::Update, "", units, nullptr);
    return n;
  }
  return 0;
}

// Labels are trimmed before measuring: "C12" stays as it is, while a five-character label asks
// NextFreeLabel for one made from the symbol within the atom's residue.
std::string ShortFragmentLabel(const Workspace &ws, int kind, int index,
                               const std::string &symbol) {
  const auto &labels = kind == Hydrogen ? ws.HLabels : ws.AtomLabels;
  const std::string own = common::TrimControl(labels[index]);
  if (own.size() <= 4)
    return own;
  int n = 0;
  const std::string free =
      NextFreeLabel(ws, common::TrimControl(symbol), n, ResidueOfAtom(ws, kind, index));
  return free.size() <= 4 ? free : own;
}

void CountFragmentUnits(Workspace &ws) {
  // The cell contents are counted first so that UnitCounts include the fragment's atoms before
  // UNIT is rewritten.
  CountCellContents(ws);
  std::vector<std::string> units;
  for (int v = 1; v <= ws.SfacCount; ++v)
    units.push_back(UnitNumberText(ws.UnitCounts[v]));
  ElemParams(ws, FormulaRequest::Update, "", units, nullptr);
}

void FracFromView(Workspace &ws, int k, int i) {
  const ReferencePoints &rp = ws.RefPoints;
  // Positions are taken relative to reference point (2, 9) before each fractional component is
  // computed.
  const double dx = ws.CartX[k][i] - rp.X[2][9], dy = ws.CartY[k][i] - rp.Y[2][9],
               dz = ws.CartZ[k][i] - rp.Z[2][9];
  ws.FracX[k][i] = CartToFracComponent(rp, 1, dx, dy, dz);
  ws.FracY[k][i] = CartToFracComponent(rp, 2, dx, dy, dz);
  ws.FracZ[k][i] = CartToFracComponent(rp, 3, dx, dy, dz);
}

int AppendViewPeak(Workspace &ws, double x, double y, double z) {
  const int i = ws.AsymPeakCount + 1;
  // The shift writes up to index PeakCount + 1, hence the +1 in the first test.
  if (ws.PeakCount + 1 >= static_cast<int>(ws.CartX[Peak].size()) ||
      i >= static_cast<int>(ws.FracX[Peak].size()) || i >= static_cast<int>(ws.PeakHeights.size()))
    throw common::CapacityError("The number of peaks (atm_max) exceeds the Maximum allowed (" +
                                std::to_string(ws.Limits.AtmMax) + ")!!");
  // The peak table holds the asymmetric unit first; shown copies of peaks move up one place.
  for (int p = ws.PeakCount; p >= i; --p) {
    ws.CartX[Peak][p + 1] = ws.CartX[Peak][p];
    ws.CartY[Peak][p + 1] = ws.CartY[Peak][p];
    ws.CartZ[Peak][p + 1] = ws.CartZ[Peak][p];
    ws.FracX[Peak][p + 1] = ws.FracX[Peak][p];
    ws.FracY[Peak][p + 1] = ws.FracY[Peak][p];
    ws.FracZ[Peak][p + 1] = ws.FracZ[Peak][p];
  }
  ++ws.AsymPeakCount;
  ++ws.PeakCount;
  ws.CartX[Peak][i] = x;
  ws.CartY[Peak][i] = y;
  ws.CartZ[Peak][i] = z;
  ws.PeakHeights[i] = 0;
  FracFromView(ws, Peak, i);
  return i;
}

std::vector<std::array<int, 2>> LocateNeighbours(const Workspace &ws, int kind, int index) {
  std::vector<std::array<int, 2>> out;
  if (kind == NonH) {
    // Bonds[1] joins two non-H atoms; Bonds[2] holds an H atom in b[0] and its non-H atom in b[1].
    for (const auto &b : ws.Bonds[1]) {
      if (b[0] == index)
        out.push_back({NonH, b[1]});
      else if (b[1] == index)
        out.push_back({NonH, b[0]});
    }
    for (const auto &b : ws.Bonds[2])
      if (b[1] == index)
        out.push_back({Hydrogen, b[0]});
  } else if (kind == Hydrogen) {
    for (const auto &b : ws.Bonds[2])
      if (b[0] == index)
        out.push_back({NonH, b[1]});
  }
  return out;
}

std::array<double, 2> BondTurnAngles(double x, double y, double z) {
  // Example: (0, 0, 1) has rho 0, so az stays 0, and ay is acos(0) negated because z > 0, giving
  // -pi/2. (-1, 0, 0) gives (0, 0). A zero vector gives (0, 0).
  const double rho = std::sqrt(x * x + y * y), r = std::sqrt(x * x + y * y + z * z);
  double az = 0, ay = 0;
  if (rho > 0) {
    az = std::acos(std::clamp(-x / rho, -1.0, 1.0));
    if (y <= 0)
      az = -az;
  }
  if (r > 0) {
    ay = std::acos(std::clamp(rho / r, -1.0, 1.0));
    if (z > 0)
      ay = -ay;
  }
  return {az, ay};
}

std::array<double, 3> ViewCentroid(const Workspace &ws,
                                   const std::vector<std::array<int, 2>> &atoms) {
  std::array<double, 3> g{};
  for (auto [k, i] : atoms) {
    g[0] += ws.CartX[k][i];
    g[1] += ws.CartY[k][i];
    g[2] += ws.CartZ[k][i];
  }
  // An empty list gives (0, 0, 0) because the division is skipped.
  if (!atoms.empty())
    for (double &c : g)
      c /= static_cast<double>(atoms.size());
  return g;
}

std::optional<std::array<double, 3>> VectorLocatePoint(const std::array<double, 3> &g0,
                                                       const std::array<double, 3> &g1,
                                                       const std::array<double, 3> &g2, double vl) {
  const double dx = g2[0] - g1[0], dy = g2[1] - g1[1], dz = g2[2] - g1[2];
  const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The negated test also returns nothing when l is NaN.
  if (!(l > 0))
    return std::nullopt;
  // Example: G1 (0,0,0), G2 (0,0,2), VL 1.5 and G0 (1,1,1) give (1, 1, 2.5).
  return std::array<double, 3>{g0[0] + vl * dx / l, g0[1] + vl * dy / l, g0[2] + vl * dz / l};
}

} // namespace orva
