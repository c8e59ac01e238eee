// Helpers shared by the editing windows' grids.
#include "orva/editing/ui/grid_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace orva {

// Rows are 20 px high and columns 72 px wide, and cells cannot be edited. ContiguousSelection
// allows only one block, which is why SelectedBlock reads just the first range.
QTableView *MakeGrid(QWidget *parent) {
  auto *g = new QTableView(parent);
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(20);
  g->horizontalHeader()->setDefaultSectionSize(72);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::ContiguousSelection);
  return g;
}

// Only the first selection range is read. The outputs are left untouched when there is no
// selection model or nothing is selected.
bool SelectedBlock(const QTableView *grid, int &left, int &top, int &right, int &bottom) {
  if (!grid->selectionModel())
    return false;
  const QItemSelection sel = grid->selectionModel()->selection();
  if (sel.isEmpty())
    return false;
  const QItemSelectionRange &r = sel.first();
  left = r.left();
  top = r.top();
  right = r.right();
  bottom = r.bottom();
  return true;
}

} // namespace orva
