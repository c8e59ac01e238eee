// The window "Handling Fixing Treatments and Free Variables".
#include "orva/editing/ui/fixing_codes_window.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/editing/fixing_codes.h"
#include "orva/editing/ui/grid_view.h"
#include "orva/editing/ui/text_grid_model.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/view/ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace orva {

// Both models read main_.ws through the captured reference each time a cell is asked for, so the
// grids always show the live workspace; ShowGrids only tells them how many rows there are.
TForm23::TForm23(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Handling Fixing Treatments and Free Variables");
  Workspace &ws = main_.ws;
  CodeModel = new TextGridModel(
      11, [&ws](int r, int c) { return CodeGridCell(ws, r, c); }, this);
  FvarModel = new TextGridModel(
      2,
      [&ws](int r, int c) -> std::string {
        // Row 0 is the heading row, because MakeGrid hides the view's own headers. Row r then
        // shows free variable r, since FvarValues is indexed from 1.
        if (r == 0)
          return c == 0 ? "No." : "FVAR";
        // ShowGrids sizes this model to FvarCount + 1 rows. This guard blanks any row past the
        // count, for the case where the count has dropped before the next Reset, e.g. FvarCount 3
        // and row 4 still asked for.
        if (r > ws.FvarCount)
          return "";
        return c == 0 ? std::to_string(r) : Cut8(ws.FvarValues[static_cast<size_t>(r)]);
      },
      this);
  StringGrid1 = MakeGrid(this);
  StringGrid1->setModel(CodeModel);
  StringGrid2 = MakeGrid(this);
  StringGrid2->setModel(FvarModel);
  Rowpos = new QSpinBox(this);
  Colpos = new QSpinBox(this);
  // Rowpos and Colpos are hidden. They only remember the code cell last picked, for Button1Click,
  // and StringGrid1SelectCell widens Rowpos to the grid's last data row before setting it.
  Rowpos->setRange(1, 10);
  Colpos->setRange(1, 10);
  Rowpos->hide();
  Colpos->hide();
  FVRowpos = new QSpinBox(this);
  FVRowpos->setRange(1, 10);
  // FVRowpos is read-only, so only a pick in the free-variable grid moves it. It starts at 2, and
  // the write handlers turn away row 1.
  FVRowpos->setValue(2);
  FVRowpos->setReadOnly(true);
  Edit1 = new QLineEdit(this);
  Edit2 = new QLineEdit(this);
  Edit1->setReadOnly(true);
  Edit2->setReadOnly(true);
  Edit3 = new QLineEdit(this);
  Edit4 = new QLineEdit(this);
  Edit5 = new QLineEdit(this);
  // The ValueBox and the two multi-apply buttons start disabled. CheckBox1Click swaps between this
  // set and the single-cell controls.
  Edit5->setEnabled(false);
  Edit5->setPlaceholderText("(ValueBox)");
  Button1 = new QPushButton("Apply This Value to the Selected Cell", this);
  Button2 = new QPushButton("Apply This to the Selected", this);
  AddNewFVAR1 = new QPushButton("Add This as a New FVAR", this);
  CheckBox1 = new QCheckBox("Apply this by double clicking", this);
  Button3 = new QPushButton("Multi-Apply (Left Cells with ValueBox)", this);
  Button4 = new QPushButton("Multi-Apply (Right Cells with ValueBox)", this);
  Button3->setEnabled(false);
  Button4->setEnabled(false);
  Label3 = new QLabel("(1) None = 0.    (2) Fixed = 10.    (3) FVARs = 21, 31, 41, 30.5, -21, "
                      "-31, -41, .... etc.",
                      this);

  auto *central = new QWidget(this);
  auto *g = new QGridLayout(central);
  g->addWidget(StringGrid2, 0, 0, 1, 2);
  g->addWidget(StringGrid1, 0, 2, 1, 4);
  g->addWidget(new QLabel("FVAR No.", this), 1, 0);
  g->addWidget(FVRowpos, 1, 1);
  g->addWidget(Edit1, 1, 2);
  g->addWidget(Edit2, 1, 3);
  g->addWidget(Edit3, 1, 4);
  g->addWidget(Button1, 1, 5);
  g->addWidget(Edit4, 2, 0);
  g->addWidget(Button2, 2, 1);
  g->addWidget(AddNewFVAR1, 2, 2);
  g->addWidget(CheckBox1, 2, 3);
  g->addWidget(Edit5, 2, 4);
  g->addWidget(Button3, 3, 0, 1, 2);
  g->addWidget(Button4, 3, 4, 1, 2);
  g->addWidget(Label3, 4, 0, 1, 6);
  g->setRowStretch(0, 1);
  setCentralWidget(central);
  QMenu *file = menuBar()->addMenu("File");
  file->addAction("Print", this, &TForm23::Print1Click);
  file->addAction("Exit", this, &TForm23::Exit1Click);

  // currentChanged also fires with an invalid index when the current cell is cleared, so only
  // valid indexes reach the handlers.
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &i) {
            if (i.isValid())
              StringGrid1SelectCell(i.column(), i.row());
          });
  // A double click on the code grid runs the same apply as the button. Button1Click takes the
  // ValueBox text when CheckBox1 is checked and Edit3 otherwise.
  connect(StringGrid1, &QTableView::doubleClicked, this, &TForm23::Button1Click);
  connect(StringGrid2->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &i) {
            if (i.isValid())
              StringGrid2SelectCell(i.column(), i.row());
          });
  connect(StringGrid2, &QTableView::doubleClicked, this, &TForm23::StringGrid2DblClick);
  connect(FVRowpos, &QSpinBox::valueChanged, this, &TForm23::FVRowposChange);
  connect(Button1, &QPushButton::clicked, this, &TForm23::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm23::Button2Click);
  connect(AddNewFVAR1, &QPushButton::clicked, this, &TForm23::AddNewFVAR1Click);
  connect(CheckBox1, &QCheckBox::clicked, this, &TForm23::CheckBox1Click);
  connect(Button3, &QPushButton::clicked, this, &TForm23::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm23::Button4Click);
  // Every model change reaches FollowAtomList, but the grids are rebuilt only when the stamp no
  // longer matches the workspace.
  connect(&main_, &TForm1::ModelChanged, this, &TForm23::FollowAtomList);
  resize(1000, 560);
}

