// The settings files of the program folder: the graphics settings file and elems.inf,
// and the element values of the SFAC elements taken from elems.inf.
#pragma once
#include "orva/model/workspace.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace orva {

// Sizes outside the range of their control are brought into it, as the graphics window does.
struct SizeRange {
  int Min, Max, Design;
};
// [1..10], in the order of the file's lines 12 to 21.
const std::array<SizeRange, 11> &GraphicsSizeRanges();

// A colour is a platform integer (blue * 65536 + green * 256 + red), written in digits.
inline constexpr int MaxColorValue = 16777215;
// The colour of `text`; false unless it is digits only, worth 0 to MaxColorValue.
bool ParseColorText(std::string_view text, int &value);
// Why `text` is refused as a colour.
std::string ColorRangeMessage(const std::string &text);

// Reads a graphics settings file: exactly 21 lines, each one integer (11 colours, 10 sizes).
// Throws ConversionError naming the file and the line when a line is missing, not a number or
// (lines 1 to 11) not a colour;
// `shownName` is the name used in that message.
GraphicsSettings ReadGraphicsSettings(const std::filesystem::path &file,
                                      const std::string &shownName);

// Reads StartupDir/GraphicsIniName into ws.Graphics. A missing file throws CommandStopped
// (GraphicsIniName + " does not exits!"); on any error ws.Graphics stays as it was.
void LoadGraphicsSettings(Workspace &ws);

// The settings step of every open: the graphics settings file, then array_max.inf (written
// with the defaults when missing, `announce` showing its message first), then the tables are
// sized. A failure stops before the sizing.
void LoadSettingsAndSize(Workspace &ws, const std::function<void(const std::string &)> &announce);

// Reads StartupDir/elems.inf into ws.ElementDefinitions (row 0 the column titles, row k the
// k-th line cut at its TABs; a missing field keeps the previous text) and sets ElemRadii[0]
// to the radius of the first line. A missing file throws CommandStopped
// ("elems.inf file does not exits!").
void LoadElemsInfClick(Workspace &ws);

// For each SFAC element 1..SfacCount, every definition row whose one of three spellings equals
// the symbol (case-sensitive) sets its weight, radius and colour and upper-cases the symbol;
// the last matching row wins. Unmatched elements keep their values and spelling.
void AssignRadius(Workspace &ws);

} // namespace orva
