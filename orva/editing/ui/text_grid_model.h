// A read-only grid whose cell texts are made on demand from the model (row 0 the headings).
#pragma once
#include <QAbstractTableModel>
#include <functional>
#include <string>

namespace orva {

class TextGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using CellFn = std::function<std::string(int row, int col)>;
  TextGridModel(int columns, CellFn cell, QObject *parent = nullptr);
  // A new row count; every cell is asked again.
  void Reset(int rows);
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  std::string Cell(int row, int col) const { return cell_(row, col); }

private:
  int rows_ = 0, columns_;
  CellFn cell_;
};

} // namespace orva
