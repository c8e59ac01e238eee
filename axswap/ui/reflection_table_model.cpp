/*
 * Serves the reflection grid cell by cell from the session's list, so only the rows on screen get
 * formatted. Before anything is loaded it reports a fixed number of blank rows; after that it
 * reports one row per reflection. Reload resets the view for a new list, and CellsChanged repaints
 * in place.
 */
#include "axswap/ui/reflection_table_model.h"

#include "common/number_text.h"
#include "common/ui/qt_dialogs.h"

namespace axswap {

ReflectionTableModel::ReflectionTableModel(const AxswapSession &session, QObject *parent)
    : QAbstractTableModel(parent), session_(session) {}

int ReflectionTableModel::rowCount(const QModelIndex &parent) const {
  if (parent.isValid())
    return 0;
  if (!session_.Loaded())
    return kEmptyRows;
  return static_cast<int>(session_.List().rows.size());
}

int ReflectionTableModel::columnCount(const QModelIndex &parent) const {
  // The table is flat: child indexes have no rows or columns.
  return parent.isValid() ? 0 : 6;
}

QString ReflectionTableModel::CellText(int row, int column) const {
  const auto &rows = session_.List().rows;
  // This also covers the placeholder rows shown before loading, which have no reflection behind
  // them.
  if (!session_.Loaded() || row < 0 || static_cast<size_t>(row) >= rows.size())
    return QString();
  const ReflectionRow &r = rows[static_cast<size_t>(row)];
  switch (column) {
  case 0:
  case 1:
  case 2:
    return QString::number(r.hkl[static_cast<size_t>(column)]);
  case 3:
    return common::ToQ(common::FormatGeneral(r.foSquared));
  case 4:
    return common::ToQ(common::FormatGeneral(r.sigma));
  case 5:
    return r.rescanned ? QStringLiteral("Rescanned") : QString();
  default:
    return QString();
  }
}

QVariant ReflectionTableModel::data(const QModelIndex &index, int role) const {
  // Only display text is served; other roles fall back to the view's defaults.
  if (!index.isValid() || role != Qt::DisplayRole)
    return QVariant();
  return CellText(index.row(), index.column());
}

void ReflectionTableModel::CellsChanged() {
  int rows = rowCount();
  if (rows > 0)
    emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

void ReflectionTableModel::Reload() {
  beginResetModel();
  endResetModel();
}

} // namespace axswap
