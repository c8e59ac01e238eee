// The window "Showing and Handling Peaks" (Form9): the Q-peaks with their nearest atoms.
#pragma once
#include "orva/shelx/peak_table.h"

#include <QMainWindow>

class QTableWidget;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace orva {

class TForm1;

class TForm9 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm9(TForm1 &main, QWidget *parent = nullptr);
  // Fills the table from the model; the selected peak becomes 1.
  void Fill();
  // While shown: refills from the model after a change, the selection staying on its peak.
  void FollowModel();

  QTableWidget *StringGrid1 = nullptr; // the header row is the table's fixed row
  QSpinBox *SpinEdit1 = nullptr;       // hidden: the selected peak
  QLineEdit *Edit1 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr;
  std::vector<PeakTableRow> Rows; // what the table shows, row 0 the headings

public slots:
  void StringGrid1SelectCell(int row, int column);
  void Button1Click();
  void Button2Click();
  void Print1Click();
  void Exit3Click();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  void ShowRows();
  void AfterDeletion(int row);
  // Selects table row `row` (peak `row`) and remembers which peak it shows.
  void SelectPeak(int row);
  TForm1 &main_;
  std::array<double, 4> selectedPeak_{}; // x, y, z and height of the selected peak
  bool hasSelectedPeak_ = false;
};

} // namespace orva
