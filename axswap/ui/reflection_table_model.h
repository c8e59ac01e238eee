// The main grid as a view over the session's reflection list: h, k, l, Fo-squared,
// sigma and the "Rescanned" mark, formatted only for the rows on screen.
#pragma once
#include "axswap/axswap_session.h"

#include <QAbstractTableModel>

namespace axswap {

class ReflectionTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  static constexpr int kEmptyRows = 100; // shown before the first open

  explicit ReflectionTableModel(const AxswapSession &session, QObject *parent = nullptr);
  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

  // The text of a cell, as the grid shows it.
  QString CellText(int row, int column) const;
  // The list was replaced.
  void Reload();
  // Indices or marks changed in place; the view keeps its position.
  void CellsChanged();

private:
  const AxswapSession &session_;
};

} // namespace axswap
