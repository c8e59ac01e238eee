// Byte-exact text files: lines are bytes, never transcoded.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace common {

enum class LineEnd { CrLf, Lf };

struct TextFile {
  std::vector<std::string> lines;
  bool finalLineEnd = true; // the last line ended with a line end
};

// Reads a file whose lines end in LF, CR LF or CR. Throws FileError when it cannot be read.
TextFile ReadTextFile(const std::filesystem::path &path);
std::vector<std::string> ReadLines(const std::filesystem::path &path);
// Splits bytes into lines the same way.
TextFile SplitLines(std::string_view bytes);

// Writes the lines through a temporary file in the same folder, synced and renamed into
// place, so a failed write never leaves a half-written file; stale temporary files of
// earlier saves in that folder go. Throws FileError naming the cause.
void WriteLines(const std::filesystem::path &path, const std::vector<std::string> &lines,
                LineEnd end = LineEnd::CrLf, bool finalLineEnd = true);
void WriteBytes(const std::filesystem::path &path, std::string_view bytes);

// Renames `from` to `to` only when `to` does not exist; returns false when it exists.
// Throws FileError when the rename itself fails.
bool RenameNoReplace(const std::filesystem::path &from, const std::filesystem::path &to);
// Copies a file, replacing the target, through a temporary file. Throws FileError.
void CopyFileReplacing(const std::filesystem::path &from, const std::filesystem::path &to);

// Removes leading and trailing characters below code 33.
std::string TrimControl(std::string_view text);
// The same without a copy: a view into `text`.
std::string_view TrimControlView(std::string_view text);
std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);
// A path as shown inside a quoted message: "\" becomes "/".
std::string ShownPath(const std::filesystem::path &path);
// A file beside `file` that shares its base, the name without its extension whatever the
// extension's length: "x.fdat" with ".ins" gives "x.ins", "x" with ".bak" gives "x.bak".
std::filesystem::path SiblingPath(const std::filesystem::path &file, std::string_view extension);

} // namespace common
