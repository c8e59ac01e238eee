// Locale-free number parsing and formatting for every file the programs read or write.
#pragma once
#include <string>
#include <string_view>

namespace common {

// Parses a decimal number with "." whatever the locale; surrounding blanks are allowed.
// Throws ConversionError "'<text>' is not a valid floating point value".
double ParseDouble(std::string_view text);
// Throws ConversionError "'<text>' is not a valid integer value".
int ParseInt(std::string_view text);
bool TryParseDouble(std::string_view text, double& value);
bool TryParseInt(std::string_view text, int& value);

// The general number text: at most 15 significant digits, no trailing zeros,
// exponent form only for very large or very small values ("1E-5", "1.5E20").
std::string FormatGeneral(double value);
// Like FormatGeneral but never with an exponent (free variables, file fields).
std::string FormatGeneralNoExponent(double value);
// FormatGeneralNoExponent with zeros added up to `decimals` decimals ("4.500" for 3).
std::string FormatGeneralAtLeast(double value, int decimals);
// Fixed decimals, right-aligned in at least `width` characters ("%width.decimalsf").
std::string FormatFixed(double value, int width, int decimals);

// Round to nearest, halves to the even neighbour.
double RoundHalfEven(double value);
int RoundToInt(double value);

} // namespace common
