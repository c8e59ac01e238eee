// The parameter setter "Setting the Parameter": one parameter of every picked atom at once.
#pragma once
#include "orva/model/atom_list_stamp.h"

#include <QMainWindow>

class QSpinBox;
class QLineEdit;
class QCheckBox;
class QTableView;

namespace orva {

class TForm1;
class TextGridModel;

class TForm30 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm30(TForm1 &main, QWidget *parent = nullptr);
  // "Apply" in the PARAM mode: the free-variable list filled, the window shown.
  void ShowForSelection();

  QSpinBox *SpinEdit1 = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
  QTableView *StringGrid1 = nullptr;
  TextGridModel *FvarModel = nullptr;
  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr;

public slots:
  void SpinEdit1Change();
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void CheckBox4Click();
  void StringGrid1SelectCell(int col, int row);
  void UpdateClick();
  void CancelClick();
  // The atom list changed: the picks and free variables it was shown for are gone.
  void FollowAtomList();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  void Only(QCheckBox *box);
  void CloseAndRedraw();
  TForm1 &main_;
  AtomListStamp filled_;
};

} // namespace orva
