/*
 * Turns a space group number and setting into symmetry operators and commits them to the
 * workspace: groups 1 to 65 come from the built-in rows, groups 66 to 300 from the spcg.inf file
 * in the startup folder. Translations are held as integer numerators of a translation unit, so
 * each operator is a 3x3 integer rotation plus three numerators. SpinEdit12Change drives the
 * lookup, Commit stores the result and WriteRemSpcg records group and setting in a REM SPCG header
 * line, which ParseRemSpcgLine reads back. SpinEdit16Change renders the chosen operator through
 * OperatorText.
 */
#include "orva/shelx/space_groups.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/header_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <sstream>

namespace orva {
namespace {

std::vector<std::string> SplitOn(std::string_view s, char sep) {
  // Empty pieces are kept: "a;;b" gives three pieces and an empty text gives one empty piece.
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    out.emplace_back(s.substr(start, p == std::string_view::npos ? s.npos : p - start));
    if (p == std::string_view::npos)
      break;
    start = p + 1;
  }
  return out;
}

// Fields separated by runs of blanks only (a TAB is part of a field).
std::vector<std::string> BlankFields(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ')
      ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ')
      ++j;
    if (j > i)
      out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

double Fraction(std::string_view t) {
  // "1/2" gives numerator over denominator, 0.5; text without a slash is read as a plain number.
  auto slash = t.find('/');
  if (slash == std::string_view::npos)
    return common::ParseDouble(t);
  return common::ParseDouble(t.substr(0, slash)) / common::ParseDouble(t.substr(slash + 1));
}

// One row of a triplet such as "-x+1/2": rotation coefficients and the translation.
void ParseTripletRow(std::string_view t, int rot[3], double &tran) {
  // Terms are cut at each sign: "-x+1/2" gives rot[0] = -1 from "-x" and tran = 0.5 from "+1/2".
  // Only lowercase x, y and z count as axes; any other term is read as a number.
  rot[0] = rot[1] = rot[2] = 0;
  tran = 0;
  size_t i = 0;
  while (i < t.size()) {
    int sign = 1;
    if (t[i] == '+' || t[i] == '-')
      sign = t[i++] == '-' ? -1 : 1;
    size_t j = i;
    while (j < t.size() && t[j] != '+' && t[j] != '-')
      ++j;
    std::string_view term = t.substr(i, j - i);
    if (term == "x")
      rot[0] += sign;
    else if (term == "y")
      rot[1] += sign;
    else if (term == "z")
      rot[2] += sign;
    else
      tran += sign * Fraction(term);
    i = j;
  }
}

int Numerator(double t, double unit) {
  // The fraction is reduced into [0, 1) and counted in units; the modulo maps a value that rounds
  // up to a whole cell back to 0. With unit 1/12, -0.25 becomes 0.75 and then 9, and 0.5 + 0.5
  // becomes 0.
  double f = t - std::floor(t); // into [0, 1)
  return static_cast<int>(std::lround(f / unit)) % static_cast<int>(std::lround(1 / unit));
}

SymmetryOperator ParseTriplet(std::string_view text, const double centring[3], double unit) {
  SymmetryOperator op;
  auto rows = SplitOn(text, ',');
  for (int i = 0; i < 3; ++i) {
    double tran = 0;
    // The centring component is added before reduction, so a centred operator's translation also
    // wraps into the cell.
    ParseTripletRow(rows[static_cast<size_t>(i)], op.R[i], tran);
    op.T[i] = Numerator(tran + centring[i], unit);
  }
  return op;
}

void SetSpinnerValue(int &value, int max) {
  // A value out of range is reset to 1, not clamped to the nearest end.
  if (value > max || value < 1)
    value = 1;
}

} // namespace

int BuiltInSettingCount(int group) {
  int n = 0;
  // The count is the highest setting listed for the group, 0 when it has none.
  for (const auto &r : BuiltInSpaceGroupRows())
    if (r.Group == group)
      n = std::max(n, r.Setting);
  return n;
}

std::optional<SpaceGroupEntry> BuiltInEntry(int group, int setting) {
  for (const auto &r : BuiltInSpaceGroupRows()) {
    if (r.Group != group || r.Setting != setting)
      continue;
    SpaceGroupEntry e;
    e.Name = r.Name;
    e.TranslationUnitText = r.Unit;
    e.TranslationUnit = Fraction(r.Unit);
    // The zero vector comes first, so the operators are ordered as the plain list followed by one
    // copy per centring vector: two centring vectors and four triplets give twelve operators.
    std::vector<std::array<double, 3>> vectors{{0, 0, 0}};
    if (*r.Centring)
      for (const auto &v : SplitOn(r.Centring, ';')) {
        auto c = SplitOn(v, ',');
        vectors.push_back({Fraction(c[0]), Fraction(c[1]), Fraction(c[2])});
      }
    auto ops = SplitOn(r.Operators, ';');
    for (const auto &vec : vectors)
      for (const auto &t : ops)
        e.Operators.push_back(ParseTriplet(t, vec.data(), e.TranslationUnit));
    return e;
  }
  return std::nullopt;
}

SpcgLookup LookUpSpcgFile(const std::filesystem::path &file, int group, int setting) {
  std::error_code ec;
  // A missing file is told apart from a file without the group, so the caller can show its own
  // message.
  if (!std::filesystem::is_regular_file(file, ec)) {
    SpcgLookup out;
    out.Status = SpcgStatus::MissingFile;
    return out;
  }
  return LookUpSpcgLines(ReadSpcgLines(file), group, setting);
}

std::vector<std::string> ReadSpcgLines(const std::filesystem::path &file) {
  std::vector<std::string> lines = common::ReadLines(file);
  // Lines are trimmed so the markers "#n", "$n", "END" and "SEND" can be compared exactly.
  for (auto &l : lines)
    l = common::TrimControl(l);
  return lines;
}

SpcgLookup LookUpSpcgLines(const std::vector<std::string> &lines, int group, int setting) {
  SpcgLookup out;
  const size_t n = lines.size();
  // The group block starts at a line "#group" and runs to the next "END"; the line after "#group"
  // holds its number of settings.
  const std::string groupLine = "#" + std::to_string(group);
  size_t g = std::find(lines.begin(), lines.end(), groupLine) - lines.begin();
  if (g >= n)
    return out; // NoInfo
  size_t end =
      std::find(lines.begin() + static_cast<long>(g) + 1, lines.end(), "END") - lines.begin();
  // No END, or nothing between the group line and END, leaves the default NoInfo status.
  if (end >= n || g + 1 >= end)
    return out;
  int k = 0;
  if (!common::TryParseInt(lines[g + 1], k)) {
    out.Status = SpcgStatus::Mistake;
    return out;
  }
  out.SettingCount = k;
  // SettingCount is filled in before this return so the caller can reset the setting and look up
  // again.
  if (setting > k || setting < 1) {
    out.Status = SpcgStatus::SettingAbove;
    return out;
  }
  // The setting is looked for inside its own group only.
  size_t s = g + 2;
  // A setting starts at a line "$n", followed by a header line, the operator lines and "SEND".
  for (; s < end; ++s) {
    int v = 0;
    if (!lines[s].empty() && lines[s][0] == '$' && common::TryParseInt(lines[s].substr(1), v) &&
        v == setting)
      break;
  }
  if (s >= end)
    return out;
  size_t send = std::find(lines.begin() + static_cast<long>(s) + 1,
                          lines.begin() + static_cast<long>(end), "SEND") -
                lines.begin();
  if (send >= end || s + 1 >= send)
    return out;
  // From here on every early return reports Mistake, since the setting was found but its lines
  // cannot be read.
  out.Status = SpcgStatus::Mistake;
  auto head = BlankFields(lines[s + 1]);
  int count = 0;
  double unit = 0;
  // The header holds the name, the operator count (1 to the table's capacity), the unit as a
  // number above 0, and the unit's text.
  if (head.size() < 4 || !common::TryParseInt(head[1], count) || count < 1 ||
      count > SymmetryTable::Capacity || !common::TryParseDouble(head[2], unit) || unit <= 0)
    return out;
  std::string unitText;
  {
    // The rest of the line after the third field.
    std::string_view rest = lines[s + 1];
    // Three fields and their leading blanks are removed; for "P4 8 0.25 1/4" the trimmed rest is
    // "1/4".
    for (int f = 0; f < 3; ++f) {
      rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
      rest.remove_prefix(std::min(rest.size(), rest.find(' ')));
    }
    unitText = common::TrimControl(rest);
  }
  // There must be at least count lines between the header and SEND; extra lines are ignored.
  if (send - (s + 2) < static_cast<size_t>(count))
    return out;
  std::vector<SymmetryOperator> ops;
  for (int i = 0; i < count; ++i) {
    auto f = BlankFields(lines[s + 2 + static_cast<size_t>(i)]);
    if (f.size() < 12)
      return out;
    int v[12];
    // Each line holds twelve integers, row by row: three rotation entries, then the translation
    // numerator, each within -128..127.
    for (int j = 0; j < 12; ++j)
      if (!common::TryParseInt(f[static_cast<size_t>(j)], v[j]) || v[j] < -128 || v[j] > 127)
        return out;
    SymmetryOperator op;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c)
        op.R[r][c] = v[r * 4 + c];
      op.T[r] = v[r * 4 + 3];
    }
    ops.push_back(op);
  }
  out.Status = SpcgStatus::Found;
  out.Entry.Name = head[0];
  out.Entry.TranslationUnit = unit;
  out.Entry.TranslationUnitText = unitText;
  out.Entry.Operators = std::move(ops);
  return out;
}

