// The least-squares planes window: planes through picked atoms, distances, dihedral angles.
#include "orva/editing/ui/plane_window.h"

#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva {

namespace {

// Builds a display-only grid: both headers are hidden, rows are 18 px high and cells cannot be
// edited.
QTableWidget *MakeGrid(QWidget *parent) {
  auto *g = new QTableWidget(parent);
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(18);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return g;
}

// The column count is that of the longest row, and shorter rows are padded with blank cells; rows
// of 2 and 5 strings, for example, give 5 columns, with the last three of the short row empty.
void Show(QTableWidget *w, const std::vector<std::vector<std::string>> &g) {
  int cols = 0;
  for (const auto &r : g)
    cols = std::max(cols, static_cast<int>(r.size()));
  w->setRowCount(static_cast<int>(g.size()));
  w->setColumnCount(cols);
  for (int r = 0; r < static_cast<int>(g.size()); ++r)
    for (int c = 0; c < cols; ++c) {
      QString text = c < static_cast<int>(g[r].size()) ? common::ToQ(g[r][c]) : QString();
      // Existing items are reused and only their text is replaced; new items are made where
      // setRowCount or setColumnCount grew the table.
      if (auto *item = w->item(r, c))
        item->setText(text);
      else
        w->setItem(r, c, new QTableWidgetItem(text));
    }
  // Every number whole in its cell.
  w->resizeColumnsToContents();
}

QLineEdit *ReadOnly(QWidget *parent, const QString &text = {}) {
  auto *e = new QLineEdit(text, parent);
  e->setReadOnly(true);
  return e;
}

} // namespace

// With no parent given, the window is parented to the main window, and Qt::Tool makes it that
// window's tool window.
TForm37::TForm37(TForm1 &main, QWidget *parent)
    : QMainWindow(parent ? parent : &main, Qt::Tool), main_(main) {
  setWindowTitle("Plane Calculation Control Window (since 2023)");
  setObjectName("Form37");
  QMenu *file = menuBar()->addMenu("File");
  File2 = file->addAction("Save", this, &TForm37::File2Click);
  Exit1 = file->addAction("Exit", this, &TForm37::Exit1Click);

  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  auto *controls = new QGridLayout;
  controls->addWidget(new QLabel("Plane Function : a*x + b*y + z + d = 0", central), 0, 0, 1, 4);
  controls->addWidget(new QLabel("Plane Number", central), 1, 0);
  PlaneNum = new QSpinBox(central);
  // This range is a placeholder; Render, called at the end of the constructor, sets it to 1 to
  // Sheet.TotalPlane.
  PlaneNum->setRange(1, 1);
  controls->addWidget(PlaneNum, 1, 1);
  controls->addWidget(new QLabel("Total Number", central), 1, 2);
  TotalPlane = ReadOnly(central, "1");
  controls->addWidget(TotalPlane, 1, 3);
  controls->addWidget(new QLabel("refinement cycles", central), 2, 0);
  cycles = new QSpinBox(central);
  cycles->setRange(1, 100);
  cycles->setValue(7);
  cycles->setEnabled(false); // the plane is an eigenvector: there is nothing to refine
  controls->addWidget(cycles, 2, 1);
  trial = ReadOnly(central);
  // trial stays hidden, but Clear still empties it along with the result fields.
  trial->hide();
  AddPlane = new QPushButton("Add Plane", central);
  DecreasePln = new QPushButton("Decrease Plane", central);
  DefinePlane = new QPushButton("Calculate Using Selected Atoms", central);
  controls->addWidget(AddPlane, 2, 2);
  controls->addWidget(DecreasePln, 2, 3);
  controls->addWidget(DefinePlane, 3, 0, 1, 2);
  controls->addWidget(new QLabel("Previous_U_Value", central), 4, 0);
  UPValue = ReadOnly(central);
  controls->addWidget(UPValue, 4, 1);
  controls->addWidget(new QLabel("U_Value", central), 4, 2);
  UValue = ReadOnly(central);
  controls->addWidget(UValue, 4, 3);
  controls->addWidget(new QLabel("Square-R-Factor (%)", central), 5, 0);
  RValue = ReadOnly(central);
  controls->addWidget(RValue, 5, 1);
  controls->addWidget(new QLabel("RMS", central), 5, 2);
  RMS = ReadOnly(central);
  controls->addWidget(RMS, 5, 3);
  layout->addLayout(controls);
  StringGrid1 = MakeGrid(central);
  StringGrid2 = MakeGrid(central);
  StringGrid3 = MakeGrid(central);
  layout->addWidget(StringGrid1, 3);
  layout->addWidget(StringGrid2, 2);
  layout->addWidget(StringGrid3, 1);
  setCentralWidget(central);
  resize(720, 760);
  connect(AddPlane, &QPushButton::clicked, this, &TForm37::AddPlaneClick);
  connect(DecreasePln, &QPushButton::clicked, this, &TForm37::DecreasePlnClick);
  connect(DefinePlane, &QPushButton::clicked, this, &TForm37::DefinePlaneClick);
  connect(&main_, &TForm1::ModelChanged, this, &TForm37::FollowAtomList);
  // The grids start out showing a default PlaneSheet until FillAtomList fills it.
  Render();
}

