// The window "Detailed Definition of Elements": the rows of elems.inf in a grid edited cell by
// cell, saved back to elems.inf.
#include "orva/view/ui/element_definitions_window.h"

#include "common/number_text.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/model/settings_files.h"
#include "orva/view/settings_windows.h"
#include "orva/view/ui/main_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orva {

namespace {

// A different row count, or any differing field list, counts as different. FollowModel rebuilds
// the grid only then.
bool SameRows(const std::vector<ElementDefinition> &a, const std::vector<ElementDefinition> &b) {
  if (a.size() != b.size())
    return false;
  for (size_t r = 0; r < a.size(); ++r)
    if (a[r].Fields != b[r].Fields)
      return false;
  return true;
}

// The focus makes a grid cell current without the user choosing it: that cell is neither
// chosen nor shown selected, so Apply cannot write over carbon's symbol by accident. A click,
// or a key moving on from the current cell, chooses a cell.
class ElementGrid : public QTableWidget {
public:
  using QTableWidget::QTableWidget;

protected:
  void focusInEvent(QFocusEvent *e) override {
    // The current index is read before the base handler can make a cell current. Signals are
    // blocked so that currentCellChanged does not choose that cell, which for the colour column
    // would open the colour dialog.
    const bool hadCurrent = currentIndex().isValid();
    {
      QSignalBlocker quiet(this);
      QTableWidget::focusInEvent(e);
    }
    if (!hadCurrent)
      clearSelection();
  }
};

// The design widths, widened where a title or a value would be cut.
const int ColumnWidths[6] = {30, 31, 32, 46, 46, 77};

} // namespace

TForm17::TForm17(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Detailed Definition of Elements");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto *box = new QWidget(this);
  auto *column = new QVBoxLayout(box);
  // The grid starts with no rows; ShowDefinitions sets them. Grid row r shows definition row r +
  // 1, because row 0 is the headings row.
  StringGrid1 = new ElementGrid(0, 6, box);
  StringGrid1->setHorizontalHeaderLabels({"Lab 1", "Lab 2", "Lab 3", "AW", "Radius", "Color Code"});
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setTabKeyNavigation(false); // Tab leaves the grid rather than choosing a cell
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  column->addWidget(StringGrid1);
  auto *row = new QHBoxLayout;
  Edit1 = new QLineEdit(box);
  Button1 = new QPushButton("Apply", box);
  Button1->setDefault(true);
  Button2 = new QPushButton("Add", box);
  row->addWidget(Edit1);
  row->addWidget(Button1);
  row->addWidget(Button2);
  column->addLayout(row);
  setCentralWidget(box);

  // Every menu and button slot runs inside common::Guarded, so the exceptions that Button1Click
  // throws are handled there.
  auto guarded = [this](void (TForm17::*slot)()) {
    return [this, slot] { common::Guarded(main_.dialogs, [&] { (this->*slot)(); }); };
  };
  connect(Button1, &QPushButton::clicked, this, guarded(&TForm17::Button1Click));
  connect(Edit1, &QLineEdit::returnPressed, this, guarded(&TForm17::Button1Click));
  connect(Button2, &QPushButton::clicked, this, guarded(&TForm17::Button2Click));
  connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
    // Note the order column, then row, with the grid row shifted by one to the definition row.
    if (r >= 0 && c >= 0)
      StringGrid1SelectCell(c, r + 1);
  });
  // A click on the current cell that is not chosen yet (the one the focus made current).
  connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int r, int c) {
    // Clicking the already current cell fires no currentCellChanged, so the click chooses it here.
    // The test skips a cell that is already chosen, so the colour dialog does not open twice.
    if (r >= 0 && c >= 0 && !(SelectedRow == r + 1 && SelectedColumn == c))
      StringGrid1SelectCell(c, r + 1);
  });
  QMenu *file = menuBar()->addMenu("File");
  file->addAction("Save Settings", this, guarded(&TForm17::SaveElemInfClick));
  file->addAction("Exit", this, guarded(&TForm17::Exit1Click));
  resize(330, 520);
  ShowDefinitions();
}

void TForm17::FitColumns() {
  StringGrid1->resizeColumnsToContents();
  for (int c = 0; c < 6; ++c)
    StringGrid1->setColumnWidth(c, std::max(ColumnWidths[c], StringGrid1->columnWidth(c)));
  // An empty table, or any table after the first sized one, leaves the window width alone.
  if (StringGrid1->rowCount() == 0 || sized_)
    return;
  // The first table shown sets the window's width; later the user's width stays.
  sized_ = true;
  const QMargins m = centralWidget()->layout()->contentsMargins();
  const int gridWidth = StringGrid1->verticalHeader()->sizeHint().width() +
                        StringGrid1->horizontalHeader()->length() +
                        StringGrid1->verticalScrollBar()->sizeHint().width() +
                        2 * StringGrid1->frameWidth();
  // The width covers the row headers, the columns, the scroll bar, the frame and the layout
  // margins. The window only widens, never narrows.
  resize(std::max(width(), gridWidth + m.left() + m.right()), height());
}

