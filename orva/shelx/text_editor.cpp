/*
 * Loads any text file for the editor. The content is read with common::ReadTextFile, then the raw
 * bytes are scanned up to the first line end to choose LF or CR LF for writing. The memo handles
 * text as lines joined by LF.
 */
#include "orva/shelx/text_editor.h"

#include <fstream>
#include <iterator>

namespace orva {

EditorText LoadEditorText(const std::filesystem::path &file) {
  EditorText t;
  t.file = common::ReadTextFile(file); // throws the file error first
  // The file is opened again in binary mode so that CR bytes are seen as stored. A file with no
  // line end keeps CrLf.
  std::ifstream in(file, std::ios::binary);
  char c = 0;
  while (in.get(c)) {
    if (c == '\n') {
      t.lineEnd = common::LineEnd::Lf;
      break;
    }
    if (c == '\r')
      break; // CR LF, or CR alone, which is written as CR LF
  }
  return t;
}

std::string JoinMemoLines(const std::vector<std::string> &lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i)
      text += '\n';
    text += lines[i];
  }
  return text;
}

std::vector<std::string> SplitMemoText(const std::string &text) {
  std::vector<std::string> lines;
  // An empty text gives no lines, while "\n" gives two empty lines. Join and then Split therefore
  // give back any list except one made of a single empty line.
  if (text.empty())
    return lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

} // namespace orva
