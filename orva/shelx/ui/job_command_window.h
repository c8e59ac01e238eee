// The window "Shelxl-97 Job Control Commands" (Form5): the header lines, edited in place.
#pragma once
#include <QMainWindow>
#include <string>

class QTableWidget;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orva {

class TForm1;

class TForm5 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm5(TForm1 &main, QWidget *parent = nullptr);
  // Refills the grid from the header lines.
  void FillGrid();
  // While shown: refills after a change of the header, the selection following its line.
  void FollowModel();

  QTableWidget *StringGrid1 = nullptr;
  QLineEdit *Edit1 = nullptr;
  QLineEdit *Edit2 = nullptr; // hidden: the selected row
  QLineEdit *Edit3 = nullptr; // hidden: the job command being inserted, 0 when idle
  QPushButton *Button1 = nullptr, *Button4 = nullptr, *Button2 = nullptr, *Button3 = nullptr,
              *Button6 = nullptr, *Button8 = nullptr, *Button9 = nullptr, *Button5 = nullptr,
              *Button7 = nullptr;
  QToolButton *SpinButton1Up = nullptr, *SpinButton1Down = nullptr;

public slots:
  void StringGrid1SelectCell(int row, int column);
  void Button1Click();
  void Button4Click();
  void SpinButton1UpClick();
  void SpinButton1DownClick();
  void AddCommand();
  void Button2Click();
  void Button3Click();
  void Button6Click();
  void Button8Click();
  void Button9Click();
  void Button5Click();
  void Button7Click();
  void Print1Click();
  void Exit2Click();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  int SelectedRow() const;
  void Select(int row);
  void RunCommand(int number);
  // After an edit here: the other windows hear of it, and this one follows its selection.
  void Changed();
  void Refollow();
  TForm1 &main_;
  std::string selectedLine_; // the header line the selection shows

};

} // namespace orva
