#include "orva/shelx/ins_writer.h"

#include "common/errors.h"
#include "common/file_ops.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/free_variables.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/instruction_key.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fmt/format.h>
#include <iterator>
#include <optional>

namespace orva {
namespace {

using common::UpperAscii;

// The number of a PART or AFIX line, read as the reader reads it.
int SecondItemInt(std::string_view s) {
  const auto items = InstructionItems(s);
  int v = 0;
  if (items.size() >= 2)
    common::TryParseInt(items[1], v);
  return v;
}

// "000" to "999", three characters each: the decimals go in by threes.
struct DigitTriples {
  char text[3000];
  constexpr DigitTriples() : text() {
    for (int i = 0; i < 1000; ++i) {
      text[3 * i] = static_cast<char>('0' + i / 100);
      text[3 * i + 1] = static_cast<char>('0' + i / 10 % 10);
      text[3 * i + 2] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitTriples Triples;

// Six decimals of |v| < 1e6 by integer arithmetic, right-aligned in field[0, width): v * 1e6
// is within 2^-14 of the exact product, so away from a half it rounds as the exact value
// does. False near a half, or when the text leaves no blank before it.
bool FastSixDecimals(double v, char *field, size_t width) {
  const double a = v < 0 ? -v : v;
  if (!(a < 1e6))
    return false;
  const double x = a * 1e6;
  const uint64_t whole = static_cast<uint64_t>(x); // x < 2^40: the cast truncates exactly
  const double frac = x - static_cast<double>(whole);
  if (frac > 0.49 && frac < 0.51)
    return false;
  const uint64_t q = whole + (frac > 0.5 ? 1 : 0);
  const uint32_t high = static_cast<uint32_t>(q / 1000000),
                 low = static_cast<uint32_t>(q % 1000000);
  const size_t digits = high < 10 ? 1 : high < 100 ? 2 : high < 1000 ? 3 : high < 10000 ? 4 : 5;
  const bool minus = std::signbit(v);
  if (high >= 100000 || (minus ? 1 : 0) + digits + 7 >= width)
    return false; // 1e6 itself after rounding up, or no room
  std::memset(field, ' ', width);
  // The text is made from its right end, in place.
  char *p = field + width - 6;
  std::memcpy(p, Triples.text + 3 * (low / 1000), 3);
  std::memcpy(p + 3, Triples.text + 3 * (low % 1000), 3);
  *--p = '.';
  if (high < 1000) {
    const char *t = Triples.text + 3 * high + 3 - digits;
    p -= digits;
    std::memcpy(p, t, digits);
  } else {
    p -= 3;
    std::memcpy(p, Triples.text + 3 * (high % 1000), 3);
    const size_t rest = digits - 3;
    p -= rest;
    std::memcpy(p, Triples.text + 3 * (high / 1000) + 3 - rest, rest);
  }
  if (minus)
    *--p = '-';
  return true;
}

// A number of an atom line in field[0, width), as AppendAtomField describes. `whole`, when
// given, tells whether the text keeps every one of the six decimals that are not zero.
bool AtomFieldInto(char *field, double v, size_t width, bool *whole = nullptr) {
  if (whole)
    *whole = true;
  if (!std::isfinite(v))
    return false;
  if (FastSixDecimals(v, field, width))
    return true;
  char six[400], buf[400];
  std::to_chars_result r6{six, std::errc::value_too_large};
  if (whole)
    r6 = std::to_chars(six, six + sizeof six, v, std::chars_format::fixed, 6);
  for (int decimals = 6; decimals >= 1; --decimals) {
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
      continue;
    const size_t n = static_cast<size_t>(r.ptr - buf);
    if (n < width) {
      std::memset(field, ' ', width - n);
      std::memcpy(field + width - n, buf, n);
      if (r6.ec == std::errc())
        for (const char *c = r6.ptr - (6 - decimals); c < r6.ptr; ++c)
          *whole = *whole && *c == '0';
      return true;
    }
  }
  return false;
}

} // namespace

bool AppendAtomField(std::string &line, double v, int width) {
  char field[64];
  const size_t w = static_cast<size_t>(std::clamp(width, 0, 64));
  if (!AtomFieldInto(field, v, w))
    return false;
  line.append(field, w);
  return true;
}

namespace {

// The label in five columns (a blank after a longer one), then the SFAC number in two;
// returns the length written.
size_t LabelFieldInto(char *buf, const std::string &label, int sfac) {
  const size_t l = std::min<size_t>(label.size(), 5);
  std::memcpy(buf, label.data(), l);
  std::memset(buf + l, ' ', 5 - l);
  size_t n = 5;
  char digits[16];
  auto r = std::to_chars(digits, digits + sizeof digits, sfac);
  const size_t d = static_cast<size_t>(r.ptr - digits);
  if (buf[4] != ' ' && d >= 2)
    buf[n++] = ' ';
  for (size_t k = d; k < 2; ++k)
    buf[n++] = ' ';
  std::memcpy(buf + n, digits, d);
  return n + d;
}

template <class V> const typename V::value_type &At(const V &v, int i) {
  static const typename V::value_type empty{};
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : empty;
}

// Lines written into a vector whose strings may hold earlier lines: their room is reused, so
// a save of a large structure allocates next to nothing per line.
class LineSink {
public:
  explicit LineSink(std::vector<std::string> &lines) : v(lines) {}
  std::string &push_back(std::string_view line) {
    std::string &s = Next();
    s.assign(line.data(), line.size());
    return s;
  }
  std::string &emplace_back(const char *text, size_t n) { return push_back({text, n}); }
  std::string &back() { return v[n - 1]; }
  size_t size() const { return n; }
  const std::string &operator[](size_t k) const { return v[k]; }
  void Finish() { v.resize(n); }

private:
  std::vector<std::string> &v;
  size_t n = 0;
  std::string &Next() {
    if (n == v.size())
      v.emplace_back();
    return v[n++];
  }
};

// The sof that the PART and AFIX lines written so far put in force: SHELXL gives it to every
// atom after such a line up to the next one of its kind, over the atom's own sof field; of a
// PART and an AFIX sof, the later line's rules.
class SofsInForce {
public:
  void Take(std::string_view l) {
    if (l.empty() || l[0] == ' ' || l[0] == '\t')
      return; // comments and continuations
    const bool part = KeyIs(l, "PART"), afix = KeyIs(l, "AFIX");
    if (!part && !afix)
      return;
    std::vector<std::string_view> items;
    std::string_view rest = l.substr(0, l.find('!'));
    for (size_t i = 0; (i = rest.find_first_not_of(" \t", i)) != std::string_view::npos;) {
      const size_t j = std::min(rest.find_first_of(" \t", i), rest.size());
      items.push_back(rest.substr(i, j - i));
      i = j;
    }
    // PART n sof; AFIX mn d sof U. A missing or zero sof leaves each atom its own.
    Given &g = part ? partSof : afixSof;
    const size_t at = part ? 2 : 3;
    double v = 0;
    g.Text.clear();
    if (items.size() > at && common::TryParseDouble(items[at], v) && v != 0) {
      g.Text = std::string(items[at]);
      g.Coded = v;
      g.Line = ++lines;
    }
  }
  // The sof of atom `i` of `set`, written right after the lines taken so far.
  SiteOccupancy Of(const Workspace &ws, int set, int i) const {
    const size_t k = static_cast<size_t>(i);
    const auto &codes = ws.ParamCodes[static_cast<size_t>(set)];
    const double own = set == 1 ? At(ws.AtomOcc, i) : At(ws.HOcc, i);
    SiteOccupancy o{EncodeParam(k < codes.size() ? codes[k][4] : 10.0, own), own, ""};
    const Given *g = partSof.Text.empty() ? nullptr : &partSof;
    if (!afixSof.Text.empty() && (!g || afixSof.Line > g->Line))
      g = &afixSof;
    if (!g)
      return o;
    try {
      o.Value = DecodeParam(g->Coded, ws.FvarValues, ws.FvarCount).Value;
    } catch (const common::ConversionError &) {
      return o; // no free variable of SHELXL's: the atom keeps its own
    }
    o.Written = g->Coded;
    if (g == &partSof)
      o.PartSof = g->Text;
    return o;
  }

private:
  struct Given {
    std::string Text; // empty while none is in force
    double Coded = 0;
    long Line = 0;
  };
  Given partSof, afixSof;
  long lines = 0;
};

class AtomListWriter {
public:
  AtomListWriter(const Workspace &w, LineSink &o) : ws(w), out(o) {}
  // Writes no atom line, refuses nothing, and records each atom's sof as SHELXL would read it
  // from the lines written.
  AtomListWriter(const Workspace &w, LineSink &o, SiteOccupancies &s) : ws(w), out(o), sofs(&s) {}

  void Write() {
    const int n = ws.AsymAtomCount, nh = ws.AsymHCount;
    std::vector<std::vector<int>> after(static_cast<size_t>(n) + 1);
    std::vector<int> first, last;
    for (int h = 1; h <= nh; ++h) {
      int a = At(ws.HAnchor, h);
      if (a == -1)
        first.push_back(h);
      else if (a >= 1 && a <= n)
        after[static_cast<size_t>(a)].push_back(h);
      else
        last.push_back(h);
    }
    for (int h : first)
      Hydrogen(h);
    for (int i = 1; i <= n; ++i) {
      NonH(i);
      for (int h : after[static_cast<size_t>(i)]) {
        // HFIX on the parent (group mark -1) replaces its riding H atoms: SHELXL builds them
        // anew, so writing the old ones too would double them.
        if (ws.HAfixGroup[static_cast<size_t>(h)] > 0 &&
            ws.AtomAfixGroup[static_cast<size_t>(i)] == -1)
          Replaced(h);
        else
          Hydrogen(h);
      }
    }
    for (int h : last)
      Hydrogen(h);
    Kept(ws.AtomListTail, 0);
    if (open != 0)
      out.push_back("AFIX  0");
  }

private:
  const Workspace &ws;
  LineSink &out;
  SiteOccupancies *sofs = nullptr;
  SofsInForce inForce;
  int part = 0, open = 0;
  bool atomWritten = false;

  void Emit(std::string_view l) {
    out.push_back(l);
    if (sofs)
      inForce.Take(l);
  }

  // The sof of an atom the dry run reaches; true when the run is dry.
  bool Recorded(int set, int i) {
    if (!sofs)
      return false;
    auto &v = (*sofs)[static_cast<size_t>(set)];
    if (static_cast<size_t>(i) >= v.size())
      v.resize(static_cast<size_t>(i) + 1);
    v[static_cast<size_t>(i)] = inForce.Of(ws, set, i);
    return true;
  }

  void Kept(const std::vector<std::string> &lines, int required) {
    for (const auto &l : lines) {
      Emit(l);
      if (l.empty() || l[0] == ' ')
        continue;
      // Without FVAR the header runs to the first atom line. A header ended by a peak grows
      // once the save drops the peak: a row behind it would then be read as a header row (a
      // CELL or ZERR would count, a PART would not), so only remarks may stand there.
      if (ws.Doc.NoFvarLine && !atomWritten && !sofs && l[0] != '\t' && !KeyIs(l, "REM"))
        throw common::CommandStopped(
            "\"" + common::TrimControl(l) +
            "\" stands between the peaks and the first atom of a file without FVAR: without "
            "the peaks it would be read as part of the header.  Nothing has been saved!");
      if (KeyIs(l, "PART"))
        part = SecondItemInt(l);
      if (KeyIs(l, "AFIX")) {
        if (SecondItemInt(l) == 0)
          open = 0;
        else
          open = required != 0 && At(ws.AfixLines, required) == l ? required : -1;
      }
    }
  }

  void Enter(int wantPart, int wantGroup) {
    if (wantGroup != open) {
      if (wantGroup == 0) {
        Emit("AFIX   0");
      } else {
        const std::string &l = At(ws.AfixLines, wantGroup);
        if (!l.empty())
          Emit(l);
        else
          Emit("AFIX " + At(ws.AfixCodes, wantGroup));
      }
      open = wantGroup;
    }
    if (auto l = PartLineBefore(wantPart, part))
      Emit(*l);
  }

  const std::string &CommentOf(int kind, int i) const {
    return At(ws.AtomComments[static_cast<size_t>(kind)], i);
  }

  // Writes the number written for parameter p into field[0, width); a save it does not fit
  // is refused.
  void Put(char *field, const std::array<double, 11> &codes, int set, int atom, int p, double value,
           int width) const {
    const double code = codes[static_cast<size_t>(p)];
    double w = EncodeParam(code, value);
    bool whole = true;
    const bool fits = AtomFieldInto(field, w, static_cast<size_t>(width), &whole);
    // A free or fixed value of 5 or more reads back as another code: fixed at value - 10, or
    // a free variable. The refusal names the number the file holds (15 for fixed at 5).
    if (fits && code == 0 && std::fabs(value) >= 5)
      throw common::CommandStopped(ItemName(set, atom, p) + " = " + common::FormatGeneral(w) +
                                   " would be read as a fixed or tied parameter: a free value "
                                   "must lie between -5 and 5.  Nothing has been saved!");
    if (fits && std::fabs(code) == 10 && std::fabs(value) >= 5)
      throw common::CommandStopped(ItemName(set, atom, p) + " = " + common::FormatGeneral(w) +
                                   " would not be read for certain as fixed at " +
                                   common::FormatGeneral(value) +
                                   ": a fixed value must lie between -5 and 5.  Nothing has "
                                   "been saved!");
    // A code that loses decimals reads back with another multiplier of its free variable.
    if (fits && whole)
      return;
    throw common::CommandStopped(ItemName(set, atom, p) + " = " + common::FormatGeneral(w) +
                                 " does not fit in its " + std::to_string(width) +
                                 " columns.  Nothing has been saved!");
  }

  // "C1: x", "H1: Uiso", for the messages that refuse a save.
  std::string ItemName(int set, int atom, int p) const {
    const size_t k = static_cast<size_t>(atom);
    return (set == 1 ? ws.AtomLabels[k] : ws.HLabels[k]) + ": " + ParameterName(ws, set, atom, p);
  }

  // The atom's line, or its two lines when anisotropic. A comment stays at the end of the
  // last line when the line keeps to 80 columns; otherwise it goes on a REM line of its own
  // just before the atom. The lines are made in place: this is what a save of a large
  // structure spends its time on.
  void AtomLines(int set, int i, const std::string &label, int sfac, const double *v, bool aniso) {
    if (Recorded(set, i))
      return;
    // A longer label would be cut: the file would name another atom, or two atoms alike.
    if (label.find_last_not_of(' ') + 1 > 5)
      throw common::CommandStopped(label + ": the label has more than the five characters its "
                                           "field holds.  Nothing has been saved!");
    const auto &codes = ws.ParamCodes[static_cast<size_t>(set)][static_cast<size_t>(i)];
    atomWritten = true;
    char buf[128];
    size_t n = LabelFieldInto(buf, label, sfac);
    for (int p = 1; p <= 4; ++p, n += 12)
      Put(buf + n, codes, set, i, p, v[p - 1], 12);
    Put(buf + n, codes, set, i, 5, v[4], 11);
    n += 11;
    const std::string &comment = CommentOf(set, i);
    if (aniso) {
      Put(buf + n, codes, set, i, 6, v[5], 11);
      n += 11;
      std::memcpy(buf + n, " = ", 3);
      n += 3;
      char second[64] = "     ";
      size_t m = 5;
      for (int p = 7; p <= 10; ++p, m += 11)
        Put(second + m, codes, set, i, p, v[p - 1], 11);
      bool fits = comment.empty() || m + 1 + comment.size() <= 80;
      if (!fits)
        out.push_back("REM " + comment);
      out.emplace_back(buf, n);
      out.emplace_back(second, m);
      if (fits && !comment.empty())
        out.back().append(" ").append(comment);
      return;
    }
    bool fits = comment.empty() || n + 1 + comment.size() <= 80;
    if (!fits)
      out.push_back("REM " + comment);
    out.emplace_back(buf, n);
    if (fits && !comment.empty())
      out.back().append(" ").append(comment);
  }

  void NonH(int i) {
    size_t k = static_cast<size_t>(i);
    int group = At(ws.AtomInGroup, i);
    if (k < ws.LinesBefore[1].size())
      Kept(ws.LinesBefore[1][k], group);
    Enter(ws.AtomPart[k], group);
    const double v[10] = {ws.FracX[1][k], ws.FracY[1][k], ws.FracZ[1][k], ws.AtomOcc[k],
                          ws.AtomU11[k],  ws.AtomU22[k],  ws.AtomU33[k],  ws.AtomU23[k],
                          ws.AtomU13[k],  ws.AtomU12[k]};
    AtomLines(1, i, ws.AtomLabels[k], ws.AtomElem[k], v, ws.AtomAniso[k] == 1);
  }

  // A riding H atom that is not written: the lines before it stay, but its AFIX line goes.
  void Replaced(int h) {
    size_t k = static_cast<size_t>(h);
    if (ws.LinesBefore[2].size() <= k)
      return;
    std::vector<std::string> kept;
    for (const auto &l : ws.LinesBefore[2][k])
      if (l.empty() || l[0] == ' ' || !KeyIs(l, "AFIX"))
        kept.push_back(l);
    Kept(kept, open);
    Recorded(2, h);
  }

  void Hydrogen(int h) {
    size_t k = static_cast<size_t>(h);
    int group = ws.HAfixGroup[k];
    if (k < ws.LinesBefore[2].size())
      Kept(ws.LinesBefore[2][k], group);
    Enter(ws.HPart[k], group);
    double v[10] = {ws.FracX[2][k], ws.FracY[2][k], ws.FracZ[2][k], ws.HOcc[k], ws.HUiso[k]};
    const bool aniso = At(ws.HAniso, h) == 1 && k < ws.HUaniso.size(); // refined anisotropically
    if (aniso)
      for (size_t u = 0; u < 5; ++u)
        v[5 + u] = ws.HUaniso[k][u];
    AtomLines(2, h, ws.HLabels[k], ws.HElem[k], v, aniso);
  }
};

std::string Numbered(int n) {
  return fmt::format("{:03d}", n);
}

bool Exists(const std::filesystem::path &p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

// The stamp: title in columns 1-49, date 53-71, backup number 73-75, "ORVA" 77-80.
std::string Stamped(const std::string &title, const std::string &date, int n) {
  std::string t = title.substr(0, 49);
  t.resize(49, ' ');
  std::string d = date.substr(0, 19);
  d.resize(19, ' ');
  return t + "   " + d + " " + Numbered(n) + " ORVA";
}

int FreeNumberFrom(const std::string &base, int start) {
  for (int n = start; n <= 999; ++n)
    if (!Exists(base + Numbered(n)))
      return n;
  for (int n = 0; n < start && n <= 999; ++n)
    if (!Exists(base + Numbered(n)))
      return n;
  return -1;
}

// The first free number after `n`, wrapping past 999 to 000, never `n` itself.
int FreeNumberAfter(const std::string &base, int n) {
  for (int k = 1; k <= 999; ++k) {
    int m = (n + k) % 1000;
    if (!Exists(base + Numbered(m)))
      return m;
  }
  return -1;
}

// A backup that could not be made: the save stops before the file on disk changes.
std::string SaveFailed(const std::filesystem::path &target, std::string cause) {
  if (!cause.empty() && cause.back() != '.')
    cause += '.';
  return "Cannot save \"" + common::ShownPath(target) + "\". " + cause +
         " The file on disk is unchanged.";
}

[[noreturn]] void NoFreeNumber(const std::string &base) {
  throw common::CommandStopped("No backup number from " + common::ShownPath(base + "000") + " to " +
                               common::ShownPath(base + "999") +
                               " is free.  Nothing has been saved!");
}

// Peaks are not written, so the next read finds its peaks from the last "Q1 " row among what
// is written. A row kept as it stood that is shaped like a peak from there on would come back
// as one: the save is refused.
void RefuseRowsReadBackAsPeaks(const LineSink &out, size_t from) {
  auto trimmed = [&](size_t k) { return common::TrimControlView(out[k]); };
  auto blankStart = [&](size_t k) {
    return !out[k].empty() && (out[k][0] == ' ' || out[k][0] == '\t');
  };
  std::vector<std::string_view> keyed(out.size());
  for (size_t k = 0; k < out.size(); ++k)
    if (!blankStart(k))
      keyed[k] = trimmed(k);
  const std::vector<bool> fragment = FragBlockRows(keyed);
  // A row that begins with a blank is a comment or a continuation, a row of a fragment block
  // a fragment's atom: never a peak.
  auto candidate = [&](size_t k) {
    const std::string &l = out[k];
    return !l.empty() && !blankStart(k) && !fragment[k] &&
           (l[0] == 'Q' || static_cast<unsigned char>(l[0]) < 33);
  };
  size_t q1 = out.size();
  for (size_t k = from; k < out.size(); ++k)
    if (candidate(k) && trimmed(k).substr(0, 3) == "Q1 ")
      q1 = k;
  for (size_t k = q1; k < out.size(); ++k)
    if (candidate(k) && IsPeakRowText(trimmed(k)))
      throw common::CommandStopped("\"" + std::string(trimmed(k)) +
                                   "\" would be read back as a peak, which the saved file "
                                   "does not hold.  Nothing has been saved!");
}

// The lines of the file; `title`, when given, stands in place of the first header line.
void InstructionFileLinesInto(const Workspace &ws, std::vector<std::string> &lines,
                              const std::string *title = nullptr) {
  LineSink out(lines);
  const auto &doc = ws.Doc;
  for (int m = 0; m < doc.HeaderCount; ++m) {
    const std::string &l = m == 0 && title ? *title : doc.HeaderLines[static_cast<size_t>(m)];
    if (!KeyIs(l, "FVAR"))
      out.push_back(l);
  }
  if (!doc.NoFvarLine)
    for (auto &l : FvarLines(ws.FvarValues, ws.FvarCount))
      out.push_back(l);
  const size_t atomsFrom = out.size();
  AtomListWriter(ws, out).Write();
  out.push_back(doc.TailLine);
  for (const auto &l : doc.TailContinuation) // a continued HKLF keeps its matrix
    out.push_back(l);
  out.push_back("END");
  if (!doc.NoFvarLine)
    RefuseRowsReadBackAsPeaks(out, atomsFrom);
  out.Finish();
}

} // namespace

std::string ParameterName(const Workspace &ws, int set, int atom, int p) {
  static const char *names[] = {"", "x", "y", "z", "sof", "U11", "U22", "U33", "U23", "U13", "U12"};
  if (p < 1 || p > 10)
    return "";
  const size_t k = static_cast<size_t>(atom);
  // An H atom can be anisotropic too: then its fifth item is U11 as well.
  const bool aniso =
      set == 1 ? At(ws.AtomAniso, atom) == 1 : At(ws.HAniso, atom) == 1 && k < ws.HUaniso.size();
  return p == 5 && !aniso ? "Uiso" : names[p];
}

std::vector<std::string> InstructionFileLines(const Workspace &ws) {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(ws.Doc.HeaderCount + 3 * ws.AsymAtomCount + ws.AsymHCount) +
              16);
  InstructionFileLinesInto(ws, out);
  return out;
}

SiteOccupancies OccupanciesAsRead(const Workspace &ws) {
  SiteOccupancies sofs;
  sofs[1].resize(static_cast<size_t>(std::max(ws.AsymAtomCount, 0)) + 1);
  sofs[2].resize(static_cast<size_t>(std::max(ws.AsymHCount, 0)) + 1);
  std::vector<std::string> scratch;
  LineSink out(scratch);
  AtomListWriter(ws, out, sofs).Write();
  return sofs;
}

std::optional<std::string> PartLineBefore(int wanted, int &current) {
  if (wanted == current)
    return std::nullopt;
  current = wanted;
  return "PART " + std::to_string(wanted);
}

std::string CurrentDateText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return fmt::format("{:04d}/{:02d}/{:02d} {:02d}:{:02d}:{:02d}", tm.tm_year + 1900, tm.tm_mon + 1,
                     tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string LongLabelWarning(const std::vector<std::string> &labels) {
  if (labels.empty())
    return "";
  std::string list;
  for (const auto &l : labels)
    list += (list.empty() ? "" : ", ") + l;
  return "These labels are longer than the four characters SHELXL accepts: " + list;
}

std::string SfacNumberRefusal(const Workspace &ws) {
  auto refusal = [&](const std::string &label, int sfac) {
    return fmt::format("{} carries the SFAC number {}, but the SFAC line names {} element(s).  "
                       "Nothing has been saved!",
                       common::TrimControl(label), sfac, ws.SfacCount);
  };
  for (int i = 1; i <= ws.AsymAtomCount; ++i) {
    const int e = At(ws.AtomElem, i);
    if (e < 1 || e > ws.SfacCount)
      return refusal(ws.AtomLabels[static_cast<size_t>(i)], e);
  }
  for (int h = 1; h <= ws.AsymHCount; ++h) {
    const int e = At(ws.HElem, h);
    if (e < 1 || e > ws.SfacCount)
      return refusal(ws.HLabels[static_cast<size_t>(h)], e);
  }
  return {};
}

std::string SavedNote(const SaveResult &r) {
  if (r.InsBackup.empty())
    return "";
  const std::string ins = r.Written.filename().string();
  const std::string kept = r.InsBackup.filename().string();
  if (r.Backup.empty()) // the result file could not move; a warning says why
    return ins + " has been saved. The " + ins + " that stood beside " +
           r.Opened.filename().string() + " is kept as " + kept + ".";
  return ins + " has been saved. " + r.Opened.filename().string() + " is kept as " +
         r.Backup.filename().string() + ", and the " + ins + " that stood beside it as " + kept +
         ".";
}

SaveResult SaveInstructionFile(Workspace &ws, const std::string &dateText) {
  namespace fs = std::filesystem;
  std::string current = ws.Paths.CurrentFileName.string();
  if (current.size() < 4 || ws.Doc.HeaderCount < 1)
    throw common::CommandStopped("No instruction file is open.");
  if (std::string refusal = SfacNumberRefusal(ws); !refusal.empty())
    throw common::CommandStopped(refusal);
  std::string ext3 = UpperAscii(current.substr(current.size() - 3));
  // The name without its extension, whatever its length, and the dot: "x.fdat" gives "x.".
  std::string base = common::SiblingPath(current, ".").string();
  std::string title = ws.Doc.HeaderLines[0];
  SaveResult result;
  fs::path target, backup, insBackup;
  int stampNumber = 0;
  bool insOrRes = ext3 == "INS" || ext3 == "RES";
  if (insOrRes) {
    int n = -1;
    int stamped = 0;
    bool hasStamp = title.size() >= 8 && title.compare(title.size() - 4, 4, "ORVA") == 0 &&
                    common::TryParseInt(title.substr(title.size() - 8, 3), stamped) &&
                    title.substr(title.size() - 8, 3).find(' ') == std::string::npos;
    if (hasStamp) {
      n = stamped + 1;
      while (n <= 999 && Exists(base + Numbered(n)))
        ++n;
      if (n > 999)
        n = FreeNumberFrom(base, 0); // wrap, looking for any free number
    } else {
      n = FreeNumberFrom(base, 0);
    }
    if (n < 0)
      NoFreeNumber(base);
    stampNumber = n;
    backup = base + Numbered(n);
    target = ext3 == "RES" ? common::SiblingPath(current, ".ins") : fs::path(current);
    if (ext3 == "RES" && Exists(target)) {
      // The .ins that stands beside the result file may hold edits made by hand.
      int m = FreeNumberAfter(base, n);
      if (m < 0)
        NoFreeNumber(base);
      insBackup = base + Numbered(m);
    }
  } else {
    int j = FreeNumberFrom(base, 0);
    if (j < 0)
      NoFreeNumber(base);
    stampNumber = j == 0 ? 0 : j - 1;
    backup = base + Numbered(j);
    target = base + "ins";
  }
  // The lines go into the strings of the buffer that the previous save replaced: a save
  // then allocates next to nothing per line.
  thread_local std::vector<std::string> spare;
  std::vector<std::string> lines;
  lines.swap(spare);
  // The model takes the stamped title only once saved.
  title = Stamped(title, dateText, stampNumber);
  InstructionFileLinesInto(ws, lines, &title);
  // The new file is whole on the disk before any name changes. The backup is a second name
  // of the old file, so until the rename replaces it in one step the old file stays under
  // its name; a result file goes to its backup only once the .ins stands.
  std::string bytes;
  size_t size = 0;
  for (const auto &l : lines)
    size += l.size() + 2;
  bytes.resize(size);
  char *at = bytes.data();
  for (const auto &l : lines) {
    std::memcpy(at, l.data(), l.size());
    at += l.size();
    *at++ = '\r';
    *at++ = '\n';
  }
  common::PendingFile pending(target, bytes);
  const fs::path previous = insOrRes ? fs::path(current) : target;
  const bool isRes = insOrRes && ext3 == "RES";
  // The file the new one replaces, and the backup that keeps it.
  fs::path replaced, keptAs;
  if (!isRes && Exists(previous)) {
    replaced = previous;
    keptAs = backup;
  } else if (isRes && !insBackup.empty() && Exists(target)) {
    replaced = target;
    keptAs = insBackup;
  }
  if (!replaced.empty()) {
    try {
      if (!common::LinkNoReplace(replaced, keptAs))
        NoFreeNumber(base);
    } catch (const common::FileError &e) {
      throw common::FileError(SaveFailed(target, e.what()));
    }
  }
  try {
    pending.Commit();
  } catch (const common::AppError &) {
    if (!replaced.empty())
      common::RemoveQuietly(keptAs); // a refused save leaves no new backup
    throw;
  }
  if (!replaced.empty())
    (isRes ? result.InsBackup : result.Backup) = keptAs;
  if (isRes && Exists(previous)) {
    try {
      if (common::RenameNoReplace(previous, backup))
        result.Backup = backup;
      else
        result.Warnings.push_back(
            common::ShownPath(target) + " has been saved, but " + common::ShownPath(previous) +
            " stays as it is: " + common::ShownPath(backup) + " exists already.");
    } catch (const common::AppError &e) {
      result.Warnings.push_back(common::ShownPath(target) + " has been saved, but " +
                                common::ShownPath(previous) + " could not be moved to " +
                                common::ShownPath(backup) + ": " + e.what());
    }
  }
  ws.Doc.HeaderLines[0] = title;
  ws.Paths.CurrentFileName = target;
  // The lines as written: what reading the file back gives.
  ws.Doc.FileBuffer.swap(lines);
  spare.swap(lines);
  const fs::path bak = common::SiblingPath(target, ".bak");
  try {
    common::PendingFile copy(bak, bytes);
    copy.Commit();
  } catch (const common::AppError &e) {
    result.Warnings.push_back(common::ShownPath(target) + " has been saved, but its copy " +
                              common::ShownPath(bak) + " could not be written: " + e.what());
  }
  common::RemoveStaleTemporaries(std::vector<fs::path>{target, bak});
  // Renumbered labels are padded to five characters: the blanks do not count.
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    if (common::TrimControl(ws.AtomLabels[static_cast<size_t>(i)]).size() > 4)
      result.LongLabels.push_back(common::TrimControl(ws.AtomLabels[static_cast<size_t>(i)]));
  for (int h = 1; h <= ws.AsymHCount; ++h)
    if (common::TrimControl(ws.HLabels[static_cast<size_t>(h)]).size() > 4)
      result.LongLabels.push_back(common::TrimControl(ws.HLabels[static_cast<size_t>(h)]));
  result.Written = target;
  result.Opened = current;
  return result;
}

} // namespace orva
