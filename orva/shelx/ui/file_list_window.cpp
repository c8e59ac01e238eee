// The file list window: a one-column list of names; a click previews, a double click opens.
#include "orva/shelx/ui/file_list_window.h"

#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva {

// Edit1 stays hidden and holds the selected name. A change of current cell drives the preview, and
// a double click opens the file.
TForm13::TForm13(TForm1 &form1, QWidget *parent) : QWidget(parent, Qt::Window), form1_(form1) {
  auto *layout = new QVBoxLayout(this);
  MainMenu1 = new QMenuBar(this);
  Exit1 = MainMenu1->addAction("Exit");
  layout->setMenuBar(MainMenu1);
  Label1 = new QLabel("Double-Click to Load One of These!", this);
  layout->addWidget(Label1);
  StringGrid2 = new QTableWidget(0, 1, this);
  StringGrid2->horizontalHeader()->hide();
  StringGrid2->verticalHeader()->hide();
  StringGrid2->horizontalHeader()->setStretchLastSection(true);
  StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(StringGrid2);
  Edit1 = new QLineEdit(this);
  Edit1->hide();
  resize(320, 480);

  connect(StringGrid2, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int, int) { StringGrid2SelectCell(row, column); });
  connect(StringGrid2, &QTableWidget::cellDoubleClicked, this, &TForm13::StringGrid2DblClick);
  connect(Exit1, &QAction::triggered, this, &TForm13::Exit1Click);
}

void TForm13::SetNames(const std::vector<std::string> &names) {
  // Signals are blocked so that filling the grid starts no previews. Setting no current cell means
  // the first click on any row, row 0 included, still fires a change.
  QSignalBlocker block(StringGrid2);
  StringGrid2->clearContents();
  StringGrid2->setRowCount(static_cast<int>(names.size()));
  for (int r = 0; r < static_cast<int>(names.size()); ++r)
    StringGrid2->setItem(
        r, 0, new QTableWidgetItem(QFile::decodeName(names[static_cast<size_t>(r)].c_str())));
  StringGrid2->setCurrentCell(-1, -1);
}

// Reads back each row's name in the local file-name encoding, the reverse of SetNames.
std::vector<std::string> TForm13::Names() const {
  std::vector<std::string> out;
  for (int r = 0; r < StringGrid2->rowCount(); ++r)
    out.push_back(QFile::encodeName(StringGrid2->item(r, 0)->text()).toStdString());
  return out;
}

void TForm13::StringGrid2SelectCell(int row, int) {
  // A row of -1, which is given when the current cell is cleared, is ignored.
  if (row < 0 || row >= StringGrid2->rowCount())
    return;
  Edit1->setText(StringGrid2->item(row, 0)->text());
  // The preview shows the file as it stands, relative to the current folder.
  std::string name = QFile::encodeName(Edit1->text()).toStdString();
  // A failure in reading is handed to common::Guarded with the main window's dialogs, before Memo1
  // is set.
  common::Guarded(form1_.dialogs, [&] {
    auto lines = common::ReadLines(name);
    QStringList shown;
    for (const auto &l : lines)
      shown << common::ToQ(l);
    form1_.Memo1->setPlainText(shown.join('\n'));
  });
}

void TForm13::StringGrid2DblClick(int row, int column) {
  // Selecting first makes Edit1 hold the double-clicked row's name even if no cell change came
  // before. The window is then hidden and the main window loads the file.
  StringGrid2SelectCell(row, column);
  hide();
  form1_.StringGrid2DblClick(QFile::encodeName(Edit1->text()).toStdString());
}

void TForm13::Exit1Click() {
  // Hides rather than closes, so the list is kept, then redraws the molecule in the main window.
  hide();
  form1_.DrawMolecule();
  form1_.DrawMolecule();
}

void TForm13::closeEvent(QCloseEvent *e) {
  // Closing is ignored and turned into Exit1Click, so the window is only hidden and can be shown
  // again as it was.
  e->ignore();
  Exit1Click();
}

} // namespace orva
