/*
 * Builds a new workspace from a parsed import source and leaves the current one unchanged: it
 * checks the cell, sets up the orthogonalisation matrix, gives each atom row an SFAC element,
 * stores the atoms, and can also rebuild the instruction header. The steps in BuildImportedModel
 * must run in order. ImportElementPass fills the SFAC symbols that ImportAtomPass looks rows up
 * by. ComputeOrthoMatrix must run before the atom pass, which uses the matrix for the distance
 * check. ImportHeader's UNIT counts read the atoms the atom pass stored. Every refusal is a thrown
 * exception, so a refused import returns no workspace at all.
 */
#include "orva/exchange/import_model.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/exchange/import_symmetry.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/atom_names.h"
#include "orva/shelx/formula.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/label_renaming.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <optional>

namespace orva {
namespace {

// Only space and tab separate fields; a carriage return or other control byte stays inside a
// field.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Drops every byte below 33 (space and all control bytes) from both ends, so " C1\r" becomes "C1".
std::string Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) < 33)
    ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) < 33)
    --e;
  return std::string(s.substr(b, e - b));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

} // namespace

// Offset 0 is always a start, even when the row begins with a blank, plus each non-blank that
// follows a blank. For "C1  0.1 0.2" the starts are {0, 4, 8}; an empty row gives {0}.
std::vector<size_t> ImportFieldStarts(std::string_view row) {
  std::vector<size_t> starts{0};
  for (size_t p = 1; p < row.size(); ++p)
    if (IsBlank(row[p - 1]) && !IsBlank(row[p]))
      starts.push_back(p);
  return starts;
}

// The label is the first field, trimmed; a row with one field is all label.
std::string ImportLabel(std::string_view row) {
  auto s = ImportFieldStarts(row);
  return Trimmed(row.substr(0, s.size() > 1 ? s[1] : row.size()));
}

// k counts fields from 1, with field 1 the label, so any k below 2 or past the last field gives
// "". For "C1  0.1 0.2" and k = 2: b = 4, e = 8, and the trimmed text is "0.1".
std::string ImportValueField(std::string_view row, int k) {
  auto s = ImportFieldStarts(row);
  if (k < 2 || static_cast<size_t>(k) > s.size())
    return "";
  size_t b = s[static_cast<size_t>(k) - 1];
  size_t e = static_cast<size_t>(k) < s.size() ? s[static_cast<size_t>(k)] : row.size();
  return Trimmed(row.substr(b, e - b));
}

// Same field numbering as ImportValueField, but the text runs from field k to the row's end: for k
// = 2 on the row above, "0.1 0.2".
std::string ImportFieldToEnd(std::string_view row, int k) {
  auto s = ImportFieldStarts(row);
  if (k < 2 || static_cast<size_t>(k) > s.size())
    return "";
  return Trimmed(row.substr(s[static_cast<size_t>(k) - 1]));
}

// Case is kept. "C12", "N(1)" and "O 1" give one letter ("C", "N", "O"), while "Cl1" gives "Cl"
// and "CL1" gives "CL". A label of fewer than two characters comes back whole.
std::string LabelElementKey(std::string_view label) {
  if (label.size() < 2)
    return std::string(label);
  char c = label[1];
  if (c == '(' || IsBlank(c) || IsDigit(c))
    return std::string(label.substr(0, 1));
  return std::string(label.substr(0, 2));
}

// Rows and columns 1..3 are used and index 0 is left alone. Row 1 is a along x, row 2 puts b in
// the xy plane, and row 3 holds c. ImportAtomPass forms Cartesian coordinates as x*row1 + y*row2 +
// z*row3. rad is degrees per radian. For a = b = c = 10 with all angles 90, the diagonal is 10,
// 10, 10 up to rounding.
void ComputeOrthoMatrix(CellParams &c) {
  const double rad = 57.295779513082320877;
  double ca = std::cos(c.CellAlpha / rad), cb = std::cos(c.CellBeta / rad);
  double cg = std::cos(c.CellGamma / rad), sg = std::sin(c.CellGamma / rad);
  auto &o = c.OrthoMatrix;
  o[1][1] = c.CellA, o[1][2] = 0, o[1][3] = 0;
  o[2][1] = c.CellB * cg, o[2][2] = c.CellB * sg, o[2][3] = 0;
  o[3][1] = c.CellC * cb;
  // A zero sine of gamma would divide by zero, so that term is set to 0 instead.
  o[3][2] = sg != 0 ? c.CellC * (ca - cb * cg) / sg : 0;
  // Rounding can push the squared remainder slightly below zero; clamping keeps sqrt from
  // returning NaN.
  o[3][3] = std::sqrt(std::max(0.0, c.CellC * c.CellC - o[3][1] * o[3][1] - o[3][2] * o[3][2]));
}

void RefuseValue(const std::string &shownName, int line, const std::string &item,
                 const std::string &text) {
  throw common::ConversionError(shownName + ", line " + std::to_string(line) + ", " + item + ": '" +
                                text + "' is not a number");
}

// Text that does not parse, or that parses to an infinity or a NaN, is refused with the file, line
// and item named, so no non-finite value reaches the model.
double ImportNumber(const std::string &shownName, int line, const std::string &item,
                    const std::string &text) {
  double v = 0;
  if (!common::TryParseDouble(text, v) || !std::isfinite(v))
    RefuseValue(shownName, line, item, text);
  return v;
}

