// The window "Detailed Definition of Elements": the rows of elems.inf in a grid edited cell by
// cell, saved back to elems.inf.
#pragma once
#include "orva/model/workspace.h"

#include <QMainWindow>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orva {

class TForm1;

class TForm17 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm17(TForm1 &main, QWidget *parent = nullptr);

  // The grid takes ws.ElementDefinitions.
  void ShowDefinitions();
  // ShowDefinitions when the definitions changed since the grid last showed them.
  void FollowModel();

  QTableWidget *StringGrid1 = nullptr;
  QLineEdit *Edit1 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr; // "Apply", "Add"
  // The last selected cell (the two hidden spinners): column 0..5, row 1.. (0: none yet).
  int SelectedColumn = 0, SelectedRow = 0;

public slots:
  // column 0..5, row 1.. below the header.
  void StringGrid1SelectCell(int column, int row);
  void Button1Click();
  void Button2Click();
  void SaveElemInfClick();
  void Exit1Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;

private:
  void SetCell(int row, int column);
  // Every title and value shows whole.
  void FitColumns();
  void AssignRadius();
  TForm1 &main_;
  std::vector<ElementDefinition> shown_;
  bool sized_ = false; // the window was made as wide as the table
};

} // namespace orva
