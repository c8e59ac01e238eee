// Sumsheet's main window: the CIF opened last, and the commands that add CIFs to the table.
#include "sumsheet/ui/main_window.h"

#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "sumsheet/ui/paragraph_window.h"
#include "sumsheet/ui/table_window.h"
#include "sumsheet/ui/window_placement.h"

#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace sumsheet {

TForm1::TForm1(common::Dialogs &dialogs, QWidget *parent) : QMainWindow(parent), dialogs_(dialogs) {
  setWindowTitle(QString(kTitle) + "   Sumsheet Ver. 1.0, " + kReleaseDate);
  resize(800, 600);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  setCentralWidget(Memo1);
  QMenu *file = menuBar()->addMenu("File");
  Open1 = file->addAction("Open", this, &TForm1::Open1Click);
  Save1 = file->addAction("Save");
  Exit1 = file->addAction("Exit", this, &TForm1::Exit1Click);
  QMenu *table = menuBar()->addMenu("Table");
  ShowTable1 = table->addAction("ShowTable", this, &TForm1::ShowTable1Click);
  // form3_ is created first because the table window takes it by reference. Both windows are
  // children of this one.
  form3_ = new TForm3(this);
  // The table window works on this window's table_ and folders_ directly, not on copies.
  form2_ = new TForm2(table_, folders_, *form3_, dialogs_, this);
}

void TForm1::Open1Click() {
  common::Guarded(dialogs_, [&] {
    const auto start = folders_.BeginOpen(std::filesystem::current_path());
    auto path = dialogs_.OpenFile("Open", start, "CIF files (*.cif *.CIF);;All files (*)");
    if (!path)
      return;
    // AddCif gets the lines as they were read. When it throws for a file without a data block,
    // every step below is skipped.
    const std::vector<std::string> lines = common::ReadLines(*path);
    // A refused file leaves the memo and the folders as they were.
    const bool first = table_.AddCif(path->filename().string(), lines);
    // Each line is followed by '\n', the last one too, so the memo shows the file line by line.
    QString text;
    for (const std::string &l : lines) {
      text += common::ToQ(l);
      text += '\n';
    }
    Memo1->setPlainText(text);
    folders_.Chosen(*path);
    // The grid is reset so it picks up the new column and, for the first CIF, the new rows.
    form2_->TableChanged();
    // Only the first CIF opens the table window by itself; later CIFs update it wherever it
    // stands.
    if (first)
      ShowOver(form2_, this);
  });
}

void TForm1::Exit1Click() {
  QApplication::quit();
}

void TForm1::ShowTable1Click() {
  ShowOver(form2_, this);
}

} // namespace sumsheet
