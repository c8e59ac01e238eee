#include "orva/shelx/ins_reader.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/model/file_buffer.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/free_variables.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/instruction_key.h"
#include "orva/shelx/space_groups.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

namespace orva {
namespace {

using common::TrimControl;
using common::UpperAscii;

// Items are views into the row, which outlives them.
std::vector<std::string_view> Items(std::string_view s) {
  std::vector<std::string_view> out;
  out.reserve(12);
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ')
      ++i;
    size_t j = i;
    while (j < s.size() && static_cast<unsigned char>(s[j]) > ' ')
      ++j;
    if (j > i)
      out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string Key4(std::string_view s) {
  return UpperAscii(s.substr(0, 4));
}

// Key4(s) == key, without making the string: the searches test every row.

// The text before a "!" comment.
std::string_view Uncommented(std::string_view s) {
  return s.substr(0, s.find('!'));
}

// The buffer of one read: trimmed rows with their raw form and file line numbers.
struct Rows {
  std::vector<std::string> text;  // trimmed
  std::vector<bool> comment;      // began with blanks and continues nothing
  std::vector<bool> continuation; // continues the line before it
  std::vector<std::string> lead;  // the blanks the row began with in the file
  std::vector<bool> frag;         // belongs to a FRAG ... FEND block
  std::vector<int> lineNo;        // 1-based line of the file
  size_t size() const { return text.size(); }
  void erase(size_t i) {
    text.erase(text.begin() + static_cast<long>(i));
    if (comment.size() > i)
      comment.erase(comment.begin() + static_cast<long>(i));
    if (continuation.size() > i)
      continuation.erase(continuation.begin() + static_cast<long>(i));
    if (lead.size() > i)
      lead.erase(lead.begin() + static_cast<long>(i));
    if (frag.size() > i)
      frag.erase(frag.begin() + static_cast<long>(i));
    lineNo.erase(lineNo.begin() + static_cast<long>(i));
  }
  void insert(size_t i, std::string t, int line) {
    text.insert(text.begin() + static_cast<long>(i), std::move(t));
    comment.insert(comment.begin() + static_cast<long>(i), false);
    continuation.insert(continuation.begin() + static_cast<long>(i), false);
    if (lead.size() >= i)
      lead.insert(lead.begin() + static_cast<long>(i), std::string());
    if (frag.size() >= i)
      frag.insert(frag.begin() + static_cast<long>(i), false);
    lineNo.insert(lineNo.begin() + static_cast<long>(i), line);
  }
};

void Classify(Rows &r, const std::vector<std::string> &raw) {
  r.comment.assign(r.size(), false);
  r.continuation.assign(r.size(), false);
  r.lead.assign(r.size(), std::string());
  for (size_t m = 0; m < r.size() && m < raw.size(); ++m) {
    size_t k = 0;
    while (k < raw[m].size() && static_cast<unsigned char>(raw[m][k]) <= ' ')
      ++k;
    r.lead[m] = raw[m].substr(0, k);
  }
  for (size_t m = 1; m < r.size(); ++m) {
    bool blankStart = !raw[m].empty() && (raw[m][0] == ' ' || raw[m][0] == '\t');
    // Only a row that begins with a blank carries an instruction on.
    r.continuation[m] =
        CarriesOnToNextRow(r.text[m - 1]) && !r.comment[m - 1] && blankStart && !r.text[m].empty();
    r.comment[m] = blankStart && !r.text[m].empty() && !r.continuation[m];
  }
  // An "=" that nothing continues ends its instruction: it goes, and every "=" before it at
  // the end of the row, so that no later line (the one written after it) is taken as its
  // continuation. A continuation row left with nothing carries nothing on, so the row before
  // it ends there too: the rows are taken from the last.
  for (size_t m = r.size(); m-- > 0;) {
    if (r.comment[m] || !CarriesOnToNextRow(r.text[m]) ||
        (m + 1 < r.size() && r.continuation[m + 1]))
      continue;
    std::string &t = r.text[m];
    const size_t bang = t.find('!');
    std::string_view kept = std::string_view(t).substr(0, bang);
    while (!kept.empty() && (kept.back() == '=' || static_cast<unsigned char>(kept.back()) <= ' '))
      kept.remove_suffix(1);
    std::string out(kept);
    if (bang != std::string::npos)
      out += (out.empty() ? "" : " ") + t.substr(bang);
    t = std::move(out);
    if (t.empty())
      r.continuation[m] = false;
  }
}

class Reader {
public:
  Reader(Workspace &w, const std::filesystem::path &name, ReaderEvents &ev)
      : ws(w), file(name), events(ev) {}

  void Run(std::vector<std::string> raw);

private:
  Workspace &ws;
  const std::filesystem::path &file; // outlives the reader
  ReaderEvents &events;
  Rows rows;
  int sfacCount = 0;
  std::vector<std::string> symbols; // 1-based

  [[noreturn]] void Fail(size_t row, const std::string &what) const {
    std::string where = common::ShownPath(file);
    if (row < rows.size())
      where += ", line " + std::to_string(rows.lineNo[row]);
    throw common::ConversionError(where + ": " + what);
  }
  [[noreturn]] void FailCapacity(size_t row, const std::string &what) const {
    try {
      Fail(row, what);
    } catch (const common::AppError &e) {
      throw common::CapacityError(e.what());
    }
  }
  double Number(size_t row, std::string_view text) const {
    try {
      return common::ParseDouble(text);
    } catch (const common::AppError &e) {
      Fail(row, e.what());
    }
  }
  int Integer(size_t row, std::string_view text) const {
    try {
      return common::ParseInt(text);
    } catch (const common::AppError &e) {
      Fail(row, e.what());
    }
  }
  bool Usable(size_t m) const { return !rows.comment[m] && !rows.continuation[m]; }
  // A peak: a Q row of eight items whose x, y, z and height are numbers. Any other Q row
  // stays as it stands, so that a saved file divides into the same parts when read again.
  // A comment or continuation row is never a peak, however it looks.
  bool IsPeakRow(size_t m) const {
    return Usable(m) && !rows.frag[m] && IsPeakRowText(rows.text[m]);
  }
  // Row m with its continuation rows joined into one line, without the "=" marks: a header
  // line taken from elsewhere must not carry on into the line that follows it there.
  std::string JoinedRow(size_t m) const {
    std::string joined = rows.text[m];
    while (m + 1 < rows.size() && rows.continuation[m + 1]) {
      std::string_view s = Uncommented(joined);
      s = s.substr(0, s.find_last_of('='));
      while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
      joined = std::string(s) + " " + std::string(Uncommented(rows.text[++m]));
      while (!joined.empty() && static_cast<unsigned char>(joined.back()) <= ' ')
        joined.pop_back();
    }
    return joined;
  }
  // The "! comment" of an atom's line and of its continuation rows, as read.
  std::string CommentOf(size_t m, size_t continuedRows) const {
    std::string out;
    for (size_t r = m; r <= m + continuedRows && r < rows.size(); ++r) {
      size_t bang = rows.text[r].find('!');
      if (bang != std::string::npos)
        out += (out.empty() ? "" : " ") + rows.text[r].substr(bang);
    }
    return out;
  }
  // A continuation row keeps the blanks it began with, so it is never longer than in the file.
  std::string ContinuationAsRead(size_t m) const {
    return (m < rows.lead.size() ? rows.lead[m] : std::string()) + rows.text[m];
  }
  // The items of an instruction and of its continuation rows, without "=" and comments, from
  // character `from` of its first row on.
  std::vector<std::string_view> Whole(size_t m, size_t from = 0) const {
    std::string_view first = Uncommented(rows.text[m]);
    auto items = Items(first.substr(std::min(from, first.size())));
    for (size_t k = m;; ++k) {
      bool continued = EndsInEquals(rows.text[k]);
      if (continued && !items.empty()) {
        if (items.back() == "=")
          items.pop_back();
        else if (items.back().back() == '=')
          items.back().remove_suffix(1);
      }
      if (!continued || k + 1 >= rows.size() || !rows.continuation[k + 1])
        return items;
      for (auto &it : Items(Uncommented(rows.text[k + 1])))
        items.push_back(it);
    }
  }
  size_t FindFirst(size_t from, const char *key) const {
    for (size_t m = from; m < rows.size(); ++m)
      if (Usable(m) && KeyIs(rows.text[m], key))
        return m;
    return rows.size();
  }

  void ReadFreeVariables(size_t end);
  void ReadElements(size_t end);
  void FillHeader(size_t headerEnd);
  void ImportHtab();
  void ReadRemSpcg();
  void ReadCell();
  void ReadAtomList(size_t from, size_t to, bool withFvar);
  void ReadPeaks();
  void PromoteHeaviestPeak();
  double Decode(int set, int atom, int param, size_t row, std::string_view item);
  enum class AtomLine { None, Atom, Unreadable };
  AtomLine AtomItems(size_t m, std::vector<std::string_view> &items, bool &aniso,
                     size_t &continuedRows) const;
  std::vector<std::string> unreadAtoms; // "line N (label: K items)"
  void CheckCapacity(size_t row, int count, const char *kind) const;

  std::set<int> missingFvars;
  std::vector<std::string> halfWayCodes; // |p| = 5: the two readings of SHELXL's rule meet
};

void Reader::CheckCapacity(size_t row, int count, const char *kind) const {
  if (count > ws.Limits.AtmMax)
    FailCapacity(row, std::string("The number of ") + kind + " exceeds the Maximum allowed (" +
                          std::to_string(ws.Limits.AtmMax) + ")!!");
}

double Reader::Decode(int set, int atom, int param, size_t row, std::string_view item) {
  const double coded = Number(row, item);
  DecodedParam d;
  try {
    d = DecodeParam(coded, ws.FvarValues, ws.FvarCount);
  } catch (const common::ConversionError &) {
    const auto &label =
        set == 1 ? ws.AtomLabels[static_cast<size_t>(atom)] : ws.HLabels[static_cast<size_t>(atom)];
    Fail(row, label + ", item " + std::to_string(param + 2) + ": '" + std::string(item) +
                  "' is too large for a parameter code");
  }
  if (d.MissingFvar)
    missingFvars.insert(d.MissingFvar);
  if (d.HalfWay)
    halfWayCodes.push_back(std::string(item));
  ws.ParamCodes[static_cast<size_t>(set)][static_cast<size_t>(atom)][static_cast<size_t>(param)] =
      d.Code;
  return d.Value;
}

void Reader::ReadFreeVariables(size_t end) {
  ws.FvarCount = 0;
  for (size_t m = 0; m < end; ++m) {
    if (!Usable(m) || !KeyIs(rows.text[m], "FVAR"))
      continue;
    for (const auto &item : Whole(m, 4)) {
      if (ws.FvarCount + 1 >= static_cast<int>(ws.FvarValues.size()))
        FailCapacity(m, "The number of free variables exceeds the Maximum allowed (" +
                            std::to_string(static_cast<int>(ws.FvarValues.size()) - 1) + ")!!");
      ws.FvarValues[static_cast<size_t>(++ws.FvarCount)] = Number(m, item);
    }
  }
  ws.Doc.NoFvarLine = ws.FvarCount == 0;
}

void Reader::ReadElements(size_t end) {
  symbols.assign(1, "");
  size_t firstSfac = rows.size();
  for (size_t m = 1; m < end; ++m) {
    if (!Usable(m) || !KeyIs(rows.text[m], "SFAC"))
      continue;
    if (firstSfac == rows.size())
      firstSfac = m;
    auto items = Whole(m, 4);
    // The long form gives one element followed by its scattering factors.
    double dummy = 0;
    if (items.size() >= 2 && common::TryParseDouble(items[1], dummy))
      items.resize(1);
    for (auto &s : items)
      symbols.emplace_back(s.substr(0, 2));
  }
  if (firstSfac == rows.size())
    Fail(rows.size(), "no SFAC line");
  sfacCount = static_cast<int>(symbols.size()) - 1;
  if (sfacCount > ws.Limits.ElemMax)
    FailCapacity(firstSfac, "The number of SFAC elements exceeds the Maximum allowed (" +
                                std::to_string(ws.Limits.ElemMax) + ")!!");
  std::vector<std::pair<size_t, std::string>> units;
  for (size_t m = 1; m < end; ++m)
    if (Usable(m) && KeyIs(rows.text[m], "UNIT")) {
      for (auto &it : Whole(m, 4))
        units.emplace_back(m, std::string(it)); // whole, as SHELXL reads it
    }
  if (units.empty())
    Fail(rows.size(), "no UNIT line");
  if (static_cast<int>(units.size()) < sfacCount)
    Fail(units.back().first, "UNIT holds " + std::to_string(units.size()) + " numbers for " +
                                 std::to_string(sfacCount) + " SFAC elements");
  ws.SfacCount = sfacCount;
  for (int i = 1; i <= sfacCount; ++i) {
    const auto &[row, text] = units[static_cast<size_t>(i - 1)];
    const double count = Number(row, text);
    if (std::string refusal = UnitCountRefusal(count); !refusal.empty())
      Fail(row, refusal);
    ws.SfacSymbols[static_cast<size_t>(i)] = symbols[static_cast<size_t>(i)];
    ws.UnitCounts[static_cast<size_t>(i)] = count;
  }
  LoadElemsInfClick(ws);
  AssignRadius(ws);
  for (int i = 1; i <= sfacCount; ++i)
    symbols[static_cast<size_t>(i)] = ws.SfacSymbols[static_cast<size_t>(i)];
}

void Reader::FillHeader(size_t headerEnd) {
  auto &doc = ws.Doc;
  if (static_cast<int>(headerEnd) > ws.Limits.CmdMax + 1)
    FailCapacity(headerEnd - 1, HeaderCapacityMessage(ws.Limits.CmdMax));
  doc.Rows = HeaderRows{};
  if (doc.HeaderLines.size() < headerEnd)
    doc.HeaderLines.resize(headerEnd);
  for (size_t m = 0; m < headerEnd; ++m) {
    std::string line = rows.text[m];
    if (rows.continuation[m]) {
      line = ContinuationAsRead(m);
    } else if (rows.comment[m]) {
      line = " " + line; // stays a comment for SHELXL
    } else if (int *marker = MarkerOfLine(doc.Rows, line)) {
      *marker = static_cast<int>(m);
    }
    doc.HeaderLines[m] = line;
  }
  doc.HeaderCount = static_cast<int>(headerEnd);
}

void Reader::ImportHtab() {
  auto &doc = ws.Doc;
  std::string ext = UpperAscii(file.extension().string());
  if (ext != ".RES")
    return;
  int c = 0;
  for (int m = 1; m < doc.HeaderCount; ++m) {
    const std::string &h = doc.HeaderLines[static_cast<size_t>(m)];
    if (KeyIs(h, "HTAB") && TrimControl(h).size() == 4)
      c = m;
  }
  if (c == 0)
    return;
  size_t f = 1;
  while (f < rows.size() && rows.text[f] != "REM Instructions for potential hydrogen bonds")
    ++f;
  if (f + 1 >= rows.size()) {
    events.Messages.push_back(
        "Potential hydrogen bonds are not suggested by Shelxl-2019/2 in RES!");
    return;
  }
  size_t first = f + 1, e = first;
  while (e < rows.size() && !rows.text[e].empty())
    ++e;
  if (e >= rows.size()) {
    events.Messages.push_back("Instructions for HTAB have some problems!!");
    return;
  }
  std::vector<std::string> lines(rows.text.begin() + static_cast<long>(first),
                                 rows.text.begin() + static_cast<long>(e));
  if (lines.empty())
    return;
  // SHELXL writes only HTAB and EQIV lines there. Any other row means the block ran into
  // something else (another file's header, say), which must not become header lines.
  for (const auto &l : lines) {
    const std::string key = UpperAscii(l.substr(0, l.find_first_of(" \t")));
    if (key != "EQIV" && key != "HTAB" && key.rfind("HTAB_", 0) != 0) {
      events.Messages.push_back("Instructions for HTAB have some problems!!");
      return;
    }
  }
  try {
    ImportHtabSuggestions(doc, ws.Limits.CmdMax, c, lines);
  } catch (const common::AppError &err) {
    FailCapacity(first, err.what());
  }
  events.HtabImported = true;
  events.HtabCheckLines.assign(doc.HeaderLines.begin(), doc.HeaderLines.begin() + doc.HeaderCount);
  events.Messages.push_back("HTAB codes suggesed by Shelxl-2019/2 have been implemented in INS. "
                            "Press cntrl E to check the details.");
}

void Reader::ReadRemSpcg() {
  auto &sg = ws.SpaceGroup;
  auto &doc = ws.Doc;
  auto message = [&](const std::string &m) { events.Messages.push_back(m); };
  int group = 0, setting = 0;
  bool present =
      doc.Rows.SpcgRow > 0 &&
      ParseRemSpcgLine(doc.HeaderLines[static_cast<size_t>(doc.Rows.SpcgRow)], group, setting) &&
      group <= 300;
  if (present) {
    sg.PanelShown = false;
    ws.SpcgReadGuard = true;
    sg.Setting = setting;
    sg.SettingMax = setting;
    sg.Group = group;
    ws.SpcgReadGuard = false;
    try {
      SpinEdit12Change(ws, message);
    } catch (const common::AppError &err) {
      FailCapacity(rows.size(), err.what());
    }
  } else {
    // Without the line the panel is as a first open leaves it, whatever the previous file
    // chose: shown, group 1 and "Choose!!" with P1 in force, and no REM SPCG line added, so
    // the file saves as it does when opened first.
    sg = SpaceGroupControls{};
    sg.PanelShown = true;
    sg.OperatorMax = 1;
    ws.Symmetry = SymmetryTable{};
  }
}

void Reader::ReadCell() {
  auto &d = ws.Doc;
  auto &c = ws.Cell;
  auto numbers = [&](int row, const char *key) {
    if (row <= 0)
      Fail(rows.size(), std::string("no ") + key + " line");
    auto items = Items(Uncommented(d.HeaderLines[static_cast<size_t>(row)]));
    if (items.size() < 8)
      Fail(static_cast<size_t>(row), std::string(key) + " needs seven numbers");
    std::array<double, 7> v{};
    for (size_t i = 0; i < 7; ++i)
      v[i] = Number(static_cast<size_t>(row), items[i + 1]);
    return v;
  };
  auto cell = numbers(d.Rows.CellRow, "CELL");
  auto zerr = numbers(d.Rows.ZerrRow, "ZERR");
  // The same bounds as the imports: a cell no crystal has would only mislead every drawing
  // and distance.
  const size_t cellRow = static_cast<size_t>(d.Rows.CellRow);
  for (size_t i = 1; i <= 3; ++i)
    if (!(cell[i] > 0 && cell[i] <= 1000))
      Fail(cellRow, "a cell length of " + common::FormatGeneral(cell[i]) +
                        " A is not one a crystal can have (above 0, at most 1000 A).");
  for (size_t i = 4; i <= 6; ++i)
    if (!(cell[i] > 0 && cell[i] < 180))
      Fail(cellRow, "a cell angle of " + common::FormatGeneral(cell[i]) +
                        " degrees is not one a crystal can have (between 0 and 180 degrees).");
  {
    const double r = 3.141592653589793 / 180;
    const double ca = std::cos(cell[4] * r), cb = std::cos(cell[5] * r), cg = std::cos(cell[6] * r);
    if (!(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg > 1e-8))
      Fail(cellRow, "the cell angles " + common::FormatGeneral(cell[4]) + ", " +
                        common::FormatGeneral(cell[5]) + " and " + common::FormatGeneral(cell[6]) +
                        " degrees give a cell of no volume.");
  }
  c.Wavelength = cell[0], c.CellA = cell[1], c.CellB = cell[2], c.CellC = cell[3];
  c.CellAlpha = cell[4], c.CellBeta = cell[5], c.CellGamma = cell[6];
  c.CellZ = zerr[0], c.EsdA = zerr[1], c.EsdB = zerr[2], c.EsdC = zerr[3];
  c.EsdAlpha = zerr[4], c.EsdBeta = zerr[5], c.EsdGamma = zerr[6];
  const double rad = 3.141592653589793 / 180;
  double ca = std::cos(c.CellAlpha * rad), cb = std::cos(c.CellBeta * rad);
  double cg = std::cos(c.CellGamma * rad), sg = std::sin(c.CellGamma * rad);
  auto &o = c.OrthoMatrix;
  o[1][1] = c.CellA, o[1][2] = 0, o[1][3] = 0;
  o[2][1] = c.CellB * cg, o[2][2] = c.CellB * sg, o[2][3] = 0;
  o[3][1] = c.CellC * cb;
  o[3][2] = c.CellC * (ca - cb * cg) / sg;
  o[3][3] = std::sqrt(std::max(0.0, c.CellC * c.CellC - o[3][1] * o[3][1] - o[3][2] * o[3][2]));
}

// An atom line as SHELXL reads it: a label that is no instruction, an SFAC number, x, y, z
// and, where given, sof and U (SHELXL's 11.0 and 0.05 where missing); 12 items for an
// anisotropic atom, on one row or continued with "="; structure-solution programs add a peak
// height as item 8, which is left out. `items` gets 7 or 12 items, from the row and all its
// continuation rows (`continuedRows` of them). Unreadable: an atom line of another number of
// items, which the model cannot take.
Reader::AtomLine Reader::AtomItems(size_t m, std::vector<std::string_view> &items, bool &aniso,
                                   size_t &continuedRows) const {
  continuedRows = 0;
  if (!Usable(m) || rows.frag[m])
    return AtomLine::None;
  items = Items(Uncommented(rows.text[m]));
  if (items.size() < 2 || IsInstructionKeyword(items[0]))
    return AtomLine::None;
  int sfac = 0;
  if (!common::TryParseInt(items[1], sfac))
    return AtomLine::None;
  items = Whole(m);
  while (m + continuedRows + 1 < rows.size() && rows.continuation[m + continuedRows + 1])
    ++continuedRows;
  aniso = items.size() == 12;
  if (aniso)
    return AtomLine::Atom;
  if (items.size() < 5 || items.size() > 8)
    return AtomLine::Unreadable;
  if (continuedRows > 0 && items.size() == 8)
    return AtomLine::Unreadable; // a peak height never continues: eight numbers are no atom
  if (items.size() == 8)
    items.pop_back();
  if (items.size() == 5)
    items.emplace_back("11.0");
  if (items.size() == 6)
    items.emplace_back("0.05");
  return AtomLine::Atom;
}

void Reader::ReadAtomList(size_t from, size_t to, bool withFvar) {
  auto &doc = ws.Doc;
  int part = 0, openGroup = 0;
  bool lastWasNonH = false;
  std::string resiClass, resiChain;
  int resiNumber = 0;
  auto readResi = [&](size_t m) {
    ParseResi(Items(Uncommented(rows.text[m])), resiClass, resiNumber, resiChain);
  };
  for (size_t m = 1; m < from && m < rows.size(); ++m) // a RESI in the header opens one too
    if (Usable(m) && KeyIs(rows.text[m], "RESI"))
      readResi(m);
  std::vector<std::string> pending;
  const size_t peaksFrom =
      doc.PeaksStartRow > 0 ? static_cast<size_t>(doc.PeaksStartRow) : rows.size();
  auto sfacOf = [&](size_t m, std::string_view item) {
    int s = Integer(m, item);
    if (s < 1 || s > sfacCount)
      Fail(m, "SFAC number " + std::string(item) + " is not one of the SFAC elements");
    return s;
  };
  // FVAR and its continuation rows are written from the values.
  bool inFvar = from > 0 && from - 1 < rows.size() && KeyIs(rows.text[from - 1], "FVAR");
  for (size_t m = from; m <= to && m < rows.size(); ++m) {
    const std::string &t = rows.text[m];
    if (rows.continuation[m]) {
      if (!inFvar)
        pending.push_back(ContinuationAsRead(m));
      continue;
    }
    inFvar = false;
    if (rows.comment[m]) {
      pending.push_back(" " + t);
      continue;
    }
    std::string key = Key4(t);
    if (key == "FVAR") {
      inFvar = true;
      continue;
    }
    if (m >= peaksFrom && IsPeakRow(m))
      continue;
    std::vector<std::string_view> it;
    bool aniso = false;
    size_t continued = 0;
    AtomLine kind = AtomItems(m, it, aniso, continued);
    if (kind == AtomLine::Unreadable) // kept as it stands, and named after the open
      unreadAtoms.push_back("line " + std::to_string(rows.lineNo[m]) + " (" + std::string(it[0]) +
                            ": " + std::to_string(it.size()) + " items)");
    if (kind != AtomLine::Atom) {
      if (key == "PART") {
        auto items = InstructionItems(t);
        part = items.size() >= 2 ? Integer(m, items[1]) : 0;
      } else if (key == "RESI") {
        readResi(m);
      } else if (key == "AFIX") {
        auto items = InstructionItems(t);
        int code = items.size() >= 2 ? Integer(m, items[1]) : 0;
        if (code == 0) {
          openGroup = 0;
        } else {
          if (ws.AfixGroupCount + 1 >= static_cast<int>(ws.AfixCodes.size()))
            FailCapacity(m, "The number of AFIX groups exceeds the Maximum allowed (" +
                                std::to_string(ws.Limits.AtmMax) + ")!!");
          openGroup = ++ws.AfixGroupCount;
          ws.AfixCodes[static_cast<size_t>(openGroup)] = t.size() > 5 ? t.substr(5, 3) : "";
          if (ws.AfixLines.size() <= static_cast<size_t>(openGroup))
            ws.AfixLines.resize(static_cast<size_t>(openGroup) + 1);
          ws.AfixLines[static_cast<size_t>(openGroup)] = t;
          if (lastWasNonH && pending.empty())
            ws.AtomAfixGroup[static_cast<size_t>(ws.AtomCount)] = openGroup;
        }
      }
      pending.push_back(t);
      continue;
    }
    int sfac = sfacOf(m, it[1]);
    const std::string &sym = symbols[static_cast<size_t>(sfac)];
    bool hydrogen = withFvar && (sym == "H" || sym == "D");
    if (!hydrogen) {
      CheckCapacity(m, ws.AtomCount + 1, "nonH atoms");
      size_t i = static_cast<size_t>(++ws.AtomCount);
      ws.AtomLabels[i] = std::string(it[0].substr(0, 8));
      ws.AtomElem[i] = sfac;
      double *targets[10] = {&ws.FracX[1][i], &ws.FracY[1][i], &ws.FracZ[1][i], &ws.AtomOcc[i],
                             &ws.AtomU11[i],  &ws.AtomU22[i],  &ws.AtomU33[i],  &ws.AtomU23[i],
                             &ws.AtomU13[i],  &ws.AtomU12[i]};
      int params = aniso ? 10 : 5;
      ws.ParamCodes[1][i] = {};
      for (int p = 1; p <= 10; ++p)
        *targets[p - 1] = 0;
      for (int p = 1; p <= params; ++p)
        *targets[p - 1] = Decode(1, static_cast<int>(i), p, m, it[static_cast<size_t>(p + 1)]);
      ws.AtomAniso[i] = aniso ? 1 : 0;
      (aniso ? ws.AnisoCount : ws.IsoCount)++;
      ws.AtomPart[i] = part;
      ws.AtomResiClass[i] = resiClass;
      ws.AtomResiNumber[i] = resiNumber;
      ws.AtomResiChain[i] = resiChain;
      ws.DeleteMarks[1][i] = 0;
      ws.AtomAfixGroup[i] = 0;
      ws.AtomInGroup[i] = openGroup;
      ws.LinesBefore[1][i] = std::move(pending);
      ws.AtomComments[1][i] = CommentOf(m, continued);
      lastWasNonH = true;
      m += continued; // the continuation rows
    } else {
      CheckCapacity(m, ws.HCount + 1, "H atoms");
      size_t h = static_cast<size_t>(++ws.HCount);
      ws.HLabels[h] = std::string(it[0].substr(0, 8));
      ws.HElem[h] = sfac;
      double *targets[5] = {&ws.FracX[2][h], &ws.FracY[2][h], &ws.FracZ[2][h], &ws.HOcc[h],
                            &ws.HUiso[h]};
      ws.ParamCodes[2][h] = {};
      for (int p = 1; p <= 5; ++p)
        *targets[p - 1] = Decode(2, static_cast<int>(h), p, m, it[static_cast<size_t>(p + 1)]);
      ws.HAniso[h] = aniso ? 1 : 0;
      ws.HUaniso[h] = {};
      if (aniso)
        for (int p = 6; p <= 10; ++p)
          ws.HUaniso[h][static_cast<size_t>(p - 6)] =
              Decode(2, static_cast<int>(h), p, m, it[static_cast<size_t>(p + 1)]);
      ws.HPart[h] = part;
      ws.HResiClass[h] = resiClass;
      ws.HResiNumber[h] = resiNumber;
      ws.HResiChain[h] = resiChain;
      ws.HAfixGroup[h] = openGroup;
      ws.DeleteMarks[2][h] = 0;
      ws.HAnchor[h] = ws.AtomCount > 0 ? ws.AtomCount : -1;
      ws.LinesBefore[2][h] = std::move(pending);
      ws.AtomComments[2][h] = CommentOf(m, continued);
      lastWasNonH = false;
      m += continued;
    }
    pending.clear();
  }
  // A group still open at HKLF is closed before it.
  if (openGroup != 0 && withFvar) {
    pending.push_back("AFIX  0");
    rows.insert(to + 1, "AFIX  0", 0);
    doc.AtomsEndRow += 1;
  }
  ws.AtomListTail = std::move(pending);
}

void Reader::ReadPeaks() {
  auto &doc = ws.Doc;
  if (doc.PeaksStartRow == 0)
    return;
  for (size_t m = static_cast<size_t>(doc.PeaksStartRow); m < rows.size(); ++m) {
    if (!IsPeakRow(m))
      continue;
    auto it = Items(rows.text[m]);
    CheckCapacity(m, ws.PeakCount + 1, "peaks");
    size_t k = static_cast<size_t>(++ws.PeakCount);
    ws.FracX[3][k] = Number(m, it[2]);
    ws.FracY[3][k] = Number(m, it[3]);
    ws.FracZ[3][k] = Number(m, it[4]);
    ws.PeakHeights[k] = Number(m, it[7]);
    ws.DeleteMarks[3][k] = 0;
    doc.PeaksEndRow = static_cast<int>(m);
  }
}

void Reader::PromoteHeaviestPeak() {
  if (ws.AtomCount != 0 || ws.PeakCount == 0)
    return;
  int heaviest = 0;
  for (int e = 1; e <= ws.SfacCount; ++e)
    if (ws.ElemWeights[static_cast<size_t>(e)] > 0 &&
        (heaviest == 0 ||
         ws.ElemWeights[static_cast<size_t>(e)] > ws.ElemWeights[static_cast<size_t>(heaviest)]))
      heaviest = e;
  if (heaviest == 0)
    return; // no element has a weight to choose by
  ws.AtomLabels[1] = ws.SfacSymbols[static_cast<size_t>(heaviest)] + "1";
  ws.AtomElem[1] = heaviest;
  ws.FracX[1][1] = ws.FracX[3][1], ws.FracY[1][1] = ws.FracY[3][1], ws.FracZ[1][1] = ws.FracZ[3][1];
  ws.AtomOcc[1] = 1.0;
  ws.AtomU11[1] = 0.05;
  ws.AtomU22[1] = ws.AtomU33[1] = ws.AtomU23[1] = ws.AtomU13[1] = ws.AtomU12[1] = 0;
  ws.AtomAniso[1] = 0, ws.AtomPart[1] = 0, ws.AtomAfixGroup[1] = 0, ws.AtomInGroup[1] = 0;
  ws.AtomResiClass[1].clear(), ws.AtomResiNumber[1] = 0, ws.AtomResiChain[1].clear();
  ws.SelFlags[1][1] = 0;
  ws.ParamCodes[1][1] = {};
  ws.ParamCodes[1][1][4] = 10;
  ws.LinesBefore[1][1].clear();
  ws.IsoCount = ws.AtomCount = 1;
  for (int k = 1; k < ws.PeakCount; ++k) {
    size_t a = static_cast<size_t>(k), b = a + 1;
    ws.FracX[3][a] = ws.FracX[3][b], ws.FracY[3][a] = ws.FracY[3][b],
    ws.FracZ[3][a] = ws.FracZ[3][b];
    ws.PeakHeights[a] = ws.PeakHeights[b];
  }
  --ws.PeakCount;
  events.Messages.push_back(HeaviestPeakMessage);
}

void Reader::Run(std::vector<std::string> raw) {
  auto &doc = ws.Doc;
  // A.1: the state every read starts from.
  ws.PickCount = ws.PickCount2 = 0;
  ws.LocateAdjustMode = false;
  ws.Symmetry = SymmetryTable{};
  // A.2: the buffer.
  // The lines SHELXL ignores before TITL follow it as comments; empty ones are dropped.
  const TitlHead head = FindTitlHead(raw);
  if (!head.Found)
    throw common::CommandStopped(NoTitlMessage);
  raw = TitlFirst(std::move(raw), head, &rows.lineNo);
  rows.text.resize(raw.size());
  for (size_t i = 0; i < raw.size(); ++i)
    rows.text[i] = TrimControl(raw[i]);
  // B: SHELXL's name and "created" rows of a result file, right after its TITL line; those of
  // results run together after it go too, or the next open would drop them from the saved file.
  const size_t b = 1 + head.Kept.size();
  while (rows.size() > b + 1 && rows.text[b].size() >= 4 &&
         rows.text[b].compare(rows.text[b].size() - 4, 4, ".res") == 0 &&
         rows.text[b + 1].compare(0, 7, "created") == 0) {
    rows.erase(b);
    rows.erase(b);
    raw.erase(raw.begin() + static_cast<long>(b), raw.begin() + static_cast<long>(b) + 2);
  }
  Classify(rows, raw);
  {
    std::vector<std::string_view> keyed(rows.size());
    for (size_t m = 0; m < rows.size(); ++m)
      if (Usable(m))
        keyed[m] = rows.text[m];
    rows.frag = FragBlockRows(keyed);
  }
  // A.4: counters.
  ws.AnisoCount = ws.IsoCount = ws.AtomCount = ws.HCount = ws.PeakCount = 0;
  ws.AsymAtomCount = ws.AsymHCount = ws.AsymPeakCount = ws.AfixGroupCount = 0;
  doc.PeaksStartRow = doc.PeaksEndRow = 0;
  // Bounds first, so the searches below know where the header ends.
  size_t hklf = FindFirst(1, "HKLF");
  if (hklf >= rows.size())
    Fail(rows.size(), "no HKLF line");
  size_t fvar = FindFirst(1, "FVAR");
  if (fvar > hklf)
    fvar = rows.size();
  ReadFreeVariables(hklf);
  // A FVAR row without a number is not written back, so it cannot bound the elements either.
  ReadElements(fvar < rows.size() && !doc.NoFvarLine ? fvar : hklf);
  size_t headerEnd;
  if (!doc.NoFvarLine) {
    headerEnd = fvar;
  } else {
    headerEnd = hklf;
    for (size_t m = 1; m < hklf; ++m) {
      // Any atom line ends the header, however short (SHELXL reads every one).
      std::vector<std::string_view> it;
      bool aniso = false;
      size_t continued = 0;
      if (AtomItems(m, it, aniso, continued) == AtomLine::Atom) {
        headerEnd = m;
        break;
      }
      if (IsPeakRow(m)) {
        headerEnd = m;
        break;
      }
    }
  }
  doc.HeaderEndRow = static_cast<int>(headerEnd);
  doc.AtomsEndRow = static_cast<int>(hklf) - 1;
  doc.AtomsStartRow = static_cast<int>(headerEnd);
  for (size_t m = headerEnd + (doc.NoFvarLine ? 0 : 1); m < hklf; ++m) {
    std::vector<std::string_view> it;
    bool aniso = false;
    size_t continued = 0;
    if (AtomItems(m, it, aniso, continued) == AtomLine::Atom) {
      doc.AtomsStartRow = static_cast<int>(m);
      break;
    }
  }
  // Peaks begin at the last "Q1 " row after the header: a header line stays a header line,
  // written back as it stands, so it cannot be a peak (which a save drops).
  for (size_t m = std::max<size_t>(headerEnd, 1); m < rows.size(); ++m)
    if (Usable(m) && !rows.frag[m] && rows.text[m].compare(0, 3, "Q1 ") == 0)
      doc.PeaksStartRow = static_cast<int>(m);
  FillHeader(headerEnd);
  doc.TailLine = rows.text[hklf];
  doc.TailContinuation.clear();
  for (size_t m = hklf + 1; m < rows.size() && rows.continuation[m]; ++m)
    doc.TailContinuation.push_back(ContinuationAsRead(m));
  if (doc.Rows.LsRow == 0)
    events.Messages.push_back(NoLsMessage);
  ImportHtab();
  ReadRemSpcg();
  if (!doc.NoFvarLine)
    for (size_t m = hklf + 1; m < rows.size(); ++m)
      if (Usable(m) && KeyIs(rows.text[m], "WGHT") && doc.Rows.WghtRow > 0) {
        // The header's WGHT goes whole, with the rows that carry it on.
        const int w = doc.Rows.WghtRow;
        for (int r = HeaderInstructionEnd(doc, w) - 1; r > w; --r)
          RemoveHeaderLine(doc, r);
        doc.HeaderLines[static_cast<size_t>(w)] = JoinedRow(m);
      }
  ReadCell();
  // Per-atom tables of the kept lines, sized like the atom tables.
  size_t n = static_cast<size_t>(ws.Limits.AtmMax) + 1;
  ws.AtomInGroup.assign(n, 0);
  ws.HAnchor.assign(n, 0);
  ws.LinesBefore[1].assign(n, {});
  ws.LinesBefore[2].assign(n, {});
  ws.AtomComments[1].assign(n, "");
  ws.AtomComments[2].assign(n, "");
  ws.AfixLines.assign(1, "");
  if (!doc.NoFvarLine) {
    ReadAtomList(headerEnd + 1, static_cast<size_t>(doc.AtomsEndRow), true);
    ReadPeaks();
  } else {
    // Without FVAR every Q row of eight items from the first atom row on is a peak.
    doc.PeaksStartRow = static_cast<int>(headerEnd);
    ReadAtomList(headerEnd, static_cast<size_t>(doc.AtomsEndRow), false);
    ReadPeaks();
    PromoteHeaviestPeak();
  }
  // The buffer: the rows as trimmed, continuation rows of the header with their blanks.
  for (size_t m = 0; m < headerEnd; ++m)
    if (rows.continuation[m])
      rows.text[m] = ContinuationAsRead(m);
  doc.FileBuffer = std::move(rows.text);
  ws.AsymAtomCount = ws.AtomCount;
  ws.AsymHCount = ws.HCount;
  ws.AsymPeakCount = ws.PeakCount;
  if (!unreadAtoms.empty()) {
    std::string list;
    for (const auto &u : unreadAtoms)
      list += (list.empty() ? "" : ", ") + u;
    events.Messages.push_back(
        common::ShownPath(file) +
        ": atom lines that cannot be read as atoms are kept in the file "
        "as they stand but left out of the model (an atom line holds 5 to 8 items, or 12 when "
        "anisotropic): " +
        list);
  }
  if (!missingFvars.empty()) {
    std::string list;
    for (int m : missingFvars)
      list += (list.empty() ? "" : ", ") + std::to_string(m);
    events.Messages.push_back("Parameter codes refer to free variable " + list +
                              ", which FVAR does not define; such parameters are taken as 0.");
  }
  if (!halfWayCodes.empty()) {
    std::string list;
    for (const auto &c : halfWayCodes)
      list += (list.empty() ? "" : ", ") + c;
    events.Messages.push_back(
        "These parameter codes lie half-way between two free variables (10m + p with p = 5) and "
        "are read as 5 times the lower one (25 as 5 fv(2), 15 as fixed at 5): " +
        list + ".  Write them as the nearer code (for example 24.99 or 35) to be sure.");
  }
}

} // namespace

bool IsPeakRowText(std::string_view t) {
  if (t.empty() || t[0] != 'Q')
    return false;
  auto it = Items(t);
  double v = 0;
  return it.size() == 8 && common::TryParseDouble(it[2], v) && common::TryParseDouble(it[3], v) &&
         common::TryParseDouble(it[4], v) && common::TryParseDouble(it[7], v);
}

bool IsInstructionKeyword(std::string_view item) {
  static const char *const keys[] = {
      "ABIN", "ACTA", "AFIX", "ANIS", "ANSC", "ANSR", "BASF", "BEDE", "BIND", "BLOC",
      "BOND", "BUMP", "CELL", "CGLS", "CHIV", "CONF", "CONN", "DAMP", "DANG", "DEFS",
      "DELU", "DFIX", "DISP", "EADP", "EQIV", "EXTI", "EXYZ", "FEND", "FLAT", "FMAP",
      "FRAG", "FREE", "FVAR", "GRID", "HFIX", "HKLF", "HOPE", "HTAB", "ISOR", "L.S.",
      "LATT", "LAUE", "LIST", "LONE", "MERG", "MOLE", "MORE", "MOVE", "MPLA", "NCSY",
      "NEUT", "OMIT", "PART", "PLAN", "PRIG", "RESI", "RIGU", "RTAB", "SADI", "SAME",
      "SFAC", "SHEL", "SIMU", "SIZE", "SPEC", "STIR", "SUMP", "SWAT", "SYMM", "TEMP",
      "TIME", "TITL", "TWIN", "TWST", "UNIT", "WGHT", "WIGL", "WPDB", "XNPD", "ZERR"};
  auto code = [](std::string_view t) {
    uint32_t c = 0;
    for (size_t i = 0; i < 4; ++i)
      c = c << 8 |
          (i < t.size() ? static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(t[i])))
                        : 0u);
    return c;
  };
  static const std::vector<uint32_t> codes = [&] {
    std::vector<uint32_t> v;
    for (const char *key : keys)
      v.push_back(code(key));
    std::sort(v.begin(), v.end());
    return v;
  }();
  uint32_t c = code(item);
  uint32_t three = c & 0xFFFFFF00u;
  if (three == code("REM") || three == code("END"))
    return true;
  return std::binary_search(codes.begin(), codes.end(), c);
}