// Lines and Items are indexed 0..5 in the order a, b, c, alpha, beta, gamma. The tests are written
// as negations, so a NaN fails them as well.
void CheckImportCell(const ImportSource &src) {
  const ImportCell &c = src.Cell;
  const double v[6] = {c.A, c.B, c.C, c.Alpha, c.Beta, c.Gamma};
  auto refuse = [&](int i, const std::string &why) {
    throw common::CommandStopped(
        src.ShownName + ", line " + std::to_string(c.Lines[static_cast<size_t>(i)]) + ", " +
        c.Items[static_cast<size_t>(i)] + ": " + why + " Nothing was imported.");
  };
  for (int i = 0; i < 3; ++i)
    if (!(v[i] > 0 && v[i] <= 1000))
      refuse(i, "a cell length of " + common::FormatGeneral(v[i]) +
                    " A is not one a crystal can have (above 0, at most 1000 A).");
  for (int i = 3; i < 6; ++i)
    if (!(v[i] > 0 && v[i] < 180))
      refuse(i, "a cell angle of " + common::FormatGeneral(v[i]) +
                    " degrees is not one a crystal can have (between 0 and 180 degrees).");
  const double rad = 57.295779513082320877;
  double ca = std::cos(c.Alpha / rad), cb = std::cos(c.Beta / rad), cg = std::cos(c.Gamma / rad);
  // f is the squared volume over (abc)^2. For 90/90/90, f = 1. For 120/120/120 each cosine is
  // -0.5, so f = 1 - 0.75 - 0.25 = 0 and the cell is refused. The volume refusal is reported at
  // the gamma item (index 5).
  double f = 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg;
  if (!(f > 1e-8))
    refuse(5, "the cell angles " + common::FormatGeneral(c.Alpha) + ", " +
                  common::FormatGeneral(c.Beta) + " and " + common::FormatGeneral(c.Gamma) +
                  " degrees give a cell of no volume.");
}

namespace {

// The element key a row is looked up by: the element the file states, else the label's.
std::string RowElementKey(const ImportRow &row) {
  return row.Element.empty() ? LabelElementKey(row.Label) : row.Element;
}

// Only the first three fields of a definition are compared. A label-derived key must match one of
// them exactly, so "Cl" matches a definition spelled "Cl" but not one spelled "CL".
bool KeyNamesDefinition(const ImportRow &row, const std::string &key, const ElementDefinition &d) {
  const auto &f = d.Fields;
  if (!row.Element.empty()) // a stated element, in capitals: any spelling in any case
    return key == common::UpperAscii(f[0]) || key == common::UpperAscii(f[1]) ||
           key == common::UpperAscii(f[2]);
  return key == f[0] || key == f[1] || key == f[2];
}

std::string CountOf(size_t n, const char *what) {
  return std::to_string(n) + " " + what;
}

} // namespace

// The old SFAC list is discarded. Definitions are read from index 1. A row that matches several
// definitions counts toward each one. The UnitCounts this pass leaves are row counts, which
// ImportUnitCounts replaces whenever the header is rebuilt.
void ImportElementPass(Workspace &ws, const std::vector<ImportRow> &rows,
                       const std::string &shownName) {
  std::fill(ws.UnitCounts.begin(), ws.UnitCounts.end(), 0.0);
  ws.SfacCount = 0;
  const auto &defs = ws.ElementDefinitions;
  // The elements the rows need, counted whole before any is taken, so that a refusal can
  // say how many there are.
  std::vector<std::string> needed;
  for (const ImportRow &row : rows) {
    if (row.Label.empty() || row.OneWord)
      continue;
    const std::string key = RowElementKey(row);
    for (size_t d = 1; d < defs.size(); ++d)
      if (KeyNamesDefinition(row, key, defs[d])) {
        // The symbol is the first two characters of the definition's first field, so definitions
        // that share those two characters share one SFAC number.
        std::string symbol = defs[d].Fields[0].substr(0, 2);
        if (std::find(needed.begin(), needed.end(), symbol) == needed.end())
          needed.push_back(symbol);
      }
  }
  // SFAC slot 0 is unused, so the arrays hold one fewer element than their size. Checking the
  // whole count before any slot is written keeps the refusal from leaving a partial list.
  const int room = std::min(ws.Limits.ElemMax, static_cast<int>(ws.SfacSymbols.size()) - 1);
  if (static_cast<int>(needed.size()) > room)
    throw common::CapacityError(
        (shownName.empty() ? std::string() : shownName + " holds atoms of ") +
        CountOf(needed.size(), "elements") +
        ": The number of elements (elem_max) exceeds the Maximum allowed (" +
        std::to_string(ws.Limits.ElemMax) + ")!! Nothing was imported.");
  // Example: rows C1, C2 and O1 give SFAC 1 = C with count 2 and SFAC 2 = O with count 1; a new
  // element takes the next number in the order it first appears.
  for (const ImportRow &row : rows) {
    if (row.Label.empty() || row.OneWord)
      continue;
    const std::string key = RowElementKey(row);
    for (size_t d = 1; d < defs.size(); ++d) {
      const auto &f = defs[d].Fields;
      if (!KeyNamesDefinition(row, key, defs[d]))
        continue;
      std::string symbol = f[0].substr(0, 2);
      bool found = false;
      for (int k = 1; k <= ws.SfacCount; ++k)
        if (ws.SfacSymbols[static_cast<size_t>(k)] == symbol) {
          ws.UnitCounts[static_cast<size_t>(k)] += 1;
          found = true;
        }
      if (found)
        continue;
      size_t k = static_cast<size_t>(++ws.SfacCount);
      ws.SfacSymbols[k] = symbol;
      ws.UnitCounts[k] = 1;
      double v = 0;
      // Fields 3, 4 and 5 give weight, radius and colour; text that does not parse stores 0.
      ws.ElemWeights[k] = common::TryParseDouble(f[3], v) ? v : 0;
      ws.ElemRadii[k] = common::TryParseDouble(f[4], v) ? v : 0;
      int colour = 0;
      ws.ElemColors[k] = common::TryParseInt(f[5], colour) ? colour : 0;
    }
  }
}

