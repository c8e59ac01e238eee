// The parameter setter "Setting the Parameter".
#include "orva/editing/ui/parameter_setter_window.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/atom_editor.h"
#include "orva/editing/fixing_codes.h"
#include "orva/editing/ui/fixing_codes_window.h"
#include "orva/editing/ui/grid_view.h"
#include "orva/editing/ui/text_grid_model.h"
#include "orva/view/ui/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace orva {

TForm30::TForm30(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Setting the Parameter");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  Workspace &ws = main_.ws;
  auto *central = new QWidget(this);
  auto *g = new QGridLayout(central);
  SpinEdit1 = new QSpinBox(this);
  // SpinEdit1Change runs only when the value changes, so Edit1 keeps its initial text until the
  // spin box is moved.
  SpinEdit1->setRange(1, 10);
  SpinEdit1->setValue(4);
  Edit1 = new QLineEdit("sof-info", this);
  Edit1->setReadOnly(true);
  Edit2 = new QLineEdit("21", this);
  Edit3 = new QLineEdit("2", this);
  Edit3->setReadOnly(true);
  Edit4 = new QLineEdit("0.5", this);
  Edit4->setReadOnly(true);
  // Row 0 holds the headings and row r, for r from 1 to FvarCount, shows r and ws.FvarValues[r],
  // so the values are read 1-based; rows past FvarCount are blank. The lambda captures ws by
  // reference and reads it whenever a cell is drawn, so Reset only has to set the row count.
  FvarModel = new TextGridModel(
      2,
      [&ws](int r, int c) -> std::string {
        if (r == 0)
          return c == 0 ? "No." : "FVAR";
        if (r > ws.FvarCount)
          return "";
        return c == 0 ? std::to_string(r)
                      : common::FormatGeneral(ws.FvarValues[static_cast<size_t>(r)]);
      },
      this);
  StringGrid1 = MakeGrid(this);
  StringGrid1->setModel(FvarModel);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  CheckBox1 = new QCheckBox("Add New FVAR", this);
  CheckBox2 = new QCheckBox("Use PreDefined", this);
  // Because "Use PreDefined" starts checked, an Update without touching the boxes goes the
  // UsePreDefined way.
  CheckBox2->setChecked(true);
  CheckBox3 = new QCheckBox("Fixed Value", this);
  CheckBox4 = new QCheckBox("Unfixed Value", this);
  auto *cancel = new QPushButton("Cancel", this);
  auto *update = new QPushButton("Update", this);
  g->addWidget(new QLabel("Parameter", this), 0, 0);
  g->addWidget(SpinEdit1, 0, 1);
  g->addWidget(Edit1, 0, 2);
  g->addWidget(new QLabel("Definition", this), 1, 0);
  g->addWidget(Edit2, 1, 1);
  g->addWidget(new QLabel("ToBeUsed (No.)", this), 2, 0);
  g->addWidget(Edit3, 2, 1);
  g->addWidget(new QLabel("(Value)", this), 2, 2);
  g->addWidget(Edit4, 2, 3);
  g->addWidget(CheckBox1, 3, 0);
  g->addWidget(CheckBox2, 3, 1);
  g->addWidget(CheckBox3, 3, 2);
  g->addWidget(CheckBox4, 3, 3);
  g->addWidget(StringGrid1, 4, 0, 1, 4);
  g->addWidget(cancel, 5, 2);
  g->addWidget(update, 5, 3);
  setCentralWidget(central);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm30::SpinEdit1Change);
  connect(CheckBox1, &QCheckBox::clicked, this, &TForm30::CheckBox1Click);
  connect(CheckBox2, &QCheckBox::clicked, this, &TForm30::CheckBox2Click);
  connect(CheckBox3, &QCheckBox::clicked, this, &TForm30::CheckBox3Click);
  connect(CheckBox4, &QCheckBox::clicked, this, &TForm30::CheckBox4Click);
  // currentChanged gives an index, and the handler takes the column first and the row second; an
  // invalid index is ignored.
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &i) {
            if (i.isValid())
              StringGrid1SelectCell(i.column(), i.row());
          });
  connect(cancel, &QPushButton::clicked, this, &TForm30::CancelClick);
  connect(update, &QPushButton::clicked, this, &TForm30::UpdateClick);
  connect(&main_, &TForm1::ModelChanged, this, &TForm30::FollowAtomList);
  resize(460, 420);
}

void TForm30::ShowForSelection() {
  // One heading row plus one row per free variable; for example, FvarCount 3 gives 4 rows. filled_
  // records the workspace this window was filled for, which FollowAtomList and UpdateClick check
  // later.
  FvarModel->Reset(main_.ws.FvarCount + 1);
  filled_.Take(main_.ws);
  show();
  raise();
}

void TForm30::SpinEdit1Change() {
  Edit1->setText(common::ToQ(ParameterName(SpinEdit1->value())));
}

// The four boxes act as a radio group: the clicked box stays and the others clear. Unchecking a
// box returns early in its handler, so none may be checked, and UpdateClick then passes
// SetterWay::None.
void TForm30::Only(QCheckBox *box) {
  for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
    if (b != box)
      b->setChecked(false);
}

