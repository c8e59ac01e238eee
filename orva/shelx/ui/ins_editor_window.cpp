// The instruction editor "Edit and Save *.ins file".
#include "orva/shelx/ui/ins_editor_window.h"

#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/shelx/ins_editor.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orva {

namespace {
const char *const LeaveNote = "Note that the modification here can only be saved at this window!";
}

// Callers change lines_ first and then call this. The empty begin/end pair makes every view drop
// its indexes and re-read the row count and all data.
void EditorLinesModel::Reset() {
  beginResetModel();
  endResetModel();
}

// With one column, the single cell (r, 0) is the whole row, so only that cell is reported as
// changed.
void EditorLinesModel::RowChanged(int r) {
  emit dataChanged(index(r, 0), index(r, 0));
}

int EditorLinesModel::rowCount(const QModelIndex &parent) const {
  // The model is a flat list: only the invisible root has rows, one per line.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int EditorLinesModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : 1;
}

QVariant EditorLinesModel::data(const QModelIndex &index, int role) const {
  // Only display text is served; other roles, invalid indexes and rows past the end give an empty
  // QVariant.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
    return {};
  return common::ToQ(lines_[static_cast<size_t>(index.row())]);
}

TForm6::TForm6(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Edit and Save *.ins file");
  auto *central = new QWidget(this);
  auto *layout = new QHBoxLayout(central);

  Model = new EditorLinesModel(this);
  // One empty line gives the grid a row before Load is first called.
  Model->Lines().push_back("");
  StringGrid1 = new QTableView(central);
  StringGrid1->setModel(Model);
  StringGrid1->horizontalHeader()->hide(); // one column, no fixed row
  StringGrid1->setTextElideMode(Qt::ElideNone);
  StringGrid1->setWordWrap(false);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(18);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setFont(QFont("Courier New", 9));
  // Wide enough for a full 80-column line; longer lines scroll.
  StringGrid1->horizontalHeader()->setDefaultSectionSize(
      QFontMetrics(StringGrid1->font()).horizontalAdvance(QString(84, 'M')));
  layout->addWidget(StringGrid1, 1);
  // Picking a row in the grid moves the row selector. Its handler then calls SelectGridRow for the
  // same row, which stops there because that index is already current.
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex &current) {
            if (current.isValid())
              StringGrid1SelectCell(current.row());
          });

  auto *side = new QGridLayout;
  layout->addLayout(side);
  int row = 0;
  Edit2 = new QLineEdit("Edit2", central);
  side->addWidget(new QLabel("File", central), row, 0);
  side->addWidget(Edit2, row++, 1, 1, 2);
  Edit1 = new QLineEdit("Edit1", central);
  Edit1->setFont(QFont("Courier New", 9));
  side->addWidget(Edit1, row++, 0, 1, 3);
  SpinEdit1 = new QSpinBox(central);
  // This range holds only until Load sets it to the line count.
  SpinEdit1->setRange(0, 50);
  side->addWidget(new QLabel("Row", central), row, 0);
  side->addWidget(SpinEdit1, row++, 1);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm6::SpinEdit1Change);

  Button1 = new QPushButton("Apply", central);
  Button1->setDefault(true);
  Button1->setAutoDefault(true);
  Button10 = new QPushButton("Add", central);
  Button4 = new QPushButton("Delete", central);
  side->addWidget(Button1, row, 0);
  side->addWidget(Button10, row, 1);
  side->addWidget(Button4, row++, 2);
  connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
  connect(Button10, &QPushButton::clicked, this, &TForm6::Button10Click);
  connect(Button4, &QPushButton::clicked, this, &TForm6::Button4Click);
  connect(Edit1, &QLineEdit::returnPressed, this, &TForm6::Button1Click);

  // Entry k of keys, handlers and EditorKeywords belong together: button k shows caption k and its
  // handler calls InsertKeyword(k). For example, Button9 is k = 4 in both lists.
  QPushButton **keys[7] = {&Button2, &Button3, &Button6, &Button8, &Button9, &Button5, &Button7};
  void (TForm6::*handlers[7])() = {
      &TForm6::Button2Click, &TForm6::Button3Click, &TForm6::Button6Click, &TForm6::Button8Click,
      &TForm6::Button9Click, &TForm6::Button5Click, &TForm6::Button7Click};
  for (int k = 0; k < 7; ++k) {
    *keys[k] = new QPushButton(EditorKeywords[static_cast<size_t>(k)].caption, central);
    // There are three buttons per row: k = 0..2 go to the first row, 3..5 to the next, and k = 6
    // to the third, hence the three rows added below.
    side->addWidget(*keys[k], row + k / 3, k % 3);
    connect(*keys[k], &QPushButton::clicked, this, handlers[k]);
  }
  row += 3;

  SpinButton1Up = new QToolButton(central);
  SpinButton1Up->setArrowType(Qt::UpArrow);
  SpinButton1Down = new QToolButton(central);
  SpinButton1Down->setArrowType(Qt::DownArrow);
  side->addWidget(SpinButton1Up, row, 0, Qt::AlignRight);
  side->addWidget(new QLabel("MoveUpward", central), row++, 1, 1, 2);
  side->addWidget(SpinButton1Down, row, 0, Qt::AlignRight);
  side->addWidget(new QLabel("MoveDwonward", central), row++, 1, 1, 2);
  side->setRowStretch(row, 1);
  connect(SpinButton1Up, &QToolButton::clicked, this, &TForm6::SpinButton1UpClick);
  connect(SpinButton1Down, &QToolButton::clicked, this, &TForm6::SpinButton1DownClick);

  setCentralWidget(central);
  QMenu *file = menuBar()->addMenu("File");
  Exit2 = file->addAction("SaveIns", this, &TForm6::Exit2Click);
  Exit3 = file->addAction("Exit", this, &TForm6::Exit3Click);
  resize(760, 560);
}

