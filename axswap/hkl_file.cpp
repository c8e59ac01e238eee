/*
 * Turns SHELXL reflection text in fixed columns into a ReflectionList and back. ReadHklFile loads
 * the bytes, and ParseHklText splits them into lines and sends each through IsEndLine and
 * ParseLine. ParseLine tries the quick plain parsers first and falls back to the Fortran-style or
 * common parsers. Text from column 33 on goes into the list's shared tails string, and lines after
 * the end line are kept unparsed. FormatHklFile rebuilds every row with AppendInt and AppendReal
 * and leaves out the tails once an index command has set indicesChanged.
 */
#include "axswap/hkl_file.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <fstream>

namespace axswap {
namespace {

// substr clamps a field that runs past the end, so a 10-character line read at column 8 with width
// 4 gives only 2 characters.
std::string_view Field(std::string_view line, size_t pos, size_t len) {
  // Fortran pads a short record with blanks, so a cut field is read as far as it goes.
  if (pos >= line.size())
    return {};
  return line.substr(pos, len);
}

std::string_view TrimBlanks(std::string_view s) {
  // Everything at or below a space counts as blank, so tabs and stray control bytes are trimmed as
  // well.
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
    s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Fortran F editing with two implied decimals: [sign] digits [. digits] [exponent], where
// the exponent is E, D (either case) or a bare sign, followed by digits.
bool TryParseFortranReal(std::string_view s, double &value) {
  // Example: "1234E2" has no point, so the mantissa becomes "12.34", which with the exponent gives
  // "12.34e2", or 1234. "12+3" uses a bare sign as its exponent.
  size_t i = 0, n = s.size();
  std::string text;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-')
      text += '-';
    ++i;
  }
  std::string mantissa;
  bool point = false;
  int digits = 0;
  for (; i < n; ++i) {
    if (IsDigit(s[i])) {
      mantissa += s[i];
      ++digits;
    } else if (s[i] == '.' && !point) {
      mantissa += '.';
      point = true;
    } else {
      break;
    }
  }
  // A lone sign or a lone point has no digits and is refused.
  if (digits == 0)
    return false;
  std::string exponent;
  if (i < n) {
    char c = s[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D')
      ++i;
    else if (c != '+' && c != '-')
      return false;
    if (i < n && (s[i] == '+' || s[i] == '-'))
      exponent += s[i++];
    size_t first = i;
    while (i < n && IsDigit(s[i]))
      exponent += s[i++];
    // The exponent needs at least one digit and must end the field; trailing characters fail the
    // parse.
    if (i == first || i != n)
      return false;
  }
  // Two implied decimals: "7" is padded to "007" and becomes "0.07".
  if (!point) {
    if (mantissa.size() < 3)
      mantissa.insert(0, 3 - mantissa.size(), '0');
    mantissa.insert(mantissa.size() - 2, 1, '.');
  }
  text += mantissa;
  if (!exponent.empty())
    text += "e" + exponent;
  double v = 0;
  auto [ptr, ec] =
      std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || ptr != text.data() + text.size())
    return false;
  value = v;
  return true;
}

// Appends `value` right-aligned in `width` characters (width >= digits + sign).
void AppendInt(std::string &out, int value, int width) {
  char buf[12];
  int n = 0;
  // Negating in unsigned arithmetic lets INT_MIN through without overflow, and 12 bytes hold its
  // 10 digits plus the sign.
  unsigned u = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (value < 0)
    buf[n++] = '-';
  for (int i = n; i < width; ++i)
    out += ' ';
  while (n > 0)
    out += buf[--n];
}

// "[sign]digits" with at most 9 digits.
bool TryParsePlainInt(std::string_view s, int &value) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    negative = s[i++] == '-';
  // At most 9 digits keeps v * 10 inside int. Longer text fails here, and the callers then fall
  // back to common::ParseInt.
  if (i == s.size() || s.size() - i > 9)
    return false;
  int v = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i]))
      return false;
    v = v * 10 + (s[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// "[sign]digits[.digits]" with at most 15 digits, the form of nearly every field: the
// integer mantissa over a power of ten, which IEEE division rounds as a full parse does.
bool TryParsePlainReal(std::string_view s, double &value) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    negative = s[i++] == '-';
  uint64_t mantissa = 0;
  int digits = 0, decimals = -1; // -1: no point
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsDigit(c)) {
      // Fifteen digits keep the mantissa below 2^53, where a double is exact, and the decimals
      // never go past kPow10's last entry.
      if (++digits > 15)
        return false;
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      if (decimals >= 0)
        ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (digits == 0)
    return false;
  // Example: "12345" becomes 12345 / 100 = 123.45, and "1.5" becomes 15 / 10.
  if (decimals < 0)
    decimals = 2; // implied decimals
  double v = static_cast<double>(mantissa) / kPow10[decimals];
  value = negative ? -v : v;
  return true;
}

// Columns 33 on: what SHELXL reads no more, kept for whoever wrote it.
constexpr size_t kTailColumn = 32;

// Four columns hold four digits, or a minus sign and three digits.
bool IndexFits(int value) {
  return value >= -999 && value <= 9999;
}

// The 15-digit decimal text of |value| rounded to `decimals`, halves away from zero.
std::string RoundDecimalText(double value, int decimals) {
  // Rounds on the decimal digits rather than on the binary value. Example: 0.125 to 2 decimals
  // gives all = "012", rounded up to "013", which yields "0.13". For 9.995 the carry turns "999"
  // into "000" and then prepends 1, which gives "10.00".
  std::string t = common::FormatGeneralNoExponent(std::fabs(value));
  size_t dot = t.find('.');
  std::string intPart = dot == std::string::npos ? t : t.substr(0, dot);
  std::string frac = dot == std::string::npos ? std::string() : t.substr(dot + 1);
  bool up =
      frac.size() > static_cast<size_t>(decimals) && frac[static_cast<size_t>(decimals)] >= '5';
  frac.resize(static_cast<size_t>(decimals), '0');
  std::string all = intPart + frac;
  if (up) {
    size_t k = all.size();
    while (k > 0) {
      --k;
      if (all[k] == '9') {
        all[k] = '0';
      } else {
        ++all[k];
        break;
      }
      if (k == 0)
        all.insert(0, 1, '1');
    }
  }
  std::string out = all.substr(0, all.size() - static_cast<size_t>(decimals));
  if (decimals > 0) {
    out += '.';
    out.append(all, all.size() - static_cast<size_t>(decimals));
  }
  // A result that rounds to all zeros gets no minus sign, so it is never "-0.00".
  bool zero = all.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !zero)
    out.insert(0, 1, '-');
  return out;
}

