// Presslet's main window: the lines of the CIF that was opened.
#include "presslet/ui/main_window.h"

#include "common/ui/guarded.h"
#include "presslet/ui/about_window.h"
#include "presslet/ui/output_window.h"
#include "presslet/ui/window_placement.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QTableView>

namespace presslet {

// The session is built in the initializer list, before the body creates lines_ and form2_, which
// keep references to it. The Dialogs object must outlive this window.
TForm1::TForm1(common::Dialogs &dialogs, std::filesystem::path startFolder,
               std::filesystem::path programFolder, QWidget *parent)
    : QMainWindow(parent), dialogs_(dialogs),
      session_(std::move(startFolder), std::move(programFolder)) {
  setWindowTitle(QString(kTitle) + "   Presslet Ver. 1.0, " + kReleaseDate);
  resize(960, 700);
  // lines_ reads the session's lines each time it is asked, so after a load it only needs Reload
  // to report the new row count.
  lines_ = new CifLinesModel(session_, this);
  StringGrid1 = new QTableView(this);
  StringGrid1->setModel(lines_);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(18);
  StringGrid1->setColumnWidth(0, 143);
  StringGrid1->setColumnWidth(1, 769);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->setWordWrap(false);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  setCentralWidget(StringGrid1);

  QMenu *file = menuBar()->addMenu("File");
  Open1 = file->addAction("Open", this, &TForm1::Open1Click);
  SaveTables1 = file->addAction("SaveTables");
  Exit1 = file->addAction("Exit", this, &TForm1::Exit1Click);
  QMenu *window = menuBar()->addMenu("Window");
  ShowTheResults1 = window->addAction("ShowTheResults", this, &TForm1::ShowTheResults1Click);
  Help1 = menuBar()->addAction("Help", this, &TForm1::Help1Click);

  // Both secondary windows are created once here and reused. ShowOver only resizes, moves, shows
  // and raises them.
  form2_ = new TForm2(session_, dialogs_, this);
  form3_ = new TForm3(this);
}

void TForm1::CrystalDataClick() {
  common::Guarded(dialogs_, [&] { session_.CrystalData(); });
  // form2_ rebuilds its rows whatever the outcome of the guarded call.
  form2_->RowsRebuilt();
}

void TForm1::Open1Click() {
  auto path = dialogs_.OpenFile("Open", session_.OpenDialogStart(),
                                "CIF files (*.cif *.CIF);;All files (*)");
  // An empty optional means the dialog was cancelled.
  if (path) {
    const bool read = common::Guarded(dialogs_, [&] { session_.LoadFile(*path); });
    // A failed load returns early, without reloading the lines or rebuilding the tables.
    if (!read)
      return;
    lines_->Reload();
  }
  // A cancelled dialog, too, rebuilds the tables of the CIF already loaded.
  session_.InitValues();
  CrystalDataClick();
  // Only a newly read file scrolls the output back to its top. A cancelled dialog keeps the
  // current scroll position.
  if (path)
    form2_->ShowFromTop();
  ShowOver(form2_, this);
}

void TForm1::Exit1Click() {
  QApplication::quit();
}

void TForm1::ShowTheResults1Click() {
  ShowOver(form2_, this);
}

void TForm1::Help1Click() {
  ShowOver(form3_, this);
}

} // namespace presslet
