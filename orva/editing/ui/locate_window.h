// "Locating an Atom, Atoms, or a Group": a fragment file or one atom from vectors, at the
// located atom.
#pragma once
#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace orva {

class TForm1;

class TForm28 : public QWidget {
  Q_OBJECT
public:
  explicit TForm28(TForm1 &main, QWidget *parent = nullptr);

  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr,
            *CheckBox5 = nullptr, *CheckBox6 = nullptr, *CheckBox7 = nullptr, *CheckBox8 = nullptr,
            *CheckBox9 = nullptr, *CheckBox10 = nullptr;
  // The atom list and the Grvty0, Grvty1, Grvty2 lists: label, kind, index.
  QTableWidget *StringGrid1 = nullptr, *StringGrid2 = nullptr, *StringGrid3 = nullptr,
               *StringGrid4 = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit5 = nullptr;
  QSpinBox *SpinEdit20 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *Cancel = nullptr;
  QPlainTextEdit *Memo1 = nullptr;
  std::array<int, 5> SelectedRows{}; // SpinEdit1 .. SpinEdit4: the selected row of each grid

  // The set-up's part: the atom list of the asymmetric unit, the centroid lists (Grvty0 with the
  // located atom unless it is a peak) and the element spinner.
  void Prepare(int kind, int index);
  // The atoms of a centroid list (1 Grvty0, 2 Grvty1, 3 Grvty2).
  std::vector<std::array<int, 2>> CentroidAtoms(int list) const;
  // Unchecks the hydrogen boxes, "Read_A_File" and "Locate with Vectors" without their handlers.
  void UncheckBoxes();

public slots:
  void CheckBox5Click();
  void CheckBox6Click();
  void GrvtyClick(int box); // CheckBox7Click .. CheckBox9Click
  void SpinEdit20Change();
  void GridSelectCell(int grid, int row);
  void StringGrid1DblClick();
  void CentroidDblClick(int list); // StringGrid2DblClick .. StringGrid4DblClick
  void Button1Click();
  void HydrogenBoxClick(QCheckBox *box); // CheckBox1Click .. CheckBox4Click, CheckBox10Click
  void Button2Click();
  void CancelClick();

  // The controls of "Defining Vectors" other than "Locate with Vectors".
  void SetVectorControlsEnabled(bool on);

private:
  QTableWidget *Grid(int n) const;
  TForm1 &main_;
};

} // namespace orva
