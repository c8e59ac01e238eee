/*
 * Symmetry operators are kept as integer rotation matrices with translations in 24ths of a cell
 * edge, so operator sets compare exactly with no rounding. ParseOperatorText and HeaderOperators
 * read SYMM texts and the LATT number. Expanded then turns them into a full set by applying each
 * centring vector and, for positive LATT, the inversion to the identity and to each SYMM operator.
 * BuildLattSymm works the other way: it finds the centring among the pure translations and keeps
 * only the operators the centring and inversion do not already generate. MatchSpaceGroup and
 * SpaceGroupOfSymbol go through FirstEntry, which scans built-in groups 1 to 65 and then groups 66
 * to 230 of spcg.inf.
 */
#include "orva/shelx/symmetry_cards.h"

#include "common/number_text.h"
#include "common/text_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

namespace orva {
namespace {

// Brings any count of 24ths into 0..23. Adding 24 handles C++'s negative remainder: for -6, -6 %
// 24 is -6, plus 24 is 18, and 18 % 24 is 18.
int Reduced(int t) {
  return ((t % 24) + 24) % 24;
}

// One component of an operator ("-X+1/2", "0.5-Y", "X-Y"); false when it does not read.
bool ParseComponent(const std::string &text, std::array<int, 3> &row, int &t) {
  // Each term is an optional sign followed by an axis letter, which adds the sign to that column
  // of the row, or by a number, which adds to t. For example, "-X+1/2" gives row {-1,0,0} and t
  // 12.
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
    // A sign with nothing after it does not read.
    if (i >= text.size())
      return false;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (c == 'X' || c == 'Y' || c == 'Z') {
      row[static_cast<size_t>(c - 'X')] += sign;
      ++i;
    } else {
      size_t j = i;
      // The number takes digits, dots and one slash, so "1/2" is split into num 1 and den 2. With
      // no slash, substr(0, npos) takes the whole text.
      while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                 text[j] == '.' || text[j] == '/'))
        ++j;
      std::string number = text.substr(i, j - i);
      if (number.empty())
        return false;
      size_t slash = number.find('/');
      double num = 0, den = 1;
      if (!common::TryParseDouble(number.substr(0, slash), num))
        return false;
      if (slash != std::string::npos &&
          (!common::TryParseDouble(number.substr(slash + 1), den) || den == 0))
        return false;
      // Examples: 1/6 gives 4. 0.3333 gives 7.9992, which is within 0.01 of 8 and so reads as a
      // third. 0.1 gives 2.4 and fails.
      const double twentyFourths = num / den * 24;
      // 0.3333 is a third; 0.1 is no translation of a crystal's operator.
      if (!std::isfinite(twentyFourths) ||
          std::fabs(twentyFourths - std::round(twentyFourths)) > 0.01 ||
          std::fabs(twentyFourths) > 1e6)
        return false;
      // Several numeric terms add up, and a negative sum is left for the caller to reduce.
      t += sign * static_cast<int>(std::lround(twentyFourths));
      i = j;
    }
    any = true;
  }
  // Blank text has no term and gives false.
  return any;
}

// Pure translations of the centrings LATT 1 to 7 names, in 24ths.
const std::vector<std::array<int, 3>> &Centring(int kind) {
  // Index 0 is empty so that the index equals the LATT number. Every caller here passes 1..7. In
  // 24ths, 12 is a half, and 16 and 8 are two thirds and one third.
  static const std::vector<std::array<int, 3>> centrings[] = {
      {},
      {{0, 0, 0}},
      {{0, 0, 0}, {12, 12, 12}},
      {{0, 0, 0}, {16, 8, 8}, {8, 16, 16}},
      {{0, 0, 0}, {0, 12, 12}, {12, 0, 12}, {12, 12, 0}},
      {{0, 0, 0}, {0, 12, 12}},
      {{0, 0, 0}, {12, 0, 12}},
      {{0, 0, 0}, {12, 12, 0}}};
  return centrings[kind];
}

// A sign of -1 negates both rotation and translation, which composes the operator with inversion
// at the origin. The centring vector is then added and the sum reduced modulo 24.
CardOperator Shifted(const CardOperator &op, const std::array<int, 3> &c, int sign) {
  CardOperator o;
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j)
      o.r[i][j] = sign * op.r[i][j];
    o.t[i] = Reduced(sign * op.t[i] + c[i]);
  }
  return o;
}

