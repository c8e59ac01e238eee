// The window "Table Information".
#include "sumsheet/ui/table_window.h"

#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "sumsheet/journal_paragraph.h"
#include "sumsheet/ui/paragraph_window.h"
#include "sumsheet/ui/window_placement.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <algorithm>

namespace sumsheet {

TForm2::TForm2(SumsheetTable &table, FolderMemory &folders, TForm3 &form3, common::Dialogs &dialogs,
               QWidget *parent)
    : QMainWindow(parent), table_(table), folders_(folders), form3_(form3), dialogs_(dialogs) {
  setWindowTitle("Table Information");
  resize(760, 700);
  model_ = new SumsheetTableModel(table_, this);
  StringGrid1 = new QTableView(this);
  StringGrid1->setModel(model_);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  // Rows stay 18 pixels high and cannot be resized.
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(18);
  StringGrid1->setWordWrap(false);
  // No cell editor opens, so a double click only toggles the row's mark.
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  setCentralWidget(StringGrid1);
  SetColumnWidths();
  // The current row is copied into the table, because ToggleSelectedRow acts on it. An invalid
  // index gives row -1, which the toggle ignores.
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) { StringGrid1SelectCell(current.row()); });
  // The clicked index is not used; the toggle acts on the row stored through currentChanged.
  connect(StringGrid1, &QTableView::doubleClicked, this, [this] { StringGrid1DblClick(); });

  QMenu *file = menuBar()->addMenu("File");
  Save1 = file->addAction("Save", this, &TForm2::Save1Click);
  Exit1 = file->addAction("Exit", this, &TForm2::Exit1Click);
  QMenu *mode = menuBar()->addMenu("Mode");
  Compact1 = mode->addAction("Compact", this, &TForm2::Compact1Click);
  Medium1 = mode->addAction("Medium", this, &TForm2::Medium1Click);
  Detailed1 = mode->addAction("Detailed", this, &TForm2::Detailed1Click);
  Tetrahedron1 = menuBar()->addAction("Tetrahedron", this, &TForm2::Tetrahedron1Click);
}

void TForm2::SetColumnWidths() {
  // 25 pixels, or wider where the font needs it for "Use".
  StringGrid1->setColumnWidth(
      0, std::max(25, StringGrid1->fontMetrics().horizontalAdvance("Use") + 12));
  // Every other column, labels and CIFs alike, gets 180 pixels.
  for (int c = 1; c < model_->columnCount(); ++c)
    StringGrid1->setColumnWidth(c, 180);
}

void TForm2::TableChanged() {
  // The reset comes first so that the widths are also set on the columns it adds.
  model_->Reload();
  SetColumnWidths();
}

void TForm2::Preset(Table1Preset preset) {
  table_.ApplyPreset(preset);
  // Only the marks change, so only column 0 is reported as changed.
  model_->MarksChanged();
}

void TForm2::Compact1Click() {
  Preset(Table1Preset::Compact);
}
void TForm2::Medium1Click() {
  Preset(Table1Preset::Medium);
}
void TForm2::Detailed1Click() {
  Preset(Table1Preset::Detailed);
}

void TForm2::StringGrid1SelectCell(int row) {
  table_.SelectCell(row);
}

void TForm2::StringGrid1DblClick() {
  table_.ToggleSelectedRow();
  model_->MarksChanged();
}

void TForm2::Save1Click() {
  common::Guarded(dialogs_, [&] {
    auto path =
        dialogs_.SaveFile("Save", folders_.LastFolder(), "", "Text files (*.txt);;All files (*)");
    if (path)
      common::WriteLines(*path, table_.SavedLines());
  });
}

void TForm2::Exit1Click() {
  // Only hides the window: the table stays, and ShowTable shows it again.
  hide();
}

void TForm2::Tetrahedron1Click() {
  common::Guarded(dialogs_, [&] {
    if (table_.CifCount() == 0)
      return;
    // Only the first CIF's column makes the paragraph. When no paragraph comes back, nothing is
    // shown or written.
    auto paragraph = JournalParagraph(table_.Column(0));
    if (!paragraph)
      return;
    form3_.Memo1->setPlainText(common::ToQ(*paragraph));
    ShowOver(&form3_, this);
    // After the paragraph is shown, it is written as one line to crystal.txt in the remembered
    // folder, and then the message follows.
    common::WriteLines(folders_.LastFolder() / "crystal.txt", {*paragraph});
    dialogs_.Message(kParagraphSavedMessage);
  });
}

} // namespace sumsheet
