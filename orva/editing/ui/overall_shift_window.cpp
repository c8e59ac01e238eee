// The window "Making Overall Shifts in Coordinates".
#include "orva/editing/ui/overall_shift_window.h"

#include "orva/editing/global_edition.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace orva {

// The dialog holds a reference to the main window, so it must not outlive it; each action works
// through main_'s workspace, redraw and message methods.
TForm26::TForm26(TForm1 &main, QWidget *parent) : QDialog(parent), main_(main) {
  setWindowTitle("Making Overall Shifts in Coordinates");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto *g = new QGridLayout(this);
  const char *labels[3] = {"Shift in X", "Shift in Y", "Shift in Z"};
  QSpinBox **spins[3] = {&SpinEdit1, &SpinEdit2, &SpinEdit3};
  for (int i = 0; i < 3; ++i) {
    *spins[i] = new QSpinBox(this);
    (*spins[i])->setRange(-5, 5);
    g->addWidget(new QLabel(labels[i], this), i, 0);
    g->addWidget(*spins[i], i, 1);
  }
  auto *ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto *cancel = new QPushButton("Cancel", this);
  g->addWidget(ok, 3, 0);
  g->addWidget(cancel, 3, 1);
  connect(ok, &QPushButton::clicked, this, &TForm26::OK1Click);
  connect(cancel, &QPushButton::clicked, this, &TForm26::Cancel1Click);
}

void TForm26::OK1Click() {
  const int sx = SpinEdit1->value(), sy = SpinEdit2->value(), sz = SpinEdit3->value();
  // The tied-atom message is built from the coordinates before the shift, but it is shown only
  // after the window hides and the molecule is redrawn.
  const std::string tied = ShiftTiedMessage(main_.ws, sx, sy, sz);
  ShiftAllCoordinates(main_.ws, sx, sy, sz);
  // The graphics, cell, extents and bonds are all rebuilt from the shifted workspace before
  // anything is drawn.
  main_.InitGraphics();
  main_.UnitCellClick();
  main_.DetectMaxMin();
  main_.DetectConnection();
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
  if (!tied.empty())
    main_.dialogs.Message(tied);
}

void TForm26::Cancel1Click() {
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void TForm26::closeEvent(QCloseEvent *e) {
  // The close box is ignored, so the dialog is only hidden and redrawn as with Cancel, keeping its
  // spin values for the next use.
  e->ignore();
  Cancel1Click();
}

} // namespace orva
