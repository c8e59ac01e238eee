// The output window "Information to be Saved".
#include "presslet/ui/output_window.h"

#include "common/ui/guarded.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace presslet {

// The session and dialogs are held by reference and must outlive this window. TForm1 passes in its
// own members.
TForm2::TForm2(PressletSession &session, common::Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), session_(session), dialogs_(dialogs) {
  setWindowTitle("Information to be Saved");
  resize(700, 600);
  // The model splits the session's current rows right away. Later changes reach it only through
  // Reload or MarksChanged.
  model_ = new OutputRowsModel(session_, this);
  StringGrid1 = new QTableView(this);
  StringGrid1->setModel(model_);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(18);
  // 28 pixels, or wider where the font needs it for "Use".
  StringGrid1->setColumnWidth(
      0, std::max(28, StringGrid1->fontMetrics().horizontalAdvance("Use") + 12));
  StringGrid1->setColumnWidth(1, 632);
  // Text too wide for its cell is clipped instead of ending in an ellipsis.
  StringGrid1->setTextElideMode(Qt::ElideNone);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->setWordWrap(false);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Single selection gives exactly one current row. The session records it, and a double click
  // toggles that row.
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  setCentralWidget(StringGrid1);
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) { StringGrid1SelectCell(current.row()); });
  // The clicked index is ignored; the row toggled is the one the session last recorded through
  // currentChanged.
  connect(StringGrid1, &QTableView::doubleClicked, this, [this] { StringGrid1DblClick(); });

  QMenu *file = menuBar()->addMenu("File");
  SaveAsFile1 = file->addAction("SaveAsFile", this, &TForm2::SaveAsFile1Click);
  Exit1 = menuBar()->addAction("Exit", this, &TForm2::Exit1Click);

  QMenu *type = menuBar()->addMenu("CIFType");
  fromShelxl1 = type->addAction("fromShelxl", this, &TForm2::fromShelxl1Click);
  fromTeXsan1 = type->addAction("fromTeXsan", this, &TForm2::fromTeXsan1Click);
  ShelxlContactsFromTeXsan1 =
      type->addAction("Shelxl+ContactsFromTeXsan", this, &TForm2::ShelxlContactsFromTeXsan1Click);
  // The group is exclusive, so at most one CIF type shows as checked. SyncMenus decides which one
  // from the session.
  auto *typeGroup = new QActionGroup(this);
  for (QAction *a : {fromShelxl1, fromTeXsan1, ShelxlContactsFromTeXsan1}) {
    a->setCheckable(true);
    typeGroup->addAction(a);
  }

  QMenu *mode = menuBar()->addMenu("Table1Mode");
  Detailed1 = mode->addAction("Detailed Contents for Table 1", this, &TForm2::Detailed1Click);
  Medium1 = mode->addAction("Medium Contents for Table 1", this, &TForm2::Medium1Click);
  Compact1 = mode->addAction("Minimum Contents for Table 1", this, &TForm2::Compact1Click);
  auto *modeGroup = new QActionGroup(this);
  for (QAction *a : {Detailed1, Medium1, Compact1}) {
    a->setCheckable(true);
    modeGroup->addAction(a);
  }

  QMenu *hydrogens = menuBar()->addMenu("Hydrogens");
  OmitfromXYZ1 = hydrogens->addAction("Omit from XYZ", this, &TForm2::OmitfromXYZ1Click);
  OmitfromDistancesAnglesetc1 = hydrogens->addAction("Omit from Distances, Angles, etc.", this,
                                                     &TForm2::OmitfromDistancesAnglesetc1Click);
  QMenu *sof = menuBar()->addMenu("SOF");
  SOFsInXYZUs1 = sof->addAction("SOFs_In_XYZUs", this, &TForm2::ListwithXYZUs1Click);
  // These three options are independent toggles and are not grouped.
  for (QAction *a : {OmitfromXYZ1, OmitfromDistancesAnglesetc1, SOFsInXYZUs1})
    a->setCheckable(true);
  // A widget of its own, so that hovering the menus does not wipe the text.
  NotesLabel = new QLabel(this);
  NotesLabel->setWordWrap(true);
  statusBar()->addWidget(NotesLabel, 1);
  // The menu marks and notes start from the session's state, before any CIF has been opened.
  SyncMenus();
  ShowNotes();
}

void TForm2::ShowNotes() {
  QStringList lines;
  for (const std::string &note : session_.Notes())
    lines << QString::fromStdString(note);
  NotesLabel->setText(lines.join('\n'));
  // The status bar is hidden while there are no notes.
  statusBar()->setVisible(!lines.isEmpty());
}

void TForm2::SyncMenus() {
  const PressletOptions &o = session_.Options();
  // Each mark is set from the session instead of being flipped by the click, so a refused change
  // leaves the marks matching the session.
  fromShelxl1->setChecked(o.cifType == CifType::FromShelxl);
  fromTeXsan1->setChecked(o.cifType == CifType::FromTeXsan);
  ShelxlContactsFromTeXsan1->setChecked(o.cifType == CifType::ShelxlContactsFromTeXsan);
  Detailed1->setChecked(session_.CheckedPreset() == Table1Preset::Detailed);
  Medium1->setChecked(session_.CheckedPreset() == Table1Preset::Medium);
  Compact1->setChecked(session_.CheckedPreset() == Table1Preset::Compact);
  OmitfromXYZ1->setChecked(o.omitHydrogenXyz);
  OmitfromDistancesAnglesetc1->setChecked(o.omitHydrogenGeometry);
  SOFsInXYZUs1->setChecked(o.occupancyColumn);
}

