/*
 * Reads the settings files of the program folder into a Workspace: the 21-line graphics file into
 * ws.Graphics, elems.inf into the element table, and from that table the weight, radius and colour
 * of each SFAC element. AssignRadius matches against ws.ElementDefinitions as LoadElemsInfClick
 * left them. The last full parse of elems.inf is kept under a mutex together with the file's
 * stamp, and later opens share its rows while the stamp stays the same.
 */
#include "orva/model/settings_files.h"

#include "common/errors.h"
#include "common/file_ops.h"
#include "common/number_text.h"
#include "common/text_file.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>

namespace orva {
namespace fs = std::filesystem;

namespace {

constexpr int GraphicsLineCount = 21;
constexpr int ColorCount = 11;

std::string LineMessage(const std::string &file, int line, const std::string &what) {
  return file + ", line " + std::to_string(line) + ": " + what;
}

// Converts `text`, prefixing the conversion message with the file and line.
int IntAt(const std::string &text, const std::string &file, int line) {
  try {
    return common::ParseInt(text);
  } catch (const common::ConversionError &e) {
    throw common::ConversionError(LineMessage(file, line, e.what()));
  }
}

double DoubleAt(const std::string &text, const std::string &file, int line) {
  try {
    return common::ParseDouble(text);
  } catch (const common::ConversionError &e) {
    throw common::ConversionError(LineMessage(file, line, e.what()));
  }
}

} // namespace

const std::array<SizeRange, 11> &GraphicsSizeRanges() {
  static const std::array<SizeRange, 11> ranges{{{0, 0, 0},
                                                 {1, 10, 2},
                                                 {1, 100, 20},
                                                 {1, 10, 1},
                                                 {1, 10, 1},
                                                 {1, 10, 1},
                                                 {1, 10, 1},
                                                 {1, 10, 1},
                                                 {100, 400, 280},
                                                 {1, 30, 5},
                                                 {1, 50, 24}}};
  return ranges;
}

bool ParseColorText(std::string_view text, int &value) {
  // More than 8 digits is refused before summing, so v stays below 100,000,000 and cannot overflow
  // an int.
  if (text.empty() || text.size() > 8)
    return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + (c - '0');
  }
  if (v > MaxColorValue)
    return false;
  value = v;
  return true;
}

std::string ColorRangeMessage(const std::string &text) {
  return "'" + text + "' is not a colour: colours are whole numbers from 0 to " +
         std::to_string(MaxColorValue);
}

GraphicsSettings ReadGraphicsSettings(const fs::path &file, const std::string &shownName) {
  auto lines = common::ReadLines(file);
  GraphicsSettings g;
  for (int n = 1; n <= GraphicsLineCount; ++n) {
    if (n > static_cast<int>(lines.size()))
      throw common::ConversionError(
          LineMessage(shownName, n, "the line is missing (the file needs 21 lines)"));
    std::string text = common::TrimControl(lines[static_cast<size_t>(n - 1)]);
    // IntAt throws first for text that is no integer; a colour line that is an integer but signed,
    // or above MaxColorValue, then fails ParseColorText.
    int value = IntAt(text, shownName, n);
    if (n <= ColorCount) {
      if (!ParseColorText(text, value))
        throw common::ConversionError(LineMessage(shownName, n, ColorRangeMessage(text)));
      g.Colors[static_cast<size_t>(n)] = value;
      g.ColorTexts[static_cast<size_t>(n)] = text;
    } else {
      int k = n - ColorCount;
      const SizeRange &r = GraphicsSizeRanges()[static_cast<size_t>(k)];
      g.Sizes[static_cast<size_t>(k)] = std::clamp(value, r.Min, r.Max);
    }
  }
  return g;
}

void LoadGraphicsSettings(Workspace &ws) {
  fs::path file = ws.Paths.StartupDir / ws.Paths.GraphicsIniName;
  std::error_code ec;
  // Checked before reading, so a missing file stops the command with CommandStopped.
  if (!fs::is_regular_file(file, ec))
    throw common::CommandStopped(ws.Paths.GraphicsIniName + " does not exits!");
  ws.Graphics = ReadGraphicsSettings(file, ws.Paths.GraphicsIniName);
}

void LoadSettingsAndSize(Workspace &ws, const std::function<void(const std::string &)> &announce) {
  LoadGraphicsSettings(ws);
  LoadArrayLimits(ws.Paths.StartupDir, ws.Limits, announce);
  ws.Set_Array_MaxClick();
}

namespace {

// elems.inf as last read whole, with the stamp it had then: every open reads the
// element table, and parsing the file again costs more than opening a small structure.
struct ElemsSnapshot {
  std::string file;
  common::FileStamp stamp;
  SharedRows<ElementDefinition> rows;
  double peakRadius = 0;
};

// Held only to look up or replace the snapshot, never while the file is read, so two opens may
// both read it.
std::mutex elemsMutex;
std::optional<ElemsSnapshot> elemsSnapshot;

// A file written in the last seconds may be written again within the same tick of the file
// system's clock, leaving its stamp as it was: such a file is read anew until it is older.
bool SettledStamp(const common::FileStamp &stamp) {
  using namespace std::chrono;
  // writeSec and writeNsec are taken as a time since the system clock's epoch; a stamp more than 3
  // seconds old is settled.
  const auto written = system_clock::time_point(duration_cast<system_clock::duration>(
      seconds(stamp.writeSec) + nanoseconds(stamp.writeNsec)));
  return system_clock::now() - written > seconds(3);
}

void SetPeakRadius(Workspace &ws, double radius) {
  // Index 0 holds the peak radius; an empty table is given that one entry.
  if (ws.ElemRadii.empty())
    ws.ElemRadii.resize(1);
  ws.ElemRadii[0] = radius;
}

} // namespace

