// Fixing codes and free variables as the fixing window shows and edits them: display texts,
// the code check, decoding tied parameters, and the printed lists.
#pragma once
#include "orva/model/workspace.h"

#include <string>
#include <vector>

namespace orva {

// The first n characters of a text (the display cut of the grids).
std::string CutText(const std::string &text, size_t n);
// A code or a free-variable value as the grids show it: its general text cut to 8 characters.
std::string Cut8(double value);

// Headings of the code grid: "Label", "X_info" .. "U12_info".
extern const char *const kCodeGridHeadings[11];
// The parameter name of code column c (1..10): "X-info" .. "U12-info".
std::string CodeColumnName(int c);
// The name of parameter p (1..10) in the parameter setter and the global edition: as above,
// but "U11/Uiso" for 5.
std::string ParameterName(int p);

// The code grid: rows 1..AsymAtomCount the non-H atoms, then the H atoms; the kind and index of
// a row (kind 0 when the row is outside).
struct CodeRow {
  int kind = 0, index = 0;
};
CodeRow CodeRowAt(const Workspace &ws, int row);
int CodeGridRowCount(const Workspace &ws); // heading row included
std::string CodeGridCell(const Workspace &ws, int row, int col);

// Stores `value` as parameter p of atom (set, atom): 1..3 the coordinates, 4 occupancy, 5 U11 or
// Uiso, 6..10 the other U of a non-H atom (ignored for H atoms).
void SetParameterValue(Workspace &ws, int set, int atom, int p, double value);
double ParameterValue(const Workspace &ws, int set, int atom, int p);

// Decodes the code of parameter p again when it ties the parameter to a free variable
// (|code| > 19.99999) and stores the value; H atoms only for p 1 to 5.
void DecodeTiedParameter(Workspace &ws, int set, int atom, int p);
// Every tied parameter of the asymmetric unit decoded again with the current free variables.
void Update4Click(Workspace &ws);
// Why a value typed for parameter p of atom (set, atom) cannot be taken while `code` ties it to
// a free variable (the save writes the code, so the value is p x fv(m)), or "".
std::string TiedValueRefusal(const Workspace &ws, int set, int atom, int p, double code);

// Why a code cannot be stored, or "" when it can. The one check of every window that takes a
// code: 0 (refined), 10 or -10 (fixed), or +-(10m + p) with m from 2 to fvarCount and
// 0 < p < 10; others would be written as they stand and read back as something else.
std::string CodeRefusal(double code, int fvarCount);

// Stores the code `text` into cell (row, col) of the code grid and decodes a tied parameter;
// the text the cell shows (cut to 8 characters) changes nothing. Returns the refusal message
// (nothing changed) or "". Throws ConversionError.
std::string ApplyCodeToCell(Workspace &ws, int row, int col, const std::string &text);

// Free variable r (2..FvarCount) := text; the text the list shows changes nothing. Throws
// ConversionError.
void SetFreeVariable(Workspace &ws, int r, const std::string &text);
// A new free variable after the last. Throws ConversionError or CapacityError.
void AddFreeVariable(Workspace &ws, const std::string &text);

// The printed lists: free variables, then the code grid.
std::vector<std::string> FixingPrintLines(const Workspace &ws);

extern const char *const kNewFvarFirst;
extern const char *const kScaleFactorCare;
extern const char *const kNoValueInValueBox;
extern const char *const kNotACode;

} // namespace orva