std::string RemSpcgLine(const std::string &name, int group, int setting) {
  // Fixed columns: the name right-aligned in characters 9-20, two blanks, the group in 23-25 and
  // the setting in 26-30. RemSpcgLine("P21/c", 14, 1) gives "REM SPCG       P21/c   14    1".
  return fmt::format("REM SPCG{:>12}  {:>3}{:>5}", name.substr(0, 12), group, setting);
}

bool ParseRemSpcgLine(const std::string &line, int &group, int &setting) {
  int g = 0, s = 0;
  // The fixed-column read takes characters 21-25 and 26-30, matching the layout RemSpcgLine
  // writes. When these do not give numbers of at least 1, the last two integer items of the line
  // are used instead, so a line ending in "14 1" gives group 14 and setting 1.
  if (line.size() >= 26 && common::TryParseInt(line.substr(20, 5), g) &&
      common::TryParseInt(line.substr(25, 5), s) && g >= 1 && s >= 1) {
    group = g;
    setting = s;
    return true;
  }
  std::vector<int> ints;
  std::istringstream in(line);
  for (std::string item; in >> item;) {
    int v = 0;
    if (common::TryParseInt(item, v))
      ints.push_back(v);
  }
  if (ints.size() < 2 || ints[ints.size() - 2] < 1 || ints.back() < 1)
    return false;
  group = ints[ints.size() - 2];
  setting = ints.back();
  return true;
}