std::string RoundedFixed(double value, int decimals) {
  double a = std::fabs(value);
  double y = a * kPow10[decimals];
  double frac = y - std::floor(y);
  // Away from a tie, the binary value and its 15-digit text round alike.
  if (a < 1e5 && std::fabs(frac - 0.5) > 2e-6) {
    // Example: 12.344 with 2 decimals gives y = 1234.4 and q = 1234, which is written as "12.34".
    auto q = static_cast<uint64_t>(std::floor(y + 0.5));
    char buf[24];
    int n = 0;
    for (int d = 0; d < decimals; ++d) {
      buf[n++] = static_cast<char>('0' + q % 10);
      q /= 10;
    }
    if (decimals > 0)
      buf[n++] = '.';
    do {
      buf[n++] = static_cast<char>('0' + q % 10);
      q /= 10;
    } while (q != 0);
    // y >= 0.5 exactly when q is at least 1, so -0.004 prints "0.00".
    if (value < 0 && y >= 0.5)
      buf[n++] = '-'; // no "-0.00"
    std::string out;
    while (n > 0)
      out += buf[--n];
    return out;
  }
  return RoundDecimalText(value, decimals);
}

bool AppendReal(std::string &out, double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e8)
    return false;
  // Example: 1234567.891 is 10 characters with 2 decimals and 9 with 1, so it is written as
  // "1234567." with 0 decimals.
  for (int decimals = 2; decimals >= 0; --decimals) {
    std::string s = RoundedFixed(value, decimals);
    if (decimals == 0)
      s += '.';
    if (s.size() <= 8) {
      out.append(8 - s.size(), ' ');
      out += s;
      return true;
    }
  }
  // Reached for values such as 99999999.6, which round to "100000000.", 9 characters.
  return false;
}

