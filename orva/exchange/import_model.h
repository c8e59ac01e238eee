// The import frame's passes: rows of "label x y z [occupancy]" become a bare isotropic model,
// and the header lines that describe the cell and its contents follow the imported file.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// Start positions (0-based) of the fields of a row: field 1 at 0, then every non-blank
// character that follows a blank. Blanks are spaces and TABs.
std::vector<size_t> ImportFieldStarts(std::string_view row);
// The text before the start of field 2, trimmed.
std::string ImportLabel(std::string_view row);
// Field k (k >= 2): its text up to the start of field k+1, trimmed; "" when absent.
std::string ImportValueField(std::string_view row, int k);
// The text from the start of field k to the end of the row, trimmed; "" when absent.
std::string ImportFieldToEnd(std::string_view row, int k);

// The one- or two-character element key of a label: the first character when the second is
// "(", a blank or a digit, else the first two.
std::string LabelElementKey(std::string_view label);

// Cell of an import: six values and Z, with the esds where the file gives them and, for the
// messages, the line (from 1) and the item name each value came from.
struct ImportCell {
  double A = 1, B = 1, C = 1, Alpha = 90, Beta = 90, Gamma = 90, Z = 4.0;
  std::array<double, 6> Esd{};
  std::array<int, 6> Lines{};
  std::array<std::string, 6> Items{"a", "b", "c", "alpha", "beta", "gamma"};
};

// One atom row as the format reader found it. The values stay texts until the atom pass
// converts them, so rows that name no element are never converted.
struct ImportRow {
  std::string Label;
  std::string X, Y, Z;
  std::string Occupancy; // empty: 1.0
  std::string SiteOrder; // a CIF's _atom_site_site_symmetry_order; empty: 1
  int Line = 0;          // the line of the file (from 1) that holds the label
  bool OneWord = false;  // nothing follows the label (the atom count of an .xyz): skipped
};

// What a format reader leaves for the passes.
struct ImportSource {
  std::string ShownName; // the file's name as messages show it
  ImportCell Cell;
  std::vector<std::string> Rows; // the FileBuffer after the import (scratch rows or the file)
  std::vector<ImportRow> Atoms;
  // Names of x, y, z, occupancy and site order in messages.
  std::array<std::string, 5> Items{"x", "y", "z", "occupancy", "site symmetry order"};
  double CoordDivisor = 1.0;
  bool Cartesian = false;     // CartesianMode after the import (the 1 A pseudo-cell)
  bool HeaderFollows = false; // CELL, ZERR, SFAC and UNIT are rewritten from the file
  bool GivesZ = false;        // Z came from the file
  // Space group named by the file (FDAT): number 0 when none.
  int SpaceGroupNumber = 0;
  std::string SpaceGroupSymbol;
  // What a CIF tells about the cell contents: _chemical_formula_sum and the number of rows
  // of its symmetry-operator loop (0 when it has none).
  std::string FormulaSum;
  int SymmetryCount = 0;
};

// Which count the UNIT line of an import took.
enum class UnitRule { None, FormulaSum, Symmetry, AtomCount };

// What an import has to tell after its model is accepted.
struct ImportReport {
  std::vector<std::string> DroppedLabels; // rows whose label names no known element
  std::vector<int> DroppedLines;          // their lines in the file, beside the labels
  std::vector<std::string> Messages;      // further texts, in the order they arose
  std::string ClosingMessage;             // shown last: what the header holds now
  UnitRule Unit = UnitRule::None;
};

// The refusal of a value that does not convert: "<file>, line <n>, <item>: '<text>' is not a
// number".
[[noreturn]] void RefuseValue(const std::string &shownName, int line, const std::string &item,
                              const std::string &text);
// The number of a value text; refuses it (above) when it does not convert.
double ImportNumber(const std::string &shownName, int line, const std::string &item,
                    const std::string &text);

// The Cartesian rows of the cell (a, b, c in degrees), into cell.OrthoMatrix.
void ComputeOrthoMatrix(CellParams &cell);

// Refuses a cell no crystal has: a length not above 0 or above 1000 A, an angle outside
// (0, 180) degrees, or angles that give no volume. Throws CommandStopped.
void CheckImportCell(const ImportSource &src);

// Builds the element table from the labels of the rows; reads nothing itself
// (ws.ElementDefinitions must be loaded). Throws CapacityError beyond ElemMax.
void ImportElementPass(Workspace &ws, const std::vector<ImportRow> &rows);
// Fills the atom tables with the import defaults. Throws ConversionError on a value that is
// not a number, CommandStopped on an atom farther than 10,000 A from the origin, and
// CapacityError beyond AtmMax.
void ImportAtomPass(Workspace &ws, const ImportSource &src, ImportReport &report);

// Rewrites CELL, ZERR, SFAC and UNIT from the import (or builds the header when there is
// none) and sets the UNIT numbers by the first rule the file allows. Throws CapacityError
// when the header would outgrow cmd_max.
void ImportHeader(Workspace &ws, const ImportSource &src, const std::string &previousFile,
                  ImportReport &report);

// The new model: a copy of `current` with the limits, elems.inf (read from the program
// folder), cell, element table and atoms of `src`; the FileBuffer holds src.Rows and
// `file` becomes CurrentFileName. Header lines other than the cell and element lines, the
// tail and symmetry stay; the free variables become FVAR 1. Throws on any error, and when
// the file yields no atom; `current` is never touched.
Workspace BuildImportedModel(const Workspace &current, const std::filesystem::path &file,
                             const ImportSource &src, ImportReport &report);

// The message naming the rows an import left out, with their lines.
std::string DroppedLabelsMessage(const std::vector<std::string> &labels,
                                 const std::vector<int> &lines = {});

// Counts per element symbol (upper-cased) of a formula such as "C13 H20 N O5"; false when a
// part of it is no symbol with an optional number.
bool ParseFormulaSum(const std::string &formula, std::vector<std::pair<std::string, double>> &out);

// The esd a CIF value gives in parentheses, in the value's units: "6.9618(4)" gives 0.0004;
// 0 when it gives none.
double CifEsd(const std::string &value);

} // namespace orva
