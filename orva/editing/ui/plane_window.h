// The least-squares planes window: planes through picked atoms, distances, dihedral angles.
#pragma once
#include "orva/editing/plane_fit.h"
#include "orva/model/atom_list_stamp.h"

#include <QMainWindow>

class QTableWidget;
class QSpinBox;
class QLineEdit;
class QPushButton;
class QAction;

namespace orva {

class TForm1;

class TForm37 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm37(TForm1 &main, QWidget *parent = nullptr);

  PlaneSheet Sheet; // the grids and the planes computed since the start
  QTableWidget *StringGrid1 = nullptr, *StringGrid2 = nullptr, *StringGrid3 = nullptr;
  QSpinBox *PlaneNum = nullptr, *cycles = nullptr;
  QLineEdit *TotalPlane = nullptr, *UPValue = nullptr, *UValue = nullptr, *RValue = nullptr,
            *RMS = nullptr, *trial = nullptr;
  QPushButton *AddPlane = nullptr, *DecreasePln = nullptr, *DefinePlane = nullptr;
  QAction *File2 = nullptr, *Exit1 = nullptr;

  // The atom list from the displayed atoms (the plane mode and the view command fill it).
  void FillAtomList();
  // Back to the state at start: one empty plane, no atoms.
  void Clear();
  // Shows the sheet in the three grids.
  void Render();

public slots:
  void DefinePlaneClick();
  void AddPlaneClick();
  void DecreasePlnClick();
  void File2Click();
  void Exit1Click();
  // The atom list changed: the atom list of the window shows it again.
  void FollowAtomList();

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  TForm1 &main_;
  AtomListStamp filled_;
};

} // namespace orva
