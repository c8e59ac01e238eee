// The import frame's passes: rows of "label x y z [occupancy]" become a bare isotropic model,
// and the header lines that describe the cell and its contents follow the imported file.
#pragma once
#include "orva/model/workspace.h"
#include "orva/shelx/symmetry_cards.h"

#include <array>
#include <set>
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
  // The element the file states (a CIF's type symbol, a PDB record's columns 77-78), in
  // capitals without charge or digits; empty: the label gives it.
  std::string Element;
  int Line = 0; // the line of the file (from 1) that holds the label
  // The lines of x, y, z, occupancy and site order where a value stands on another line than
  // the label; 0: the label's.
  std::array<int, 5> ValueLines{};
  bool OneWord = false; // nothing follows the label (the atom count of an .xyz): skipped
};

// What a format reader leaves for the passes.
struct ImportSource {
  std::string ShownName; // the file's name as messages show it
  ImportCell Cell;
  std::vector<std::string> Rows; // the FileBuffer after the import (scratch rows or the file)
  std::vector<ImportRow> Atoms;
  // Names of x, y, z, occupancy, site order and the label in messages.
  std::array<std::string, 6> Items{"x", "y", "z", "occupancy", "site symmetry order", "label"};
  double CoordDivisor = 1.0;
  bool Cartesian = false;     // CartesianMode after the import (the 1 A pseudo-cell)
  bool HeaderFollows = false; // CELL, ZERR, SFAC and UNIT are rewritten from the file
  bool GivesZ = false;        // Z came from the file
  // LATT, SYMM and REM SPCG are rewritten from the file's symmetry (CIF, FDAT).
  bool SymmetryFollows = false;
  // The file's operators (a CIF's operator loop, or the FDAT group's entry); empty when it
  // lists none.
  std::vector<CardOperator> Operators;
  // A CIF's Hermann-Mauguin symbol, read through the space-group table when it lists no
  // operators.
  std::string OperatorSymbol;
  std::string HallSymbol; // a CIF's Hall symbol, read first when it lists no operators
  // Space group named by the file (FDAT): number 0 when none; the setting its symbol names.
  int SpaceGroupNumber = 0;
  int SpaceGroupSetting = 0;
  bool SpaceGroupFound = false; // the table holds that group and setting
  std::string SpaceGroupSymbol;
  double Wavelength = 0; // a CIF's _diffrn_radiation_wavelength; 0 when it gives none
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
// A refusal names `shownName` and the count of elements.
void ImportElementPass(Workspace &ws, const std::vector<ImportRow> &rows,
                       const std::string &shownName = "");
// Fills the atom tables with the import defaults. The sof of an atom is its occupancy over
// its site symmetry order: the file's, else the count of `siteOperators` (every operator of
// the group) that keep the site, else 1. Throws ConversionError on a value that is not a
// number; CommandStopped on what SHELXL would misread (an occupancy outside [0, 1], a
// fractional coordinate of 5 or more from 0, a label SHELXL would not read as this atom, a site
// symmetry order that is no whole number from 1 to 192) and on an atom farther than 10,000 A
// from the origin; CapacityError, naming the file and the count, beyond AtmMax.
void ImportAtomPass(Workspace &ws, const ImportSource &src, ImportReport &report,
                    const std::set<CardOperator> *siteOperators = nullptr);

// Rewrites CELL, ZERR, SFAC and UNIT from the import (or builds the header when there is
// none), with the DISP lines between SFAC and UNIT, and sets the UNIT numbers by the first
// rule the file allows. `symmetryLines`, when not empty, take the place of every LATT and SYMM
// line (after ZERR); `symmetryCount` is the number of operators SHELXL applies, for the UNIT
// rule. Throws CapacityError, naming the file and the count, when the header would hold more
// than cmd_max instruction lines.
void ImportHeader(Workspace &ws, const ImportSource &src,
                  const std::vector<std::string> &symmetryLines, int symmetryCount,
                  ImportReport &report);

// Makes REM lines of the header lines that name an atom the model lacks (plain, residue-
// numbered or a range end; element "$El" and residue-class names do not count), refer to a
// free variable beyond those written, or are DISP lines of an element the SFAC line lacks or,
// every one, when the wavelength is no longer `previousWavelength`; returns them as they read
// before.
std::vector<std::string> RemStaleHeaderLines(Workspace &ws, double previousWavelength);
// True when two wavelengths are not one line of radiation written to other decimals.
bool OtherWavelength(double previous, double now);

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
