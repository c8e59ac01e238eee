/*
 * Reads files as raw bytes split into lines, and writes them back through PendingFile. The bytes
 * go to a synced temporary file, Commit renames it over the target, and stale temporaries are
 * removed only after that. RenameNoReplace links the new name before it removes the old one, and
 * the remaining helpers trim text, change ASCII case and shape paths for messages.
 */
#include "common/text_file.h"

#include "common/errors.h"
#include "common/file_ops.h"

#include <fstream>
#include <sstream>

namespace common {
namespace fs = std::filesystem;

TextFile SplitLines(std::string_view bytes) {
  TextFile out;
  std::string current;
  bool pending = false; // characters since the last line end
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    // Each CR, LF or CR LF ends a line. "a\r\nb" gives "a" and "b" with finalLineEnd false, "\n\n"
    // gives two empty lines, and empty input gives no lines with finalLineEnd true.
    if (c == '\r' || c == '\n') {
      out.lines.push_back(std::move(current));
      current.clear();
      pending = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
    } else {
      current.push_back(c);
      pending = true;
    }
  }
  out.finalLineEnd = !pending;
  if (pending)
    out.lines.push_back(std::move(current));
  return out;
}

TextFile ReadTextFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw FileError("Cannot open file \"" + ShownPath(path) + "\". No such file or directory");
  std::ostringstream ss;
  ss << in.rdbuf();
  // bad() marks a stream failure during the read, not an empty file.
  if (in.bad())
    throw FileError("Cannot read file \"" + ShownPath(path) + "\"");
  return SplitLines(ss.str());
}

std::vector<std::string> ReadLines(const fs::path &path) {
  return ReadTextFile(path).lines;
}

void WriteBytes(const fs::path &path, std::string_view bytes) {
  PendingFile pending(path, bytes);
  pending.Commit();
  // Runs after Commit, when the target carries the new file's time, so every older leftover
  // temporary counts as stale.
  RemoveStaleTemporaries(path);
}

void WriteLines(const fs::path &path, const std::vector<std::string> &lines, LineEnd end,
                bool finalLineEnd) {
  const char *eol = end == LineEnd::CrLf ? "\r\n" : "\n";
  std::string bytes;
  size_t total = 0;
  // Two bytes per line covers the longest line end, CR LF.
  for (const auto &l : lines)
    total += l.size() + 2;
  bytes.reserve(total);
  for (size_t i = 0; i < lines.size(); ++i) {
    bytes += lines[i];
    // With finalLineEnd false the last line gets no line end, and an empty list writes an empty
    // file.
    if (i + 1 < lines.size() || finalLineEnd)
      bytes += eol;
  }
  WriteBytes(path, bytes);
}

bool RenameNoReplace(const fs::path &from, const fs::path &to) {
  if (!LinkNoReplace(from, to))
    return false;
  // If the removal fails, both names remain and FileError is thrown.
  if (int e = CurrentFileOps().Remove(from); e != 0)
    throw FileError("Cannot remove file \"" + ShownPath(from) + "\". " + ErrorText(e));
  return true;
}

void CopyFileReplacing(const fs::path &from, const fs::path &to) {
  std::ifstream in(from, std::ios::binary);
  if (!in)
    throw FileError("Cannot open file \"" + ShownPath(from) + "\". No such file or directory");
  std::ostringstream ss;
  ss << in.rdbuf();
  WriteBytes(to, ss.str());
}

std::string_view TrimControlView(std::string_view text) {
  size_t b = 0, e = text.size();
  // The unsigned compare keeps bytes from 128 up, so multibyte characters at the ends stay.
  while (b < e && static_cast<unsigned char>(text[b]) < 33)
    ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) < 33)
    --e;
  return text.substr(b, e - b);
}

std::string TrimControl(std::string_view text) {
  return std::string(TrimControlView(text));
}

std::string UpperAscii(std::string_view text) {
  std::string s(text);
  for (auto &c : s)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string LowerAscii(std::string_view text) {
  std::string s(text);
  for (auto &c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string ShownPath(const fs::path &path) {
  std::string s = path.string();
  for (auto &c : s)
    if (c == '\\')
      c = '/';
  return s;
}

fs::path SiblingPath(const fs::path &file, std::string_view extension) {
  fs::path p = file;
  // Only the last extension is replaced, so "a.b.c" with ".x" gives "a.b.x".
  p.replace_extension();
  p += std::string(extension);
  return p;
}

} // namespace common
