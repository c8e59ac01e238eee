// The instruction editor's lines: a file as it is on disk, edited row by row and written back
// with its ".bak" copy. The model is not touched; it sees the changes at the next open.
#pragma once
#include "common/text_file.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace orva {

// The lines of the file, untrimmed (continuation lines keep their leading blanks).
std::vector<std::string> LoadEditorLines(const std::filesystem::path &file);

// The row selected first: the one after the last line whose first four characters,
// upper-cased, are "L.S." or "CGLS", row 11 when there is none; kept inside the lines.
int InitialEditorRow(const std::vector<std::string> &lines);

// The ".bak" companion of a name: its extension replaced by ".bak", or ".bak" appended to a
// name without one (never a bare ".bak" or a cut name).
std::filesystem::path BakNameFor(const std::filesystem::path &name);

// The keyword buttons and the line each inserts.
struct EditorKeyword {
  const char *caption;
  const char *line;
};
extern const std::array<EditorKeyword, 7> EditorKeywords;

// Row commands on row r (0-based); each keeps at least one row. Out-of-range rows do nothing.
void ApplyEditorRow(std::vector<std::string> &lines, int r, const std::string &text);
// A new row r holding `text`; rows r .. end move down one row.
void InsertEditorRow(std::vector<std::string> &lines, int r, const std::string &text);
// A keyword button's line into row r, as InsertEditorRow; a TEMP line replaces the first TEMP
// line before FVAR instead and removes the others there. Returns the row of the line, -1 when
// nothing changed.
int InsertEditorKeyword(std::vector<std::string> &lines, int r, const std::string &text);
// Rows after r move up one row; the last row is lost. The only row is emptied instead.
void DeleteEditorRow(std::vector<std::string> &lines, int r);
// Rows r - 1 and r, or r and r + 1, trade places; false when there is no such row.
bool MoveEditorRowUp(std::vector<std::string> &lines, int r);
bool MoveEditorRowDown(std::vector<std::string> &lines, int r);

// The line ends of a file and whether its last line has one (CR LF and a final one for a file
// that does not exist yet).
struct EditorStyle {
  common::LineEnd lineEnd = common::LineEnd::CrLf;
  bool finalLineEnd = true;
};
EditorStyle EditorStyleOf(const std::filesystem::path &file);

// Writes the lines to `file` and to its ".bak" companion in `style`, each through a temporary
// file renamed into place, so a failed write leaves the old file whole. Throws FileError.
void SaveEditorLines(const std::filesystem::path &file, const std::vector<std::string> &lines,
                     const EditorStyle &style = {});

} // namespace orva
