/*
 * Converts between numbers and text without using the locale. The parsers trim blanks, allow one
 * leading '+', and accept a value only when the whole text is consumed. The formatters round once
 * to 15 significant digits in Digits15, and Positional lays those digits out without an exponent.
 * FormatGeneralAtLeast builds on FormatGeneralNoExponent, and RoundToInt builds on RoundHalfEven.
 */
#include "common/number_text.h"

#include "common/errors.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace common {
namespace {

// Every byte at or below space counts as blank, so tabs, line ends and other control bytes are
// trimmed too.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

} // namespace

bool TryParseDouble(std::string_view text, double& value) {
  std::string_view s = TrimBlanks(text);
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  // Refuses a lone "+" and "++1".
  if (s.empty() || s.front() == '+') return false;
  // from_chars accepts "inf" and "nan"; no file of ours holds them.
  for (char c : s) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
          c == 'e' || c == 'E'))
      return false;
  }
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // Text after the number, or a value beyond the range of double, makes the parse fail, and value
  // keeps its old content on every failure.
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

bool TryParseInt(std::string_view text, int& value) {
  std::string_view s = TrimBlanks(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  int v = 0;
  // Parses in base 10, and a value beyond int such as "3000000000" fails with result_out_of_range.
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

double ParseDouble(std::string_view text) {
  double v = 0;
  if (!TryParseDouble(text, v))
    throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
  return v;
}

int ParseInt(std::string_view text) {
  int v = 0;
  if (!TryParseInt(text, v))
    throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
  return v;
}

namespace {

// Digits of |value| rounded to 15 significant digits, without trailing zeros, and the
// decimal exponent of the first digit.
void Digits15(double value, std::string& digits, int& exponent) {
  std::string e = fmt::format("{:.14e}", std::fabs(value));
  // e looks like d.dddddddddddddde+XX
  auto epos = e.find('e');
  // For 1234.5, e is "1.23450000000000e+03", so digits become "12345" and exponent becomes 3.
  digits = e.substr(0, 1) + e.substr(2, epos - 2);
  exponent = std::stoi(e.substr(epos + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string Positional(const std::string& digits, int exponent) {
  std::string out;
  // Digits "15" with exponent -3 give "0.0015", digits "12" with exponent 4 are padded to "12000",
  // and digits "12345" with exponent 3 are split as "1234.5".
  if (exponent < 0) {
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<int>(digits.size()) <= exponent + 1) {
    out = digits + std::string(static_cast<size_t>(exponent + 1 - digits.size()), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
          digits.substr(static_cast<size_t>(exponent + 1));
  }
  return out;
}

} // namespace

std::string FormatGeneral(double value) {
  // Both zeros give "0", while infinities and NaN take fmt's own text.
  if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : fmt::format("{}", value);
  std::string digits;
  int exponent = 0;
  Digits15(value, digits, exponent);
  std::string sign = value < 0 ? "-" : "";
  // 1.5e20 gives "1.5E20" and 1e-6 gives "1E-6", while 1e-5 has exponent -5 and stays "0.00001".
  if (exponent >= 15 || exponent < -5) {
    std::string mant = digits.substr(0, 1);
    if (digits.size() > 1) mant.append(".").append(digits, 1);
    return fmt::format("{}{}E{}", sign, mant, exponent);
  }
  return sign + Positional(digits, exponent);
}

std::string FormatGeneralNoExponent(double value) {
  // Unlike FormatGeneral, infinities and NaN also give "0".
  if (value == 0 || !std::isfinite(value)) return "0";
  std::string digits;
  int exponent = 0;
  Digits15(value, digits, exponent);
  std::string out = value < 0 ? "-" : "";
  out += Positional(digits, exponent);
  return out;
}

std::string FormatGeneralAtLeast(double value, int decimals) {
  std::string t = FormatGeneralNoExponent(value);
  size_t point = t.find('.');
  // A whole number gets a point first, so 7 with 2 decimals gives "7.00" and 7 with 0 decimals
  // gives "7.".
  if (point == std::string::npos) {
    point = t.size();
    t += '.';
  }
  const size_t have = t.size() - point - 1;
  if (have < static_cast<size_t>(decimals))
    t.append(static_cast<size_t>(decimals) - have, '0');
  return t;
}

std::string FormatFixed(double value, int width, int decimals) {
  // 3.14159 with width 8 and 2 decimals gives "    3.14".
  return fmt::format("{:>{}.{}f}", value, width, decimals);
}

double RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which is to-nearest-even by default.
  return std::nearbyint(value);
}

int RoundToInt(double value) {
  // 2.5 rounds to 2 and 3.5 rounds to 4; results beyond int then saturate, so 3e9 gives the int
  // maximum.
  double r = RoundHalfEven(value);
  if (r >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

} // namespace common
