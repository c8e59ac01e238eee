// The CIF editor: the publication CIF being built (left) and the file read last (right).
#include "orva/cif/ui/cif_editor_window.h"

#include "common/errors.h"
#include "common/text_file.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/cif/cif_merge.h"
#include "orva/cif/ui/cif_line_edit_window.h"
#include "orva/view/ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>

namespace orva {

namespace {

// Both sheets are resized to this many rows when the window is built, so the grids show empty rows
// before any file is read.
constexpr int kStartRows = 300;

// The grid is read-only and single-selection; a line is changed through the TForm36 line editor
// instead. Column 0 is narrow for the mark and column 1 is wide for the CIF line. The last column
// stretches to the grid's width. A monospaced font keeps CIF columns lined up.
QTableView *MakeGrid(QWidget *parent, CifSheetModel *model) {
  auto *grid = new QTableView(parent);
  grid->setModel(model);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(18);
  grid->setColumnWidth(0, 44);
  grid->setColumnWidth(1, 483);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  QFont f("Courier New");
  f.setStyleHint(QFont::Monospace);
  f.setPointSize(9);
  grid->setFont(f);
  return grid;
}

// The centre of `w` is placed on the centre of `on`'s frame using `w`'s current size, so `w` must
// already have its final size.
void CentreOn(QWidget *w, const QWidget *on) {
  QRect r = on->frameGeometry();
  w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

CifSheetModel::CifSheetModel(CifSheet &sheet, QObject *parent)
    : QAbstractTableModel(parent), sheet_(sheet) {}

// The model is a flat table, so a valid parent has no child rows. The row count follows the
// sheet's size each time the view asks for it.
int CifSheetModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(sheet_.size());
}

int CifSheetModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : 2;
}

// Only display text is served. Column 0 shows the row's mark and column 1 its text. The row check
// answers an index past the sheet's end with an empty value instead of reading outside the sheet.
QVariant CifSheetModel::data(const QModelIndex &index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
    return {};
  const CifRow &row = sheet_[index.row()];
  return common::ToQ(index.column() == 0 ? row.mark : row.text);
}

// The sheets are replaced by assignment outside the model. An empty begin/end pair makes every
// attached view drop what it has and ask `rowCount` and `data` again.
void CifSheetModel::Reset() {
  beginResetModel();
  endResetModel();
}

// Repaints both cells of one row after an edit in place. This is valid only while the number of
// rows stays the same; otherwise `Reset` is needed.
void CifSheetModel::RowChanged(int row) {
  emit dataChanged(index(row, 0), index(row, 1));
}

// The two models keep references to `Left` and `Right`, which are members of this window, so they
// stay valid for as long as the window exists. The window is a tool window whose parent is the
// main window unless another parent is given.
TForm10::TForm10(TForm1 &main, QWidget *parent)
    : QMainWindow(parent ? parent : &main, Qt::Tool), main_(main) {
  setWindowTitle("CIF Editor");
  setObjectName("Form10");
  Left.resize(kStartRows);
  Right.resize(kStartRows);
  leftModel_ = new CifSheetModel(Left, this);
  rightModel_ = new CifSheetModel(Right, this);

  QMenu *file = menuBar()->addMenu("File");
  SelectFile1 = file->addAction("Import_Template_CIF", this, &TForm10::SelectFile1Click);
  ImportShelxl97CIF1 =
      file->addAction("Import_SHELXL97_CIF (*.cif)", this, &TForm10::ImportShelxl97CIF1Click);
  Readrigakucifod1 =
      file->addAction("Read_Rigaku Info (*.cif_od)", this, &TForm10::Readrigakucifod1Click);
  SaveFile1 = file->addAction("Save_New_CIF", this, &TForm10::SaveFile1Click);
  PrintLeft1 = file->addAction("PrintLeft", this, &TForm10::PrintLeft1Click);
  PrintRight1 = file->addAction("PrintRight", this, &TForm10::PrintRight1Click);
  Exit1 = file->addAction("Exit", this, &TForm10::Exit1Click);
  Instruction1 = menuBar()->addAction("Instruction", this, &TForm10::Instruction1Click);
  EditLine1 = menuBar()->addAction("Edit Line", this, &TForm10::EditLine1Click);
  // The steps open in order. Saving and the SHELXL import become available once a template is
  // read, and the Rigaku import once a SHELXL CIF has been merged.
  ImportShelxl97CIF1->setEnabled(false);
  Readrigakucifod1->setEnabled(false);
  SaveFile1->setEnabled(false);

  auto *central = new QWidget(this);
  auto *layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  StringGrid1 = MakeGrid(central, leftModel_);
  StringGrid2 = MakeGrid(central, rightModel_);
  // The two grids share the width equally.
  layout->addWidget(StringGrid1, 1);
  layout->addWidget(StringGrid2, 1);
  setCentralWidget(central);
  resize(1100, 640);

  // The current cell of the left grid keeps `sg1line` and the line editor's text in step. A double
  // click then acts on that remembered row.
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) {
            if (current.isValid())
              StringGrid1SelectCell(current.row());
          });
  connect(StringGrid1, &QTableView::doubleClicked, this, [this] { StringGrid1DblClick(); });
}