void TForm6::Load(std::vector<std::string> lines, const std::filesystem::path &fileName) {
  if (lines.empty())
    lines.emplace_back(); // a grid keeps one row
  Model->Lines() = std::move(lines);
  Model->Reset();
  {
    // The selector is reset to 0 without signals, so the setValue below emits a change whenever
    // the start row is not 0; the explicit call after it covers row 0.
    QSignalBlocker block(SpinEdit1);
    SpinEdit1->setRange(0, static_cast<int>(Model->Lines().size()) - 1);
    SpinEdit1->setValue(0);
  }
  Edit2->setText(QString::fromStdString(fileName.string()));
  style_ = EditorStyleOf(fileName); // written back with the file's own line ends
  SpinEdit1->setValue(InitialEditorRow(Model->Lines()));
  SpinEdit1Change(); // shows the row even when the value did not change
}

void TForm6::SelectGridRow(int row) {
  QModelIndex i = Model->index(row, 0);
  if (!i.isValid())
    return;
  // setCurrentIndex is skipped for the current index because it would fire currentRowChanged and
  // set SpinEdit1 again.
  if (StringGrid1->currentIndex() != i)
    StringGrid1->setCurrentIndex(i);
  StringGrid1->scrollTo(i);
}

void TForm6::StringGrid1SelectCell(int row) {
  SpinEdit1->setValue(row);
}

void TForm6::SpinEdit1Change() {
  const int r = SpinEdit1->value();
  const auto &lines = Model->Lines();
  // Values outside the line list are ignored, and Edit1 then keeps its text.
  if (r < 0 || r >= static_cast<int>(lines.size()))
    return;
  Edit1->setText(common::ToQ(lines[static_cast<size_t>(r)]));
  SelectGridRow(r);
}

// Under the blocker, setRange clamps the value silently, so a clamp must call SpinEdit1Change by
// hand. For example, with 5 lines and row 4 selected, deleting row 4 leaves range 0..3 and value
// 3, whose text is then shown.
void TForm6::SyncRange() {
  const int before = SpinEdit1->value();
  {
    QSignalBlocker block(SpinEdit1);
    SpinEdit1->setRange(0, static_cast<int>(Model->Lines().size()) - 1);
  }
  if (SpinEdit1->value() != before)
    SpinEdit1Change();
  else
    SelectGridRow(before);
}

void TForm6::Button1Click() {
  const int r = SpinEdit1->value();
  // ApplyEditorRow writes the typed text into row r, and only that row is announced to the view as
  // changed.
  ApplyEditorRow(Model->Lines(), r, common::FromQ(Edit1->text()));
  Model->RowChanged(r);
}

void TForm6::Button10Click() {
  // An empty line is inserted at the selected row, and Edit1 is cleared to match before SyncRange
  // updates the selector's range.
  InsertEditorRow(Model->Lines(), SpinEdit1->value(), "");
  Model->Reset();
  Edit1->clear();
  SyncRange();
}

void TForm6::InsertKeyword(int k) {
  InsertEditorKeyword(Model->Lines(), SpinEdit1->value(),
                      EditorKeywords[static_cast<size_t>(k)].line);
  Model->Reset();
  SyncRange();
}

void TForm6::Button2Click() {
  InsertKeyword(0);
}
void TForm6::Button3Click() {
  InsertKeyword(1);
}
void TForm6::Button6Click() {
  InsertKeyword(2);
}
void TForm6::Button8Click() {
  InsertKeyword(3);
}
void TForm6::Button9Click() {
  InsertKeyword(4);
}
void TForm6::Button5Click() {
  InsertKeyword(5);
}
void TForm6::Button7Click() {
  InsertKeyword(6);
}

void TForm6::Button4Click() {
  DeleteEditorRow(Model->Lines(), SpinEdit1->value());
  Model->Reset();
  SyncRange();
}

void TForm6::SpinButton1UpClick() {
  const int r = SpinEdit1->value();
  // When MoveEditorRowUp reports no move, nothing is refreshed; otherwise the selector follows the
  // line to r - 1.
  if (!MoveEditorRowUp(Model->Lines(), r))
    return;
  Model->Reset();
  SpinEdit1->setValue(r - 1);
  SelectGridRow(r - 1);
}

void TForm6::SpinButton1DownClick() {
  const int r = SpinEdit1->value();
  if (!MoveEditorRowDown(Model->Lines(), r))
    return;
  Model->Reset();
  SpinEdit1->setValue(r + 1);
  SelectGridRow(r + 1);
}

void TForm6::Exit2Click() {
  common::Guarded(main_.dialogs, [&] {
    // The path is read from Edit2, which stays editable, so the lines go to whatever file name is
    // shown there, written with the line ends of the file loaded.
    SaveEditorLines(std::filesystem::path(Edit2->text().toStdString()), Model->Lines(), style_);
  });
}

void TForm6::Leave() {
  // The note is shown on every leave, whether or not the lines were saved.
  main_.dialogs.Message(LeaveNote);
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void TForm6::Exit3Click() {
  Leave();
}

void TForm6::closeEvent(QCloseEvent *e) {
  e->ignore(); // the window is only hidden
  Leave();
}

} // namespace orva
