// A read-only grid whose cell texts are made on demand from the model.
#include "orva/editing/ui/text_grid_model.h"

#include <QFont>

namespace orva {

// rows_ starts at 0, so an attached view shows nothing until the first Reset.
TextGridModel::TextGridModel(int columns, CellFn cell, QObject *parent)
    : QAbstractTableModel(parent), columns_(columns), cell_(std::move(cell)) {}

void TextGridModel::Reset(int rows) {
  // begin/endResetModel make attached views drop what they hold and ask every cell again.
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

int TextGridModel::rowCount(const QModelIndex &parent) const {
  // The table is flat: a valid parent has no children.
  return parent.isValid() ? 0 : rows_;
}

int TextGridModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant TextGridModel::data(const QModelIndex &index, int role) const {
  // Rows at or past rows_ give an empty value without calling the cell function.
  if (!index.isValid() || index.row() >= rows_)
    return {};
  if (role == Qt::DisplayRole)
    return QString::fromLatin1(cell_(index.row(), index.column()).c_str());
  // Only the heading row is bold.
  if (role == Qt::FontRole && index.row() == 0) {
    QFont f;
    f.setBold(true);
    return f;
  }
  return {};
}

} // namespace orva
