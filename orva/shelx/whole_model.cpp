#include "orva/shelx/whole_model.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/model/file_buffer.h"
#include "orva/shelx/label_renaming.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <tuple>

namespace orva {
namespace {

// An operator of the header: rotation and translation in 24ths of a cell edge.
struct HeaderOperator {
  std::array<std::array<int, 3>, 3> r{};
  std::array<int, 3> t{};
  bool operator<(const HeaderOperator &o) const { return std::tie(r, t) < std::tie(o.r, o.t); }
};

int Reduced(int t) {
  return ((t % 24) + 24) % 24;
}

// One component of a SYMM operator ("-X+1/2", "0.5-Y", "X-Y"); false when it does not read.
bool ParseComponent(const std::string &text, std::array<int, 3> &row, int &t) {
  row = {0, 0, 0};
  t = 0;
  size_t i = 0;
  bool any = false;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ')
      ++i;
    if (i >= text.size())
      break;
    int sign = 1;
    if (text[i] == '+' || text[i] == '-') {
      sign = text[i] == '-' ? -1 : 1;
      ++i;
    }
    while (i < text.size() && text[i] == ' ')
      ++i;
    if (i >= text.size())
      return false;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (c == 'X' || c == 'Y' || c == 'Z') {
      row[static_cast<size_t>(c - 'X')] += sign;
      ++i;
    } else {
      size_t j = i;
      while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                 text[j] == '.' || text[j] == '/'))
        ++j;
      std::string number = text.substr(i, j - i);
      if (number.empty())
        return false;
      double value = 0;
      size_t slash = number.find('/');
      double num = 0, den = 1;
      if (!common::TryParseDouble(number.substr(0, slash), num))
        return false;
      if (slash != std::string::npos &&
          (!common::TryParseDouble(number.substr(slash + 1), den) || den == 0))
        return false;
      value = num / den;
      t += sign * static_cast<int>(std::lround(value * 24));
      i = j;
    }
    any = true;
  }
  return any;
}

// The operators of the header's LATT and SYMM lines with centring and inversion; false when
// a SYMM line does not read.
bool HeaderOperators(const InsDocument &doc, std::set<HeaderOperator> &ops) {
  int latt = 1;
  std::vector<HeaderOperator> base{{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 0}}};
  for (int row = 1; row < doc.HeaderCount && row < static_cast<int>(doc.HeaderLines.size());
       ++row) {
    const std::string &line = doc.HeaderLines[static_cast<size_t>(row)];
    if (line.empty() || line[0] == ' ')
      continue;
    std::string head = common::UpperAscii(line.substr(0, 4));
    std::string rest = line.size() > 4 ? line.substr(4) : "";
    if (head == "LATT") {
      int n = 0;
      if (common::TryParseInt(common::TrimControl(rest), n))
        latt = n;
    } else if (head == "SYMM") {
      HeaderOperator op;
      size_t start = 0;
      for (int k = 0; k < 3; ++k) {
        size_t comma = rest.find(',', start);
        std::string part =
            rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!ParseComponent(part, op.r[static_cast<size_t>(k)], op.t[static_cast<size_t>(k)]))
          return false;
        if (comma == std::string::npos && k < 2)
          return false;
        start = comma + 1;
      }
      base.push_back(op);
    }
  }
  static const std::vector<std::array<int, 3>> centrings[] = {
      {},
      {{0, 0, 0}},
      {{0, 0, 0}, {12, 12, 12}},
      {{0, 0, 0}, {16, 8, 8}, {8, 16, 16}},
      {{0, 0, 0}, {0, 12, 12}, {12, 0, 12}, {12, 12, 0}},
      {{0, 0, 0}, {0, 12, 12}},
      {{0, 0, 0}, {12, 0, 12}},
      {{0, 0, 0}, {12, 12, 0}}};
  int kind = std::abs(latt);
  if (kind < 1 || kind > 7)
    return false;
  for (const auto &b : base)
    for (int sign : {1, -1}) {
      if (sign < 0 && latt < 0)
        continue;
      for (const auto &c : centrings[kind]) {
        HeaderOperator op;
        for (size_t i = 0; i < 3; ++i) {
          for (size_t j = 0; j < 3; ++j)
            op.r[i][j] = sign * b.r[i][j];
          op.t[i] = Reduced(sign * b.t[i] + c[i]);
        }
        ops.insert(op);
      }
    }
  return true;
}

} // namespace

bool InversionKeepsTheGroup(const InsDocument &doc) {
  std::set<HeaderOperator> ops;
  if (!HeaderOperators(doc, ops))
    return true; // nothing to judge by
  for (HeaderOperator op : ops) {
    for (int &t : op.t)
      t = Reduced(-t);
    if (!ops.count(op))
      return false;
  }
  return true;
}

