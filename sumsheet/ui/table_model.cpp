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
  // The columns keep their width; the tooltip holds what they cut off.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
    return QVariant();
  const std::string text = table_.Cell(index.row(), index.column());
  if (role == Qt::ToolTipRole && text.empty())
    return QVariant();
  // Row 0 holds the file names, which show as file names do; the rest is file text.
  return index.row() == 0 ? common::NameToQ(text) : common::ToQ(text);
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