// The rows are reset first and the stamp is taken last, so filled_ describes exactly the rows now
// shown. A block write checks that stamp against the workspace before it trusts the block's row
// numbers.
void TForm23::ShowGrids() {
  CodeModel->Reset(CodeGridRowCount(main_.ws));
  FvarModel->Reset(main_.ws.FvarCount + 1);
  filled_.Take(main_.ws);
}

void TForm23::FollowAtomList() {
  if (filled_.Stale(main_.ws))
    ShowGrids();
}

// This returns true when the stamp refuses the write. The grids are then rebuilt, so the user
// picks again from the current list, and every caller returns without writing.
bool TForm23::Refused(const AtomListStamp &stamp) {
  if (!stamp.Refuse(main_.ws, main_.dialogs))
    return false;
  ShowGrids();
  return true;
}

void TForm23::Update1Click() {
  // The tables hold the codes whole; the grids only show them cut.
  ReAssignFV1Click(main_.ws);
  ShowGrids();
}

// Row 0 is the heading row and column 0 the label column, so picking them changes nothing. cell_
// is stamped here so a later apply to this cell can be refused if the atom list changes in
// between. Rowpos is widened before setValue so the row is not clamped, e.g. 25 grid rows give the
// range 1..24.
void TForm23::StringGrid1SelectCell(int col, int row) {
  if (row <= 0 || col <= 0)
    return;
  cell_.Take(main_.ws);
  Rowpos->setRange(1, std::max(1, CodeGridRowCount(main_.ws) - 1));
  Rowpos->setValue(row);
  Colpos->setValue(col);
  Edit1->setText(common::ToQ(CodeModel->Cell(row, 0)));
  Edit2->setText(common::ToQ(CodeColumnName(col)));
  Edit3->setText(common::ToQ(CodeModel->Cell(row, col)));
}

