// The file list window: the instruction and result files of the working folder, previewed on a
// click and opened on a double click.
#pragma once
#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;
class QMenuBar;
class QAction;

namespace orva {

class TForm1;

class TForm13 : public QWidget {
  Q_OBJECT
public:
  explicit TForm13(TForm1 &form1, QWidget *parent = nullptr);

  // Fills the list, one name per row.
  void SetNames(const std::vector<std::string> &names);
  std::vector<std::string> Names() const;

  QLabel *Label1 = nullptr;
  QTableWidget *StringGrid2 = nullptr;
  QLineEdit *Edit1 = nullptr; // the selected name (hidden)
  QMenuBar *MainMenu1 = nullptr;
  QAction *Exit1 = nullptr;

public slots:
  void StringGrid2SelectCell(int row, int column);
  void StringGrid2DblClick(int row, int column);
  void Exit1Click();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  TForm1 &form1_;
};

} // namespace orva
