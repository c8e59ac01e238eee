// The HFIX rules window "HFIX Coding Rules".
#include "orva/shelx/ui/hfix_rules_window.h"

#include "common/ui/qt_dialogs.h"
#include "orva/shelx/hfix_rules.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>

namespace orva {

// The spin boxes start at m = 4 and n = 3, the same code the output field starts with as "HFIX
// 43". Edit1 and Edit2 stay empty until m or n first changes, because the values are set before
// any handler is connected.
TForm4::TForm4(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("HFIX Coding Rules");
  auto *central = new QWidget(this);
  auto *g = new QGridLayout(central);
  SpinEdit1 = new QSpinBox(central);
  SpinEdit1->setRange(HfixMMin, HfixMMax);
  SpinEdit1->setValue(4);
  SpinEdit2 = new QSpinBox(central);
  SpinEdit2->setRange(HfixNMin, HfixNMax);
  SpinEdit2->setValue(3);
  Edit1 = new QLineEdit(central);
  Edit2 = new QLineEdit(central);
  Edit3 = new QLineEdit("HFIX 43", central);
  for (QLineEdit *e : {Edit1, Edit2, Edit3})
    e->setReadOnly(true);
  Edit1->setMinimumWidth(720); // the longest description shows whole
  Button1 = new QPushButton("Adopt and Quit", central);
  Button1->setDefault(true);
  g->addWidget(new QLabel("m", central), 0, 0);
  g->addWidget(SpinEdit1, 0, 1);
  g->addWidget(Edit1, 0, 2, 1, 3);
  g->addWidget(new QLabel("n", central), 1, 0);
  g->addWidget(SpinEdit2, 1, 1);
  g->addWidget(Edit2, 1, 2, 1, 3);
  g->addWidget(new QLabel("OutPut Codes", central), 2, 0, 1, 2);
  g->addWidget(Edit3, 2, 2);
  g->addWidget(Button1, 2, 4);
  g->setRowStretch(3, 1);
  setCentralWidget(central);
  Exit1 = menuBar()->addAction("Exit", this, &TForm4::Exit1Click);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm4::SpinEdit1Change);
  connect(SpinEdit2, &QSpinBox::valueChanged, this, &TForm4::SpinEdit2Change);
  connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
}

void TForm4::ShowCode() {
  Edit3->setText(common::ToQ(AfixCodeText(SpinEdit1->value(), SpinEdit2->value())));
}

void TForm4::SpinEdit1Change() {
  Edit1->setText(common::ToQ(HfixMText(SpinEdit1->value())));
  // A nonzero HfixAutoN result replaces n. The blocker keeps this setValue from running
  // SpinEdit2Change, which the call below runs once anyway.
  if (int n = HfixAutoN(SpinEdit1->value())) {
    QSignalBlocker block(SpinEdit2);
    SpinEdit2->setValue(n);
  }
  // Both texts are set every time: when n does not change, no change of n would refresh them.
  SpinEdit2Change();
}

void TForm4::SpinEdit2Change() {
  Edit2->setText(common::ToQ(HfixNText(SpinEdit2->value())));
  ShowCode();
}

// Adopting copies m and n into the main window's spin boxes, each only when that box exists,
// before the window is hidden and the molecule redrawn.
void TForm4::Button1Click() {
  if (main_.SpinEdit22)
    main_.SpinEdit22->setValue(SpinEdit1->value());
  if (main_.SpinEdit23)
    main_.SpinEdit23->setValue(SpinEdit2->value());
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

// Exit and the close button both end here and leave the main spin boxes untouched; only "Adopt and
// Quit" copies m and n.
void TForm4::Leave() {
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void TForm4::Exit1Click() {
  Leave();
}

// Ignoring the event keeps the window alive and only hidden, so a later showing finds the same m
// and n.
void TForm4::closeEvent(QCloseEvent *e) {
  e->ignore();
  Leave();
}

} // namespace orva
