#include "presslet/ui/table_models.h"

#include "common/ui/qt_dialogs.h"

namespace presslet {

int CifLinesModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(session_.Lines().size()) + 1;
}
int CifLinesModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant CifLinesModel::data(const QModelIndex &index, int role) const {
  if (role != Qt::DisplayRole || index.column() != 1 || index.row() < 1)
    return QVariant();
  const auto &lines = session_.Lines();
  const std::size_t i = static_cast<std::size_t>(index.row() - 1);
  return i < lines.size() ? common::ToQ(lines[i]) : QVariant();
}

void CifLinesModel::Reload() {
  beginResetModel();
  endResetModel();
}

int OutputRowsModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(session_.Rows().size());
}
int OutputRowsModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant OutputRowsModel::data(const QModelIndex &index, int role) const {
  if (role != Qt::DisplayRole)
    return QVariant();
  const auto &rows = session_.Rows();
  const std::size_t r = static_cast<std::size_t>(index.row());
  if (r >= rows.size())
    return QVariant();
  return common::ToQ(index.column() == 0 ? rows[r].use : rows[r].text);
}

void OutputRowsModel::Reload() {
  beginResetModel();
  endResetModel();
}

void OutputRowsModel::MarksChanged() {
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

} // namespace presslet
