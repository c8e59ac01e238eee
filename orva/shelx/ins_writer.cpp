#include "orva/shelx/ins_writer.h"

#include "common/errors.h"
#include "common/file_ops.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/free_variables.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <iterator>
#include <optional>

namespace orva {
namespace {

using common::UpperAscii;

std::string Key4(std::string_view s) {
  return UpperAscii(s.substr(0, 4));
}

int SecondItemInt(std::string_view line) {
  std::string s(line);
  size_t p = s.find_first_of(" \t");
  if (p == std::string::npos)
    return 0;
  size_t q = s.find_first_not_of(" \t", p);
  if (q == std::string::npos)
    return 0;
  size_t r = s.find_first_of(" \t!", q);
  int v = 0;
  common::TryParseInt(s.substr(q, r == std::string::npos ? r : r - q), v);
  return v;
}

// A number in its field, always with a blank before it so fields never fuse: six decimals,
// fewer when the number is too wide for them; nothing when even one decimal does not fit.
std::optional<std::string> Field(double v, int width) {
  if (!std::isfinite(v))
    return std::nullopt;
  const size_t w = static_cast<size_t>(width);
  for (int decimals = 6; decimals >= 1; --decimals) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
      continue;
    size_t n = static_cast<size_t>(r.ptr - buf);
    if (n < w)
      return std::string(w - n, ' ') + std::string(buf, n);
  }
  return std::nullopt;
}

std::string LabelField(const std::string &label, int sfac) {
  std::string l = label.substr(0, 5);
  l.resize(5, ' ');
  std::string n = fmt::format("{:>2}", sfac);
  if (l.back() != ' ' && n[0] != ' ')
    l += ' ';
  return l + n;
}

template <class V> const typename V::value_type &At(const V &v, int i) {
  static const typename V::value_type empty{};
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : empty;
}

class AtomListWriter {
public:
  AtomListWriter(const Workspace &w, std::vector<std::string> &o) : ws(w), out(o) {}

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
  std::vector<std::string> &out;
  int part = 0, open = 0;

  void Kept(const std::vector<std::string> &lines, int required) {
    for (const auto &l : lines) {
      out.push_back(l);
      if (l.empty() || l[0] == ' ')
        continue;
      std::string k = Key4(l);
      if (k == "PART")
        part = SecondItemInt(l);
      if (k == "AFIX") {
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
        out.push_back("AFIX   0");
      } else {
        const std::string &l = At(ws.AfixLines, wantGroup);
        out.push_back(!l.empty() ? l : "AFIX " + At(ws.AfixCodes, wantGroup));
      }
      open = wantGroup;
    }
    if (auto l = PartLineBefore(wantPart, part))
      out.push_back(*l);
  }

  const std::string &CommentOf(int kind, int i) const {
    return At(ws.AtomComments[static_cast<size_t>(kind)], i);
  }

  // A comment stays at the end of the atom's last line when the line keeps to 80 columns;
  // otherwise it goes on a REM line of its own just before the atom.
  bool CommentFits(const std::string &last, const std::string &comment) const {
    return comment.empty() || last.size() + 1 + comment.size() <= 80;
  }
  static std::string WithComment(const std::string &line, const std::string &comment) {
    return comment.empty() ? line : line + " " + comment;
  }

  // The number written for parameter p, in its field; a save it does not fit is refused.
  std::string Put(int set, int atom, int p, double value, int width) const {
    double w = EncodeParam(
        ws.ParamCodes[static_cast<size_t>(set)][static_cast<size_t>(atom)][static_cast<size_t>(p)],
        value);
    if (auto f = Field(w, width))
      return *f;
    static const char *nonH[] = {"",    "x",   "y",   "z",   "sof", "U11",
                                 "U22", "U33", "U23", "U13", "U12"};
    static const char *hydrogen[] = {"", "x", "y", "z", "sof", "Uiso"};
    size_t k = static_cast<size_t>(atom);
    bool iso = set == 1 && ws.AtomAniso[k] != 1;
    std::string item = set == 2 || (iso && p == 5) ? hydrogen[p] : nonH[p];
    throw common::CommandStopped((set == 1 ? ws.AtomLabels[k] : ws.HLabels[k]) + ": " + item +
                                 " = " + common::FormatGeneral(w) + " does not fit in its " +
                                 std::to_string(width) + " columns.  Nothing has been saved!");
  }

