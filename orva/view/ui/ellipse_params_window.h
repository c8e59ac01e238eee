// The window "Parameters for Drawing Ellipes": the overall size factor of the displacement images.
#pragma once
#include <QMainWindow>

class QSpinBox;

namespace orva {

class TForm1;

class TForm15 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm15(TForm1 &main, QWidget *parent = nullptr);
  QSpinBox *SpinEdit1 = nullptr; // "Overall Size Factor", 1 to 100

public slots:
  void SpinEdit1Change();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  TForm1 &main_;
};

} // namespace orva
