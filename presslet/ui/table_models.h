// Model/view tables of Presslet: the CIF lines of the main window and the output rows.
#pragma once
#include "presslet/presslet_session.h"

#include <QAbstractTableModel>

namespace presslet {

// Two columns; column 1 holds the CIF lines from row 1 (row 0 and column 0 stay empty).
class CifLinesModel : public QAbstractTableModel {
  Q_OBJECT
public:
  CifLinesModel(const PressletSession &session, QObject *parent = nullptr)
      : QAbstractTableModel(parent), session_(session) {}
  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  void Reload();

private:
  const PressletSession &session_;
};

// Column 0 the "Use" mark, column 1 the row's text.
class OutputRowsModel : public QAbstractTableModel {
  Q_OBJECT
public:
  OutputRowsModel(const PressletSession &session, QObject *parent = nullptr)
      : QAbstractTableModel(parent), session_(session) {}
  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  void Reload();
  void MarksChanged();

private:
  const PressletSession &session_;
};

} // namespace presslet
