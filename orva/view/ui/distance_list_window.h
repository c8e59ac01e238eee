// The distance list window "Interatomic Distances": every bond of the four lists, one row each.
#pragma once
#include "orva/view/bonds.h"

#include <QAbstractTableModel>
#include <QMainWindow>

class QTableView;

namespace orva {

class TForm1;

// The rows as captured at the last refill; texts are made only for the rows shown.
class DistanceTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetRows(std::vector<DistanceEntry> rows);
  const std::vector<DistanceEntry> &Rows() const { return rows_; }
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;

private:
  std::vector<DistanceEntry> rows_;
};

class TForm12 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm12(TForm1 &main, QWidget *parent = nullptr);
  // TForm1.ShowDistances fills the grid through this.
  void Refill(std::vector<DistanceEntry> rows);

  QTableView *StringGrid1 = nullptr;
  DistanceTableModel *Model = nullptr;

public slots:
  void Exit1Click();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  TForm1 &main_;
};

} // namespace orva
