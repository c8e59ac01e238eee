// The window "Making Overall Shifts in Coordinates": whole cell translations for all atoms.
#pragma once
#include <QDialog>

class QSpinBox;

namespace orva {

class TForm1;

class TForm26 : public QDialog {
  Q_OBJECT
public:
  explicit TForm26(TForm1 &main, QWidget *parent = nullptr);
  QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit3 = nullptr;

public slots:
  void OK1Click();
  void Cancel1Click();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  TForm1 &main_;
};

} // namespace orva
