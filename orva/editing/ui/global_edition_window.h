// The window "Global Edition": one operation on every atom of a collected list.
#pragma once
#include "orva/editing/global_edition.h"
#include "orva/model/atom_list_stamp.h"

#include <QMainWindow>
#include <array>

class QTableView;
class QSpinBox;
class QLineEdit;
class QCheckBox;

namespace orva {

class TForm1;
class TextGridModel;

class TForm27 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm27(TForm1 &main, QWidget *parent = nullptr);
  // The main window shows the window: the atom list filled, the selected list emptied.
  void Fill();
  GlobalOp CheckedOp() const;

  QTableView *StringGrid1 = nullptr, *StringGrid2 = nullptr;
  TextGridModel *AtomsModel = nullptr, *SelectedModel = nullptr;
  std::vector<GlobalRow> Atoms, Selected{GlobalRow{}};
  QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit3 = nullptr;
  std::array<QCheckBox *, 15> CheckBox{}; // CheckBox[1] .. CheckBox[14]
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;

public slots:
  void StringGrid1DblClick();
  void StringGrid2DblClick();
  void Button2Click();
  void Button1Click();
  void CheckBoxClick(int n);
  void SpinEdit3Change();
  void Button4Click();
  // Atoms were deleted, renamed or added elsewhere: both lists show the model again.
  void FollowModel();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  void ShowSelected();
  TForm1 &main_;
  AtomListStamp filled_;
};

} // namespace orva
