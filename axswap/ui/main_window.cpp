// Form1 "Tool for HKLF Files (*.hkl for SHELXL)": the reflection grid and its menus.
#include "axswap/ui/main_window.h"

#include "axswap/ui/matrix_dialog.h"
#include "axswap/ui/reflection_table_model.h"
#include "common/ui/guarded.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <cstring>

namespace axswap {

// Builds the read-only grid over the session's list, the menus whose actions call the click slots,
// and the modeless matrix dialog, which calls ListChanged after OK so its changes repaint the grid
// and refresh the commands.
TForm1::TForm1(AxswapSession &session, common::Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), session_(session), dialogs_(dialogs) {
  setWindowTitle("Tool for HKLF Files (*.hkl for SHELXL)");

  Model = new ReflectionTableModel(session_, this);
  StringGrid1 = new QTableView(this);
  StringGrid1->setModel(Model);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->horizontalHeader()->setDefaultSectionSize(160);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(18);
  StringGrid1->verticalHeader()->setMinimumSectionSize(18);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Cells are never edited in place; the list changes only through the menu commands.
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setWordWrap(false);
  setCentralWidget(StringGrid1);

  QMenu *file = menuBar()->addMenu("File");
  Open1 = file->addAction("Open_*.hkl (SHELX format)", this, &TForm1::Open1Click);
  acb1 = file->addAction("acb", this, &TForm1::acb1Click);
  bac1 = file->addAction("bac", this, &TForm1::bac1Click);
  bca1 = file->addAction("bca", this, &TForm1::bca1Click);
  cba1 = file->addAction("cba", this, &TForm1::cba1Click);
  cab1 = file->addAction("cab", this, &TForm1::cab1Click);
  Save1 = file->addAction("Save", this, &TForm1::Save1Click);
  Exit1 = file->addAction("Exit", this, &TForm1::Exit1Click);
  Matrix1 = menuBar()->addAction("Matrix", this, &TForm1::Matrix1Click);
  QMenu *option = menuBar()->addMenu("Option");
  CountFridelPairs1 =
      option->addAction("Count_Fridel_Pairs", this, &TForm1::CountFridelPairs1Click);

  Form2 = new TForm2(
      session_, dialogs_, [this] { ListChanged(); }, this);
  // Six columns of 160 pixels plus 40 gives a window 1000 wide and 640 high.
  resize(6 * 160 + 40, 640);
  // Disables the list commands before anything is loaded.
  UpdateCommands();
}

// Called after every command so the menu follows the session's Loaded and CountEnabled state.
void TForm1::UpdateCommands() {
  // Until a list is loaded the index commands and Save have nothing to work on.
  for (QAction *a : {acb1, bac1, bca1, cba1, cab1, Save1, Matrix1})
    a->setEnabled(session_.Loaded());
  CountFridelPairs1->setEnabled(session_.CountEnabled());
}

// Used for changes made in place: it repaints every cell without resetting the view, then
// refreshes the commands.
void TForm1::ListChanged() {
  Model->CellsChanged();
  UpdateCommands();
}

void TForm1::Open1Click() {
  // Compared after Open: only a new generation resets the model; otherwise the view keeps its
  // place.
  unsigned before = session_.ListGeneration();
  common::Guarded(dialogs_, [&] { session_.Open(dialogs_); });
  // After a read error the list holds the rows read before it: show exactly those.
  if (session_.ListGeneration() != before)
    Model->Reload();
  UpdateCommands();
}

// An unknown name leaves the previous permutationSource in place, and SwitchClick then applies
// that one.
void TForm1::Permute(const char *name) {
  for (const auto &p : kPermutations)
    if (std::strcmp(p.name, name) == 0)
      permutationSource = p.source;
  SwitchClick();
}

void TForm1::acb1Click() {
  Permute("acb");
}
void TForm1::bac1Click() {
  Permute("bac");
}
void TForm1::bca1Click() {
  Permute("bca");
}
void TForm1::cba1Click() {
  Permute("cba");
}
void TForm1::cab1Click() {
  Permute("cab");
}

void TForm1::SwitchClick() {
  // Applies the stored axis order to the loaded list, then repaints in place.
  session_.Permute(permutationSource);
  ListChanged();
}

void TForm1::Save1Click() {
  // Guarded shows any error through the dialogs; the grid is not refreshed afterwards.
  common::Guarded(dialogs_, [&] { session_.Save(dialogs_); });
}

void TForm1::Exit1Click() {
  // Closes the window, then ends the event loop so exec in main returns.
  close();
  QApplication::quit();
}

// Fits the dialog to its contents, caps it at the main window's size and centres it there; since
// it is modeless, it is shown rather than run.
void TForm1::Matrix1Click() {
  Form2->adjustSize();
  QSize s = Form2->size().boundedTo(size());
  Form2->resize(s);
  Form2->move(geometry().center() - QPoint(s.width() / 2, s.height() / 2));
  Form2->show();
  Form2->raise();
}

void TForm1::CountFridelPairs1Click() {
  // The marks are set before the report is written, so show them even when that fails.
  common::Guarded(dialogs_, [&] { session_.CountFridelPairs(dialogs_); });
  ListChanged();
}

} // namespace axswap
