/*
 * Holds the CIF editor's sheet of marked rows. It loads the template or a plain file into rows,
 * changes single rows through the omit toggle and line update, and saves every row not marked
 * OMIT. Before saving, the lines are read back through CifReadBackFault, so a refused CIF leaves
 * the old file untouched. LineEndOf gives a file's existing line ends so a save can keep them,
 * while PrintLines and Decode serve printing and splitting one line into words.
 */
#include "orva/cif/cif_sheet.h"

#include <fstream>

#include "common/errors.h"
#include "common/text_file.h"
#include "orva/cif/cif_tokens.h"

namespace orva {

const char *const kTemplateMissing =
    "Place an appropriate template CIF file inside the Orva folder. The name of file must be "
    "\"template.cif\"! Remind that this file was provided within the Orva folder when the folder "
    "was unzipped!!";
const char *const kLineTooLong =
    "The line you updated had more than 80 characters! Please revise it!!";
const char *const kCifWritten = "A new cif file written into a file: ";
const char *const kCifNotWrittenStart = "The new CIF is not written, since CIF readers would "
                                        "refuse it: ";

std::string CifTrim(const std::string &text) {
  return common::TrimControl(text);
}

CifSheet LoadPlain(const std::filesystem::path &path) {
  CifSheet sheet;
  for (auto &line : common::ReadLines(path))
    sheet.push_back({"", std::move(line)});
  return sheet;
}

// is_regular_file with an error_code returns false instead of throwing, so a missing path, an
// unreadable one or a directory named like the template all stop the command with
// kTemplateMissing.
CifSheet LoadTemplate(const std::filesystem::path &path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw common::CommandStopped(kTemplateMissing);
  return LoadPlain(path);
}

bool IsOmitted(const CifRow &row) {
  return CifTrim(row.mark) == "OMIT";
}

std::vector<std::string> SavedLines(const CifSheet &sheet, std::vector<int> *rows) {
  std::vector<std::string> out;
  out.reserve(sheet.size());
  for (size_t r = 0; r < sheet.size(); ++r)
    if (!IsOmitted(sheet[r])) {
      out.push_back(sheet[r].text);
      if (rows)
        rows->push_back(static_cast<int>(r));
    }
  return out;
}

std::string SaveSheet(const CifSheet &sheet, const std::filesystem::path &path,
                      common::LineEnd end) {
  std::vector<int> rows; // a fault names the row as the editor shows it
  std::vector<std::string> lines = SavedLines(sheet, &rows);
  // Read back before the file is replaced: a CIF that readers refuse is never written.
  if (std::string fault = CifReadBackFault(lines, rows); !fault.empty())
    throw common::CommandStopped(kCifNotWrittenStart + fault + ". The file \"" +
                                 common::ShownPath(path) + "\" stays as it was.");
  common::WriteLines(path, lines, end);
  return kCifWritten + std::filesystem::absolute(path).string();
}

// Only the first 4096 bytes are looked at; when they hold no LF, or nothing could be read, the
// result is CR LF. "a\nb" gives Lf, "a\r\nb" gives CrLf.
common::LineEnd LineEndOf(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  size_t lf = head.find('\n');
  return lf != std::string::npos && (lf == 0 || head[lf - 1] != '\r') ? common::LineEnd::Lf
                                                                      : common::LineEnd::CrLf;
}

void ToggleOmit(CifRow &row) {
  row.mark = common::UpperAscii(CifTrim(row.mark)) == "OMIT" ? "ORVA" : "OMIT";
}

std::string UpdateLine(CifRow &row, const std::string &edited) {
  std::string text = CifTrim(edited);
  // The row still takes the first 80 characters of the trimmed text; the message is only returned
  // for the caller to show.
  if (text.size() > 80) {
    row.text = text.substr(0, 80);
    return kLineTooLong;
  }
  row.text = text;
  return {};
}

std::vector<std::string> PrintLines(const CifSheet &sheet) {
  std::vector<std::string> out;
  for (const auto &row : sheet) {
    if (common::UpperAscii(CifTrim(row.text)) == "_SHELX_HKL_FILE")
      break;
    out.push_back(row.mark + " | " + row.text);
  }
  return out;
}

// Example: "  _cell_length_a  5.123" trims to "_cell_length_a  5.123"; the blank at index 14
// follows "a" and ends the first token, the next blank follows a blank and is skipped, and the
// trimmed rest gives "5.123". After 20 tokens the remainder is dropped, and an empty line yields
// one empty token, so count() is at least 1.
CifTokens Decode(const std::string &line) {
  CifTokens t;
  std::string s = CifTrim(line);
  size_t start = 0;
  for (size_t i = 1; i < s.size() && t.tokens.size() < 20; ++i) {
    if (s[i] == ' ' && s[i - 1] != ' ') {
      t.tokens.push_back(CifTrim(s.substr(start, i - start)));
      start = i;
    }
  }
  if (t.tokens.size() < 20 && start < s.size()) {
    std::string last = CifTrim(s.substr(start));
    if (!last.empty())
      t.tokens.push_back(last);
  }
  if (t.tokens.empty())
    t.tokens.push_back(s);
  return t;
}

} // namespace orva
