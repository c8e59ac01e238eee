// The crystal-data items of several CIFs side by side, one column per CIF, with "Use" marks.
#pragma once
#include "crystaldata/crystal_data_items.h"

#include <array>
#include <string>
#include <vector>

namespace sumsheet {

using crystaldata::Table1Preset;
using ItemValues = std::array<std::string, crystaldata::kItemCount>;

inline constexpr const char *kUse = "Use";

// Grid layout: column 0 the marks, column 1 the labels, column c >= 2 the (c - 1)-th CIF;
// row 0 the file names, item k at row k + 1.
class SumsheetTable {
public:
  SumsheetTable();

  // Adds the column of one CIF read from its lines as they stand in the file. Returns true
  // for the first CIF, which lays out the 34 rows and applies the Detailed preset. A file
  // without a data block adds nothing (common::CommandStopped).
  bool AddCif(const std::string &fileName, const std::vector<std::string> &lines);

  int RowCount() const { return static_cast<int>(use_.size()); }
  int ColumnCount() const { return 2 + static_cast<int>(columns_.size()); }
  int CifCount() const { return static_cast<int>(columns_.size()); }
  std::string Cell(int row, int column) const;
  const ItemValues &Column(int cif) const {
    return columns_.at(static_cast<std::size_t>(cif)).values;
  }

  void ApplyPreset(Table1Preset preset);
  void SelectCell(int row) { selectedRow_ = row; }
  int SelectedRow() const { return selectedRow_; }
  // Double click: the selected row's mark flips between empty and "Use".
  void ToggleSelectedRow();

  // The saved table: title, names, then every row marked "Use", TAB-separated.
  std::vector<std::string> SavedLines() const;

private:
  struct CifColumn {
    std::string fileName;
    ItemValues values;
  };
  std::vector<std::string> use_;
  std::vector<CifColumn> columns_;
  int selectedRow_ = 0;
};

} // namespace sumsheet