// The range is set to 1..FvarCount before setValue so the row is not clamped. FVRowposChange is
// called directly because QSpinBox emits valueChanged only when the value changes, so picking the
// same row again would not refresh Edit4.
void TForm23::StringGrid2SelectCell(int col, int row) {
  if (row <= 0 || col <= 0)
    return;
  cell_.Take(main_.ws);
  FVRowpos->setRange(1, std::max(1, main_.ws.FvarCount));
  FVRowpos->setValue(row);
  FVRowposChange();
}

// Edit4 receives the text as the grid shows it. A row outside 1..FvarCount leaves Edit4 as it was.
void TForm23::FVRowposChange() {
  const int r = FVRowpos->value();
  if (r >= 1 && r <= main_.ws.FvarCount)
    Edit4->setText(common::ToQ(FvarModel->Cell(r, 1)));
}

// The stamp is checked first. In ValueBox mode an empty trimmed value is stopped with a message;
// in single-cell mode an empty Edit3 is passed on to ApplyCodeToCell. A non-empty string returned
// by ApplyCodeToCell is a refusal to show; otherwise Update1Click renumbers and redraws.
void TForm23::Button1Click() {
  if (Refused(cell_))
    return;
  const bool box = CheckBox1->isChecked();
  const std::string v = common::TrimControl(common::FromQ((box ? Edit5 : Edit3)->text()));
  if (box && v.empty()) {
    main_.dialogs.Message(kNoValueInValueBox);
    return;
  }
  common::Guarded(main_.dialogs, [&] {
    const std::string refusal = ApplyCodeToCell(main_.ws, Rowpos->value(), Colpos->value(), v);
    if (!refusal.empty()) {
      main_.dialogs.Message(refusal);
      return;
    }
    Update1Click();
  });
}

// The r <= 1 test comes before Refused, so picking row 1 never rebuilds the grids. Edit4's text is
// passed untrimmed to SetFreeVariable.
void TForm23::Button2Click() {
  const int r = FVRowpos->value();
  if (r <= 1 || Refused(cell_))
    return;
  common::Guarded(main_.dialogs, [&] {
    SetFreeVariable(main_.ws, r, common::FromQ(Edit4->text()));
    Update4Click(main_.ws); // every parameter tied to it follows
    ShowGrids();
  });
}

// No stamp is checked here, because the new free variable is appended to the workspace rather than
// written over a picked row. ShowGrids then grows the grid by one row.
void TForm23::AddNewFVAR1Click() {
  common::Guarded(main_.dialogs, [&] {
    AddFreeVariable(main_.ws, common::FromQ(Edit4->text()));
    ShowGrids();
  });
}

// The window has two modes. With the box checked, only the ValueBox, a double click and the
// multi-apply buttons write; with it unchecked, only the single-cell fields and their buttons are
// enabled.
void TForm23::CheckBox1Click() {
  const bool box = CheckBox1->isChecked();
  for (QWidget *w :
       std::initializer_list<QWidget *>{Edit1, Edit2, Edit3, Edit4, Button1, Button2, AddNewFVAR1})
    w->setEnabled(!box);
  for (QWidget *w : std::initializer_list<QWidget *>{Edit5, Button3, Button4})
    w->setEnabled(box);
}

