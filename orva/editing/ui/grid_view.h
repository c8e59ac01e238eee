// Helpers shared by the editing windows' grids.
#pragma once
#include <QTableView>

namespace orva {

// A read-only grid without headers (row 0 of the model holds the headings), block selection.
QTableView *MakeGrid(QWidget *parent);
// The selected block of `grid`: left, top, right, bottom; false when nothing is selected.
bool SelectedBlock(const QTableView *grid, int &left, int &top, int &right, int &bottom);

} // namespace orva
