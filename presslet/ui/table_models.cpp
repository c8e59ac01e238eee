/*
 * Two read-only table models over a PressletSession they reference but do not own. CifLinesModel
 * reads the session's lines on every data() call. OutputRowsModel keeps each row's text split into
 * TAB fields, rebuilt on Reload. Its column 0 reads the Use mark from the session each time, so
 * MarksChanged can repaint it without a reload.
 */
#include "presslet/ui/table_models.h"

#include "common/ui/qt_dialogs.h"

#include <algorithm>
#include <string_view>

namespace presslet {

int CifLinesModel::rowCount(const QModelIndex &parent) const {
  // The extra row is the empty row 0, so a file with no lines still gives one row.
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
  // Nothing is cached, so an empty reset just makes the views ask again for row counts and data.
  beginResetModel();
  endResetModel();
}

OutputRowsModel::OutputRowsModel(const PressletSession &session, QObject *parent)
    : QAbstractTableModel(parent), session_(session) {
  SplitRows();
}

void OutputRowsModel::SplitRows() {
  const auto &rows = session_.Rows();
  // Each row starts as an empty list, and a row whose text is empty after its leading TAB keeps
  // that empty list.
  fields_.assign(rows.size(), {});
  columns_ = 2;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string_view text = rows[r].text;
    // Only one leading TAB is dropped. A second one gives an empty first field.
    if (!text.empty() && text.front() == '\t')
      text.remove_prefix(1);
    if (text.empty())
      continue;
    // Only the title rows name the file, which shows as file names do; the rest is file text.
    const QString shown =
        rows[r].namesFile ? common::MessageToQ(std::string(text)) : common::ToQ(std::string(text));
    fields_[r] = shown.split('\t');
    // Example: the text "\tA\tB" becomes the fields A and B, which need 1 + 2 = 3 columns
    // including the Use column.
    columns_ = std::max(columns_, 1 + static_cast<int>(fields_[r].size()));
  }
}

int OutputRowsModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}
int OutputRowsModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : columns_;
}

int OutputRowsModel::FieldCount(int row) const {
  return row >= 0 && row < rowCount()
             ? static_cast<int>(fields_[static_cast<std::size_t>(row)].size())
             : 0;
}

QVariant OutputRowsModel::data(const QModelIndex &index, int role) const {
  if (role != Qt::DisplayRole)
    return QVariant();
  const std::size_t r = static_cast<std::size_t>(index.row());
  if (r >= fields_.size())
    return QVariant();
  if (index.column() == 0) {
    const auto &rows = session_.Rows();
    return r < rows.size() ? common::ToQ(rows[r].use) : QVariant();
  }
  const std::size_t f = static_cast<std::size_t>(index.column() - 1);
  // Cells past a row's last field are empty.
  return f < static_cast<std::size_t>(fields_[r].size()) ? fields_[r][static_cast<qsizetype>(f)]
                                                         : QVariant();
}

void OutputRowsModel::Reload() {
  beginResetModel();
  SplitRows();
  endResetModel();
}

void OutputRowsModel::MarksChanged() {
  // The guard avoids index(-1, 0) on an empty model. Only column 0 is reported as changed.
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

} // namespace presslet