const std::array<std::array<int, 3>, 3> kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const std::array<std::array<int, 3>, 3> kInversion{{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

// Every operator LATT `latt` and the SYMM operators give.
std::set<CardOperator> Expanded(int latt, const std::vector<CardOperator> &symm) {
  std::set<CardOperator> ops;
  // The identity heads the base, so the bare centring vectors, and the inversion for positive
  // LATT, are always in the result.
  std::vector<CardOperator> base{CardOperator{}};
  base.insert(base.end(), symm.begin(), symm.end());
  for (const auto &b : base)
    for (int sign : {1, -1}) {
      // A negative LATT gives no inverted copies. Because the result is a set, a repeated SYMM
      // line, or one equal to the identity, adds nothing.
      if (sign < 0 && latt < 0)
        continue;
      for (const auto &c : Centring(std::abs(latt)))
        ops.insert(Shifted(b, c, sign));
    }
  return ops;
}

// Called only with t in 1..23. The gcd reduces the fraction, for example 18 has gcd 6 and gives
// "3/4".
std::string FractionText(int t) {
  int g = std::gcd(t, 24);
  return std::to_string(t / g) + "/" + std::to_string(24 / g);
}

// Names without blanks, parentheses or quotes, in capitals; "P1-" of the table is "P-1".
std::string SymbolKey(std::string s) {
  // For example, "P2(1)2(1)2(1)" becomes "P212121" and "p 21/c" becomes "P21/C".
  std::string k;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '(' && c != ')' && c != '\'' && c != '"' && c != '_')
      k += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (k == "P1-")
    k = "P-1";
  return k;
}

// A full monoclinic symbol ("P 1 21/c 1") in its short form ("P21/c").
std::string ShortMonoclinic(const std::string &symbol) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : symbol) {
    if (c == ' ' || c == '\t') {
      if (!cur.empty())
        parts.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty())
    parts.push_back(cur);
  // Only a four-part symbol with exactly one axis other than "1" is shortened. "P 21 21 21" also
  // has four parts, but three of them are axes, so it is returned unchanged.
  if (parts.size() != 4)
    return symbol;
  std::vector<std::string> axes;
  for (size_t i = 1; i < 4; ++i)
    if (parts[i] != "1")
      axes.push_back(parts[i]);
  if (axes.size() != 1)
    return symbol;
  return parts[0] + axes[0];
}

// Returns the first entry `f` accepts, built-in tables first, in group-then-setting order. When
// spcg.inf is not a regular file, the search ends after group 65 without an error.
template <class F>
std::optional<MatchedSpaceGroup> FirstEntry(const std::filesystem::path &spcg, F f) {
  for (int g = 1; g <= 65; ++g)
    for (int s = 1; s <= BuiltInSettingCount(g); ++s)
      if (auto e = BuiltInEntry(g, s); e && f(*e))
        return MatchedSpaceGroup{g, s, *e};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(spcg, ec))
    return std::nullopt;
  // The file is read once for every look-up of the scan.
  const std::vector<std::string> lines = ReadSpcgLines(spcg);
  for (int g = 66; g <= 230; ++g)
    for (int s = 1; s <= 50; ++s) {
      SpcgLookup l = LookUpSpcgLines(lines, g, s);
      // Any status other than Found, including Mistake, ends that group's settings but not the
      // scan. At most 50 settings of a group are tried.
      if (l.Status != SpcgStatus::Found)
        break;
      if (f(l.Entry))
        return MatchedSpaceGroup{g, s, l.Entry};
    }
  return std::nullopt;
}

} // namespace

// Quotes and tabs are dropped. Exactly two commas are needed: the first two parts must end at a
// comma and the third must not, so "x,y,z,w" fails.
bool ParseOperatorText(const std::string &text, CardOperator &op) {
  std::string s;
  for (char c : text)
    if (c != '\'' && c != '"' && c != '\t')
      s += c;
  size_t start = 0;
  for (size_t k = 0; k < 3; ++k) {
    size_t comma = s.find(',', start);
    if ((comma == std::string::npos) != (k == 2))
      return false;
    std::string part =
        s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!ParseComponent(part, op.r[k], op.t[k]))
      return false;
    // Each translation is reduced here, so "-x+3/2" and "-x+1/2" give the same operator.
    op.t[k] = Reduced(op.t[k]);
    start = comma + 1;
  }
  return true;
}