  void NonH(int i) {
    size_t k = static_cast<size_t>(i);
    int group = At(ws.AtomInGroup, i);
    Kept(ws.LinesBefore[1].size() > k ? ws.LinesBefore[1][k] : std::vector<std::string>{}, group);
    Enter(ws.AtomPart[k], group);
    const double v[10] = {ws.FracX[1][k], ws.FracY[1][k], ws.FracZ[1][k], ws.AtomOcc[k],
                          ws.AtomU11[k],  ws.AtomU22[k],  ws.AtomU33[k],  ws.AtomU23[k],
                          ws.AtomU13[k],  ws.AtomU12[k]};
    std::string line = LabelField(ws.AtomLabels[k], ws.AtomElem[k]);
    for (int p = 1; p <= 4; ++p)
      line += Put(1, i, p, v[p - 1], 12);
    const std::string &comment = CommentOf(1, i);
    if (ws.AtomAniso[k] == 1) {
      line += Put(1, i, 5, v[4], 11) + Put(1, i, 6, v[5], 11) + " = ";
      std::string second = "     ";
      for (int p = 7; p <= 10; ++p)
        second += Put(1, i, p, v[p - 1], 11);
      bool fits = CommentFits(second, comment);
      if (!fits)
        out.push_back("REM " + comment);
      out.push_back(line);
      out.push_back(fits ? WithComment(second, comment) : second);
    } else {
      line += Put(1, i, 5, v[4], 11);
      if (!CommentFits(line, comment)) {
        out.push_back("REM " + comment);
        out.push_back(line);
      } else {
        out.push_back(WithComment(line, comment));
      }
    }
  }

  // A riding H atom that is not written: the lines before it stay, but its AFIX line goes.
  void Replaced(int h) {
    size_t k = static_cast<size_t>(h);
    if (ws.LinesBefore[2].size() <= k)
      return;
    std::vector<std::string> kept;
    for (const auto &l : ws.LinesBefore[2][k])
      if (l.empty() || l[0] == ' ' || Key4(l) != "AFIX")
        kept.push_back(l);
    Kept(kept, open);
  }

