#include "orva/shelx/free_variables.h"

#include "common/number_text.h"

#include <cmath>

namespace orva {

DecodedParam DecodeParam(double c, const std::vector<double> &fv, int fvarCount) {
  DecodedParam d;
  double a = std::fabs(c);
  if (a < 8.0) {
    d.Value = c;
  } else if (a < 20.0) {
    // -10.25 is fixed at -0.25: the sign stays with the code.
    d.Code = c > 0 ? 10 : -10;
    d.Value = c > 0 ? c - 10 : c + 10;
  } else {
    d.Code = c;
    int m = static_cast<int>(a / 10);
    double f = a - 10.0 * m; // exact, unlike frac(a / 10) * 10
    double fm = 0;
    if (m <= fvarCount && m < static_cast<int>(fv.size()))
      fm = fv[static_cast<size_t>(m)];
    else
      d.MissingFvar = m;
    d.Value = c > 0 ? f * fm : f * (1 - fm);
  }
  return d;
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

namespace {
std::string CutText(double v, size_t n) {
  std::string t = common::FormatGeneralNoExponent(v).substr(0, n);
  if (t.find('.') == std::string::npos)
    t += '.';
  if (t.size() < n)
    t.append(n - t.size(), '0');
  return t;
}
} // namespace

std::string FvarField(double v) {
  return v >= 0 ? "   " + CutText(v, 7) : "  " + CutText(v, 8);
}

std::vector<std::string> FvarLines(const std::vector<double> &fv, int count) {
  std::vector<std::string> out;
  std::string line;
  for (int i = 1; i <= count; ++i) {
    if (line.empty())
      line = "FVAR    ";
    line += FvarField(fv[static_cast<size_t>(i)]);
    if (i % 7 == 0) {
      out.push_back(line);
      line.clear();
    }
  }
  if (!line.empty())
    out.push_back(line);
  return out;
}

} // namespace orva
