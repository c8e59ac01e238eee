// The one-atom editor "Edit Parameters".
#include "orva/editing/ui/atom_editor_window.h"

#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/atom_editor.h"
#include "orva/editing/ui/fixing_codes_window.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace orva {

// Edit[1..10] form the parameter column, Edit[11..20] the Fix/FVAR column and Edit[21..24] Label,
// SFAC, PART and AFIX; slot 0 is unused. Both spin boxes feed SpinEdit1Change, so a new kind or
// number reloads the fields.
TForm24::TForm24(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Edit Parameters");
  auto *central = new QWidget(this);
  auto *g = new QGridLayout(central);
  SpinEdit1 = new QSpinBox(this);
  // These starting ranges are replaced with EditorKindMax and EditorIndexMax on each load.
  SpinEdit1->setRange(1, 2);
  SpinEdit2 = new QSpinBox(this);
  SpinEdit2->setRange(1, 10);
  g->addWidget(new QLabel("nonH or H", this), 0, 0);
  g->addWidget(SpinEdit1, 0, 1);
  g->addWidget(new QLabel("Number", this), 0, 2);
  g->addWidget(SpinEdit2, 0, 3);
  for (int i = 1; i <= 24; ++i)
    Edit[static_cast<size_t>(i)] = new QLineEdit(this);
  const char *top[4] = {"Label", "SFAC", "PART", "AFIX"};
  for (int j = 0; j < 4; ++j) {
    g->addWidget(new QLabel(top[j], this), 1, j);
    g->addWidget(Edit[static_cast<size_t>(21 + j)], 2, j);
  }
  const char *names[10] = {"X", "Y", "Z", "sof", "U11", "U22", "U33", "U23", "U13", "U12"};
  g->addWidget(new QLabel("Parameters", this), 3, 1);
  g->addWidget(new QLabel("Fix/FVAR", this), 3, 2);
  for (int p = 1; p <= 10; ++p) {
    g->addWidget(new QLabel(names[p - 1], this), 3 + p, 0);
    g->addWidget(Edit[static_cast<size_t>(p)], 3 + p, 1);
    g->addWidget(Edit[static_cast<size_t>(10 + p)], 3 + p, 2);
  }
  auto *quit = new QPushButton("Quit", this);
  auto *cancel = new QPushButton("Cancel", this);
  auto *update = new QPushButton("Update", this);
  g->addWidget(quit, 14, 0);
  g->addWidget(cancel, 14, 1);
  g->addWidget(update, 14, 2);
  setCentralWidget(central);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm24::SpinEdit1Change);
  connect(SpinEdit2, &QSpinBox::valueChanged, this, &TForm24::SpinEdit1Change);
  connect(quit, &QPushButton::clicked, this, &TForm24::Quit1Click);
  connect(cancel, &QPushButton::clicked, this, &TForm24::Cancel1Click);
  connect(update, &QPushButton::clicked, this, &TForm24::Update1Click);
  connect(&main_, &TForm1::ModelChanged, this, &TForm24::FollowAtomList);
}

void TForm24::ShowAtom(int kind, int index) {
  {
    // The blockers keep setMaximum and setValue from firing SpinEdit1Change halfway, when the kind
    // has changed but the index has not; the explicit call below loads the fields once.
    const QSignalBlocker b1(SpinEdit1), b2(SpinEdit2);
    SpinEdit1->setMaximum(EditorKindMax(main_.ws));
    SpinEdit1->setValue(kind);
    // std::max keeps the maximum at 1 or more when the kind has no atoms; setValue then clamps the
    // index to that maximum.
    SpinEdit2->setMaximum(std::max(1, EditorIndexMax(main_.ws, SpinEdit1->value())));
    SpinEdit2->setValue(index);
  }
  show();
  raise();
  SpinEdit1Change();
}

void TForm24::SpinEdit1Change() {
  const Workspace &ws = main_.ws;
  {
    const QSignalBlocker b1(SpinEdit1), b2(SpinEdit2);
    SpinEdit1->setMaximum(EditorKindMax(ws));
    SpinEdit2->setMaximum(std::max(1, EditorIndexMax(ws, SpinEdit1->value())));
  }
  const AtomEditorFields f = LoadAtomFields(ws, SpinEdit1->value(), SpinEdit2->value());
  for (int i = 1; i <= 24; ++i)
    Edit[static_cast<size_t>(i)]->setText(common::ToQ(f[static_cast<size_t>(i)]));
  // Records the atom list the fields came from, so Update can refuse after the list changes.
  filled_.Take(ws);
}

void TForm24::FollowAtomList() {
  if (filled_.Stale(main_.ws))
    hide();
}

void TForm24::Update1Click() {
  // A refused write hides the window without writing anything.
  if (filled_.Refuse(main_.ws, main_.dialogs)) {
    hide();
    return;
  }
  common::Guarded(main_.dialogs, [&] {
    AtomEditorFields f;
    for (int i = 1; i <= 24; ++i)
      f[static_cast<size_t>(i)] = common::FromQ(Edit[static_cast<size_t>(i)]->text());
    common::Dialogs &d = main_.dialogs;
    const AtomWriteResult r = WriteAtomFields(main_.ws, SpinEdit1->value(), SpinEdit2->value(), f,
                                              [&d](const std::string &q) { return d.Question(q); });
    // fieldBack names one Edit whose text WriteAtomFields replaced.
    if (r.fieldBack > 0)
      Edit[static_cast<size_t>(r.fieldBack)]->setText(common::ToQ(r.fieldBackText));
    if (!r.message.empty())
      main_.dialogs.Message(r.message);
    if (!r.renamed.empty()) {
      std::vector<RenamePair> pairs;
      for (const auto &c : r.renamed)
        pairs.push_back({c.OldLabel, c.NewLabel, c.Residue});
      main_.RenameInInstructions(pairs);
    }
    // The message and renames above happen even when nothing was written.
    if (!r.written)
      return;
    if (main_.windows && main_.windows->Form23)
      main_.windows->Form23->Update1Click();
    main_.DetectConnection();
    main_.DrawMolecule();
    // Redraw work runs only after a successful write: Form23, connections, then the drawing.
    main_.NotifyModelChanged(); // the label may have changed
  });
}

void TForm24::Cancel1Click() {
  // Reloading from the workspace throws away unsaved edits.
  SpinEdit1Change();
}

void TForm24::Quit1Click() {
  hide();
}

void TForm24::closeEvent(QCloseEvent *e) {
  // The window is only hidden, so ShowAtom can show it again.
  e->accept();
  hide();
}

} // namespace orva