namespace {

void Commit(Workspace &ws, const SpaceGroupEntry &e) {
  ws.Symmetry.Operators = e.Operators;
  ws.Symmetry.TranslationUnit = e.TranslationUnit;
  ws.Symmetry.TranslationUnitText = e.TranslationUnitText;
  ws.SpaceGroup.Name = e.Name;
  // OperatorMax is the operator count and the chosen operator returns to the first; Group and
  // Setting stay as they were.
  ws.SpaceGroup.OperatorMax = static_cast<int>(e.Operators.size());
  ws.SpaceGroup.Operator = 1;
}

void WriteRemSpcg(Workspace &ws) {
  auto &doc = ws.Doc;
  std::string line = RemSpcgLine(ws.SpaceGroup.Name, ws.SpaceGroup.Group, ws.SpaceGroup.Setting);
  int row = doc.Rows.SpcgRow;
  // A marker that no longer points at a REM SPCG line (after a removal) is not overwritten.
  if (row > 0 && row < doc.HeaderCount &&
      common::UpperAscii(doc.HeaderLines[static_cast<size_t>(row)].substr(0, 8)) == "REM SPCG") {
    doc.HeaderLines[static_cast<size_t>(row)] = line;
    return;
  }
  // A limit of 0 or below falls back to the default command capacity; the row returned by
  // InsertHeaderLines becomes the new marker.
  int cmdMax = ws.Limits.CmdMax > 0 ? ws.Limits.CmdMax : ArrayLimits::Defaults().CmdMax;
  doc.Rows.SpcgRow = InsertHeaderLines(doc, cmdMax, {line});
}

} // namespace