// This acts only in ValueBox mode. The checks run in order: the value is present, the row is not
// 1, then the cell stamp. Only after all three pass is anything written to the row FVRowpos holds.
void TForm23::StringGrid2DblClick() {
  if (!CheckBox1->isChecked())
    return;
  const std::string v = common::TrimControl(common::FromQ(Edit5->text()));
  if (v.empty()) {
    main_.dialogs.Message(kNoValueInValueBox);
    return;
  }
  if (FVRowpos->value() == 1) {
    main_.dialogs.Message(kScaleFactorCare);
    return;
  }
  if (Refused(cell_))
    return;
  common::Guarded(main_.dialogs, [&] {
    SetFreeVariable(main_.ws, FVRowpos->value(), v);
    Update4Click(main_.ws); // every tied parameter follows its free variable
    ShowGrids();
  });
}

// The left grid is the free-variable grid. Each row of the selected block gets the same text and
// the block's columns are ignored, e.g. rows 3..5 all get v. top <= 1 covers both the heading row
// and row 1, and filled_ is checked because the row numbers come from the grid as last filled.
void TForm23::Button3Click() {
  const std::string v = common::TrimControl(common::FromQ(Edit5->text()));
  if (v.empty()) {
    main_.dialogs.Message(kNoValueInValueBox);
    return;
  }
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!SelectedBlock(StringGrid2, left, top, right, bottom))
    return;
  if (top <= 1) {
    main_.dialogs.Message(kScaleFactorCare);
    return;
  }
  if (Refused(filled_))
    return;
  common::Guarded(main_.dialogs, [&] {
    // The value is parsed before the loop, so a bad value is reported before any row is written.
    common::ParseDouble(v); // a bad value changes nothing
    for (int r = top; r <= bottom; ++r)
      SetFreeVariable(main_.ws, r, v);
    Update4Click(main_.ws);
    ShowGrids();
  });
}

// The right grid is the code grid. The code is checked once against FvarCount before any cell is
// touched, so the per-cell results in the loop are not read.
void TForm23::Button4Click() {
  const std::string v = common::TrimControl(common::FromQ(Edit5->text()));
  if (v.empty()) {
    main_.dialogs.Message(kNoValueInValueBox);
    return;
  }
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!SelectedBlock(StringGrid1, left, top, right, bottom) || Refused(filled_))
    return;
  common::Guarded(main_.dialogs, [&] {
    const std::string refusal = CodeRefusal(common::ParseDouble(v), main_.ws.FvarCount);
    if (!refusal.empty()) {
      main_.dialogs.Message(refusal);
      return;
    }
    // The block is clamped to column 1 and row 1 to skip the label column and heading row, e.g. a
    // block over columns 0..3 and rows 0..2 writes columns 1..3 of rows 1..2.
    for (int c = std::max(left, 1); c <= right; ++c)
      for (int r = std::max(top, 1); r <= bottom; ++r)
        ApplyCodeToCell(main_.ws, r, c, v);
    // Update4Click runs before Update1Click, which renumbers the free variables and rebuilds the
    // grids.
    Update4Click(main_.ws);
    Update1Click();
  });
}

// Printing stops if the font dialog is cancelled. The lines come from FixingPrintLines on the
// current workspace.
void TForm23::Print1Click() {
  main_.dialogs.Message("Recommended: A4,Landscape,Courier,8");
  common::FontChoice font{"Courier New", 8};
  if (!main_.dialogs.ChooseFont(font))
    return;
  main_.dialogs.Print(FixingPrintLines(main_.ws), font, true);
}

// The window is only hidden, never destroyed, so it keeps its state for the next showing. The main
// window's FreeVariables1 check mark is cleared only when that action exists.
void TForm23::Exit1Click() {
  hide();
  if (main_.FreeVariables1)
    main_.FreeVariables1->setChecked(false);
  main_.DrawMolecule();
  main_.DrawMolecule();
}

// Ignoring the event keeps Qt from closing the window itself. Every close then goes through
// Exit1Click, which keeps the main menu's check mark in step.
void TForm23::closeEvent(QCloseEvent *e) {
  e->ignore();
  Exit1Click();
}

} // namespace orva