namespace {

// The SFAC numbers whose symbol is the row's element.
std::vector<int> RowElements(const Workspace &ws, const ImportRow &row) {
  // A stated element is used as given. Otherwise the label's prefix, of the length LabelElementKey
  // picks, is upper-cased, so "Cl1" looks for "CL". An empty result means the row is dropped.
  std::string head = row.Element;
  if (head.empty())
    head = common::UpperAscii(row.Label.substr(0, LabelElementKey(row.Label).size()));
  std::vector<int> out;
  for (int k = 1; k <= ws.SfacCount; ++k)
    // Compared without regard to case, as the element pass found the symbol.
    if (common::UpperAscii(ws.SfacSymbols[static_cast<size_t>(k)]) == head)
      out.push_back(k);
  return out;
}

[[noreturn]] void RefuseItem(const std::string &file, int line, const std::string &item,
                             const std::string &why) {
  throw common::CommandStopped(file + ", line " + std::to_string(line) + ", " + item + ": " + why +
                               " Nothing was imported.");
}

} // namespace

// siteOperators may be null. When it is, and the row states no site order, the occupancy is stored
// as read. The counters reset here are rebuilt from the rows, and each kind (H and non-H) is
// filled from index 1.
void ImportAtomPass(Workspace &ws, const ImportSource &src, ImportReport &report,
                    const std::set<CardOperator> *siteOperators) {
  ws.AtomCount = ws.HCount = ws.AsymAtomCount = ws.AsymHCount = ws.IsoCount = ws.AnisoCount = 0;
  const int capacity = std::min(ws.Limits.AtmMax, ws.Limits.ExpMax);
  const std::string &file = src.ShownName;
  {
    // counts[0] holds non-H atoms and counts[1] holds H, indexed by the comparison's bool. All
    // rows are counted before any is stored, so the refusal can give the file's full number.
    size_t counts[2] = {0, 0};
    for (const ImportRow &row : src.Atoms)
      if (!row.Label.empty() && !row.OneWord)
        for (int k : RowElements(ws, row))
          ++counts[common::UpperAscii(ws.SfacSymbols[static_cast<size_t>(k)]) == "H"];
    for (int h = 0; h < 2; ++h)
      if (counts[h] > static_cast<size_t>(capacity))
        throw common::CapacityError(
            file + " holds " + CountOf(counts[h], h ? "H atoms" : "non-H atoms") +
            ": The number of " + (h ? "H atoms" : "nonH atoms") + " exceeds the Maximum allowed (" +
            std::to_string(capacity) + ")!! Nothing was imported.");
  }
  for (const ImportRow &row : src.Atoms) {
    if (row.Label.empty() || row.OneWord)
      continue;
    const std::string &label = row.Label;
    bool added = false;
    // Items 0 to 4 are x, y, z, occupancy and site order. Each uses its own source line when one
    // is recorded (above 0); any other item uses the row's line.
    auto lineOf = [&](int item) {
      int l = item < 5 ? row.ValueLines[static_cast<size_t>(item)] : 0;
      return l > 0 ? l : row.Line;
    };
    for (int k : RowElements(ws, row)) {
      const std::string &symbol = ws.SfacSymbols[static_cast<size_t>(k)];
      auto number = [&](const std::string &text, int item) {
        return ImportNumber(file, lineOf(item), src.Items[static_cast<size_t>(item)], text);
      };
      // A model of the 1 A pseudo-cell is never written as an instruction file.
      if (std::string why = src.Cartesian ? "" : UnreadableAtomName(label); !why.empty())
        RefuseItem(file, row.Line, src.Items[5], why);
      // CoordDivisor scales the file's numbers down before any check, so the limit of 5 applies to
      // the divided value.
      double x = number(row.X, 0) / src.CoordDivisor;
      double y = number(row.Y, 1) / src.CoordDivisor;
      double z = number(row.Z, 2) / src.CoordDivisor;
      if (!src.Cartesian) {
        // SHELXL reads 5 or more as a fixed or coded parameter, not as a coordinate.
        const double v[3] = {x, y, z};
        const std::string *t[3] = {&row.X, &row.Y, &row.Z};
        for (int c = 0; c < 3; ++c)
          if (std::fabs(v[c]) >= 5)
            RefuseItem(file, lineOf(c), src.Items[static_cast<size_t>(c)],
                       "the fractional coordinate '" + *t[c] +
                           "' is 5 or more away from 0, which SHELXL reads as a fixed or "
                           "coded parameter.");
      }
      // A missing occupancy means 1. The negated range test also refuses NaN.
      double occ = row.Occupancy.empty() ? 1.0 : number(row.Occupancy, 3);
      if (!(occ >= 0 && occ <= 1))
        RefuseItem(file, lineOf(3), src.Items[3],
                   "'" + row.Occupancy +
                       "' is not an occupancy from 0 to 1; SHELXL would read its sof as a "
                       "free-variable reference.");
      // The sof of an atom on a special position is its share of the site, as SHELXL
      // writes it: occupancy over the site symmetry order.
      if (!row.SiteOrder.empty()) {
        int order = 0;
        if (!common::TryParseInt(row.SiteOrder, order) || order < 1 || order > 192)
          RefuseItem(file, lineOf(4), src.Items[4],
                     "'" + row.SiteOrder +
                         "' is not a site symmetry order (a whole number from 1 to 192).");
        // Example: occupancy 1 with a stated site order of 4 stores a sof of 0.25.
        occ /= order;
      } else if (siteOperators && !src.Cartesian) {
        // The order is taken from the cell and the operators at this position; the stored sof is
        // the occupancy divided by it.
        occ /= SiteSymmetryOrder(*siteOperators, ws.Cell, x, y, z);
      }
      const auto &o = ws.Cell.OrthoMatrix;
      double cx = x * o[1][1] + y * o[2][1] + z * o[3][1];
      double cy = y * o[2][2] + z * o[3][2];
      double cz = z * o[3][3];
      // The distance from the origin is the length of the Cartesian vector. A NaN fails the test
      // below and is reported as non-finite.
      double distance = std::sqrt(cx * cx + cy * cy + cz * cz);
      if (!(distance <= 10000))
        throw common::CommandStopped(
            file + ", line " + std::to_string(row.Line) + ", " + label + ": the atom lies " +
            (!std::isfinite(distance) ? std::string("farther than any number")
             : distance < 1e9         ? common::FormatGeneral(std::round(distance)) + " A"
                                      : fmt::format("{:.3g}", distance) + " A") +
            " from the origin, more than 10000 A. Nothing was imported.");
      bool hydrogen = common::UpperAscii(symbol) == "H";
      int kind = hydrogen ? Hydrogen : NonH;
      // n is both the count of stored atoms of this kind and the 1-based slot the new atom takes.
      int &n = hydrogen ? ws.AsymHCount : ws.AsymAtomCount;
      if (n + 1 > capacity)
        throw common::CapacityError(
            std::string("The number of ") + (hydrogen ? "H atoms" : "nonH atoms") +
            " exceeds the Maximum allowed (" + std::to_string(capacity) + ")!!");
      size_t i = static_cast<size_t>(++n);
      // Only the first eight characters of the label are stored.
      std::string stored = label.substr(0, 8);
      ws.FracX[kind][i] = x, ws.FracY[kind][i] = y, ws.FracZ[kind][i] = z;
      if (hydrogen) {
        ws.HLabels[i] = stored;
        ws.HElem[i] = k;
        ws.HOcc[i] = occ;
        ws.HUiso[i] = 0.05;
        ws.HAniso[i] = 0;
        ws.HPart[i] = 0;
        ws.HAfixGroup[i] = 0;
        ++ws.HCount;
      } else {
        ws.AtomLabels[i] = stored;
        ws.AtomElem[i] = k;
        ws.AtomOcc[i] = occ;
        // The new non-H atom is isotropic, with U = 0.05 held in U11 and the other five components
        // 0; H atoms get Uiso 0.05 in the same way.
        ws.AtomU11[i] = 0.05;
        ws.AtomU22[i] = ws.AtomU33[i] = ws.AtomU23[i] = ws.AtomU13[i] = ws.AtomU12[i] = 0;
        ws.AtomAniso[i] = 0;
        ws.AtomPart[i] = 0;
        ws.AtomAfixGroup[i] = 0;
        ws.AfixCodes[i].clear();
        ++ws.AtomCount;
        ++ws.IsoCount;
      }
      ws.DeleteMarks[kind][i] = 0;
      ws.SelFlags[kind][i] = 0;
      // Each parameter code of the new atom starts at 0, and entry 4 is set to 10.
      auto &codes = ws.ParamCodes[static_cast<size_t>(kind)][i];
      codes.fill(0);
      codes[4] = 10;
      added = true;
    }
    // DroppedLabels and DroppedLines are kept in step, one entry per row that matched no SFAC
    // symbol.
    if (!added) {
      report.DroppedLabels.push_back(label);
      report.DroppedLines.push_back(row.Line);
    }
  }
}

