#include "sumsheet/ui/table_model.h"

#include "common/ui/qt_dialogs.h"

namespace sumsheet {

int SumsheetTableModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : table_.RowCount();
}
int SumsheetTableModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : table_.ColumnCount();
}

QVariant SumsheetTableModel::data(const QModelIndex &index, int role) const {
  if (role != Qt::DisplayRole)
    return QVariant();
  return common::ToQ(table_.Cell(index.row(), index.column()));
}

void SumsheetTableModel::Reload() {
  beginResetModel();
  endResetModel();
}

void SumsheetTableModel::MarksChanged() {
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

} // namespace sumsheet