void TForm37::Render() {
  Show(StringGrid1, Sheet.Grid1);
  Show(StringGrid2, Sheet.Grid2);
  Show(StringGrid3, Sheet.Grid3);
  TotalPlane->setText(QString::number(Sheet.TotalPlane));
  // The range is set before the value, because setValue clamps into the current range.
  PlaneNum->setRange(1, Sheet.TotalPlane);
  PlaneNum->setValue(Sheet.PlaneNum);
}

void TForm37::Clear() {
  // A default PlaneSheet is the start state; the result fields are cleared separately, since Sheet
  // does not hold them.
  Sheet = PlaneSheet();
  for (QLineEdit *e : {UPValue, UValue, RValue, RMS, trial})
    if (e)
      e->clear();
  Render();
  // The stamp is taken after the clear, so FollowAtomList compares later workspace changes against
  // the emptied list.
  filled_.Take(main_.ws); // no atoms: nothing that could name others
}

void TForm37::FillAtomList() {
  // The sheet is filled from the workspace, shown, and only then stamped, so the stamp matches
  // what the grids display.
  FillPlaneAtomList(Sheet, main_.ws);
  Render();
  filled_.Take(main_.ws);
}

void TForm37::FollowAtomList() {
  // Unlike the parameter window, this one refills its list instead of hiding.
  if (filled_.Stale(main_.ws))
    FillAtomList();
}

void TForm37::DefinePlaneClick() {
  // A list stamped for an older workspace is refilled, and no plane is computed from it.
  if (filled_.Refuse(main_.ws, main_.dialogs)) {
    FillAtomList();
    return;
  }
  common::Guarded(main_.dialogs, [&] {
    // The plane computed is the one chosen in the spin box.
    Sheet.PlaneNum = PlaneNum->value();
    PlaneRun run = orva::DefinePlane(Sheet, main_.ws);
    // The previous U and the R^2 factor belong to a refinement of z; the plane has neither.
    UPValue->clear();
    RValue->clear();
    // Only a non-degenerate fit writes U and RMS; after a degenerate one, those fields keep their
    // earlier text.
    if (!run.fit.degenerate) {
      UValue->setText(common::ToQ(PlaneNumber(run.fit.U, kPlaneUDecimals)));
      RMS->setText(common::ToQ(PlaneNumber(run.fit.rms, kPlaneLengthDecimals)));
    }
    Render();
    // Messages come after Render, so the grids already show the new result while they are read.
    for (const auto &m : run.messages)
      main_.dialogs.Message(m);
  });
  // The main window's ClearButtonClick runs after the guarded computation.
  main_.ClearButtonClick();
}

void TForm37::AddPlaneClick() {
  // Adding or removing a plane changes only the sheet; Render then updates the total and the spin
  // range.
  orva::AddPlane(Sheet);
  Render();
}

void TForm37::DecreasePlnClick() {
  DecreasePlane(Sheet);
  Render();
}

void TForm37::File2Click() {
  common::Guarded(main_.dialogs, [&] {
    // The proposed name sits next to the current structure file with the suffix _plane_calc.txt;
    // if the dialog is cancelled, chosen is empty and nothing is written.
    const auto proposed = common::SiblingPath(main_.ws.Paths.CurrentFileName, "_plane_calc.txt");
    auto chosen = main_.dialogs.SaveFile("Save", {}, proposed.string(), "Text (*.txt)");
    if (!chosen)
      return;
    common::WriteLines(*chosen, PlaneReport(Sheet));
  });
}

// Hides like the close box: ending the program here would lose the unsaved structure.
void TForm37::Exit1Click() {
  // close() goes through closeEvent, so Exit hides and redraws just as the close box does.
  close();
}

void TForm37::closeEvent(QCloseEvent *e) {
  // Unlike the other windows, the close event is accepted here, but the window is also hidden
  // explicitly before the molecule is redrawn.
  e->accept();
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

} // namespace orva
