// The window "Handling Fixing Treatments and Free Variables": the codes of every atom and the
// free variables, edited cell by cell or by blocks.
#pragma once
#include "orva/model/atom_list_stamp.h"

#include <QMainWindow>

class QTableView;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QSpinBox;
class QLabel;

namespace orva {

class TForm1;
class TextGridModel;

class TForm23 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm23(TForm1 &main, QWidget *parent = nullptr);

  QTableView *StringGrid1 = nullptr, *StringGrid2 = nullptr;
  TextGridModel *CodeModel = nullptr, *FvarModel = nullptr;
  QSpinBox *Rowpos = nullptr, *Colpos = nullptr, *FVRowpos = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
            *Edit5 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *AddNewFVAR1 = nullptr, *Button3 = nullptr,
              *Button4 = nullptr;
  QCheckBox *CheckBox1 = nullptr;
  QLabel *Label3 = nullptr;

public slots:
  // Drops the free variables no code refers to, renumbers the rest and shows the grids again.
  void Update1Click();
  void StringGrid1SelectCell(int col, int row);
  void StringGrid2SelectCell(int col, int row);
  void FVRowposChange();
  void Button1Click();
  void Button2Click();
  void AddNewFVAR1Click();
  void CheckBox1Click();
  void StringGrid2DblClick();
  void Button3Click();
  void Button4Click();
  void Print1Click();
  void Exit1Click();
  // The atom list changed: the grids show it again.
  void FollowAtomList();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  void ShowGrids();
  // A write from grids or a cell chosen before the atom list changed: refused, shown again.
  bool Refused(const AtomListStamp &stamp);
  TForm1 &main_;
  AtomListStamp filled_, cell_; // the grids' rows; the cell of Rowpos, Colpos or FVRowpos
};

} // namespace orva
