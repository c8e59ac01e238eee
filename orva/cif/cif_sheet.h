// The CIF being built in the CIF editor: one row per line with a mark, and the editor's file names.
#pragma once
#include "common/text_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orva {

struct CifRow {
  std::string mark; // "", "SHELX", "Rigaku", "temp_read", "Check", "OMIT", "ORVA"
  std::string text;
  bool operator==(const CifRow &) const = default;
};
using CifSheet = std::vector<CifRow>;

// The four file names the editor keeps for the life of the process.
struct CifPaths {
  std::filesystem::path TemplatePath, ShelxlCifPath, CifOdPath, OutputCifPath;
};

// Up to 20 tokens of one line.
struct CifTokens {
  std::vector<std::string> tokens;
  int count() const { return static_cast<int>(tokens.size()); }
};

extern const char *const kTemplateMissing;
extern const char *const kLineTooLong;
extern const char *const kCifWritten;         // followed by the full name
extern const char *const kCifNotWrittenStart; // followed by the fault and the file kept

// Trimmed of characters below code 33 at both ends.
std::string CifTrim(const std::string &text);

// The template's lines as sheet rows with empty marks; throws CommandStopped with
// kTemplateMissing when the file does not exist.
CifSheet LoadTemplate(const std::filesystem::path &path);
// Rows of a file, all marks empty (the right grid).
CifSheet LoadPlain(const std::filesystem::path &path);

// Whether a row is left out when saving: its trimmed mark is exactly "OMIT".
bool IsOmitted(const CifRow &row);
// The lines that are saved, in row order, and the row of each when `rows` is given.
std::vector<std::string> SavedLines(const CifSheet &sheet, std::vector<int> *rows = nullptr);
// Writes the saved lines with the given line ends; returns the message naming the file. Lines
// that would not read back to their items (see CifReadBackFault) are not written: throws
// CommandStopped naming the fault, and the file stays as it was.
std::string SaveSheet(const CifSheet &sheet, const std::filesystem::path &path,
                      common::LineEnd end = common::LineEnd::CrLf);
// The line ends of a file: LF when its first line ends in a bare LF, else CR LF.
common::LineEnd LineEndOf(const std::filesystem::path &path);

// Double click: "OMIT" becomes "ORVA", any other mark "OMIT".
void ToggleOmit(CifRow &row);

// Form36 "Update": the trimmed text is stored, cut to 80 characters with a message when longer.
// Returns the message, empty when the text fitted.
std::string UpdateLine(CifRow &row, const std::string &edited);

// Print lines "mark | text" from the first row, ending before the "_shelx_hkl_file" row.
std::vector<std::string> PrintLines(const CifSheet &sheet);

// Splits a trimmed line at every blank that follows a non-blank; at most 20 tokens.
CifTokens Decode(const std::string &line);

} // namespace orva
