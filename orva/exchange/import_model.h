// The import frame's passes: rows of "label x y z [occupancy]" become a bare isotropic model.
#pragma once
#include "orva/model/workspace.h"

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

// Cell of an import: six values and Z.
struct ImportCell {
  double A = 1, B = 1, C = 1, Alpha = 90, Beta = 90, Gamma = 90, Z = 4.0;
};

// What a format reader leaves for the passes.
struct ImportSource {
  ImportCell Cell;
  std::vector<std::string> Rows; // the FileBuffer after the import (scratch rows or the file)
  int FirstRow = 0;              // the passes start here
  bool OccupancyFromField5 = false;
  double CoordDivisor = 1.0;
  bool Cartesian = false; // CartesianMode after the import
  // Space group named by the file (FDAT): number 0 when none.
  int SpaceGroupNumber = 0;
  std::string SpaceGroupSymbol;
};

// What an import has to tell after its model is accepted.
struct ImportReport {
  std::vector<std::string> DroppedLabels; // rows whose label names no known element
  std::vector<std::string> Messages;      // further texts, in the order they arose
};

// The Cartesian rows of the cell (a, b, c in degrees), into cell.OrthoMatrix.
void ComputeOrthoMatrix(CellParams &cell);

// Builds the element table from the labels of rows[first..]; reads nothing itself
// (ws.ElementDefinitions must be loaded). Throws CapacityError beyond ElemMax.
void ImportElementPass(Workspace &ws, const std::vector<std::string> &rows, int first);
// Fills the atom tables with the import defaults. Throws ConversionError on a value that is
// not a number and CapacityError beyond AtmMax.
void ImportAtomPass(Workspace &ws, const ImportSource &src, ImportReport &report);

// The new model: a copy of `current` with the limits, elems.inf (read from the program
// folder), cell, element table and atoms of `src`; the FileBuffer holds src.Rows and
// `file` becomes CurrentFileName. Header lines, tail, free variables and symmetry stay.
// Throws on any error; `current` is never touched.
Workspace BuildImportedModel(const Workspace &current, const std::filesystem::path &file,
                             const ImportSource &src, ImportReport &report);

// The message naming the labels an import left out.
std::string DroppedLabelsMessage(const std::vector<std::string> &labels);

} // namespace orva
