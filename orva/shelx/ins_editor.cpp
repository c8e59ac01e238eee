/*
 * Edits an instruction file as a plain vector of lines. LoadEditorLines reads the lines and
 * InitialEditorRow picks the first selected row. The row commands change the vector in place and
 * ignore rows that are out of range. EditorStyleOf takes the file's line ends before
 * SaveEditorLines writes the lines to the file and then to its ".bak" companion.
 */
#include "orva/shelx/ins_editor.h"

#include "common/errors.h"
#include "common/text_file.h"
#include "orva/shelx/job_commands.h"
#include "orva/shelx/text_editor.h"

namespace orva {

// Each pair holds the button caption and the line that button inserts; a TEMP line goes through
// InsertEditorKeyword's merge with the header's TEMP lines.
const std::array<EditorKeyword, 7> EditorKeywords{{{"ACTA", "ACTA"},
                                                   {"BOND", "BOND"},
                                                   {"All Aniso", "ANIS"},
                                                   {"SPEC", "SPEC 0.2"},
                                                   {"TEMP (dC)", "TEMP 23"},
                                                   {"BOND $H", "BOND $H"},
                                                   {"CONF", "CONF"}}};

std::vector<std::string> LoadEditorLines(const std::filesystem::path &file) {
  return common::ReadLines(file);
}

int InitialEditorRow(const std::vector<std::string> &lines) {
  // Starting at 10 makes row 11 the default. The loop never breaks, so the last L.S./CGLS line
  // wins: with L.S. at row 3 of 8 lines the result is 4.
  int last = 10;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string head = common::UpperAscii(lines[i].substr(0, 4));
    if (head == "L.S." || head == "CGLS")
      last = static_cast<int>(i);
  }
  int row = last + 1;
  // The result is clamped to the last row: for 5 lines with no L.S. it is 4. An empty list gives
  // 0.
  int maxRow = lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
  return row > maxRow ? maxRow : row;
}

std::filesystem::path BakNameFor(const std::filesystem::path &name) {
  return common::SiblingPath(name, ".bak");
}

namespace {
bool Inside(const std::vector<std::string> &lines, int r) {
  return r >= 0 && r < static_cast<int>(lines.size());
}
} // namespace

void ApplyEditorRow(std::vector<std::string> &lines, int r, const std::string &text) {
  if (Inside(lines, r))
    lines[static_cast<size_t>(r)] = text;
}

void InsertEditorRow(std::vector<std::string> &lines, int r, const std::string &text) {
  // r may equal the size, which appends the new row after the last one.
  if (r < 0 || r > static_cast<int>(lines.size()))
    return;
  lines.insert(lines.begin() + r, text);
}

int InsertEditorKeyword(std::vector<std::string> &lines, int r, const std::string &text) {
  if (IsTempLine(text)) {
    // The header's TEMP lines (those before FVAR) become one, where the first stood.
    int first = -1;
    // The scan stops at the first FVAR line. After an erase i stays the same, because the next
    // line has moved into slot i. For example, with TEMP at rows 2 and 5, row 2 takes the text,
    // row 5 is removed and 2 is returned. With no TEMP line the plain insert below runs.
    for (size_t i = 0; i < lines.size();) {
      if (common::UpperAscii(lines[i].substr(0, 4)) == "FVAR")
        break;
      if (!IsTempLine(lines[i])) {
        ++i;
      } else if (first < 0) {
        lines[i] = text;
        first = static_cast<int>(i++);
      } else {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    if (first >= 0)
      return first;
  }
  if (r < 0 || r > static_cast<int>(lines.size()))
    return -1;
  InsertEditorRow(lines, r, text);
  return r;
}

void DeleteEditorRow(std::vector<std::string> &lines, int r) {
  if (!Inside(lines, r))
    return;
  // The last remaining row is cleared rather than erased, so at least one row always stays.
  if (lines.size() == 1)
    lines[0].clear();
  else
    lines.erase(lines.begin() + r);
}

bool MoveEditorRowUp(std::vector<std::string> &lines, int r) {
  if (!Inside(lines, r) || r == 0)
    return false;
  std::swap(lines[static_cast<size_t>(r) - 1], lines[static_cast<size_t>(r)]);
  return true;
}

bool MoveEditorRowDown(std::vector<std::string> &lines, int r) {
  // Inside(lines, r + 1) rejects the last row. The r < 0 test rejects r = -1, for which r + 1 = 0
  // would pass.
  if (!Inside(lines, r + 1) || r < 0)
    return false;
  std::swap(lines[static_cast<size_t>(r)], lines[static_cast<size_t>(r) + 1]);
  return true;
}

EditorStyle EditorStyleOf(const std::filesystem::path &file) {
  std::error_code ec;
  // A missing path, a path that is not a regular file, or a filesystem error (caught in ec) gives
  // the default CR LF style with a final line end.
  if (!std::filesystem::is_regular_file(file, ec))
    return {};
  EditorText text = LoadEditorText(file);
  return {text.lineEnd, text.file.finalLineEnd};
}

void SaveEditorLines(const std::filesystem::path &file, const std::vector<std::string> &lines,
                     const EditorStyle &style) {
  // An empty path or one without a file name is refused before anything is written.
  if (file.empty() || !file.has_filename())
    throw common::FileError("Cannot create file \"" + common::ShownPath(file) + "\"");
  common::WriteLines(file, lines, style.lineEnd, style.finalLineEnd);
  // The ".bak" copy is written second, so if the main write throws, the ".bak" copy is not
  // written.
  common::WriteLines(BakNameFor(file), lines, style.lineEnd, style.finalLineEnd);
}

} // namespace orva
