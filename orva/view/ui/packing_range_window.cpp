// The packing range window "Packing View Range".
#include "orva/view/ui/packing_range_window.h"

#include "common/number_text.h"
#include "common/ui/qt_dialogs.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSpinBox>

namespace orva {

// Row 0 holds the headers and rows 1 to 3 hold a, b and c, with the edit in column 1 or 3 and its
// spinner in column 2 or 4. For example, b's upper bound (a = 1, side = 1) gets n = 4.
TForm14::TForm14(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Packing View Range");
  auto *body = new QWidget(this);
  auto *grid = new QGridLayout(body);
  const char *axes[3] = {"a", "b", "c"};
  grid->addWidget(new QLabel("from", body), 0, 1);
  grid->addWidget(new QLabel("to", body), 0, 3);
  for (int a = 0; a < 3; ++a) {
    grid->addWidget(new QLabel(axes[a], body), a + 1, 0);
    for (int side = 0; side < 2; ++side) {
      const int n = 2 * a + side + 1;
      auto *edit = new QLineEdit(body);
      edit->setFixedWidth(70);
      auto *spin = new QSpinBox(body);
      // The range is in tenths, so it spans -10 to 10 cell edges.
      spin->setRange(-100, 100);
      spin->setToolTip("In tenths of the cell edge");
      Edits[static_cast<size_t>(n)] = edit;
      SpinEdits[static_cast<size_t>(n)] = spin;
      grid->addWidget(edit, a + 1, 1 + 2 * side);
      grid->addWidget(spin, a + 1, 2 + 2 * side);
      // A spinner change rewrites both the model and its edit, while typing only changes the
      // model's text and leaves Spins as it was.
      connect(spin, &QSpinBox::valueChanged, this, [this, n] { SpinEditChange(n); });
      // The search reads the texts as they are typed.
      connect(edit, &QLineEdit::textEdited, this, [this, n](const QString &t) {
        main_.ws.PackingRange.Edits[static_cast<size_t>(n)] = t.toLatin1().toStdString();
      });
    }
  }
  setCentralWidget(body);
  menuBar()->addMenu("File")->addAction("Exit", this, &TForm14::File1Click);
  Refill();
  adjustSize();
}

void TForm14::Refill() {
  const PackingViewRange &r = main_.ws.PackingRange;
  for (size_t n = 1; n <= 6; ++n) {
    // Without the blocker, setValue would run SpinEditChange and replace typed text with the
    // spinner's value / 10.
    QSignalBlocker block(SpinEdits[n]);
    SpinEdits[n]->setValue(r.Spins[n]);
    Edits[n]->setText(common::ToQ(r.Edits[n]));
  }
}

void TForm14::SpinEditChange(int n) {
  PackingViewRange &r = main_.ws.PackingRange;
  const size_t k = static_cast<size_t>(n);
  r.Spins[k] = SpinEdits[k]->value();
  // For example, a spinner at 11 gives the text 1.1.
  r.Edits[k] = common::FormatGeneral(r.Spins[k] / 10.0);
  Edits[k]->setText(common::ToQ(r.Edits[k]));
}

void TForm14::File1Click() {
  // The window is only hidden, then the main window's molecule is redrawn twice, as closeEvent
  // also does.
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void TForm14::closeEvent(QCloseEvent *e) {
  e->accept();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void TForm14::showEvent(QShowEvent *e) {
  // Refilled on every show, so bounds set by the unit-cell step while the window was hidden
  // appear.
  Refill();
  QMainWindow::showEvent(e);
}

} // namespace orva