// A symbol is a run of one or two letters, upper-cased. Its count is everything after it up to the
// next blank or letter, and is 1 when nothing follows. "C12 H10 N2 O" gives C 12, H 10, N 2, O 1.
// "C2H6" gives C 2, H 6. Repeated symbols are added together. It returns false on a run of three
// letters, a leading non-letter, a negative or non-finite count, or an empty formula.
bool ParseFormulaSum(const std::string &formula, std::vector<std::pair<std::string, double>> &out) {
  out.clear();
  std::string f = formula;
  for (char &c : f)
    if (c == '\t' || c == '\r' || c == '\n')
      c = ' ';
  size_t p = 0;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  while (p < f.size()) {
    while (p < f.size() && f[p] == ' ')
      ++p;
    if (p >= f.size())
      break;
    size_t b = p;
    while (p < f.size() && letter(f[p]))
      ++p;
    if (p == b || p - b > 2)
      return false;
    std::string symbol = common::UpperAscii(f.substr(b, p - b));
    size_t nb = p;
    while (p < f.size() && f[p] != ' ' && !letter(f[p]))
      ++p;
    double count = 1;
    if (p > nb && !common::TryParseDouble(f.substr(nb, p - nb), count))
      return false;
    if (!std::isfinite(count) || count < 0)
      return false;
    auto it = std::find_if(out.begin(), out.end(), [&](auto &e) { return e.first == symbol; });
    if (it != out.end())
      it->second += count;
    else
      out.push_back({symbol, count});
  }
  return !out.empty();
}

// "1.234(5)" has 5 digits in parentheses and 3 decimals, so 5 * 10^-3 = 0.005. "12(3)" gives 3.
// "1.23e2(4)" gives 4 * 10^(2-2) = 4. Empty, missing or reversed parentheses give 0.
double CifEsd(const std::string &value) {
  size_t open = value.find('('), close = value.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open + 2)
    return 0;
  int digits = 0;
  if (!common::TryParseInt(value.substr(open + 1, close - open - 1), digits) || digits < 0)
    return 0;
  std::string number = value.substr(0, open);
  size_t e = number.find_first_of("eE");
  int exponent = 0;
  if (e != std::string::npos) {
    common::TryParseInt(number.substr(e + 1), exponent);
    number.resize(e);
  }
  size_t dot = number.find('.');
  int decimals = dot == std::string::npos ? 0 : static_cast<int>(number.size() - dot - 1);
  return digits * std::pow(10.0, exponent - decimals);
}

