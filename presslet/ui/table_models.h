// Model/view tables of Presslet: the CIF lines of the main window and the output rows.
#pragma once
#include "presslet/presslet_session.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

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

// Column 0 the "Use" mark, then one column per TAB-separated field of the row's text (the
// TAB that leads every row opens the first field); as many columns as the widest row has.
class OutputRowsModel : public QAbstractTableModel {
  Q_OBJECT
public:
  OutputRowsModel(const PressletSession &session, QObject *parent = nullptr);
  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  void Reload();
  void MarksChanged();
  // The number of fields of a row (0 for an empty one).
  int FieldCount(int row) const;

private:
  void SplitRows();

  const PressletSession &session_;
  std::vector<QStringList> fields_;
  int columns_ = 2;
};

} // namespace presslet
