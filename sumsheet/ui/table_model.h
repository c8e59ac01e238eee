// The multi-CIF table as a model/view grid.
#pragma once
#include "sumsheet/sumsheet_table.h"

#include <QAbstractTableModel>

namespace sumsheet {

// Holds no data of its own and reads every cell through the table. Its owner must call Reload
// after columns or rows change and MarksChanged after marks change.
class SumsheetTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  SumsheetTableModel(const SumsheetTable &table, QObject *parent = nullptr)
      : QAbstractTableModel(parent), table_(table) {}
  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  void Reload();
  void MarksChanged();

private:
  const SumsheetTable &table_;
};

} // namespace sumsheet
