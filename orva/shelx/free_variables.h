// Parameter codes: one number in a SHELX file carries a value and its treatment (free,
// fixed, or tied to a free variable).
#pragma once
#include "orva/model/workspace.h"

#include <string>
#include <vector>

namespace orva {

struct DecodedParam {
  double Code = 0;     // 0 free, 10 or -10 fixed, else the coded number as written
  double Value = 0;    // the parameter's value
  int MissingFvar = 0; // the free variable a code refers to that the file does not define
};

// `fvarValues` is 1-based with `fvarCount` values. A code whose free variable is not defined
// takes the value 0 and reports the number in MissingFvar.
DecodedParam DecodeParam(double coded, const std::vector<double> &fvarValues, int fvarCount);
// The number written for a parameter with code `code` and value `value`.
double EncodeParam(double code, double value);

// Decodes `coded` for parameter `param` (1..10) of atom `atom` of set 1 (non-H) or 2 (H),
// stores the code in ParamCodes and returns the value.
double AssignFvar1Click(Workspace &ws, int set, int atom, int param, double coded);

// One FVAR value in its ten columns: "   0.05123", "  -0.25000" (never an exponent).
std::string FvarField(double value);
// The FVAR lines: seven values a line, "FVAR" and four blanks before them.
std::vector<std::string> FvarLines(const std::vector<double> &fvarValues, int fvarCount);

} // namespace orva