bool HeaderOperators(const InsDocument &doc, std::set<CardOperator> &ops) {
  // With no LATT line, the lattice is primitive and centric. The last LATT line that reads as an
  // integer wins, and one that does not read is ignored.
  int latt = 1;
  std::vector<CardOperator> symm;
  // Row 0 is not scanned, and only rows below HeaderCount that exist are read.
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
      CardOperator op;
      // Text after "!" is cut before reading the operator.
      if (!ParseOperatorText(rest.substr(0, rest.find('!')), op))
        return false;
      symm.push_back(op);
    }
  }
  // Checked before Expanded because Centring indexes its table by |latt|.
  if (std::abs(latt) < 1 || std::abs(latt) > 7)
    return false;
  ops = Expanded(latt, symm);
  return true;
}

std::optional<LattSymmLines> BuildLattSymm(const std::vector<CardOperator> &ops) {
  // The pure translations, the operators with an identity rotation, must equal one centring set
  // exactly. For example, {0,0,0} and {12,12,12} give kind 2.
  std::set<std::array<int, 3>> translations;
  for (const auto &op : ops)
    if (op.r == kIdentity)
      translations.insert(op.t);
  int kind = 0;
  for (int k = 1; k <= 7 && kind == 0; ++k) {
    const auto &c = Centring(k);
    if (std::set<std::array<int, 3>>(c.begin(), c.end()) == translations)
      kind = k;
  }
  if (kind == 0)
    return std::nullopt;
  const auto &centring = Centring(kind);
  bool centric = false;
  // The list is centric when it holds -x,-y,-z shifted by any centring vector, not only at the
  // origin.
  for (const auto &op : ops)
    if (op.r == kInversion && std::count(centring.begin(), centring.end(), op.t))
      centric = true;
  LattSymmLines out;
  out.Latt = centric ? kind : -kind;
  std::set<CardOperator> covered;
  // `cover` adds every operator LATT would generate from `op`. It is given the identity first, so
  // the centring and inversion images are never written as SYMM lines.
  auto cover = [&](const CardOperator &op) {
    for (const auto &c : centring) {
      covered.insert(Shifted(op, c, 1));
      if (centric)
        covered.insert(Shifted(op, c, -1));
    }
  };
  cover(CardOperator{});
  // Greedy in list order: each operator not yet covered becomes a SYMM line, and its images are
  // covered so that they are skipped.
  for (const auto &op : ops) {
    if (covered.count(op))
      continue;
    out.Symm.push_back(op);
    cover(op);
  }
  out.Lines.push_back("LATT " + std::to_string(out.Latt));
  for (const auto &op : out.Symm)
    out.Lines.push_back("SYMM " + SymmText(op));
  out.Operators = Expanded(out.Latt, out.Symm);
  // Complete is false when the centring or inversion images of the SYMM lines reach operators that
  // the list lacks.
  out.Complete = out.Operators == std::set<CardOperator>(ops.begin(), ops.end());
  return out;
}

int SiteSymmetryOrder(const std::set<CardOperator> &ops, const CellParams &cell, double x, double y,
                      double z) {
  const double p[3] = {x, y, z};
  const auto &o = cell.OrthoMatrix;
  int order = 0;
  for (const auto &op : ops) {
    double d[3];
    for (size_t i = 0; i < 3; ++i) {
      // d is op(p) - p, moved to its nearest whole-cell image by subtracting the rounded value.
      d[i] = op.t[i] / 24.0 - p[i];
      for (size_t j = 0; j < 3; ++j)
        d[i] += op.r[i][j] * p[j];
      d[i] -= std::round(d[i]);
    }
    double length2 = 0;
    // OrthoMatrix is read 1-based: rows 1..3 take d's components and columns 1..3 give the
    // Cartesian axes. The squared length is compared with 0.01 A squared.
    for (size_t k = 1; k <= 3; ++k) {
      const double c = d[0] * o[1][k] + d[1] * o[2][k] + d[2] * o[3][k];
      length2 += c * c;
    }
    if (length2 < 0.01 * 0.01)
      ++order;
  }
  // At least 1, even when no operator, not even the identity, matches.
  return std::max(order, 1);
}

