// Parameter codes: one number in a SHELX file carries a value and its treatment (free,
// fixed, or tied to a free variable).
#pragma once
#include "orva/model/workspace.h"

#include <string>
#include <vector>

namespace orva {

struct DecodedParam {
  double Code = 0;      // 0 free, 10 or -10 fixed, else the coded number as written
  double Value = 0;     // the parameter's value
  int MissingFvar = 0;  // the free variable a code refers to that the file does not define
  bool HalfWay = false; // |p| = 5: between two readings, read as the older rule reads it
};

// The free variable m >= 2 that a code refers to, 0 for a free or fixed parameter.
int FreeVariableOf(double code);

// A code c is read as SHELXL reads it: |c| = 10m + p with m the nearest integer to |c| / 10
// (|p| < 5); m = 0 free at c, m = 1 fixed at c - 10 (c + 10 below 0), m >= 2 p fv(m) (for
// c < 0 p (1 - fv(m))). `fvarValues` is 1-based with `fvarCount` values. A code whose free
// variable is not defined
// takes the value 0 and reports the number in MissingFvar. A code whose free-variable number
// does not fit an int throws ConversionError.
DecodedParam DecodeParam(double coded, const Table<double> &fvarValues, int fvarCount);
// The number written for a parameter with code `code` and value `value`.
double EncodeParam(double code, double value);

// Decodes `coded` for parameter `param` (1..10) of atom `atom` of set 1 (non-H) or 2 (H),
// stores the code in ParamCodes and returns the value.
double AssignFvar1Click(Workspace &ws, int set, int atom, int param, double coded);

// One FVAR value as written: the 15-digit text of the value (never an exponent) with at least
// five decimals, right-aligned in ten columns, or after one blank when it is longer, so the
// value read back is the value held ("   0.50000", "  0.085665", " 0.00000015").
std::string FvarField(double value);
// The FVAR lines: "FVAR" and four blanks, then as many fields as fit in 80 columns; further
// values go on further FVAR lines. Every writer of FVAR lines uses this. Throws CommandStopped
// naming the free variable when a value has no text within its ten columns.
std::vector<std::string> FvarLines(const Table<double> &fvarValues, int fvarCount);

// A free-variable value typed by the user: the number rounded half away from zero to five
// decimals on its decimal text ("0.123455" gives 0.12346). Throws ConversionError when the
// text is no number.
double TypedFvarValue(const std::string &text);

} // namespace orva