void TForm10::SheetsChanged() {
  leftModel_->Reset();
  rightModel_->Reset();
}

// This is the current structure file's path as `SiblingPath` gives it with an empty suffix. The
// import and save dialogs append ".cif" and "_orva.cif" to it.
std::string TForm10::BaseName() const {
  return common::SiblingPath(main_.ws.Paths.CurrentFileName, "").string();
}

// If `LoadTemplate` throws, `Left` is left as it was and the flags and actions stay unchanged.
// `SheetsChanged` runs outside the guard, so the grids refresh on either outcome. A fresh template
// has nothing merged yet, so the line ends return to CR LF.
bool TForm10::ReadTemplateCIFClick() {
  bool ok = common::Guarded(main_.dialogs, [&] {
    Left = LoadTemplate(Paths.TemplatePath);
    mergedSinceTemplate_ = false;
    lineEnd_ = common::LineEnd::CrLf;
    ImportShelxl97CIF1->setEnabled(true);
    SaveFile1->setEnabled(true);
  });
  SheetsChanged();
  return ok;
}

const char *const TForm10::kMergeAgainQuestion =
    "A SHELXL CIF has already been merged into this sheet. The template is loaded again before "
    "the new merge; otherwise nothing is merged. Load the template again?";

// `ok` is set only at the end of the lambda, so the early returns (missing file, declined
// question, failed template reload) report false even when `Guarded` itself succeeds. A second
// merge first reloads the template; that reload clears `mergedSinceTemplate_`, and the merge then
// sets it again.
bool TForm10::ReadShelxlCIFClick() {
  bool ok = false;
  common::Guarded(main_.dialogs, [&] {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(Paths.ShelxlCifPath, ec)) {
      main_.dialogs.Message(ShelxlCifMissingMessage(Paths.ShelxlCifPath));
      return;
    }
    if (mergedSinceTemplate_ &&
        (!main_.dialogs.Question(kMergeAgainQuestion) || !ReadTemplateCIFClick()))
      return;
    Right = LoadPlain(Paths.ShelxlCifPath);
    lineEnd_ = LineEndOf(Paths.ShelxlCifPath);
    mergedSinceTemplate_ = true;
    // `Qt::ISODate` gives the date in year-month-day form with dashes.
    std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    MergeResult result = MergeShelxl(Left, Right, DataBlockName(Paths.ShelxlCifPath), today);
    // The grids are refreshed before the merge messages, so each message appears over the merged
    // sheet.
    SheetsChanged();
    for (const auto &m : result.messages)
      main_.dialogs.Message(m);
    Readrigakucifod1->setEnabled(true);
    ok = true;
  });
  SheetsChanged();
  return ok;
}

// The diffractometer file replaces the right sheet and is merged into the left one. `lineEnd_`
// keeps the value taken from the SHELXL CIF.
bool TForm10::ReadRigakuCifOdClick() {
  bool ok = false;
  common::Guarded(main_.dialogs, [&] {
    std::error_code ec;
    // Without the file the right grid would still hold another file's values.
    if (!std::filesystem::is_regular_file(Paths.CifOdPath, ec)) {
      main_.dialogs.Message(kCifOdMissing);
      return;
    }
    Right = LoadPlain(Paths.CifOdPath);
    MergeDiffractometer(Left, Right);
    ok = true;
  });
  SheetsChanged();
  return ok;
}

// The saved file uses the line ends of the SHELXL CIF merged last, or CR LF when only a template
// was read. The message that `SaveSheet` returns is always shown.
bool TForm10::SaveCIFAutoClick() {
  return common::Guarded(main_.dialogs, [&] {
    main_.dialogs.Message(SaveSheet(Left, Paths.OutputCifPath, lineEnd_));
  });
}

void TForm10::Decode(const std::string &line) {
  Tokens = orva::Decode(line);
}

void TForm10::ClearMarks() {
  for (size_t r = 1; r < Left.size(); ++r)
    Left[r].mark.clear();
  for (size_t r = 1; r < Right.size(); ++r)
    Right[r].mark.clear();
  SheetsChanged();
}