namespace {

// At most the first four characters are taken, upper-cased; a shorter line gives all of its
// characters.
std::string Key4(const std::string &line) {
  return common::UpperAscii(std::string_view(line).substr(0, 4));
}

std::string ItemsText(const std::string &keyword, const std::vector<std::string> &items) {
  std::string line = keyword;
  for (const auto &i : items)
    line += " " + i;
  return line;
}

// UNIT numbers from the first rule the file allows: the CIF's formula sum times Z, the site
// occupations times the CIF's symmetry operators, or the atom count times Z.
void ImportUnitCounts(Workspace &ws, const ImportSource &src, int symmetryCount,
                      ImportReport &report) {
  // The formula rule applies only when every SFAC symbol is in the formula; any formula element
  // without an SFAC is ignored. For formula "C6 H6" with Z = 4, UNIT is 24 24.
  std::vector<std::pair<std::string, double>> formula;
  if (!src.FormulaSum.empty() && ParseFormulaSum(src.FormulaSum, formula)) {
    std::vector<double> counts;
    for (int k = 1; k <= ws.SfacCount; ++k) {
      std::string symbol = common::UpperAscii(ws.SfacSymbols[static_cast<size_t>(k)]);
      auto it =
          std::find_if(formula.begin(), formula.end(), [&](auto &e) { return e.first == symbol; });
      if (it == formula.end())
        break;
      counts.push_back(it->second * ws.Cell.CellZ);
    }
    if (static_cast<int>(counts.size()) == ws.SfacCount) {
      for (int k = 1; k <= ws.SfacCount; ++k)
        ws.UnitCounts[static_cast<size_t>(k)] = counts[static_cast<size_t>(k - 1)];
      report.Unit = UnitRule::FormulaSum;
      return;
    }
  }
  for (int k = 1; k <= ws.SfacCount; ++k)
    ws.UnitCounts[static_cast<size_t>(k)] = 0;
  // With operators, each atom adds its stored sof times the operator count. A sof of 0.5
  // (occupancy 1 on a 2-fold site) with 4 operators adds 2. Without operators, each atom adds Z
  // whatever its occupancy.
  const bool symmetry = symmetryCount > 0;
  const double perAtom = symmetry ? symmetryCount : ws.Cell.CellZ;
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    ws.UnitCounts[static_cast<size_t>(ws.AtomElem[static_cast<size_t>(i)])] +=
        (symmetry ? ws.AtomOcc[static_cast<size_t>(i)] : 1.0) * perAtom;
  for (int i = 1; i <= ws.AsymHCount; ++i)
    ws.UnitCounts[static_cast<size_t>(ws.HElem[static_cast<size_t>(i)])] +=
        (symmetry ? ws.HOcc[static_cast<size_t>(i)] : 1.0) * perAtom;
  report.Unit = symmetry ? UnitRule::Symmetry : UnitRule::AtomCount;
}

// BuildImportedModel chooses among these four texts by whether the header was built fresh and
// whether the file's symmetry was followed. It appends the previous file's name to the first two.
const char *const kHeaderKeptMessage =
    "CELL, ZERR, SFAC and UNIT now follow the imported file. LATT, SYMM and the other "
    "instructions are not the imported file's: they are still those of ";
const char *const kHeaderSymmetryMessage =
    "CELL, ZERR, LATT, SYMM, SFAC and UNIT now follow the imported file; the other "
    "instructions are still those of ";
const char *const kHeaderBuiltWithSymmetryMessage =
    "The new header holds TITL, CELL, ZERR, LATT, SYMM, SFAC, UNIT, L.S., FVAR and HKLF from the "
    "imported file.";
const char *const kHeaderBuiltMessage =
    "The new header holds TITL, CELL, ZERR, SFAC, UNIT, L.S., FVAR and HKLF from the imported "
    "file. "
    "LATT, SYMM and the other instructions are not the imported file's: it gives none, so add "
    "those of its space group before refining.";

std::string StaleLinesMessage(const std::vector<std::string> &lines, double previousWavelength,
                              double wavelength) {
  std::string text = "These lines of the previous header name atoms the imported structure "
                     "lacks, or free variables beyond FVAR 1, on which SHELXL would stop, or give "
                     "f' and f'' (DISP) of an element or a wavelength it does not have";
  // The wavelength clause is added only when OtherWavelength finds the two values different.
  if (OtherWavelength(previousWavelength, wavelength))
    text += " (the wavelength is now " + common::FormatGeneral(wavelength) + " A, not " +
            common::FormatGeneral(previousWavelength) + " A)";
  text += "; they were made REM lines:";
  for (const auto &l : lines)
    text += "\n" + l;
  return text;
}

// The lines of the previous header that make SHELXL read that structure's own files or data:
// includes, ABIN, TWIN, BASF, and an HKLF 5 or HKLF with a matrix.
std::vector<std::string> LinesReadingOwnData(const InsDocument &doc) {
  std::vector<std::string> out;
  // Row 0 is skipped; it is the TITL line in any header ImportHeader builds. Lines starting with
  // '+' are the includes.
  const int n = std::min(doc.HeaderCount, static_cast<int>(doc.HeaderLines.size()));
  for (int r = 1; r < n; ++r) {
    const std::string &l = doc.HeaderLines[static_cast<size_t>(r)];
    const std::string k = Key4(l);
    if ((!l.empty() && l[0] == '+') || k == "ABIN" || k == "TWIN" || k == "BASF")
      out.push_back(common::TrimControl(l));
  }
  // HKLF n s r11 ... r33: a matrix from the fourth item on.
  const auto items = SplitCommandTokens(Uncommented(doc.TailLine));
  int format = 0;
  // items[0] is the keyword itself, so more than three items means a matrix begins after n and s.
  if (Key4(doc.TailLine) == "HKLF" &&
      (items.size() > 3 ||
       (items.size() > 1 && common::TryParseInt(items[1], format) && std::abs(format) == 5)))
    out.push_back(common::TrimControl(doc.TailLine));
  return out;
}

// The refusal of a header that would hold more than cmd_max instruction lines (TITL aside).
[[noreturn]] void RefuseHeader(const std::string &file, size_t lines, int cmdMax) {
  // TITL does not count toward cmd_max, hence the one subtracted from the shown count.
  throw common::CapacityError(file + " holds " + std::to_string(lines - 1) +
                              " instruction lines: " + HeaderCapacityMessage(cmdMax) +
                              " Nothing was imported.");
}

// Labels with one name to SHELXL are refused: it would take them for one atom. Labels over
// four characters are named once.
void CheckShelxlNames(const ImportSource &src, ImportReport &report) {
  std::map<std::string, size_t> seen; // the name SHELXL reads -> index into `labels`
  std::vector<std::string> labels, longer;
  std::vector<int> lines;
  for (const ImportRow &row : src.Atoms) {
    if (row.Label.empty() || row.OneWord)
      continue;
    // Rows the atom pass dropped are skipped. A dropped entry matches on its label and, when a
    // line was recorded for it, on that line too, so a dropped row does not hide a kept row with
    // the same label.
    bool dropped = false;
    for (size_t d = 0; d < report.DroppedLabels.size() && !dropped; ++d)
      dropped = report.DroppedLabels[d] == row.Label &&
                (d >= report.DroppedLines.size() || report.DroppedLines[d] == row.Line);
    if (dropped)
      continue;
    // Two rows with the same label also collide here. The refusal names both lines and both
    // labels.
    auto [it, added] = seen.insert({ShelxAtomName(row.Label), labels.size()});
    if (!added)
      throw common::CommandStopped(src.ShownName + ", line " + std::to_string(lines[it->second]) +
                                   " and line " + std::to_string(row.Line) + ", " + src.Items[5] +
                                   ": the labels " + labels[it->second] + " and " + row.Label +
                                   " agree in their first four characters, which are all SHELXL "
                                   "reads of a name, so it would take them for one atom. Nothing "
                                   "was imported.");
    labels.push_back(row.Label);
    lines.push_back(row.Line);
    if (row.Label.size() > 4)
      longer.push_back(row.Label);
  }
  if (!longer.empty()) {
    std::string text = "These labels have more than four characters, SHELXL's longest atom "
                       "name; the *.ins file holds at most their first five:";
    // At most 40 long labels are listed, then the total.
    for (size_t i = 0; i < longer.size() && i < 40; ++i)
      text += (i ? ", " : " ") + longer[i];
    if (longer.size() > 40)
      text += " ... (" + std::to_string(longer.size()) + " labels)";
    report.Messages.push_back(text);
  }
}

} // namespace