void LoadElemsInfClick(Workspace &ws) {
  // StartupDir / "elems.inf", without taking the folder's path apart at every open.
  std::string name = ws.Paths.StartupDir.native();
  // Adds the separator unless the folder already ends in '/'; an empty folder gives the bare name.
  if (!name.empty() && name.back() != '/')
    name += '/';
  name += "elems.inf";
  const std::optional<common::FileStamp> stamp = common::RegularFileStamp(name.c_str());
  if (!stamp)
    throw common::CommandStopped("elems.inf file does not exits!");
  {
    std::lock_guard lock(elemsMutex);
    // A hit needs the same path text and an equal stamp; copying the SharedRows shares the rows
    // instead of copying them.
    if (elemsSnapshot && elemsSnapshot->file == name && elemsSnapshot->stamp == *stamp) {
      ws.ElementDefinitions = elemsSnapshot->rows;
      SetPeakRadius(ws, elemsSnapshot->peakRadius);
      return;
    }
  }
  const fs::path file = name;
  auto lines = common::ReadLines(file);
  // Writing through this reference gives ws rows of its own when they were shared with the
  // snapshot or another model.
  auto &rows = ws.ElementDefinitions;
  // resize keeps the rows already there, so a field a short line does not reach keeps that row's
  // earlier text; the file's first line goes to row 1.
  rows.resize(lines.size() + 1);
  rows[0].Fields = {"Lab 1", "Lab 2", "Lab 3", "AW", "Radius", "Color Code"};
  // A short line keeps the fields it lacks from the rows before, so only a file of whole
  // lines gives the same rows every time.
  bool whole = true;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string &line = lines[k];
    auto &fields = rows[k + 1].Fields;
    size_t start = 0;
    for (size_t col = 0; col < fields.size(); ++col) {
      // Each field but the last ends at the next TAB; the last takes the rest of the line, further
      // TABs included.
      size_t tab = col + 1 < fields.size() ? line.find('\t', start) : std::string::npos;
      fields[col] = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      if (tab == std::string::npos) {
        // A line that runs out of TABs before its last field makes the file not whole, so its rows
        // are not cached.
        whole = whole && col + 1 == fields.size();
        break;
      }
      start = tab + 1;
    }
  }
  // The first line's radius is the bond radius of every peak.
  std::string first = rows.size() > 1 ? rows[1].Fields[4] : std::string();
  double peakRadius = DoubleAt(first, "elems.inf", 1);
  SetPeakRadius(ws, peakRadius);
  // Only whole files with a settled stamp are cached; the stored rows share their data with
  // ws.ElementDefinitions.
  if (whole && SettledStamp(*stamp)) {
    std::lock_guard lock(elemsMutex);
    elemsSnapshot = ElemsSnapshot{name, *stamp, rows, peakRadius};
  }
}

namespace {

// Symbols are one or two characters: compared in place, every open runs through the whole table.
bool SameText(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k])
      return false;
  return true;
}

} // namespace

void AssignRadius(Workspace &ws) {
  const std::vector<ElementDefinition> &rows = ws.ElementDefinitions.rows();
  // last is the smallest of SfacCount and each table's last index, so i stays inside all four
  // tables: SfacCount 5 with four ElemColors gives last 3.
  int last = std::min({ws.SfacCount, static_cast<int>(ws.SfacSymbols.size()) - 1,
                       static_cast<int>(ws.ElemWeights.size()) - 1,
                       static_cast<int>(ws.ElemRadii.size()) - 1,
                       static_cast<int>(ws.ElemColors.size()) - 1});
  for (int i = 1; i <= last; ++i) {
    auto &symbol = ws.SfacSymbols[static_cast<size_t>(i)];
    for (size_t r = 1; r < rows.size(); ++r) {
      const auto &f = rows[r].Fields;
      // A row matches on any of its first three fields, compared exactly.
      if (!SameText(symbol, f[0]) && !SameText(symbol, f[1]) && !SameText(symbol, f[2]))
        continue;
      int line = static_cast<int>(r);
      ws.ElemWeights[static_cast<size_t>(i)] = DoubleAt(f[3], "elems.inf", line);
      ws.ElemRadii[static_cast<size_t>(i)] = DoubleAt(f[4], "elems.inf", line);
      ws.ElemColors[static_cast<size_t>(i)] = IntAt(f[5], "elems.inf", line);
      // The symbol changes inside the row loop, so rows after the first match are compared with
      // the upper-cased spelling of at most two characters.
      symbol = common::UpperAscii(symbol).substr(0, 2);
    }
  }
}

} // namespace orva