std::string SymmText(const CardOperator &op) {
  static const char *axes[3] = {"X", "Y", "Z"};
  std::string text;
  for (size_t i = 0; i < 3; ++i) {
    // The translation comes first, and a later term gets "+" only when something precedes it. For
    // example, row {-1,0,0} with t 12 gives "1/2-X", and an all-zero row gives "0".
    std::string row = op.t[i] ? FractionText(op.t[i]) : "";
    for (size_t j = 0; j < 3; ++j) {
      int c = op.r[i][j];
      if (c == 0)
        continue;
      row += c < 0 ? "-" : (row.empty() ? "" : "+");
      if (std::abs(c) != 1)
        row += std::to_string(std::abs(c)) + "*";
      row += axes[j];
    }
    if (row.empty())
      row = "0";
    text += (i ? ", " : "") + row;
  }
  return text;
}

std::vector<CardOperator> EntryCardOperators(const SpaceGroupEntry &e) {
  std::vector<CardOperator> out;
  // The step is 12 for a unit of 1/2 and 6 for 1/4. For example, T 3 with unit 1/4 gives 18.
  const int step = static_cast<int>(std::lround(e.TranslationUnit * 24));
  for (const auto &s : e.Operators) {
    CardOperator o;
    for (size_t i = 0; i < 3; ++i) {
      for (size_t j = 0; j < 3; ++j)
        o.r[i][j] = s.R[i][j];
      o.t[i] = Reduced(s.T[i] * step);
    }
    out.push_back(o);
  }
  return out;
}

std::optional<MatchedSpaceGroup> MatchSpaceGroup(const std::set<CardOperator> &ops,
                                                 const std::filesystem::path &spcgFile) {
  return FirstEntry(spcgFile, [&](const SpaceGroupEntry &e) {
    // Comparing sizes first rejects most entries before their operators are converted.
    if (e.Operators.size() != ops.size())
      return false;
    const auto own = EntryCardOperators(e);
    return std::set<CardOperator>(own.begin(), own.end()) == ops;
  });
}

std::optional<MatchedSpaceGroup> SpaceGroupOfSymbol(const std::string &symbol,
                                                    const std::filesystem::path &spcgFile) {
  const std::string key = SymbolKey(ShortMonoclinic(common::TrimControl(symbol)));
  if (key.empty())
    return std::nullopt;
  // A symbol without its origin choice or axes (":1", ":H") names the table's first setting.
  auto exact =
      FirstEntry(spcgFile, [&](const SpaceGroupEntry &e) { return SymbolKey(e.Name) == key; });
  // An exact match wins. A key that already has a colon is not widened.
  if (exact || key.find(':') != std::string::npos)
    return exact;
  // Otherwise the first entry whose key starts with the key and a colon is taken. For example,
  // "R-3C" finds whichever of "R-3C:H" or "R-3C:R" comes first.
  return FirstEntry(spcgFile, [&](const SpaceGroupEntry &e) {
    const std::string name = SymbolKey(e.Name);
    return name.rfind(key + ":", 0) == 0;
  });
}

bool SymbolNamesEntry(const std::string &symbol, const std::string &entryName) {
  const std::string key = SymbolKey(ShortMonoclinic(common::TrimControl(symbol)));
  return !key.empty() && key == SymbolKey(entryName);
}

int SymbolOriginChoice(const std::string &symbol) {
  const std::string key = SymbolKey(symbol);
  const size_t colon = key.rfind(':');
  // Only a single character after the last colon counts: ":1" gives 1, ":2" gives 2, and ":H" or
  // ":12" give 0.
  if (colon == std::string::npos || colon + 2 != key.size())
    return 0;
  return key[colon + 1] == '1' ? 1 : key[colon + 1] == '2' ? 2 : 0;
}

bool HasTwoOrigins(int group) {
  static const int groups[] = {48,  50,  59,  68,  70,  85,  86,  88,  125, 126, 129, 130,
                               133, 134, 137, 138, 141, 142, 201, 203, 222, 224, 227, 228};
  return std::find(std::begin(groups), std::end(groups), group) != std::end(groups);
}

int EntryOriginChoice(const SpaceGroupEntry &e) {
  // Choice 2 when -x,-y,-z with zero translation is among the entry's operators, else 1.
  for (const auto &op : EntryCardOperators(e))
    if (op.r == kInversion && op.t == std::array<int, 3>{0, 0, 0})
      return 2;
  return 1;
}

} // namespace orva
