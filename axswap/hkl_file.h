// Reading and writing SHELXL reflection files in fixed columns (3I4,2F8.2,I4): HKLF 4, and
// HKLF 5 whose last field is the twin component.
#pragma once
#include "axswap/reflection_list.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace axswap {

// Reads one reflection line. Throws common::ConversionError with the platform's message
// for a field that is not a number (a blank field included), except on the line that ends
// the reflections: padded with blanks, as SHELXL reads it, that line gives h = k = l = 0,
// and its blank fields read as 0. The sixth field is optional; what follows it is not read.
ReflectionRow ParseHklLine(std::string_view line);

// A real field as Fortran F8.2 reads it: without a decimal point the last two digits
// are decimals ("   12345" is 123.45); "." whatever the locale. Throws ConversionError.
double ParseHklReal(std::string_view field);

struct HklReadResult {
  ReflectionList list;
  // Set when a line did not convert: the list then holds the rows before it.
  std::optional<std::string> error;
  int errorLine = 0; // 1-based
};

// Throws common::FileError when the file cannot be read.
HklReadResult ReadHklFile(const std::filesystem::path &path);
HklReadResult ParseHklText(std::string_view bytes);

// An index in 4 columns, or nothing when it does not fit.
std::optional<std::string> FormatHklIndex(int value);
// Fo-squared or sigma in 8 columns: 2 decimals, else 1, else a whole number with a
// trailing point (so no implied decimals apply when read back); nothing when even
// that does not fit. The 15-digit decimal text is rounded, halves away from zero.
std::optional<std::string> FormatHklReal(double value);

// The whole file text with CR LF line ends; a row read with a sixth field is written with it,
// and the text after it as it was read, unless an index command changed the axes since.
// Throws common::CommandStopped naming the line when a field does not fit its columns.
std::string FormatHklFile(const ReflectionList &list);
// The rows whose text after the batch column, not blank, the save leaves out, for it
// describes the axes before an index command.
std::size_t LinesWithTextLeftOut(const ReflectionList &list);
// Writes through a temporary file renamed into place; nothing is written when refused.
void WriteHklFile(const std::filesystem::path &path, const ReflectionList &list);

// The file name less its last 4 characters, followed by "X.hkl".
std::string ProposedSaveName(const std::string &hklFileName);

} // namespace axswap
