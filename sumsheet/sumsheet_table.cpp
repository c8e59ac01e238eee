/*
 * Keeps the crystal-data values of several CIFs as columns of a grid, with a mark on each row that
 * decides whether the row is saved. AddCif checks one CIF and extracts it into a new column. The
 * first CIF also replaces the placeholder rows with one row per item and applies the Detailed
 * preset. Cell turns grid coordinates into marks, labels, file names or values. Presets and
 * toggles change only the marks, and SavedLines builds the saved text from Cell and those marks.
 */
#include "sumsheet/sumsheet_table.h"

#include "common/errors.h"

namespace sumsheet {

using crystaldata::kItemCount;

// Before any CIF is added, the grid shows this many blank rows over two blank columns; the first
// AddCif replaces them.
static constexpr int kRowsBeforeFirstCif = 10;

SumsheetTable::SumsheetTable() : use_(kRowsBeforeFirstCif) {}

bool SumsheetTable::AddCif(const std::string &fileName, const std::vector<std::string> &lines) {
  const crystaldata::CifStructure cif = crystaldata::ReadCifStructure(lines);
  // A column of "No Info" could never be removed again and would go into every save.
  if (!cif.HasDataBlock())
    throw common::CommandStopped(crystaldata::NoDataBlockMessage(fileName, "no column was added"));
  // This is tested before push_back, so only the call that finds no columns lays out the item rows
  // and resets the marks.
  const bool first = columns_.empty();
  if (first) {
    use_.assign(kItemCount + 1, std::string());
    ApplyPreset(Table1Preset::Detailed);
  }
  columns_.push_back(
      {fileName, crystaldata::ExtractCrystalData(crystaldata::ItemLines(lines, cif))});
  return first;
}

std::string SumsheetTable::Cell(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
    return std::string();
  if (column == 0)
    return use_[static_cast<std::size_t>(row)];
  // Row 0 holds the file names, and the placeholder rows before any CIF stay blank. For example,
  // row 0, column 3 gives the second CIF's file name.
  if (row == 0 || columns_.empty()) {
    return column >= 2 && row == 0 ? columns_[static_cast<std::size_t>(column - 2)].fileName
                                   : std::string();
  }
  const std::size_t item = static_cast<std::size_t>(row - 1);
  if (column == 1)
    return crystaldata::CrystalDataItems()[item].label;
  return columns_[static_cast<std::size_t>(column - 2)].values[item];
}

void SumsheetTable::ApplyPreset(Table1Preset preset) {
  // The bound keeps k + 1 inside use_ while only the placeholder rows exist.
  for (int k = 0; k < kItemCount && k + 1 < RowCount(); ++k)
    use_[static_cast<std::size_t>(k + 1)] = crystaldata::PresetUses(preset, k) ? kUse : "";
}

void SumsheetTable::ToggleSelectedRow() {
  if (selectedRow_ < 0 || selectedRow_ >= RowCount())
    return;
  std::string &use = use_[static_cast<std::size_t>(selectedRow_)];
  use = use.empty() ? kUse : "";
}

std::vector<std::string> SumsheetTable::SavedLines() const {
  // Column 0 is left out, so each line starts with a TAB. With two CIFs an item row reads TAB
  // label TAB v1 TAB v2.
  auto rowLine = [&](int row) {
    std::string line;
    for (int c = 1; c < ColumnCount(); ++c) {
      line += '\t';
      line += Cell(row, c);
    }
    return line;
  };
  std::vector<std::string> lines{"Table 1.  Crystallographic Data", "", rowLine(0), ""};
  // Row 0 is written above whatever its mark; from here on, only rows marked "Use" are added.
  for (int r = 1; r < RowCount(); ++r)
    if (use_[static_cast<std::size_t>(r)] == kUse)
      lines.push_back(rowLine(r));
  lines.push_back("");
  return lines;
}

} // namespace sumsheet
