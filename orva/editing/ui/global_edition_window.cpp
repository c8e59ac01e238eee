// The window "Global Edition".
#include "orva/editing/ui/global_edition_window.h"

#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/editing/fixing_codes.h"
#include "orva/editing/ui/grid_view.h"
#include "orva/editing/ui/text_grid_model.h"
#include "orva/view/ui/main_window.h"

#include <QAction>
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

namespace {
// Entry n is the caption of CheckBox[n], and CheckedOp casts the same n to GlobalOp, so this order
// must match GlobalOp's values 1..14. Entry 0 is unused.
const char *const kCaptions[15] = {"",
                                   "Delete",
                                   "Population",
                                   "Fix_XYZ",
                                   "Unfix_XYZ",
                                   "Fix_Population",
                                   "Unfix_Population",
                                   "Fix_U11",
                                   "Unfix_U11",
                                   "Fix_All_Uij",
                                   "Unfix_All_Uij",
                                   "Release_AFIX",
                                   "Delete_All_Hs",
                                   "Aniso_Into_Iso",
                                   "Set_FVAR"};

// Rows outside the vector read as empty text, so the model may ask for any row without a bounds
// error.
std::string RowCell(const std::vector<GlobalRow> &rows, int r, int c) {
  return r >= 0 && static_cast<size_t>(r) < rows.size() ? rows[static_cast<size_t>(r)][c] : "";
}
} // namespace

// Both grids select whole rows. Their models read the Atoms and Selected members through this, so
// changing a vector and then calling Reset is enough to show it.
TForm27::TForm27(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Global Edition");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  AtomsModel = new TextGridModel(
      3, [this](int r, int c) { return RowCell(Atoms, r, c); }, this);
  SelectedModel = new TextGridModel(
      3, [this](int r, int c) { return RowCell(Selected, r, c); }, this);
  StringGrid1 = MakeGrid(this);
  StringGrid1->setModel(AtomsModel);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid2 = MakeGrid(this);
  StringGrid2->setModel(SelectedModel);
  StringGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
  // SpinEdit1 and SpinEdit2 are hidden and only track the current row of each grid for the
  // double-click handlers.
  SpinEdit1 = new QSpinBox(this);
  SpinEdit2 = new QSpinBox(this);
  SpinEdit1->hide();
  SpinEdit2->hide();
  SpinEdit3 = new QSpinBox(this);
  SpinEdit3->setRange(1, 10);
  // Edit4 keeps "sof-info" until SpinEdit3 is first changed, because ParameterName is applied only
  // in SpinEdit3Change.
  SpinEdit3->setValue(4);
  Edit1 = new QLineEdit("0.5", this);
  Edit2 = new QLineEdit("0.05", this);
  Edit3 = new QLineEdit("21", this);
  Edit4 = new QLineEdit("sof-info", this);
  Edit4->setReadOnly(true);
  auto *multiSel = new QPushButton("Multi-Selection", this);
  auto *multiRem = new QPushButton("Multi-Removal", this);
  auto *apply = new QPushButton("Apply", this);

  auto *central = new QWidget(this);
  auto *g = new QGridLayout(central);
  g->addWidget(new QLabel("List of Atoms", this), 0, 0);
  g->addWidget(new QLabel("Selcted Atoms", this), 0, 1);
  g->addWidget(StringGrid1, 1, 0, 16, 1);
  g->addWidget(StringGrid2, 1, 1, 16, 1);
  g->addWidget(multiSel, 17, 0);
  g->addWidget(multiRem, 17, 1);
  // The boxes sit in rows 1..14 of column 2, so each one lines up with its input fields, and each
  // passes its own number to CheckBoxClick.
  for (int n = 1; n <= 14; ++n) {
    CheckBox[static_cast<size_t>(n)] = new QCheckBox(kCaptions[n], this);
    g->addWidget(CheckBox[static_cast<size_t>(n)], n, 2);
    connect(CheckBox[static_cast<size_t>(n)], &QCheckBox::clicked, this,
            [this, n] { CheckBoxClick(n); });
  }
  g->addWidget(Edit1, 2, 3);
  g->addWidget(new QLabel("Uiso=", this), 13, 3);
  g->addWidget(Edit2, 13, 4);
  g->addWidget(new QLabel("Definition=", this), 14, 3);
  g->addWidget(Edit3, 14, 4);
  g->addWidget(new QLabel("(not a FVAR itself)", this), 15, 4);
  g->addWidget(SpinEdit3, 15, 2);
  g->addWidget(Edit4, 15, 3);
  g->addWidget(apply, 17, 2);
  setCentralWidget(central);
  // These inputs stay disabled until CheckBoxClick checks the operation that uses them.
  for (QWidget *w : std::initializer_list<QWidget *>{Edit1, Edit2, Edit3, Edit4, SpinEdit3})
    w->setEnabled(false);

  // No validity check is needed here. A cleared current index gives row -1, which QSpinBox clamps
  // to its minimum of 0.
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &i) { SpinEdit1->setValue(i.row()); });
  connect(StringGrid2->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &i) { SpinEdit2->setValue(i.row()); });
  connect(StringGrid1, &QTableView::doubleClicked, this, &TForm27::StringGrid1DblClick);
  connect(StringGrid2, &QTableView::doubleClicked, this, &TForm27::StringGrid2DblClick);
  connect(multiSel, &QPushButton::clicked, this, &TForm27::Button2Click);
  connect(multiRem, &QPushButton::clicked, this, &TForm27::Button1Click);
  connect(SpinEdit3, &QSpinBox::valueChanged, this, &TForm27::SpinEdit3Change);
  connect(apply, &QPushButton::clicked, this, &TForm27::Button4Click);
  connect(&main_, &TForm1::ModelChanged, this, &TForm27::FollowModel);
  resize(720, 560);
}