void TForm2::RowsRebuilt() {
  // Reload must come first so that LayOutFields measures the new rows.
  model_->Reload();
  LayOutFields();
  SyncMenus();
  ShowNotes();
}

void TForm2::LayOutFields() {
  // Every field but a row's last sizes its column. A last field that stands short of the
  // last column runs on to the right where its own column is too narrow (a title, a long
  // Table 1 value), so one wide text does not widen a column for every table below it.
  StringGrid1->clearSpans();
  const int columns = model_->columnCount();
  const QFontMetrics metrics = StringGrid1->fontMetrics();
  auto width = [&](int r, int c) {
    // Each measured width gets 16 pixels of padding.
    return metrics.horizontalAdvance(model_->index(r, c).data().toString()) + 16;
  };
  // Each column starts at a minimum of 40 pixels. Column 0 is never measured and keeps the width
  // set in the constructor.
  std::vector<int> widths(static_cast<std::size_t>(columns), 40);
  for (int r = 0; r < model_->rowCount(); ++r) {
    const int n = model_->FieldCount(r);
    // Example: with 5 columns, a row with 2 fields counts field 1 but not field 2. A row with 4
    // fields counts field 4 as well, because 4 == columns - 1.
    for (int c = 1; c <= n; ++c)
      if (c < n || c == columns - 1)
        widths[static_cast<std::size_t>(c)] =
            std::max(widths[static_cast<std::size_t>(c)], width(r, c));
  }
  for (int c = 1; c < columns; ++c)
    StringGrid1->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
  for (int r = 0; r < model_->rowCount(); ++r) {
    const int n = model_->FieldCount(r);
    // Example: with 5 columns, a row whose second and last field is too wide spans cells 2 to 4,
    // that is 5 - 2 = 3 cells.
    if (n >= 1 && n < columns - 1 && width(r, n) > widths[static_cast<std::size_t>(n)])
      StringGrid1->setSpan(r, n, 1, columns - n);
  }
}

void TForm2::ShowFromTop() {
  // Both the vertical and horizontal scroll positions are reset.
  StringGrid1->scrollToTop();
  StringGrid1->horizontalScrollBar()->setValue(0);
}

void TForm2::Preset(Table1Preset preset) {
  session_.ApplyPreset(preset);
  // A preset changes only the Use marks, not the rows, so repainting column 0 is enough and no
  // reload is needed.
  model_->MarksChanged();
  SyncMenus();
}

void TForm2::Detailed1Click() {
  Preset(Table1Preset::Detailed);
}
void TForm2::Medium1Click() {
  Preset(Table1Preset::Medium);
}
void TForm2::Compact1Click() {
  Preset(Table1Preset::Compact);
}

void TForm2::StringGrid1SelectCell(int row) {
  // Only records the row; nothing on screen changes until a double click.
  session_.SelectCell(row);
}

void TForm2::StringGrid1DblClick() {
  session_.ToggleSelectedRow();
  // This repaints column 0 so the toggled mark shows.
  model_->MarksChanged();
}

void TForm2::SaveAsFile1Click() {
  // The proposed name, the dialog and the save all run inside Guarded.
  common::Guarded(dialogs_, [&] {
    auto path =
        dialogs_.SaveFile("Save Tables", session_.LastFolder(),
                          session_.ProposedSaveName().string(), "Tables (*.sup);;All files (*)");
    if (path)
      session_.Save(*path);
  });
}

void TForm2::Exit1Click() {
  hide();
}

// The rows reload only when ChooseCifType returns true. The marks and notes are resynced either
// way, so a refused choice puts the check back on the session's type.
void TForm2::CifType(presslet::CifType type) {
  common::Guarded(dialogs_, [&] {
    if (session_.ChooseCifType(type))
      model_->Reload();
  });
  SyncMenus();
  ShowNotes();
}

void TForm2::fromShelxl1Click() {
  CifType(CifType::FromShelxl);
}
void TForm2::fromTeXsan1Click() {
  CifType(CifType::FromTeXsan);
}
void TForm2::ShelxlContactsFromTeXsan1Click() {
  CifType(CifType::ShelxlContactsFromTeXsan);
}

void TForm2::OmitfromXYZ1Click() {
  // RowsRebuilt runs even if the toggle fails, so the menu mark is reread from the session's
  // option.
  common::Guarded(dialogs_, [&] { session_.ToggleOmitHydrogenXyz(); });
  RowsRebuilt();
}
void TForm2::OmitfromDistancesAnglesetc1Click() {
  common::Guarded(dialogs_, [&] { session_.ToggleOmitHydrogenGeometry(); });
  RowsRebuilt();
}
void TForm2::ListwithXYZUs1Click() {
  common::Guarded(dialogs_, [&] { session_.ToggleOccupancyColumn(); });
  RowsRebuilt();
}

} // namespace presslet
