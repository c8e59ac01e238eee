// The atom table window "Atomic Coordinates & Parameters": the asymmetric unit as a grid.
#pragma once
#include "orva/editing/atom_table.h"
#include "orva/model/atom_list_stamp.h"

#include <QMainWindow>

class QTableView;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QAction;

namespace orva {

class TForm1;
class TextGridModel;

class TForm2 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm2(TForm1 &main, QWidget *parent = nullptr);
  // The grid shows the model again (TForm1.XYZBUpdateClick).
  void Refill();

  QTableView *StringGrid1 = nullptr, *StringGrid2 = nullptr;
  TextGridModel *Model = nullptr, *SortModel = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *SortLabels = nullptr, *SortHLabels = nullptr;
  QCheckBox *CheckBox1 = nullptr;
  QAction *WorkingGrids = nullptr, *SimplifytheLabelingfromShelxt1 = nullptr;
  SortGrid LastSort; // the working grid of the last sort

public slots:
  void StringGrid1SelectCell(int col, int row);
  void CheckBox1Click();
  void Button1Click();
  void Button2Click();
  void SortLabelsClick();
  void SortHLabelsClick();
  void SimplifytheLabelingfromShelxt1Click();
  void Print1Click();
  void WorkingGridsClick();
  void Exit1Click();
  // The atom list changed: the grid shows it again.
  void FollowAtomList();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  void Refresh();
  bool Sort(int kind); // false when refused or stopped
  // A write from a grid or a cell chosen before the atom list changed: refused, shown again.
  bool Refused(const AtomListStamp &stamp);
  ConfirmFunction Confirm(); // a rigid group's question, asked in a message box
  TForm1 &main_;
  AtomListStamp filled_, cell_; // the grid's rows; the cell in Edit2 and Edit3
};

} // namespace orva
