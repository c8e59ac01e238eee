// The atom table window "Atomic Coordinates & Parameters": the asymmetric unit as a grid.
#include "orva/editing/ui/atom_table_window.h"

#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/ui/fixing_codes_window.h"
#include "orva/editing/ui/grid_view.h"
#include "orva/editing/ui/text_grid_model.h"
#include "orva/view/ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orva {

namespace {
// Keeps the order of the changes.
std::vector<RenamePair> Pairs(const std::vector<LabelChange> &changes) {
  std::vector<RenamePair> out;
  for (const auto &c : changes)
    out.push_back({c.OldLabel, c.NewLabel, c.Residue});
  return out;
}
} // namespace

TForm2::TForm2(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Atomic Coordinates & Parameters");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  Workspace &ws = main_.ws;
  Model = new TextGridModel(
      18, [&ws](int r, int c) { return AtomTableCell(ws, r, c); }, this);
  StringGrid1 = MakeGrid(this);
  StringGrid1->setModel(Model);
  SortModel = new TextGridModel(
      11,
      [this](int r, int c) {
        // Rows past the last sort show as empty cells.
        return static_cast<size_t>(r) < LastSort.size() ? LastSort[static_cast<size_t>(r)][c]
                                                        : std::string();
      },
      this);
  StringGrid2 = MakeGrid(this);
  StringGrid2->setModel(SortModel);
  StringGrid2->setStyleSheet("background: yellow;");
  // The working grid stays hidden until the Option menu item is checked.
  StringGrid2->hide();

  Edit1 = new QLineEdit(this);
  Edit2 = new QLineEdit(this);
  Edit3 = new QLineEdit(this);
  // Edit2 and Edit3 hold the column and row of the chosen cell for Button1Click.
  Edit2->hide();
  Edit3->hide();
  Button1 = new QPushButton("Apply", this);
  CheckBox1 = new QCheckBox("by Double Clicking or by Multi", this);
  Button2 = new QPushButton("Apply on MultiCells", this);
  Button2->setEnabled(false);
  SortLabels = new QPushButton("Sort_nonH_Labels", this);
  SortHLabels = new QPushButton("Sort_H_Labels", this);

  auto *central = new QWidget(this);
  auto *col = new QVBoxLayout(central);
  auto *row = new QHBoxLayout;
  row->addWidget(Edit1);
  row->addWidget(Button1);
  row->addWidget(CheckBox1);
  row->addWidget(Button2);
  row->addWidget(SortLabels);
  row->addWidget(SortHLabels);
  col->addLayout(row);
  col->addWidget(StringGrid1, 3);
  col->addWidget(StringGrid2, 1);
  setCentralWidget(central);

  QMenu *file = menuBar()->addMenu("File");
  file->addAction("Print", this, &TForm2::Print1Click);
  file->addAction("Exit", this, &TForm2::Exit1Click);
  QMenu *option = menuBar()->addMenu("Option");
  WorkingGrids = option->addAction("Show the Working Grids for the Sort Process", this,
                                   &TForm2::WorkingGridsClick);
  WorkingGrids->setCheckable(true);
  SimplifytheLabelingfromShelxt1 = option->addAction("Simplify the Numbering from SHELXT", this,
                                                     &TForm2::SimplifytheLabelingfromShelxt1Click);

  // Moving the current cell with keys or clicks chooses it, just as a double-click does.
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &cur) {
            if (cur.isValid())
              StringGrid1SelectCell(cur.column(), cur.row());
          });
  connect(StringGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
    StringGrid1SelectCell(i.column(), i.row());
    Button1Click();
  });
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
  connect(CheckBox1, &QCheckBox::clicked, this, &TForm2::CheckBox1Click);
  connect(SortLabels, &QPushButton::clicked, this, &TForm2::SortLabelsClick);
  connect(SortHLabels, &QPushButton::clicked, this, &TForm2::SortHLabelsClick);
  connect(&main_, &TForm1::ModelChanged, this, &TForm2::FollowAtomList);
  resize(1100, 560);
}

void TForm2::Refill() {
  // The stamp is taken together with the reset, so FollowAtomList and Refused compare against what
  // the grid shows.
  Model->Reset(AtomTableRowCount(main_.ws));
  filled_.Take(main_.ws);
}

void TForm2::FollowAtomList() {
  if (filled_.Stale(main_.ws))
    Refill();
}

ConfirmFunction TForm2::Confirm() {
  common::Dialogs &d = main_.dialogs;
  // The lambda holds a reference to main_'s dialogs and asks each rigid-group question in a
  // message box.
  return [&d](const std::string &q) { return d.Question(q); };
}

bool TForm2::Refused(const AtomListStamp &stamp) {
  if (!stamp.Refuse(main_.ws, main_.dialogs))
    return false;
  Refill();
  return true;
}

void TForm2::StringGrid1SelectCell(int col, int row) {
  // Each chosen cell gets its own stamp, so a cell chosen before the atom list changed is refused
  // in Button1Click.
  cell_.Take(main_.ws);
  Edit2->setText(QString::number(col));
  Edit3->setText(QString::number(row));
  // In multi-cell mode Edit1 keeps the typed text, which is then written into the whole block.
  if (!CheckBox1->isChecked())
    Edit1->setText(common::ToQ(Model->Cell(row, col)));
}