void TForm30::CheckBox1Click() {
  if (!CheckBox1->isChecked())
    return;
  // The new free variable is number FvarCount + 1, and its code is n * 10 + 1; with FvarCount 2, n
  // is 3, Edit2 shows 31, Edit3 shows 3 and Edit4 gives 0.5 as an editable start.
  const int n = main_.ws.FvarCount + 1;
  Edit2->setText(QString::number(n * 10 + 1));
  Edit2->setReadOnly(false);
  Edit3->setEnabled(true);
  Edit3->setText(QString::number(n));
  Edit3->setReadOnly(true);
  Edit4->setText("0.5");
  Edit4->setReadOnly(false);
  Only(CheckBox1);
}

void TForm30::CheckBox2Click() {
  if (!CheckBox2->isChecked())
    return;
  const Workspace &ws = main_.ws;
  // With only the scale factor there is nothing predefined to offer.
  Edit2->setText(common::ToQ(PreDefinedCode(ws.FvarCount)));
  Edit2->setReadOnly(false);
  Edit3->setEnabled(true);
  // Number and value name the last free variable only when there are at least two; with FvarCount
  // 3, Edit3 shows 3 and Edit4 shows FvarValues[3], and with fewer both stay blank.
  Edit3->setText(ws.FvarCount >= 2 ? QString::number(ws.FvarCount) : QString());
  Edit3->setReadOnly(true);
  Edit4->setText(ws.FvarCount >= 2 ? common::ToQ(common::FormatGeneral(
                                         ws.FvarValues[static_cast<size_t>(ws.FvarCount)]))
                                   : QString());
  Edit4->setReadOnly(true);
  // Turns back on the grid that the Fixed and Unfixed ways turn off, so another row can be picked.
  StringGrid1->setEnabled(true);
  Only(CheckBox2);
}

void TForm30::CheckBox3Click() {
  if (!CheckBox3->isChecked())
    return;
  // Fixed and Unfixed each write a set code into a read-only Edit2 and disable the number field
  // and the grid; only Edit4 stays editable.
  Edit2->setText("10.0");
  Edit2->setReadOnly(true);
  Edit3->setEnabled(false);
  Edit4->setReadOnly(false);
  StringGrid1->setEnabled(false);
  Only(CheckBox3);
}

void TForm30::CheckBox4Click() {
  if (!CheckBox4->isChecked())
    return;
  Edit2->setText("0.0");
  Edit2->setReadOnly(true);
  Edit3->setEnabled(false);
  Edit4->setReadOnly(false);
  StringGrid1->setEnabled(false);
  Only(CheckBox4);
}

void TForm30::StringGrid1SelectCell(int, int row) {
  // Row 0 is the headings, and row 1 is skipped as well, so only free variables 2 to FvarCount can
  // be picked; row 3, for example, sets Edit2 to 31.
  if (row <= 1 || row > main_.ws.FvarCount)
    return;
  Edit2->setText(QString::number(10 * row + 1));
  // Number and value are read back from the model's cell texts, with control characters trimmed.
  Edit3->setText(common::ToQ(common::TrimControl(FvarModel->Cell(row, 0))));
  Edit4->setText(common::ToQ(common::TrimControl(FvarModel->Cell(row, 1))));
}

void TForm30::FollowAtomList() {
  // The window is hidden rather than refilled, because the picks and free variables it was filled
  // for no longer match the workspace.
  if (filled_.Stale(main_.ws))
    hide();
}

void TForm30::UpdateClick() {
  // If the workspace has changed since ShowForSelection, Refuse turns the update down, and the
  // window closes without setting anything.
  if (filled_.Refuse(main_.ws, main_.dialogs)) {
    CloseAndRedraw();
    return;
  }
  // The first checked box wins, in the order Add, PreDefined, Fixed, Unfixed.
  SetterWay way = CheckBox1->isChecked()   ? SetterWay::AddNewFvar
                  : CheckBox2->isChecked() ? SetterWay::UsePreDefined
                  : CheckBox3->isChecked() ? SetterWay::FixedValue
                  : CheckBox4->isChecked() ? SetterWay::UnfixedValue
                                           : SetterWay::None;
  common::Guarded(main_.dialogs, [&] {
    // Edit2 and Edit4 go as raw text; how they are read is left to SetParameterOfPicks, which runs
    // inside Guarded with the main window's dialogs.
    const SetterResult r =
        SetParameterOfPicks(main_.ws, SpinEdit1->value(), way, common::FromQ(Edit2->text()),
                            common::FromQ(Edit4->text()));
    if (!r.message.empty())
      main_.dialogs.Message(r.message);
    // Only a change refreshes the window Form23, when it exists, and the bonds.
    if (r.changed) {
      if (main_.windows && main_.windows->Form23)
        main_.windows->Form23->Update1Click();
      main_.DetectConnection();
    }
    // The window stays open unless the result asks for a close, so more updates can follow on the
    // same picks.
    if (r.close)
      CloseAndRedraw();
  });
}

void TForm30::CloseAndRedraw() {
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void TForm30::CancelClick() {
  CloseAndRedraw();
}

void TForm30::closeEvent(QCloseEvent *e) {
  // The close box only hides and redraws, as Cancel does, so the window and its settings stay for
  // the next ShowForSelection.
  e->ignore();
  CloseAndRedraw();
}

} // namespace orva
