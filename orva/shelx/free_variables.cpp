#include "orva/shelx/free_variables.h"

#include "common/errors.h"
#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace orva {

namespace {

// m of |c| = 10m + p as SHELXL reads it: the nearest integer to |c| / 10, so |p| < 5; at
// |p| = 5 the smaller m, which is how the older rule (thresholds 8 and 20, the integer part)
// reads those codes.
double NearestTens(double a) {
  return std::ceil(a / 10 - 0.5);
}

} // namespace

DecodedParam DecodeParam(double c, const Table<double> &fv, int fvarCount) {
  DecodedParam d;
  const double a = std::fabs(c);
  // The free-variable number must be an int; past that no file of SHELXL's holds it.
  if (!(a / 10 < 2147483648.0))
    throw common::ConversionError("'" + common::FormatGeneral(c) +
                                  "' is too large for a parameter code");
  const double tens = NearestTens(a);
  const double p = a - 10.0 * tens; // exact for the codes files hold
  d.HalfWay = p == 5;
  if (tens == 0) {
    d.Value = c;
  } else if (tens == 1) {
    // -10.25 is fixed at -0.25: the sign stays with the code.
    d.Code = c > 0 ? 10 : -10;
    d.Value = c > 0 ? c - 10 : c + 10;
  } else {
    d.Code = c;
    const int m = static_cast<int>(tens);
    double fm = 0;
    if (m <= fvarCount && m < static_cast<int>(fv.size()))
      fm = fv[static_cast<size_t>(m)];
    else
      d.MissingFvar = m;
    d.Value = c > 0 ? p * fm : p * (1 - fm);
  }
  return d;
}

int FreeVariableOf(double code) {
  const double tens = NearestTens(std::fabs(code));
  return tens >= 2 && tens < 2147483648.0 ? static_cast<int>(tens) : 0;
}

double EncodeParam(double k, double v) {
  if (std::fabs(k) < 10)
    return v;
  if (k == 10)
    return v + 10;
  if (k == -10)
    return v - 10;
  return k;
}

double AssignFvar1Click(Workspace &ws, int set, int atom, int param, double coded) {
  DecodedParam d = DecodeParam(coded, ws.FvarValues, ws.FvarCount);
  auto &codes = ws.ParamCodes[static_cast<size_t>(set)];
  if (atom >= static_cast<int>(codes.size()))
    codes.resize(static_cast<size_t>(atom) + 1);
  codes[static_cast<size_t>(atom)][static_cast<size_t>(param)] = d.Code;
  return d.Value;
}

std::string FvarField(double v) {
  const std::string t = common::FormatGeneralAtLeast(v, 5);
  // Nine characters or fewer fit in ten columns with a blank before them.
  return t.size() < 10 ? std::string(10 - t.size(), ' ') + t : " " + t;
}

std::vector<std::string> FvarLines(const Table<double> &fv, int count) {
  const std::string start = "FVAR    ";
  std::vector<std::string> out;
  std::string line;
  for (int i = 1; i <= count && static_cast<size_t>(i) < fv.size(); ++i) {
    const double v = fv[static_cast<size_t>(i)];
    // Its whole part, the point and a blank must fit in the ten columns; smaller values
    // may take more decimals than that to keep their value.
    if (!std::isfinite(v) || !(std::fabs(v) < (v < 0 ? 1e7 : 1e8)))
      throw common::CommandStopped(
          fmt::format("Free variable {} = {} has no text within the ten columns of FVAR.  "
                      "Nothing has been saved!",
                      i, common::FormatGeneral(v)));
    std::string field = FvarField(v);
    if (!line.empty() && line.size() + field.size() > 80) {
      out.push_back(std::move(line));
      line.clear();
    }
    if (line.empty())
      line = start;
    line += field;
  }
  if (!line.empty())
    out.push_back(std::move(line));
  return out;
}

double TypedFvarValue(const std::string &text) {
  const double v = common::ParseDouble(text);
  if (!std::isfinite(v))
    return v;
  // The shortest text that gives the value back, in positional form, is the typed decimal
  // text: rounding it digit by digit avoids the binary value's error (1.000005 is stored
  // just below itself).
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
  if (r.ec != std::errc())
    return v;
  std::string digits(buf, r.ptr);
  size_t point = digits.find('.');
  if (point == std::string::npos) {
    point = digits.size();
    digits += '.';
  }
  digits.append(6, '0');
  const bool up = digits[point + 6] >= '5';
  std::string kept = digits.substr(0, point) + digits.substr(point + 1, 5); // in units of 1e-5
  if (up) {
    size_t k = kept.size();
    while (k > 0 && kept[k - 1] == '9')
      kept[--k] = '0';
    if (k == 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[k - 1];
  }
  std::string rounded = kept.substr(0, kept.size() - 5) + "." + kept.substr(kept.size() - 5);
  double out = common::ParseDouble(rounded);
  return v < 0 ? -out : out;
}

} // namespace orva