void TForm2::CheckBox1Click() {
  // Exactly one of the two apply buttons is enabled at a time.
  Button1->setEnabled(!CheckBox1->isChecked());
  Button2->setEnabled(CheckBox1->isChecked());
}

void TForm2::Refresh() {
  main_.DetectMaxMin();
  main_.DetectConnection();
  if (main_.windows && main_.windows->Form23)
    main_.windows->Form23->Update1Click();
  main_.XYZBUpdateClick();
  main_.NotifyModelChanged(); // labels and instruction lines may have changed
}

void TForm2::Button1Click() {
  if (Refused(cell_))
    return;
  common::Guarded(main_.dialogs, [&] {
    // toInt gives 0 when the hidden text is empty or not a number.
    const int col = Edit2->text().toInt(), row = Edit3->text().toInt();
    CellEditResult r;
    try {
      r = ApplyOneCell(main_.ws, col, row, common::FromQ(Edit1->text()), CheckBox1->isChecked(),
                       Confirm());
    } catch (...) {
      Refill(); // the cells written before the bad one show their new values
      // Rethrown so the surrounding Guarded call deals with the error after the grid is refilled.
      throw;
    }
    if (!r.message.empty())
      main_.dialogs.Message(r.message);
    if (!r.renamed.empty())
      main_.RenameInInstructions(Pairs(r.renamed));
    if (r.refresh)
      Refresh();
  });
}

void TForm2::Button2Click() {
  // The block comes from the grid as filled, so the grid's stamp is checked rather than cell_.
  if (Refused(filled_))
    return;
  int left = 0, top = 0, right = -1, bottom = -1;
  // With no block selected nothing is written.
  if (!SelectedBlock(StringGrid1, left, top, right, bottom))
    return;
  common::Guarded(main_.dialogs, [&] {
    CellEditResult r;
    try {
      r = ApplyMultiCells(main_.ws, left, top, right, bottom, common::FromQ(Edit1->text()),
                          Confirm());
    } catch (...) {
      Refill();
      throw;
    }
    if (!r.message.empty())
      main_.dialogs.Message(r.message);
    // The duplication check runs only when the block includes column 15.
    if (r.refresh) {
      Refresh();
      if (left <= 15 && right >= 15)
        main_.DuplicationCheckClick(); // one label given to many atoms
    }
  });
}

bool TForm2::Sort(int kind) {
  bool sorted = false;
  common::Guarded(main_.dialogs, [&] {
    // A non-empty refusal text stops the sort before anything changes.
    if (const std::string refusal = LabelSortRefusal(main_.ws); !refusal.empty()) {
      main_.dialogs.Message(refusal);
      return;
    }
    // Sorting H labels needs at least one hydrogen for which HasFreeHydrogen returns true;
    // otherwise kSortOnlyAfixH is shown.
    if (kind == 2 && !HasFreeHydrogen(main_.ws)) {
      main_.dialogs.Message(kSortOnlyAfixH);
      return;
    }
    main_.dialogs.Message(kSortRule);
    // LastSort is kept so the yellow working grid can show the last sort's grid.
    LastSort = orva::SortLabels(main_.ws, kind);
    SortModel->Reset(static_cast<int>(LastSort.size()));
    main_.XYZBUpdateClick();
    if (kind == 2 && main_.windows && main_.windows->Form23)
      main_.windows->Form23->Update1Click();
    main_.DetectConnection();
    main_.NotifyModelChanged(); // the atoms' order and numbers changed
    sorted = true;
  });
  // Stays false unless the lambda ran to its end.
  return sorted;
}

void TForm2::SortLabelsClick() {
  Sort(1);
}
void TForm2::SortHLabelsClick() {
  Sort(2);
}

void TForm2::SimplifytheLabelingfromShelxt1Click() {
  // Simplifying runs only after a successful non-H sort.
  if (!Sort(1))
    return;
  common::Guarded(main_.dialogs, [&] {
    const auto changes = SimplifyNumbering(main_.ws);
    // The instruction lines follow the new labels, so restraints keep naming their atoms.
    if (!changes.empty())
      main_.RenameInInstructions(Pairs(changes));
    Refill();
    main_.DuplicationCheckClick();
    main_.DrawMolecule();
    main_.NotifyModelChanged();
  });
}

void TForm2::Print1Click() {
  main_.dialogs.Message("Recommended: Courier,8");
  common::FontChoice font{"Courier New", 8};
  // Cancelling the font choice prints nothing.
  if (!main_.dialogs.ChooseFont(font))
    return;
  main_.dialogs.Print(AtomTablePrintLines(main_.ws), font, true);
}

void TForm2::WorkingGridsClick() {
  StringGrid2->setVisible(WorkingGrids->isChecked());
}

void TForm2::Exit1Click() {
  hide();
  // Unchecking XYZB1 keeps the main window's toggle in step with the hidden table.
  if (main_.XYZB1)
    main_.XYZB1->setChecked(false);
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void TForm2::closeEvent(QCloseEvent *e) {
  // The close is ignored so the window object stays; Exit1Click hides it and redraws instead.
  e->ignore();
  Exit1Click();
}

} // namespace orva
