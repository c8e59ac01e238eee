// The packing range window "Packing View Range": lower and upper bounds along a, b and c.
#pragma once
#include <QMainWindow>
#include <array>

class QLineEdit;
class QSpinBox;

namespace orva {

class TForm1;

class TForm14 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm14(TForm1 &main, QWidget *parent = nullptr);
  // Shows the bounds the model holds (set by the unit-cell step) without running the
  // spinners' handlers.
  void Refill();

  // [1..6]: Edit1/Edit2 along a, Edit3/Edit4 along b, Edit5/Edit6 along c; the spinners
  // hold the same bounds in tenths.
  std::array<QLineEdit *, 7> Edits{};
  std::array<QSpinBox *, 7> SpinEdits{};

public slots:
  // SpinEdit1Change .. SpinEdit6Change: the spinner's value / 10 into its edit.
  void SpinEditChange(int n);
  void File1Click();

protected:
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;

private:
  TForm1 &main_;
};

} // namespace orva