  void Hydrogen(int h) {
    size_t k = static_cast<size_t>(h);
    int group = ws.HAfixGroup[k];
    Kept(ws.LinesBefore[2].size() > k ? ws.LinesBefore[2][k] : std::vector<std::string>{}, group);
    Enter(ws.HPart[k], group);
    const double v[5] = {ws.FracX[2][k], ws.FracY[2][k], ws.FracZ[2][k], ws.HOcc[k], ws.HUiso[k]};
    std::string line = LabelField(ws.HLabels[k], ws.HElem[k]);
    for (int p = 1; p <= 4; ++p)
      line += Put(2, h, p, v[p - 1], 12);
    const std::string &comment = CommentOf(2, h);
    if (At(ws.HAniso, h) == 1 && k < ws.HUaniso.size()) { // an H refined anisotropically
      const auto &u = ws.HUaniso[k];
      line += Put(2, h, 5, v[4], 11) + Put(2, h, 6, u[0], 11) + " = ";
      std::string second = "     ";
      for (int p = 7; p <= 10; ++p)
        second += Put(2, h, p, u[static_cast<size_t>(p - 6)], 11);
      bool fits = CommentFits(second, comment);
      if (!fits)
        out.push_back("REM " + comment);
      out.push_back(line);
      out.push_back(fits ? WithComment(second, comment) : second);
      return;
    }
    line += Put(2, h, 5, v[4], 11);
    if (!CommentFits(line, comment)) {
      out.push_back("REM " + comment);
      out.push_back(line);
    } else {
      out.push_back(WithComment(line, comment));
    }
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

[[noreturn]] void NoFreeNumber(const std::string &base) {
  throw common::CommandStopped("No backup number from " + common::ShownPath(base + "000") + " to " +
                               common::ShownPath(base + "999") +
                               " is free.  Nothing has been saved!");
}

} // namespace

std::vector<std::string> InstructionFileLines(const Workspace &ws) {
  std::vector<std::string> out;
  const auto &doc = ws.Doc;
  for (int m = 0; m < doc.HeaderCount; ++m) {
    const std::string &l = doc.HeaderLines[static_cast<size_t>(m)];
    std::string k = Key4(l);
    if (k == "FVAR")
      continue;
    out.push_back(l);
  }
  if (!doc.NoFvarLine)
    for (auto &l : FvarLines(ws.FvarValues, ws.FvarCount))
      out.push_back(l);
  AtomListWriter(ws, out).Write();
  out.push_back(doc.TailLine);
  for (const auto &l : doc.TailContinuation) // a continued HKLF keeps its matrix
    out.push_back(l);
  out.push_back("END");
  return out;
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

SaveResult SaveInstructionFile(Workspace &ws, const std::string &dateText) {
  namespace fs = std::filesystem;
  std::string current = ws.Paths.CurrentFileName.string();
  if (current.size() < 4 || ws.Doc.HeaderCount < 1)
    throw common::CommandStopped("No instruction file is open.");
  std::string ext3 = UpperAscii(current.substr(current.size() - 3));
  std::string base = current.substr(0, current.size() - 3); // ends in the dot
  std::string title = ws.Doc.HeaderLines[0];
  SaveResult result;
  fs::path target, backup;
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
    target = ext3 == "RES" ? fs::path(current.substr(0, current.size() - 4) + ".ins")
                           : fs::path(current);
  } else {
    int j = FreeNumberFrom(base, 0);
    if (j < 0)
      NoFreeNumber(base);
    stampNumber = j == 0 ? 0 : j - 1;
    backup = base + Numbered(j);
    target = base + "ins";
  }
  std::vector<std::string> lines;
  {
    // The stamped title goes into the lines first; the model takes it only once saved.
    std::string &held = ws.Doc.HeaderLines[0];
    std::string saved = held;
    held = Stamped(title, dateText, stampNumber);
    std::string stampedTitle = held;
    lines = InstructionFileLines(ws);
    held = saved;
    title = stampedTitle;
  }
  // The new file is whole on the disk before any name changes. The backup is a second name
  // of the old file, so until the rename replaces it in one step the old file stays under
  // its name; a result file goes to its backup only once the .ins stands.
  std::string bytes;
  for (const auto &l : lines)
    bytes += l + "\r\n";
  common::PendingFile pending(target, bytes);
  const fs::path previous = insOrRes ? fs::path(current) : target;
  const bool isRes = insOrRes && ext3 == "RES";
  bool linked = false;
  if (!isRes && Exists(previous)) {
    if (!common::LinkNoReplace(previous, backup))
      NoFreeNumber(base);
    linked = true;
  }
  try {
    pending.Commit();
  } catch (const common::AppError &) {
    if (linked)
      common::RemoveQuietly(backup); // a refused save leaves no new backup
    throw;
  }
  if (linked)
    result.Backup = backup;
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
  ws.Doc.FileBuffer = std::move(lines);
  std::string t = target.string();
  const fs::path bak = t.substr(0, t.size() - 4) + ".bak";
  try {
    common::PendingFile copy(bak, bytes);
    copy.Commit();
  } catch (const common::AppError &e) {
    result.Warnings.push_back(common::ShownPath(target) + " has been saved, but its copy " +
                              common::ShownPath(bak) + " could not be written: " + e.what());
  }
  common::RemoveStaleTemporaries(target);
  // Renumbered labels are padded to five characters: the blanks do not count.
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    if (common::TrimControl(ws.AtomLabels[static_cast<size_t>(i)]).size() > 4)
      result.LongLabels.push_back(common::TrimControl(ws.AtomLabels[static_cast<size_t>(i)]));
  for (int h = 1; h <= ws.AsymHCount; ++h)
    if (common::TrimControl(ws.HLabels[static_cast<size_t>(h)]).size() > 4)
      result.LongLabels.push_back(common::TrimControl(ws.HLabels[static_cast<size_t>(h)]));
  result.Written = target;
  return result;
}

} // namespace orva