// The process's current directory is moved to the startup folder; a failure there is ignored
// through `ec`. A cancelled dialog leaves every path unchanged.
void TForm10::SelectFile1Click() {
  std::error_code ec;
  std::filesystem::current_path(main_.ws.Paths.StartupDir, ec);
  // The proposed name goes in as the starting path; the dialog preselects it.
  auto chosen = main_.dialogs.OpenFile(
      "Import_Template_CIF", main_.ws.Paths.StartupDir / "template.cif", "CIF files (*.cif)");
  if (!chosen)
    return;
  Paths.TemplatePath = *chosen;
  ReadTemplateCIFClick();
}

void TForm10::ImportShelxl97CIF1Click() {
  auto chosen =
      main_.dialogs.OpenFile("Import_SHELXL97_CIF", BaseName() + ".cif", "CIF files (*.cif)");
  if (!chosen)
    return;
  Paths.ShelxlCifPath = *chosen;
  ReadShelxlCIFClick();
}

void TForm10::Readrigakucifod1Click() {
  auto chosen = main_.dialogs.OpenFile("Read_Rigaku Info", {}, "Diffractometer CIF (*.cif_od)");
  if (!chosen)
    return;
  Paths.CifOdPath = *chosen;
  ReadRigakuCifOdClick();
}

void TForm10::SaveFile1Click() {
  auto chosen =
      main_.dialogs.SaveFile("Save_New_CIF", {}, BaseName() + "_orva.cif", "CIF files (*.cif)");
  if (!chosen)
    return;
  Paths.OutputCifPath = *chosen;
  SaveCIFAutoClick();
}

// The print uses the left grid's font family at 8 points for either sheet.
void TForm10::Print(const CifSheet &sheet) {
  common::Guarded(main_.dialogs, [&] {
    common::FontChoice font;
    font.family = StringGrid1->font().family().toStdString();
    font.pointSize = 8;
    main_.dialogs.Print(PrintLines(sheet), font, false);
  });
}

void TForm10::PrintLeft1Click() {
  Print(Left);
}
void TForm10::PrintRight1Click() {
  Print(Right);
}

void TForm10::Exit1Click() {
  close();
}

// Closing only hides the window, so both sheets and the merge state remain for the next time the
// window is shown. The main window's molecule is then drawn again.
void TForm10::closeEvent(QCloseEvent *e) {
  e->accept();
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

// The caption must match exactly, including its two spaces. When no window has it, nothing
// happens. The instructions are given the right grid's height and centred horizontally on the main
// window and vertically on this window.
void TForm10::Instruction1Click() {
  // The instruction text window belongs to the help windows; it is found by its caption.
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (w->windowTitle() != "Some Instructions for the  CIF Generation")
      continue;
    w->resize(w->width(), StringGrid2->height());
    QRect m = main_.frameGeometry(), me = frameGeometry();
    w->move(m.center().x() - w->width() / 2, me.center().y() - w->height() / 2);
    w->show();
    w->raise();
    return;
  }
}

// The button toggles the line editor: a visible editor is hidden, and a hidden one is centred on
// this window and shown. Without a line editor the button does nothing.
void TForm10::EditLine1Click() {
  if (!Form36)
    return;
  if (Form36->isVisible()) {
    Form36->hide();
    return;
  }
  CentreOn(Form36, this);
  Form36->show();
  Form36->raise();
}

// `sg1line` is stored even when it is out of range. The line editor is filled only for a row that
// exists.
void TForm10::StringGrid1SelectCell(int row) {
  sg1line = row;
  if (Form36 && row >= 0 && row < static_cast<int>(Left.size()))
    Form36->Edit1->setText(common::ToQ(Left[row].text));
}

// The row can be stale after a sheet was replaced by a shorter one, so it is checked against the
// current size before the omit mark is toggled.
void TForm10::StringGrid1DblClick() {
  if (sg1line < 0 || sg1line >= static_cast<int>(Left.size()))
    return;
  ToggleOmit(Left[sg1line]);
  leftModel_->RowChanged(sg1line);
}

// `UpdateLine` returns an empty text when it has nothing to report; any other text is shown.
void TForm10::UpdateSelectedLine(const std::string &text) {
  if (sg1line < 0 || sg1line >= static_cast<int>(Left.size()))
    return;
  std::string message = UpdateLine(Left[sg1line], text);
  leftModel_->RowChanged(sg1line);
  if (!message.empty())
    main_.dialogs.Message(message);
}

} // namespace orva
