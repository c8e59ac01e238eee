// The data items and loops of a CIF's first data block, read by CIF tokens: a loop runs from
// "loop_" to its last value whatever lines lie between, an item from its data name to its value,
// comment lines and text fields included.
#pragma once
#include "orva/cif/cif_sheet.h"

#include <string>
#include <vector>

namespace orva {

struct CifItem {
  int first = 0; // the key row, or the "loop_" row of a loop
  int end = 0;   // one past the last row
  bool loop = false;
  std::vector<std::string> names;
  // An item's value: its first row (-1 for a name without a value), and the value as written
  // (quotes kept; empty for a text field). A loop's count of values.
  int valueRow = -1;
  std::string value;
  bool textField = false;
  int valueCount = 0;
  bool bare() const { return !loop && valueRow < 0; }
};

// The first blank-separated word of a line.
std::string FirstWord(const std::string &line);
// Whether a line opens a text field (";" in its first column).
bool OpensTextField(const std::string &line);

// The items of the first data block (of every block when `everyBlock`); rows marked "OMIT" are
// skipped when `skipOmitted`.
std::vector<CifItem> ScanItems(const CifSheet &sheet, bool skipOmitted = false,
                               bool everyBlock = false);
// The rows of the first data block (the whole sheet when it has only one).
CifSheet FirstBlock(const CifSheet &sheet);
// The item holding data name `name`, or nullptr.
const CifItem *FindItem(const std::vector<CifItem> &items, const std::string &name);

// Older data names SHELXL wrote for the names the template uses; empty when there is none.
std::string OlderName(const std::string &name);

} // namespace orva