void ImportHeader(Workspace &ws, const ImportSource &src,
                  const std::vector<std::string> &symmetryLines, int symmetryCount,
                  ImportReport &report) {
  // UNIT is set before anything else, since the SFAC and UNIT lines below are written from
  // UnitCounts.
  ImportUnitCounts(ws, src, symmetryCount, report);
  InsDocument &doc = ws.Doc;
  CellParams &c = ws.Cell;
  // A workspace with no header rows gets a whole new header. Otherwise the existing header is
  // edited in place of its old lines.
  const bool fresh = doc.HeaderCount < 1;
  // The file's wavelength wins when positive. Otherwise 0.71073 is used for a fresh header or a
  // non-positive current value, and a valid current wavelength is kept.
  if (src.Wavelength > 0)
    c.Wavelength = src.Wavelength;
  else if (fresh || !(c.Wavelength > 0))
    c.Wavelength = 0.71073;
  c.EsdA = src.Cell.Esd[0], c.EsdB = src.Cell.Esd[1], c.EsdC = src.Cell.Esd[2];
  c.EsdAlpha = src.Cell.Esd[3], c.EsdBeta = src.Cell.Esd[4], c.EsdGamma = src.Cell.Esd[5];
  using common::FormatGeneral;
  std::string cell =
      ItemsText("CELL", {FormatGeneral(c.Wavelength), FormatGeneral(c.CellA),
                         FormatGeneral(c.CellB), FormatGeneral(c.CellC), FormatGeneral(c.CellAlpha),
                         FormatGeneral(c.CellBeta), FormatGeneral(c.CellGamma)});
  std::string zerr =
      ItemsText("ZERR", {FormatGeneral(c.CellZ), FormatGeneral(c.EsdA), FormatGeneral(c.EsdB),
                         FormatGeneral(c.EsdC), FormatGeneral(c.EsdAlpha), FormatGeneral(c.EsdBeta),
                         FormatGeneral(c.EsdGamma)});
  std::vector<std::string> symbols, units;
  for (int k = 1; k <= ws.SfacCount; ++k) {
    symbols.push_back(ws.SfacSymbols[static_cast<size_t>(k)]);
    units.push_back(UnitNumberText(ws.UnitCounts[static_cast<size_t>(k)]));
  }
  std::string sfac = ItemsText("SFAC", symbols), unit = ItemsText("UNIT", units);

  std::vector<std::string> lines;
  if (fresh) {
    lines = {"TITL " + common::TrimControl(src.ShownName), cell, zerr};
    lines.insert(lines.end(), symmetryLines.begin(), symmetryLines.end());
    // L.S. is the insertion point of every instruction the program adds later.
    lines.insert(lines.end(), {sfac, unit, "L.S. 4"});
    doc.TailLine = "HKLF 4";
  } else {
    // The copy takes at most HeaderCount rows, the live part of HeaderLines.
    lines.assign(doc.HeaderLines.begin(),
                 doc.HeaderLines.begin() + std::min<size_t>(doc.HeaderLines.size(),
                                                            static_cast<size_t>(doc.HeaderCount)));
    // SFAC and UNIT lines go, with the continuation lines that follow them (held with a
    // leading blank); one of each takes the place of the first SFAC line, with the DISP lines
    // between them, where SHELXL writes them.
    int elementsAt = -1;
    std::vector<std::string> kept{lines[0]}, disp;
    bool dropping = false;
    // Example: TITL, CELL, SFAC C H, UNIT 4 4, L.S. 4 keeps TITL, CELL and L.S. 4, with elementsAt
    // = 2. DISP lines are pulled out wherever they stand and set between the new SFAC and UNIT.
    for (size_t m = 1; m < lines.size(); ++m) {
      const std::string &l = lines[m];
      if (!l.empty() && (l[0] == ' ' || l[0] == '\t')) {
        if (!dropping)
          kept.push_back(l);
        continue;
      }
      std::string k = Key4(l);
      dropping = k == "SFAC" || k == "UNIT";
      if (dropping && elementsAt < 0 && k == "SFAC")
        elementsAt = static_cast<int>(kept.size());
      if (k == "DISP")
        disp.push_back(l);
      else if (!dropping)
        kept.push_back(l);
    }
    lines = std::move(kept);
    // The last line carrying the keyword wins, and row 0 (TITL) is never a match.
    auto find = [&](const char *key) {
      int at = -1;
      for (size_t m = 1; m < lines.size(); ++m)
        if (Key4(lines[m]) == key)
          at = static_cast<int>(m);
      return at;
    };
    int cellAt = find("CELL");
    if (cellAt > 0) {
      lines[static_cast<size_t>(cellAt)] = cell;
    } else {
      // With no CELL, it goes straight after TITL, and an SFAC position at or after 1 moves down
      // one.
      cellAt = 1;
      lines.insert(lines.begin() + 1, cell);
      if (elementsAt >= 1)
        ++elementsAt;
    }
    int zerrAt = find("ZERR");
    if (zerrAt > 0) {
      lines[static_cast<size_t>(zerrAt)] = zerr;
    } else {
      // Continuing the example: ZERR goes in at 2, elementsAt moves to 3, and SFAC and UNIT land
      // at 3, giving TITL, CELL, ZERR, SFAC, UNIT, L.S. 4.
      zerrAt = cellAt + 1;
      lines.insert(lines.begin() + zerrAt, zerr);
      if (elementsAt >= zerrAt)
        ++elementsAt;
    }
    // When there was no SFAC line, the element lines go straight after whichever of CELL and ZERR
    // comes later.
    if (elementsAt < 1)
      elementsAt = std::max(cellAt, zerrAt) + 1;
    disp.insert(disp.begin(), sfac);
    disp.push_back(unit);
    lines.insert(lines.begin() + elementsAt, disp.begin(), disp.end());
    if (!symmetryLines.empty()) {
      // The old structure's operators and space-group line go; the file's follow ZERR.
      const size_t after = static_cast<size_t>(find("ZERR"));
      std::vector<std::string> kept;
      for (size_t m = 0; m < lines.size(); ++m) {
        const std::string k = Key4(lines[m]);
        const bool blankLed = !lines[m].empty() && (lines[m][0] == ' ' || lines[m][0] == '\t');
        // Blank-led continuation lines and row 0 are never removed here.
        if (m > 0 && !blankLed &&
            (k == "LATT" || k == "SYMM" ||
             common::UpperAscii(std::string_view(lines[m]).substr(0, 8)) == "REM SPCG"))
          continue;
        kept.push_back(lines[m]);
        if (m == after)
          kept.insert(kept.end(), symmetryLines.begin(), symmetryLines.end());
      }
      lines = std::move(kept);
    }
  }
  // cmd_max counts instruction lines without TITL, hence the extra one.
  if (static_cast<int>(lines.size()) > ws.Limits.CmdMax + 1)
    RefuseHeader(src.ShownName, lines.size(), ws.Limits.CmdMax);
  // HeaderLines never shrinks. Slots past the new HeaderCount are filled with empty strings, so
  // the live part stays the first HeaderCount rows.
  const size_t held = std::max(doc.HeaderLines.size(), lines.size());
  doc.HeaderCount = static_cast<int>(lines.size());
  doc.HeaderLines = std::move(lines);
  doc.HeaderLines.resize(held);
  DeriveHeaderRows(doc);
}