std::string ReadBytes(const std::filesystem::path &path) {
  // Opening at the end lets tellg give the file size without a second pass.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in)
    throw common::FileError("Cannot open file \"" + common::ShownPath(path) +
                            "\". No such file or directory");
  std::error_code ec;
  std::streamoff size = in.tellg();
  // A directory is refused here even if the stream opened.
  if (size < 0 || std::filesystem::is_directory(path, ec))
    throw common::FileError("Cannot read file \"" + common::ShownPath(path) + "\"");
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in)
    throw common::FileError("Cannot read file \"" + common::ShownPath(path) + "\"");
  return bytes;
}

// An index field of the end line: blank, or an integer 0.
bool ZeroOrBlankIndex(std::string_view field) {
  int v = 0;
  const std::string_view s = TrimBlanks(field);
  return s.empty() || (TryParsePlainInt(s, v) && v == 0);
}

// A real field; on the end line a blank field reads as 0, as SHELXL's padding gives it.
double ReadReal(std::string_view field, bool endLine) {
  if (endLine && TrimBlanks(field).empty())
    return 0;
  return ParseHklReal(field);
}

// The line that ends the reflections, as SHELXL reads it: padded with blanks to its full
// width, it gives h = k = l = 0, be it a full 0 0 0 line, a short one or an empty one.
bool IsEndLine(std::string_view line) {
  // Only the three index fields decide, so an empty line also ends the reflections.
  for (size_t i = 0; i < 3; ++i)
    if (!ZeroOrBlankIndex(Field(line, 4 * i, 4)))
      return false;
  return true;
}

ReflectionRow ParseLine(std::string_view line, bool endLine) {
  ReflectionRow row;
  // The end line's indices are not parsed, since IsEndLine already found them zero or blank.
  for (size_t i = 0; i < 3 && !endLine; ++i) {
    std::string_view field = Field(line, 4 * i, 4);
    // The common parser handles what the quick parser refuses and raises the platform's
    // ConversionError for a field that is not a number.
    if (!TryParsePlainInt(TrimBlanks(field), row.hkl[i]))
      row.hkl[i] = common::ParseInt(field);
  }
  row.foSquared = ReadReal(Field(line, 12, 8), endLine);
  row.sigma = ReadReal(Field(line, 20, 8), endLine);
  // The batch or twin-component number, when the line carries one; SHELXL reads it.
  std::string_view batch = Field(line, 28, 4);
  if (!TrimBlanks(batch).empty()) {
    if (!TryParsePlainInt(TrimBlanks(batch), row.batch))
      row.batch = common::ParseInt(batch);
    row.hasBatch = true;
  }
  return row;
}

} // namespace

double ParseHklReal(std::string_view field) {
  double v = 0;
  std::string_view s = TrimBlanks(field);
  if (TryParsePlainReal(s, v))
    return v;
  if (!TryParseFortranReal(s, v))
    throw common::ConversionError("'" + std::string(field) +
                                  "' is not a valid floating point value");
  return v;
}

ReflectionRow ParseHklLine(std::string_view line) {
  return ParseLine(line, IsEndLine(line));
}