void ParseResi(const std::vector<std::string_view> &items, std::string &cls, int &number,
               std::string &chain) {
  cls.clear();
  chain.clear();
  number = 0;
  for (size_t k = 1; k < items.size() && k <= 2; ++k) {
    std::string_view it = items[k];
    size_t colon = it.find(':');
    std::string_view digits = colon == std::string_view::npos ? it : it.substr(colon + 1);
    int n = 0;
    if (common::TryParseInt(digits, n)) {
      number = n;
      chain = colon == std::string_view::npos ? "" : std::string(it.substr(0, colon));
    } else if (cls.empty()) {
      cls = std::string(it);
    }
  }
  if (number == 0)
    cls.clear(), chain.clear();
}

std::vector<std::string_view> InstructionItems(std::string_view row) {
  return Items(Uncommented(row));
}

std::vector<bool> FragBlockRows(const std::vector<std::string_view> &rows) {
  std::vector<bool> in(rows.size(), false);
  const size_t none = rows.size();
  size_t frag = none; // the FRAG row of the block read
  for (size_t m = 0; m < rows.size() && !KeyIs(rows[m], "HKLF"); ++m) {
    if (frag == none) {
      if (KeyIs(rows[m], "FRAG"))
        frag = m;
    } else if (KeyIs(rows[m], "FEND")) {
      std::fill(in.begin() + static_cast<long>(frag), in.begin() + static_cast<long>(m) + 1, true);
      frag = none;
    }
  }
  return in;
}

std::string UnitCountRefusal(double count) {
  if (count >= 0 && count <= 1e6)
    return {};
  return "a UNIT count of " + common::FormatGeneral(count) +
         " is not one a cell can hold (0 to 1000000).";
}

Workspace ReadInstructionLines(const Workspace &current, const std::filesystem::path &name,
                               std::vector<std::string> rawLines, ReaderEvents &events) {
  Workspace ws = current;
  if (ws.Limits.AtmMax <= 0)
    ws.Limits = ArrayLimits::Defaults();
  ws.Set_Array_MaxClick();
  events = ReaderEvents{};
  Reader reader(ws, name, events);
  reader.Run(std::move(rawLines));
  ws.Paths.CurrentFileName = name;
  ws.AtomListChanged();
  return ws;
}

Workspace ReadInstructionFile(const Workspace &current, const std::filesystem::path &file,
                              ReaderEvents &events) {
  return ReadInstructionLines(current, file, common::ReadLines(file), events);
}

} // namespace orva
