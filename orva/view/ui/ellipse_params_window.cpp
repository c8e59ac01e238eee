// The window "Parameters for Drawing Ellipes": the overall size factor of the displacement images.
#include "orva/view/ui/ellipse_params_window.h"

#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace orva {

TForm15::TForm15(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Parameters for Drawing Ellipes");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto *box = new QWidget(this);
  auto *row = new QHBoxLayout(box);
  row->addWidget(new QLabel("Overall Size Factor", box));
  SpinEdit1 = new QSpinBox(box);
  SpinEdit1->setRange(1, 100);
  SpinEdit1->setValue(main_.ws.EllipseSizeFactor);
  row->addWidget(SpinEdit1);
  setCentralWidget(box);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm15::SpinEdit1Change);
  adjustSize();
}

// The next redraw takes the new size; changing it redraws nothing.
void TForm15::SpinEdit1Change() {
  main_.ws.EllipseSizeFactor = SpinEdit1->value();
}

void TForm15::closeEvent(QCloseEvent *e) {
  e->accept();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

} // namespace orva