// Atoms is rebuilt from the workspace and Selected goes back to a single empty GlobalRow. Both
// spin ranges end at the last index, e.g. 12 rows give 0..11 and no rows give 0..0. filled_ is
// stamped last so it matches the lists now shown.
void TForm27::Fill() {
  Atoms = GlobalAtomRows(main_.ws);
  Selected = {GlobalRow{}};
  const int maxRow = std::max(0, static_cast<int>(Atoms.size()) - 1);
  SpinEdit1->setRange(0, maxRow);
  SpinEdit2->setRange(0, maxRow);
  SpinEdit1->setValue(0);
  SpinEdit2->setValue(0);
  AtomsModel->Reset(static_cast<int>(Atoms.size()));
  ShowSelected();
  filled_.Take(main_.ws);
}

// Nothing happens while the window is hidden, and the next Fill starts it afresh. The old choice
// is copied before Fill wipes it, and FollowRows maps it onto the rebuilt atom list.
void TForm27::FollowModel() {
  if (!isVisible())
    return;
  const std::vector<GlobalRow> chosen = Selected;
  Fill();
  Selected = FollowRows(chosen, Atoms);
  ShowSelected();
}

void TForm27::ShowSelected() {
  SelectedModel->Reset(static_cast<int>(Selected.size()));
}

// The lowest-numbered checked box wins. When nothing is checked the result is GlobalOp::None.
GlobalOp TForm27::CheckedOp() const {
  for (int n = 1; n <= 14; ++n)
    if (CheckBox[static_cast<size_t>(n)]->isChecked())
      return static_cast<GlobalOp>(n);
  return GlobalOp::None;
}

// A double click adds the atom under the current row, and only when that row is inside Atoms.
void TForm27::StringGrid1DblClick() {
  const int r = SpinEdit1->value();
  if (r >= 0 && static_cast<size_t>(r) < Atoms.size())
    AddRows(Selected, {Atoms[static_cast<size_t>(r)]});
  ShowSelected();
}

void TForm27::StringGrid2DblClick() {
  RemoveRows(Selected, SpinEdit2->value(), SpinEdit2->value());
  ShowSelected();
}

// The selection's columns are ignored. Rows past the end of Atoms are skipped, so a block reaching
// the empty tail of the grid adds nothing extra.
void TForm27::Button2Click() {
  int left = 0, top = 0, right = 0, bottom = -1;
  if (!SelectedBlock(StringGrid1, left, top, right, bottom))
    return;
  std::vector<GlobalRow> rows;
  for (int r = top; r <= bottom && static_cast<size_t>(r) < Atoms.size(); ++r)
    rows.push_back(Atoms[static_cast<size_t>(r)]);
  AddRows(Selected, rows);
  ShowSelected();
}

