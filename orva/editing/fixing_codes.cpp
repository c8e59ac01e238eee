/*
 * Backs the Fixing/FVAR window. It shows and edits the fixing code of each atom parameter and the
 * list of free variables, and prints both. Rows 1..AsymAtomCount of the code grid are non-H atoms
 * (set 1), the H atoms follow (set 2), and row 0 holds the headings. A parameter whose code ties
 * it to free variable 2 or above has its model value derived again from that code. This happens
 * whenever the code is stored (ApplyCodeToCell) and, for every atom, in Update4Click. Codes and
 * free-variable values are shown cut to 8 characters, so text typed back unchanged is recognised
 * and leaves the stored number whole.
 */
#include "orva/editing/fixing_codes.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/free_variables.h"
#include "orva/shelx/ins_writer.h"

#include <cmath>

namespace orva {

const char *const kCodeGridHeadings[11] = {"Label",    "X_info",   "Y_info",   "Z_info",
                                           "sof_info", "U11_info", "U22_info", "U33_info",
                                           "U23_info", "U13_info", "U12_info"};
const char *const kNewFvarFirst = "New FVAR should be added before assigning it!!";
const char *const kScaleFactorCare = "The scaling factor, fv(1), must be handled with care!!";
const char *const kNoValueInValueBox = "No Value in the ValueBox!";
const char *const kNotACode =
    "A fixing code is 0 (refined), 10 or -10 (fixed at the value shown), or 10m+p (or its "
    "negative) with m a free variable from 2 on and p between -5 and 5 but not 0, such as 21, "
    "-31, 30.5 or 39 (-1 times free variable 4)!";

namespace {
const char *const kColumnNames[11] = {"",         "X-info",   "Y-info",   "Z-info",
                                      "sof-info", "U11-info", "U22-info", "U33-info",
                                      "U23-info", "U13-info", "U12-info"};

size_t U(int i) {
  return static_cast<size_t>(i);
}

// Control characters are trimmed and the text is padded on the right; text already at or over the
// width is not cut.
std::string Padded(const std::string &text, size_t width) {
  std::string t = common::TrimControl(text);
  if (t.size() < width)
    t.append(width - t.size(), ' ');
  return t;
}
} // namespace

std::string CutText(const std::string &text, size_t n) {
  return text.substr(0, n);
}

// The cut can drop trailing digits, so the grid and the FVAR list show values that may be
// shortened.
std::string Cut8(double value) {
  return CutText(common::FormatGeneral(value), 8);
}

std::string CodeColumnName(int c) {
  return c >= 1 && c <= 10 ? kColumnNames[c] : "";
}

// Parameter 5 is Uiso for an H atom and U11 for a non-H atom, hence its two-part name.
std::string ParameterName(int p) {
  return p == 5 ? "U11/Uiso" : CodeColumnName(p);
}

// With 5 non-H and 3 H atoms, row 6 gives {2, 1}, row 8 gives {2, 3}, and row 9 gives the empty
// row that callers test as kind 0.
CodeRow CodeRowAt(const Workspace &ws, int row) {
  if (row >= 1 && row <= ws.AsymAtomCount)
    return {1, row};
  if (row > ws.AsymAtomCount && row <= ws.AsymAtomCount + ws.AsymHCount)
    return {2, row - ws.AsymAtomCount};
  return {};
}

// The extra row is the headings row 0.
int CodeGridRowCount(const Workspace &ws) {
  return ws.AsymAtomCount + ws.AsymHCount + 1;
}

std::string CodeGridCell(const Workspace &ws, int row, int col) {
  if (row == 0)
    return col >= 0 && col <= 10 ? kCodeGridHeadings[col] : "";
  CodeRow r = CodeRowAt(ws, row);
  if (r.kind == 0 || col < 0 || col > 10)
    return "";
  if (col == 0)
    return r.kind == 1 ? ws.AtomLabels[U(r.index)] : ws.HLabels[U(r.index)];
  return Cut8(ws.ParamCodes[U(r.kind)][U(r.index)][U(col)]);
}

// Parameters 1..3 index the coordinate tables by set; parameters 4 and 5 pick the non-H or H
// table. Parameters 6..10 exist only for non-H atoms, so for an H atom they are ignored.
void SetParameterValue(Workspace &ws, int set, int atom, int p, double v) {
  size_t i = U(atom);
  switch (p) {
  case 1:
    ws.FracX[U(set)][i] = v;
    return;
  case 2:
    ws.FracY[U(set)][i] = v;
    return;
  case 3:
    ws.FracZ[U(set)][i] = v;
    return;
  case 4:
    (set == 1 ? ws.AtomOcc : ws.HOcc)[i] = v;
    return;
  case 5:
    (set == 1 ? ws.AtomU11 : ws.HUiso)[i] = v;
    return;
  default:
    break;
  }
  if (set != 1)
    return;
  switch (p) {
  case 6:
    ws.AtomU22[i] = v;
    break;
  case 7:
    ws.AtomU33[i] = v;
    break;
  case 8:
    ws.AtomU23[i] = v;
    break;
  case 9:
    ws.AtomU13[i] = v;
    break;
  case 10:
    ws.AtomU12[i] = v;
    break;
  default:
    break;
  }
}

// Mirrors SetParameterValue, and returns 0 for an H atom's parameters 6..10 or for any unknown
// parameter.
double ParameterValue(const Workspace &ws, int set, int atom, int p) {
  size_t i = U(atom);
  switch (p) {
  case 1:
    return ws.FracX[U(set)][i];
  case 2:
    return ws.FracY[U(set)][i];
  case 3:
    return ws.FracZ[U(set)][i];
  case 4:
    return (set == 1 ? ws.AtomOcc : ws.HOcc)[i];
  case 5:
    return (set == 1 ? ws.AtomU11 : ws.HUiso)[i];
  default:
    break;
  }
  if (set != 1)
    return 0;
  switch (p) {
  case 6:
    return ws.AtomU22[i];
  case 7:
    return ws.AtomU33[i];
  case 8:
    return ws.AtomU23[i];
  case 9:
    return ws.AtomU13[i];
  case 10:
    return ws.AtomU12[i];
  default:
    return 0;
  }
}

void DecodeTiedParameter(Workspace &ws, int set, int atom, int p) {
  double code = ws.ParamCodes[U(set)][U(atom)][U(p)];
  // Nothing is derived for a code that does not name free variable 2 or above, nor for an H atom
  // parameter beyond Uiso.
  if (FreeVariableOf(code) < 2 || (set == 2 && p > 5))
    return;
  double v = AssignFvar1Click(ws, set, atom, p, code);
  SetParameterValue(ws, set, atom, p, v);
}

// Derives every tied parameter again, non-H atoms first and then H atoms; untied values stay as
// they are.
void Update4Click(Workspace &ws) {
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    for (int p = 1; p <= 10; ++p)
      DecodeTiedParameter(ws, 1, i, p);
  for (int h = 1; h <= ws.AsymHCount; ++h)
    for (int p = 1; p <= 5; ++p)
      DecodeTiedParameter(ws, 2, h, p);
}

std::string TiedValueRefusal(const Workspace &ws, int set, int atom, int p, double code) {
  const int m = FreeVariableOf(code);
  if (m < 2)
    return "";
  const auto &labels = set == 1 ? ws.AtomLabels : ws.HLabels;
  const std::string label = U(atom) < labels.size() ? common::TrimControl(labels[U(atom)]) : "";
  const std::string name = ParameterName(ws, set, atom, p);
  const std::string fv = "fv(" + std::to_string(m) + ")";
  return "The " + name + " of " + label + " is " +
         common::FormatGeneral(std::fabs(code) - 10.0 * m) + " x " +
         (code > 0 ? fv : "(1 - " + fv + ")") + " (code " + common::FormatGeneral(code) +
         "): the save writes the code, not a typed value.  Change the code first, in the "
         "Fixing/FVAR window or the code field of Edit Parameters.";
}

std::string CodeRefusal(double code, int fvarCount) {
  const double a = std::fabs(code);
  // 0 (refined) and ±10 (fixed) are always accepted, whatever free variables exist.
  if (a == 0 || a == 10)
    return "";
  // 10m + p with 0 < |p| < 5: any other number SHELXL reads back as something else, or as
  // half-way between two free variables.
  const int m = FreeVariableOf(code);
  // Taking 31 with m = 3 gives p = 1, which passes the check; p = 0 (code 30) or |p| of 5 or more
  // is refused.
  const double p = m >= 2 ? a - 10.0 * m : 0;
  if (m < 2 || !(std::fabs(p) > 0 && std::fabs(p) < 5))
    return kNotACode;
  // A well-formed code that names a free variable not yet in the list is refused until one is
  // added.
  if (m > fvarCount)
    return kNewFvarFirst;
  return "";
}

std::string ApplyCodeToCell(Workspace &ws, int row, int col, const std::string &text) {
  CodeRow r = CodeRowAt(ws, row);
  // Column 0 is the label and row 0 the headings, so neither takes a code.
  if (r.kind == 0 || col < 1 || col > 10)
    return "";
  // The grid shows codes cut to 8 characters: the text as shown keeps the code whole.
  if (common::TrimControl(text) == CodeGridCell(ws, row, col))
    return "";
  double code = common::ParseDouble(common::TrimControl(text));
  std::string refusal = CodeRefusal(code, ws.FvarCount);
  if (!refusal.empty())
    return refusal;
  // The code is stored before the value is derived, since DecodeTiedParameter reads it back from
  // ParamCodes.
  ws.ParamCodes[U(r.kind)][U(r.index)][U(col)] = code;
  DecodeTiedParameter(ws, r.kind, r.index, col);
  return "";
}

void SetFreeVariable(Workspace &ws, int r, const std::string &text) {
  // Row 1 is the scale factor and is never changed here, nor is a row beyond the list.
  if (r <= 1 || r > ws.FvarCount)
    return;
  if (common::TrimControl(text) == Cut8(ws.FvarValues[U(r)]))
    return; // as the list shows it: the value stays whole
  ws.FvarValues[U(r)] = TypedFvarValue(common::TrimControl(text));
}

void AddFreeVariable(Workspace &ws, const std::string &text) {
  double v = TypedFvarValue(common::TrimControl(text));
  // Index 0 of FvarValues is unused, so a table of size N holds at most N - 1 free variables. With
  // N = 11, adding the eleventh throws and leaves the count at 10.
  if (ws.FvarCount + 1 >= static_cast<int>(ws.FvarValues.size()))
    throw common::CapacityError("The number of free variables exceeds the Maximum allowed (" +
                                std::to_string(static_cast<int>(ws.FvarValues.size()) - 1) + ")!!");
  ws.FvarValues[U(++ws.FvarCount)] = v;
}

// The printout has two blocks: the free-variable list between 22-character rules, then the whole
// code grid with every cell padded to 10 characters between 110-character rules.
std::vector<std::string> FixingPrintLines(const Workspace &ws) {
  const std::string line22(22, '_'), line110(110, '_');
  std::vector<std::string> out{" List of Free Variables", line22};
  out.push_back(Padded("No.", 10) + Padded("FVAR", 10));
  for (int r = 1; r <= ws.FvarCount; ++r)
    out.push_back(Padded(std::to_string(r), 10) + Padded(Cut8(ws.FvarValues[U(r)]), 10));
  out.insert(out.end(), {line22, "", "", " Fixing and FVAR Information", line110});
  for (int row = 0; row < CodeGridRowCount(ws); ++row) {
    std::string l;
    for (int c = 0; c <= 10; ++c)
      l += Padded(CodeGridCell(ws, row, c), 10);
    out.push_back(l);
  }
  out.push_back(line110);
  return out;
}

} // namespace orva
