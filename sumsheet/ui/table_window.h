// The window "Table Information": one column per CIF, rows marked "Use" are saved.
#pragma once
#include "common/dialogs.h"
#include "sumsheet/folder_memory.h"
#include "sumsheet/sumsheet_table.h"
#include "sumsheet/ui/table_model.h"

#include <QMainWindow>

class QAction;
class QTableView;

namespace sumsheet {

class TForm3;

class TForm2 : public QMainWindow {
  Q_OBJECT
public:
  TForm2(SumsheetTable &table, FolderMemory &folders, TForm3 &form3, common::Dialogs &dialogs,
         QWidget *parent = nullptr);

  // After a CIF was added: new columns (and rows) in the grid.
  void TableChanged();

  QTableView *StringGrid1;
  QAction *Save1;
  QAction *Exit1;
  QAction *Compact1;
  QAction *Medium1;
  QAction *Detailed1;
  QAction *Tetrahedron1;

public slots:
  void Compact1Click();
  void Medium1Click();
  void Detailed1Click();
  void StringGrid1SelectCell(int row);
  void StringGrid1DblClick();
  void Save1Click();
  void Exit1Click();
  void Tetrahedron1Click();

private:
  void Preset(Table1Preset preset);
  void SetColumnWidths();

  SumsheetTable &table_;
  FolderMemory &folders_;
  TForm3 &form3_;
  common::Dialogs &dialogs_;
  SumsheetTableModel *model_;
};

} // namespace sumsheet