void TForm17::SetCell(int row, int column) {
  const auto &rows = main_.ws.ElementDefinitions;
  // A row beyond the workspace rows shows as an empty cell.
  QString text =
      row < static_cast<int>(rows.size())
          ? common::ToQ(rows[static_cast<size_t>(row)].Fields[static_cast<size_t>(column)])
          : QString();
  QTableWidgetItem *item = StringGrid1->item(row - 1, column);
  if (!item)
    StringGrid1->setItem(row - 1, column, new QTableWidgetItem(text));
  else
    item->setText(text);
}

void TForm17::ShowDefinitions() {
  // Blocking signals keeps setRowCount and setItem from choosing a cell through
  // currentCellChanged.
  QSignalBlocker quiet(StringGrid1);
  const auto &rows = main_.ws.ElementDefinitions;
  // The headings row 0 is not shown, so 4 definition rows show as 3 grid rows, and an empty list
  // shows none.
  const int n = rows.empty() ? 0 : static_cast<int>(rows.size()) - 1;
  StringGrid1->setRowCount(n);
  for (int r = 1; r <= n; ++r)
    for (int c = 0; c < 6; ++c)
      SetCell(r, c);
  // shown_ records what the grid shows; FollowModel compares the workspace against it.
  shown_ = rows;
  FitColumns();
}

void TForm17::FollowModel() {
  if (!SameRows(shown_, main_.ws.ElementDefinitions))
    ShowDefinitions();
}

void TForm17::AssignRadius() {
  orva::AssignRadius(main_.ws);
}

void TForm17::StringGrid1SelectCell(int column, int row) {
  common::Guarded(main_.dialogs, [&] {
    auto &rows = main_.ws.ElementDefinitions;
    // Out-of-range cells are ignored, leaving the previous choice in place.
    if (row < 1 || row >= static_cast<int>(rows.size()) || column < 0 || column > 5)
      return;
    SelectedColumn = column;
    SelectedRow = row;
    std::string &cell = rows[static_cast<size_t>(row)].Fields[static_cast<size_t>(column)];
    Edit1->setText(common::ToQ(cell));
    if (column != ColorCode)
      return;
    int initial = 0;
    // A cell that is not an integer leaves the dialog starting at 0.
    common::TryParseInt(cell, initial);
    auto chosen = main_.dialogs.ChooseColor(initial);
    // A cancelled dialog leaves the cell unchanged.
    if (!chosen)
      return;
    // The chosen colour goes straight into the workspace, the grid and shown_, and the picture is
    // redrawn without Apply.
    cell = std::to_string(*chosen);
    SetCell(row, column);
    shown_ = rows;
    Edit1->setText(common::ToQ(cell));
    AssignRadius();
    main_.DrawMolecule();
  });
}

void TForm17::Button1Click() {
  if (SelectedRow < 1)
    throw common::CommandStopped("Select a cell of the element table first.");
  // A bad text throws here, before SetCell, so the grid and shown_ keep the old value.
  ApplyElementCell(main_.ws, SelectedRow, SelectedColumn, common::FromQ(Edit1->text()));
  SetCell(SelectedRow, SelectedColumn);
  FitColumns();
  shown_ = main_.ws.ElementDefinitions;
  // The radii are reassigned from the changed definitions before DetectConnection and the redraw
  // run.
  AssignRadius();
  main_.DetectConnection();
  main_.DrawMolecule();
}

void TForm17::Button2Click() {
  auto &rows = main_.ws.ElementDefinitions;
  // An empty table first gets the headings row, so the new row becomes row 1 and row 0 stays the
  // unshown headings.
  if (rows.empty())
    rows.push_back({{"Lab 1", "Lab 2", "Lab 3", "AW", "Radius", "Color Code"}});
  rows.push_back(NewElementRow());
  const int r = static_cast<int>(rows.size()) - 1;
  QSignalBlocker quiet(StringGrid1);
  // With 5 rows after the push, r is 4: the grid gets 4 rows, and the new row fills grid row 3.
  StringGrid1->setRowCount(r);
  for (int c = 0; c < 6; ++c)
    SetCell(r, c);
  shown_ = rows;
  FitColumns();
}

void TForm17::SaveElemInfClick() {
  // Edits live only in the workspace until this writes them to elems.inf.
  SaveElemsInf(main_.ws.Paths.StartupDir, main_.ws.ElementDefinitions);
}

void TForm17::Exit1Click() {
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
  AssignRadius();
}

void TForm17::closeEvent(QCloseEvent *e) {
  e->accept();
  // The close path runs the same redraws and radius assignment as Exit, inside Guarded.
  common::Guarded(main_.dialogs, [&] {
    main_.DrawMolecule();
    main_.DrawMolecule();
    AssignRadius();
  });
}

void TForm17::showEvent(QShowEvent *e) {
  // Rows changed while the window was hidden are shown before it appears.
  FollowModel();
  QMainWindow::showEvent(e);
}

} // namespace orva