void SpinEdit12Change(Workspace &ws, const std::function<void(const std::string &)> &message) {
  auto &c = ws.SpaceGroup;
  // The red mark is cleared while the name still reads "Choose!!", even when the guard below stops
  // the rest.
  if (c.Name == "Choose!!")
    c.NameRed = false;
  if (ws.SpcgReadGuard)
    return;
  int g = c.Group;
  bool found = false;
  // Shift and operator text are reset for every built-in group, found or not; groups above 65 keep
  // them, and numbers outside 1..300 change nothing further.
  if (g >= 1 && g <= 65) {
    c.SettingMax = BuiltInSettingCount(g);
    SetSpinnerValue(c.Setting, c.SettingMax);
    if (auto e = BuiltInEntry(g, c.Setting)) {
      Commit(ws, *e);
      found = true;
    }
    c.Shift = {0, 0, 0};
    c.OperatorText = " X,Y,Z";
  } else if (g > 65 && g <= 300) {
    auto file = ws.Paths.StartupDir / "spcg.inf";
    SpcgLookup r = LookUpSpcgFile(file, g, c.Setting);
    // A setting above the file's count is reset to 1 and looked up once more.
    if (r.Status == SpcgStatus::SettingAbove && r.SettingCount >= 1) {
      c.SettingMax = r.SettingCount;
      SetSpinnerValue(c.Setting, c.SettingMax);
      r = LookUpSpcgFile(file, g, c.Setting);
    }
    if (r.SettingCount >= 1)
      c.SettingMax = r.SettingCount;
    // A missing file only shows its message and keeps the current name; a format error or an
    // absent entry renames the group "NoInfo!".
    switch (r.Status) {
    case SpcgStatus::MissingFile:
      message(SpcgMissingMessage);
      break;
    case SpcgStatus::Mistake:
      message(SpcgMistakeMessage);
      c.Name = "NoInfo!";
      break;
    case SpcgStatus::NoInfo:
    case SpcgStatus::SettingAbove:
      c.Name = "NoInfo!";
      break;
    case SpcgStatus::Found:
      Commit(ws, r.Entry);
      found = true;
      break;
    }
  }
  // The header line is written only for a committed group.
  if (found)
    WriteRemSpcg(ws);
}

void SpinEdit17Change(Workspace &ws, const std::function<void(const std::string &)> &message) {
  // The guard is checked here as well as inside SpinEdit12Change, so both paths do nothing while
  // it is set.
  if (!ws.SpcgReadGuard)
    SpinEdit12Change(ws, message);
}

std::string OperatorText(const SymmetryOperator &op, const std::string &unitText,
                         const std::array<int, 3> &shift) {
  // Starting with a blank lets the first term of each row go without "+"; the ", " separator ends
  // in a blank for the same effect.
  std::string t = " ";
  std::string unit = common::TrimControl(unitText);
  static const char *axes[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    int nums[4] = {op.R[i][0], op.R[i][1], op.R[i][2], op.T[i]};
    for (int j = 0; j < 4; ++j) {
      int c = nums[j];
      if (c == 0)
        continue;
      if (c < 0)
        t += '-';
      else if (t.back() != ' ')
        t += '+';
      // A coefficient of ±1 is written bare, others as "n*": rotation row (-1, 0, 0) with
      // numerator 6 and unit text "1/12" gives " -X+6*1/12".
      if (std::abs(c) != 1)
        t += std::to_string(std::abs(c)) + "*";
      t += j < 3 ? axes[j] : unit;
    }
    // The whole-cell shift is appended as a signed integer, so shift 1 turns "-X" into "-X+1".
    if (shift[static_cast<size_t>(i)] != 0)
      t += (shift[static_cast<size_t>(i)] < 0 ? "-" : "+") +
           std::to_string(std::abs(shift[static_cast<size_t>(i)]));
    if (i < 2)
      t += ", ";
  }
  return t;
}

void SpinEdit16Change(Workspace &ws) {
  int k = ws.SpaceGroup.Operator;
  // Operator is 1-based; when it is out of range, the shown text stays unchanged.
  if (k < 1 || k > ws.Symmetry.SymmetryOperatorCount())
    return;
  ws.SpaceGroup.OperatorText = OperatorText(ws.Symmetry.Operators[static_cast<size_t>(k - 1)],
                                            ws.Symmetry.TranslationUnitText, ws.SpaceGroup.Shift);
}

} // namespace orva