Workspace BuildImportedModel(const Workspace &current, const std::filesystem::path &file,
                             const ImportSource &src, ImportReport &report) {
  // All work is done on a copy, so a thrown refusal leaves current untouched.
  Workspace ws = current;
  ws.Set_Array_MaxClick();
  LoadElemsInfClick(ws);
  if (!src.Cartesian)
    CheckImportCell(src);
  // Z = 0 is let through; only a negative Z is refused.
  if (src.Cell.Z < 0)
    throw common::CommandStopped(src.ShownName + ": Z is " + common::FormatGeneral(src.Cell.Z) +
                                 ", which no crystal has. Nothing was imported.");
  CellParams &c = ws.Cell;
  c.CellA = src.Cell.A, c.CellB = src.Cell.B, c.CellC = src.Cell.C;
  c.CellAlpha = src.Cell.Alpha, c.CellBeta = src.Cell.Beta, c.CellGamma = src.Cell.Gamma;
  c.CellZ = src.Cell.Z;
  ComputeOrthoMatrix(c);
  ImportElementPass(ws, src.Atoms, src.ShownName);
  // Read before ImportHeader sets HeaderCount, which would make every later check look non-fresh.
  const bool fresh = ws.Doc.HeaderCount < 1;
  // The operators SHELXL will apply to the atoms: the file's, or those of the LATT and SYMM
  // lines that stay.
  ImportSymmetry sym;
  std::optional<std::set<CardOperator>> operators;
  // Without a rebuilt header, count stays the source's own symmetry count and no operators reach
  // the atom pass.
  int count = src.SymmetryCount;
  if (src.HeaderFollows) {
    sym = ResolveImportSymmetry(ws, src);
    std::set<CardOperator> kept;
    if (sym.Known) {
      operators = sym.Operators;
      count = sym.Count;
    } else if (!sym.Follows && !fresh && HeaderOperators(ws.Doc, kept)) {
      count = static_cast<int>(kept.size());
      operators = std::move(kept);
    }
  }
  ImportAtomPass(ws, src, report, operators ? &*operators : nullptr);
  // Every row was dropped or none was given. The message lists the dropped labels when there are
  // any.
  if (ws.AsymAtomCount + ws.AsymHCount == 0) {
    std::string text = src.ShownName + " holds no atom of a known element";
    if (!report.DroppedLabels.empty())
      text += " (" + DroppedLabelsMessage(report.DroppedLabels, report.DroppedLines) + ")";
    throw common::CommandStopped(text + ". Nothing was imported.");
  }
  if (!src.Cartesian)
    CheckShelxlNames(src, report);
  // The imported atoms bring no lines of the old atom list, no groups and no copies.
  for (auto &kind : ws.LinesBefore)
    for (auto &lines : kind)
      lines.clear();
  for (auto &kind : ws.AtomComments)
    for (auto &comment : kind)
      comment.clear();
  ws.AtomListTail.clear();
  ws.AfixLines.clear();
  ws.AfixGroupCount = 0;
  std::fill(ws.AtomInGroup.begin(), ws.AtomInGroup.end(), 0);
  std::fill(ws.HAnchor.begin(), ws.HAnchor.end(), 0);
  ws.ExpansionCount = 0;
  // An imported model is a refinement start: its one free variable is the scale, 1.
  if (ws.FvarValues.size() < 2)
    ws.FvarValues.resize(2);
  ws.FvarValues[1] = 1.0;
  ws.FvarCount = 1;
  ws.Doc.NoFvarLine = false;
  if (src.HeaderFollows) {
    ImportHeader(ws, src, sym.Lines, count, report);
    try {
      ApplyImportSpaceGroup(ws, src, sym, report);
    } catch (const common::CapacityError &) {
      RefuseHeader(src.ShownName, static_cast<size_t>(ws.Doc.HeaderCount) + 1, ws.Limits.CmdMax);
    }
    report.Messages.insert(report.Messages.end(), sym.Messages.begin(), sym.Messages.end());
    const std::string previous = current.Paths.CurrentFileName.empty()
                                     ? std::string("the file opened before")
                                     : common::ShownPath(current.Paths.CurrentFileName.filename());
    if (fresh) {
      report.ClosingMessage = sym.Follows ? kHeaderBuiltWithSymmetryMessage : kHeaderBuiltMessage;
    } else {
      // Stale lines are judged against the previous wavelength, which is compared with the new
      // one.
      const std::vector<std::string> stale = RemStaleHeaderLines(ws, current.Cell.Wavelength);
      if (!stale.empty())
        report.Messages.push_back(
            StaleLinesMessage(stale, current.Cell.Wavelength, ws.Cell.Wavelength));
      report.ClosingMessage = (sym.Follows ? kHeaderSymmetryMessage : kHeaderKeptMessage) +
                              previous + ". Check them before refining.";
      // This runs on the header as ImportHeader left it, so it sees lines that were kept from the
      // previous file.
      const std::vector<std::string> own = LinesReadingOwnData(ws.Doc);
      if (!own.empty()) {
        report.ClosingMessage += " These lines of " + previous +
                                 " make SHELXL read that structure's own files or data; they "
                                 "stay as they are:";
        for (const auto &l : own)
          report.ClosingMessage += "\n" + l;
      }
    }
  }
  // The file name and working directory follow the imported file, so later saves go beside it.
  ws.Doc.FileBuffer = src.Rows;
  ws.Paths.CurrentFileName = file;
  ws.Paths.WorkDir = file.parent_path();
  ws.CartesianMode = src.Cartesian;
  ws.AtomListChanged();
  return ws;
}

// labels and lines are parallel; a missing or non-positive line drops the "line n" prefix for that
// label. At most 20 are shown, then the total row count.
std::string DroppedLabelsMessage(const std::vector<std::string> &labels,
                                 const std::vector<int> &lines) {
  std::string text = "No element is defined for these labels; their rows were not imported:";
  size_t shown = std::min<size_t>(labels.size(), 20);
  for (size_t i = 0; i < shown; ++i)
    text += (i ? ", " : " ") +
            (i < lines.size() && lines[i] > 0 ? "line " + std::to_string(lines[i]) + " " : "") +
            labels[i];
  if (labels.size() > shown)
    text += " ... (" + std::to_string(labels.size()) + " rows)";
  return text;
}

} // namespace orva
