// The HFIX rules window "HFIX Coding Rules": what m and n of an HFIX/AFIX code mean, and
// "Adopt and Quit" to take them into the HFIX mode.
#pragma once
#include <QMainWindow>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QAction;

namespace orva {

class TForm1;

class TForm4 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm4(TForm1 &main, QWidget *parent = nullptr);

  QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr; // m and n
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
  QPushButton *Button1 = nullptr; // "Adopt and Quit"
  QAction *Exit1 = nullptr;

public slots:
  void SpinEdit1Change();
  void SpinEdit2Change();
  void Button1Click();
  void Exit1Click();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  void ShowCode();
  void Leave();
  TForm1 &main_;
};

} // namespace orva
