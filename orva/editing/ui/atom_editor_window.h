// The one-atom editor "Edit Parameters": every stored field of one atom, written back on Update.
#pragma once
#include "orva/model/atom_list_stamp.h"

#include <QMainWindow>
#include <array>

class QSpinBox;
class QLineEdit;
class QPushButton;

namespace orva {

class TForm1;

class TForm24 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm24(TForm1 &main, QWidget *parent = nullptr);
  // The Edit-mode pick: shows atom `index` of `kind` (1 non-H, 2 H).
  void ShowAtom(int kind, int index);

  QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr;
  std::array<QLineEdit *, 25> Edit{}; // Edit[1] .. Edit[24] are Edit1 .. Edit24

public slots:
  void SpinEdit1Change();
  void Update1Click();
  void Cancel1Click();
  void Quit1Click();
  // The atom list changed: the atom shown may have another index now, so the window closes.
  void FollowAtomList();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  TForm1 &main_;
  AtomListStamp filled_;
};

} // namespace orva