void InvertStructure(Workspace &ws) {
  ws.AtomCount = ws.AsymAtomCount;
  ws.HCount = ws.AsymHCount;
  ws.PeakCount = ws.AsymPeakCount;
  const int counts[4] = {0, ws.AsymAtomCount, ws.AsymHCount, ws.AsymPeakCount};
  for (int kind : {NonH, Hydrogen, Peak})
    for (int i = 1; i <= counts[kind]; ++i) {
      size_t k = static_cast<size_t>(kind), n = static_cast<size_t>(i);
      if (n >= ws.FracX[k].size())
        break;
      ws.FracX[k][n] = 1 - ws.FracX[k][n];
      ws.FracY[k][n] = 1 - ws.FracY[k][n];
      ws.FracZ[k][n] = 1 - ws.FracZ[k][n];
    }
}

std::string InvertCaveat(const Workspace &ws) {
  std::string text;
  if (!InversionKeepsTheGroup(ws.Doc))
    text = "The space group of LATT/SYMM does not go into itself under the inversion: the "
           "inverted structure also needs the enantiomorphic space group or an origin shift. "
           "Check LATT/SYMM before the next refinement!";
  std::vector<std::string> tied;
  for (int kind : {NonH, Hydrogen}) {
    int n = kind == NonH ? ws.AsymAtomCount : ws.AsymHCount;
    const auto &codes = ws.ParamCodes[static_cast<size_t>(kind)];
    const auto &labels = kind == NonH ? ws.AtomLabels : ws.HLabels;
    for (int i = 1; i <= n && static_cast<size_t>(i) < codes.size(); ++i)
      for (int p = 1; p <= 3; ++p)
        if (std::abs(codes[static_cast<size_t>(i)][static_cast<size_t>(p)]) >= 20) {
          tied.push_back(common::TrimControl(labels[static_cast<size_t>(i)]));
          break;
        }
  }
  if (!tied.empty()) {
    std::string names;
    for (const auto &t : tied)
      names += (names.empty() ? "" : ", ") + t;
    text += std::string(text.empty() ? "" : "  ") + "The coordinates of " + names +
            " are tied to free variables and are written from them: invert those free "
            "variables by hand!";
  }
  return text;
}

bool ReadOverlayPeaks(Workspace &ws, const std::vector<std::string> &buffer) {
  if (!HasTitlHead(buffer))
    return false;
  int start = 0;
  for (size_t r = 1; r < buffer.size(); ++r)
    if (common::TrimControl(buffer[r]).substr(0, 3) == "Q1 ")
      start = static_cast<int>(r);
  struct Found {
    double x, y, z, height;
  };
  std::vector<Found> peaks;
  if (start > 0) {
    for (size_t r = static_cast<size_t>(start); r < buffer.size(); ++r) {
      const std::string &row = buffer[r];
      if (row.empty() || row[0] != 'Q')
        continue;
      std::vector<std::string> items = SplitCommandTokens(row);
      if (items.size() < 8)
        continue; // a word that begins with Q, no peak
      size_t at = row.find(items[7], row.find(items[6]) + items[6].size());
      std::string height = common::TrimControl(row.substr(at));
      if (static_cast<int>(peaks.size()) + 1 > ws.Limits.AtmMax)
        throw common::CapacityError("The number of peaks exceeds the Maximum allowed (" +
                                    std::to_string(ws.Limits.AtmMax) + ")!!");
      peaks.push_back({common::ParseDouble(items[2]), common::ParseDouble(items[3]),
                       common::ParseDouble(items[4]), common::ParseDouble(height)});
    }
    ws.Doc.PeaksStartRow = start;
    ws.Doc.PeaksEndRow = static_cast<int>(buffer.size()) - 1;
  } else {
    ws.Doc.PeaksStartRow = ws.Doc.PeaksEndRow = 0;
  }
  const size_t k = Peak;
  size_t need = peaks.size() + 1;
  for (auto *t : {&ws.FracX[k], &ws.FracY[k], &ws.FracZ[k], &ws.CartX[k], &ws.CartY[k],
                  &ws.CartZ[k], &ws.PeakHeights})
    if (t->size() < need)
      t->resize(need);
  for (auto *t : {&ws.DeleteMarks[k], &ws.SelFlags[k]})
    if (t->size() < need)
      t->resize(need);
  for (size_t i = 0; i < peaks.size(); ++i) {
    ws.FracX[k][i + 1] = peaks[i].x;
    ws.FracY[k][i + 1] = peaks[i].y;
    ws.FracZ[k][i + 1] = peaks[i].z;
    ws.PeakHeights[i + 1] = peaks[i].height;
    ws.DeleteMarks[k][i + 1] = 0;
    ws.SelFlags[k][i + 1] = 0;
  }
  ws.PeakCount = ws.AsymPeakCount = static_cast<int>(peaks.size());
  // Picks of the old peaks would name the new ones.
  auto &picks = ws.PickList;
  int kept = 0;
  for (int i = 1; i <= ws.PickCount && static_cast<size_t>(i) < picks.size(); ++i)
    if (picks[static_cast<size_t>(i)][0] != Peak)
      picks[static_cast<size_t>(++kept)] = picks[static_cast<size_t>(i)];
  ws.PickCount = kept;
  return true;
}

} // namespace orva
