// What the graphics settings and element definitions windows write and change: the graphics
// settings file, elems.inf, and the cell edits of the element grid.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace orva {

// The 21 lines of a graphics settings file: the eleven colour texts as they stand (each must
// be a colour, 0 to 16777215: a ConversionError otherwise, before anything is written), then
// the ten sizes.
std::vector<std::string> GraphicsSettingsLines(const std::array<std::string, 12> &colorTexts,
                                               const std::array<int, 11> &sizes);
// Writes `lines` to startupDir/name (CR LF, through a temporary file). Throws FileError.
void SaveGraphicsSettingsFile(const std::filesystem::path &startupDir, const std::string &name,
                              const std::vector<std::string> &lines);

// The name a settings file is kept under: the file-name part of the chosen path.
std::string SettingsFileName(const std::filesystem::path &chosen);
// True when the chosen file lies in the program folder, where every later open reads it.
bool InProgramFolder(const std::filesystem::path &chosen, const std::filesystem::path &startupDir);

// elems.inf: per definition row 1.. the six fields, TAB-separated (an empty row is five TABs).
std::vector<std::string> ElemsInfLines(const std::vector<ElementDefinition> &rows);
void SaveElemsInf(const std::filesystem::path &startupDir,
                  const std::vector<ElementDefinition> &rows);

// The row "Add" appends.
ElementDefinition NewElementRow();
// Columns of the element grid.
enum ElementColumn { Lab1 = 0, Lab2, Lab3, AtomicWeight, Radius, ColorCode };

// "Apply": writes `text` into the cell (row 1.., column 0..5) of ws.ElementDefinitions. The
// number columns take a number only (the weight and radius with ".", the colour 0 to 16777215):
// anything else throws ConversionError and leaves the cell as it was. The radius of row 1 is
// also the bond radius of every peak, ElemRadii[0].
void ApplyElementCell(Workspace &ws, int row, int column, const std::string &text);

} // namespace orva
