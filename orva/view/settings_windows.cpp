/*
 * Builds the graphics settings lines and elems.inf, tells whether a chosen settings file lies in
 * the program folder, and applies one edited cell of the element table to the workspace. Every
 * colour text is checked before any line is returned, so a bad colour stops the save before a file
 * is touched. ApplyElementCell parses first and writes the cell only after parsing passes.
 */
#include "orva/view/settings_windows.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/model/settings_files.h"

namespace orva {
namespace fs = std::filesystem;

std::vector<std::string> GraphicsSettingsLines(const std::array<std::string, 12> &colorTexts,
                                               const std::array<int, 11> &sizes) {
  std::vector<std::string> lines;
  // Index 0 of both arrays is never written: the colours run 1..11 and the sizes 1..10.
  for (size_t n = 1; n <= 11; ++n) {
    // A file the next open cannot read is never written.
    int value = common::ParseInt(colorTexts[n]);
    // ParseInt rejects text that is no number; ParseColorText then turns away a number outside the
    // colour range.
    if (!ParseColorText(colorTexts[n], value))
      throw common::ConversionError(ColorRangeMessage(colorTexts[n]));
    lines.push_back(colorTexts[n]);
  }
  for (size_t n = 1; n <= 10; ++n)
    lines.push_back(std::to_string(sizes[n]));
  return lines;
}

void SaveGraphicsSettingsFile(const fs::path &startupDir, const std::string &name,
                              const std::vector<std::string> &lines) {
  common::WriteLines(startupDir / name, lines);
}

std::string SettingsFileName(const fs::path &chosen) {
  return chosen.filename().string();
}

bool InProgramFolder(const fs::path &chosen, const fs::path &startupDir) {
  std::error_code ec;
  // weakly_canonical resolves "." and ".." so that differently written paths to the same folder
  // compare equal.
  fs::path folder = fs::weakly_canonical(fs::absolute(chosen, ec).parent_path(), ec);
  fs::path program = fs::weakly_canonical(fs::absolute(startupDir, ec), ec);
  return !ec && folder == program;
}

std::vector<std::string> ElemsInfLines(const std::vector<ElementDefinition> &rows) {
  std::vector<std::string> lines;
  // Row 0, the headings row, is not written. Fields are joined by TAB with no TAB after the last
  // one.
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto &f = rows[r].Fields;
    std::string line;
    for (size_t c = 0; c < f.size(); ++c) {
      line += f[c];
      if (c + 1 < f.size())
        line += '\t';
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void SaveElemsInf(const fs::path &startupDir, const std::vector<ElementDefinition> &rows) {
  common::WriteLines(startupDir / "elems.inf", ElemsInfLines(rows));
}

ElementDefinition NewElementRow() {
  return {{"NewElm1", "NewElm2", "NewElm3", "200", "1.2", "0"}};
}

void ApplyElementCell(Workspace &ws, int row, int column, const std::string &text) {
  // The row and column are checked before anything changes, and the workspace is left untouched
  // when they fail.
  if (row < 1 || row >= static_cast<int>(ws.ElementDefinitions.size()) || column < Lab1 ||
      column > ColorCode)
    throw common::CommandStopped("Select a cell of the element table first.");
  double radius = 0;
  // A parse that throws here leaves the cell as it was, because the write comes after it. The
  // weight is parsed only as a check.
  if (column == AtomicWeight || column == Radius)
    radius = common::ParseDouble(text);
  else if (column == ColorCode) {
    int color = common::ParseInt(text); // the platform's message for a text that is no number
    if (!ParseColorText(text, color))
      throw common::ConversionError(ColorRangeMessage(text));
  }
  ws.ElementDefinitions[static_cast<size_t>(row)].Fields[static_cast<size_t>(column)] = text;
  // Only the radius of row 1 is mirrored into ElemRadii[0]; the slot is created when the list is
  // empty.
  if (row == 1 && column == Radius) {
    if (ws.ElemRadii.empty())
      ws.ElemRadii.resize(1);
    ws.ElemRadii[0] = radius;
  }
}

} // namespace orva