// The whole selected row range of the right grid is handed to RemoveRows.
void TForm27::Button1Click() {
  int left = 0, top = 0, right = 0, bottom = -1;
  if (!SelectedBlock(StringGrid2, left, top, right, bottom))
    return;
  RemoveRows(Selected, top, bottom);
  ShowSelected();
}

// Unchecking a box does nothing. Checking one unchecks the others, and setChecked does not emit
// clicked, so this slot is not re-entered. Each input is enabled only for its own operation: Edit1
// for Population, Edit2 for Aniso_Into_Iso, and SpinEdit3, Edit3 and Edit4 for Set_FVAR.
void TForm27::CheckBoxClick(int n) {
  if (!CheckBox[static_cast<size_t>(n)]->isChecked())
    return;
  for (int m = 1; m <= 14; ++m)
    if (m != n)
      CheckBox[static_cast<size_t>(m)]->setChecked(false);
  Edit1->setEnabled(n == 2);
  Edit2->setEnabled(n == 13);
  for (QWidget *w : std::initializer_list<QWidget *>{SpinEdit3, Edit3, Edit4})
    w->setEnabled(n == 14);
  // Delete_All_Hs replaces the selection with every hydrogen row, after the leading empty row.
  // With no hydrogens, the selection is left as it was.
  if (n == 12) {
    std::vector<GlobalRow> hs = HydrogenRows(Atoms);
    if (hs.empty()) {
      main_.dialogs.Message(kNoHAtom);
    } else {
      Selected = {GlobalRow{}};
      AddRows(Selected, hs);
      ShowSelected();
    }
  }
}

void TForm27::SpinEdit3Change() {
  Edit4->setText(common::ToQ(ParameterName(SpinEdit3->value())));
}

// When the stamp refuses, the lists are refilled and nothing is applied. The inputs go to
// ApplyGlobal as raw text.
void TForm27::Button4Click() {
  if (filled_.Refuse(main_.ws, main_.dialogs)) {
    Fill(); // the atoms chosen may be others now: they are chosen again
    return;
  }
  common::Guarded(main_.dialogs, [&] {
    GlobalInputs in;
    in.occupancy = common::FromQ(Edit1->text());
    in.uiso = common::FromQ(Edit2->text());
    in.code = common::FromQ(Edit3->text());
    in.param = SpinEdit3->value();
    const GlobalResult r = ApplyGlobal(main_.ws, CheckedOp(), Selected, in);
    for (const auto &m : r.messages)
      main_.dialogs.Message(m);
    // GlobalDelete asks its questions through the dialogs via the callback. Its result goes to
    // RunApplyResult, and the lists are then refilled because rows may have gone.
    if (r.runApplyDelete) {
      // Only the deletion and what follows it: the main window's mode does not run.
      common::Dialogs &d = main_.dialogs;
      main_.RunApplyResult(
          GlobalDelete(main_.ws, [&d](const std::string &q) { return d.Question(q); }));
      Fill();
    }
    // Fill runs before NotifyModelChanged, so this window's lists and stamp already match the
    // workspace when the notification goes out.
    if (r.redraw) {
      main_.DetectConnection();
      main_.DrawMolecule();
      Fill();
      main_.NotifyModelChanged();
    }
  });
}

// The close is turned into a hide. The pick count is reset and the first pick's selection flag
// cleared, but only when its kind is 1..3 and its index fits SelFlags. The window is then hidden,
// the menu check cleared and the molecule redrawn.
void TForm27::closeEvent(QCloseEvent *e) {
  e->ignore();
  Workspace &ws = main_.ws;
  ws.PickCount = 0;
  if (ws.PickList.size() > 1) {
    const auto &first = ws.PickList[1];
    if (first[0] >= 1 && first[0] <= 3 &&
        static_cast<size_t>(first[1]) < ws.SelFlags[static_cast<size_t>(first[0])].size())
      ws.SelFlags[static_cast<size_t>(first[0])][static_cast<size_t>(first[1])] = 0;
  }
  hide();
  if (main_.GlobalEdit1)
    main_.GlobalEdit1->setChecked(false);
  main_.DrawMolecule();
  main_.DrawMolecule();
}

} // namespace orva