HklReadResult ParseHklText(std::string_view bytes) {
  HklReadResult result;
  ReflectionList &list = result.list;
  // Sized as a rough row count, taking about 29 bytes per line.
  list.rows.reserve(bytes.size() / 29 + 1);
  size_t pos = 0;
  int lineNo = 0;
  while (pos < bytes.size()) {
    size_t end = pos;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
      ++end;
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end;
    // A CR LF pair ends one line, and a lone CR or LF each end one line. A final line end adds no
    // empty line, because the loop stops once pos reaches the end.
    if (pos < bytes.size()) {
      if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n')
        ++pos;
      ++pos;
    }
    ++lineNo;
    // Once the end line is read, every later line is kept as it stands and never parsed.
    if (list.terminated) {
      list.trailingLines.emplace_back(line);
      continue;
    }
    const bool endLine = IsEndLine(line);
    try {
      list.rows.push_back(ParseLine(line, endLine));
      // The row keeps only an offset and a length into the one shared tails string.
      if (line.size() > kTailColumn) {
        ReflectionRow &row = list.rows.back();
        row.tailBegin = list.tails.size();
        row.tailSize = static_cast<std::uint32_t>(line.size() - kTailColumn);
        list.tails.append(line.substr(kTailColumn));
      }
    } catch (const common::ConversionError &e) {
      // ParseLine threw before push_back, so the list holds just the rows before the failing line.
      result.error = e.what();
      result.errorLine = lineNo;
      return result;
    }
    // Set after the push, so the end line itself is a row; Open discounts it when checking for
    // reflections.
    list.terminated = endLine;
  }
  return result;
}

HklReadResult ReadHklFile(const std::filesystem::path &path) {
  return ParseHklText(ReadBytes(path));
}

std::optional<std::string> FormatHklIndex(int value) {
  if (!IndexFits(value))
    return std::nullopt;
  std::string s;
  AppendInt(s, value, 4);
  return s;
}

std::optional<std::string> FormatHklReal(double value) {
  std::string s;
  if (!AppendReal(s, value))
    return std::nullopt;
  return s;
}

std::string FormatHklFile(const ReflectionList &list) {
  std::string out;
  out.reserve(list.rows.size() * 38 + list.tails.size() + list.trailingLines.size() * 82);
  for (size_t r = 0; r < list.rows.size(); ++r) {
    const ReflectionRow &row = list.rows[r];
    auto lineNo = [r] { return std::to_string(r + 1); };
    for (int v : row.hkl) {
      if (!IndexFits(v))
        throw common::CommandStopped("The index " + std::to_string(v) + " in line " + lineNo() +
                                     " does not fit in 4 columns. Nothing was saved.");
      AppendInt(out, v, 4);
    }
    for (double v : {row.foSquared, row.sigma}) {
      if (!AppendReal(out, v))
        throw common::CommandStopped("The value " + common::FormatGeneral(v) + " in line " +
                                     lineNo() + " does not fit in 8 columns. Nothing was saved.");
    }
    if (row.hasBatch) {
      if (!IndexFits(row.batch))
        throw common::CommandStopped("The batch number " + std::to_string(row.batch) + " in line " +
                                     lineNo() + " does not fit in 4 columns. Nothing was saved.");
      AppendInt(out, row.batch, 4);
    }
    // Without a batch field, four blanks keep the tail starting in column 33.
    if (row.tailSize > 0 && !list.indicesChanged) {
      if (!row.hasBatch)
        out.append(4, ' ');
      out += list.Tail(row);
    }
    // Lines are always written with CR LF, whatever ends the file used.
    out += "\r\n";
  }
  for (const std::string &line : list.trailingLines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::size_t LinesWithTextLeftOut(const ReflectionList &list) {
  // With unchanged indices the save writes the tails back, so nothing is left out.
  if (!list.indicesChanged)
    return 0;
  std::size_t n = 0;
  for (const ReflectionRow &row : list.rows)
    n += TrimBlanks(list.Tail(row)).empty() ? 0 : 1;
  return n;
}

void WriteHklFile(const std::filesystem::path &path, const ReflectionList &list) {
  common::WriteBytes(path, FormatHklFile(list));
}

std::string ProposedSaveName(const std::string &hklFileName) {
  // Example: "abc.hkl" gives "abcX.hkl". A name shorter than 4 characters gives just "X.hkl".
  std::string base = hklFileName.size() >= 4 ? hklFileName.substr(0, hklFileName.size() - 4) : "";
  return base + "X.hkl";
}

} // namespace axswap
