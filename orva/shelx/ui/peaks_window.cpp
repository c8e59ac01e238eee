// The window "Showing and Handling Peaks" (Form9).
#include "orva/shelx/ui/peaks_window.h"

#include "common/ui/qt_dialogs.h"
#include "orva/view/geometry.h"
#include "orva/view/ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

namespace orva {

// Table rows are 0-based, but Rows holds a header at index 0, so every handler adds 1, making
// table row 0 peak 1. Column 5 is kept 10 pixels wide. ModelChanged keeps the list in step with
// edits made elsewhere.
TForm9::TForm9(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Showing and Handling Peaks");
  QMenu *file = menuBar()->addMenu("File");
  file->addAction("Print", this, &TForm9::Print1Click);
  file->addAction("Exit", this, &TForm9::Exit3Click);
  auto *body = new QWidget(this);
  auto *grid = new QGridLayout(body);
  StringGrid1 = new QTableWidget(0, 8, body);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  for (int c = 0; c < 8; ++c)
    StringGrid1->setColumnWidth(c, c == 5 ? 10 : 72);
  grid->addWidget(StringGrid1, 0, 0, 1, 4);
  SpinEdit1 = new QSpinBox(body);
  SpinEdit1->hide();
  Edit1 = new QLineEdit(body);
  Edit1->setReadOnly(true);
  grid->addWidget(Edit1, 1, 0);
  Button1 = new QPushButton("Delete This", body);
  Button2 = new QPushButton("Delete Over MultiCells", body);
  grid->addWidget(Button1, 1, 1);
  grid->addWidget(Button2, 1, 2);
  grid->addWidget(new QLabel("(Double Click to Delete One Peak)", body), 1, 3);
  setCentralWidget(body);
  connect(StringGrid1, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) { StringGrid1SelectCell(row + 1, column); });
  connect(StringGrid1, &QTableWidget::cellClicked, this,
          [this](int row, int column) { StringGrid1SelectCell(row + 1, column); });
  // A double-click first selects the peak, then deletes that one peak.
  connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    StringGrid1SelectCell(row + 1, column);
    Button1Click();
  });
  connect(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm9::Button2Click);
  connect(&main_, &TForm1::ModelChanged, this, &TForm9::FollowModel);
  resize(640, 480);
}

void TForm9::Fill() {
  Workspace &ws = main_.ws;
  Rows = PeakTableRows(
      ws, [&ws](int peak, int atom) { return AtomDistance(ws, Peak, peak, NonH, atom); });
  // The range keeps a minimum of 1 even with zero peaks, so SelectPeak(1) stays within it.
  SpinEdit1->setRange(1, std::max(1, ws.AsymPeakCount));
  ShowRows();
  SelectPeak(1);
}

void TForm9::FollowModel() {
  if (!isVisible())
    return;
  const Workspace &ws = main_.ws;
  // The remembered peak is found by exact equality of its three fractional coordinates and its
  // height. For example, if the selected peak was at row 5 and two peaks before it were deleted,
  // it is found at row 3. When it is not found the old row is kept, clamped to the peak count.
  int row = SpinEdit1->value();
  // The selected peak keeps its place in the list when others came or went before it.
  if (hasSelectedPeak_)
    for (int i = 1; i <= ws.AsymPeakCount; ++i) {
      size_t p = static_cast<size_t>(i);
      if (ws.FracX[Peak][p] == selectedPeak_[0] && ws.FracY[Peak][p] == selectedPeak_[1] &&
          ws.FracZ[Peak][p] == selectedPeak_[2] && ws.PeakHeights[p] == selectedPeak_[3]) {
        row = i;
        break;
      }
    }
  Rows = PeakTableRows(
      ws, [&ws](int peak, int atom) { return AtomDistance(ws, Peak, peak, NonH, atom); });
  SpinEdit1->setRange(1, std::max(1, ws.AsymPeakCount));
  ShowRows();
  SelectPeak(std::clamp(row, 1, std::max(1, ws.AsymPeakCount)));
}

void TForm9::SelectPeak(int row) {
  const Workspace &ws = main_.ws;
  SpinEdit1->setValue(row);
  // A row is shown only if Rows holds it, and it is remembered only if it is also within the peak
  // count.
  bool shown = row >= 1 && row < static_cast<int>(Rows.size());
  Edit1->setText(shown ? common::ToQ(Rows[static_cast<size_t>(row)][0]) : "");
  hasSelectedPeak_ = shown && row <= ws.AsymPeakCount;
  if (hasSelectedPeak_) {
    size_t p = static_cast<size_t>(row);
    selectedPeak_ = {ws.FracX[Peak][p], ws.FracY[Peak][p], ws.FracZ[Peak][p], ws.PeakHeights[p]};
  }
  // The blocker stops setCurrentCell from re-entering StringGrid1SelectCell through
  // currentCellChanged.
  QSignalBlocker block(StringGrid1);
  if (shown)
    StringGrid1->setCurrentCell(
        row - 1, StringGrid1->currentColumn() < 0 ? 0 : StringGrid1->currentColumn());
}

void TForm9::ShowRows() {
  QSignalBlocker block(StringGrid1);
  QStringList titles;
  // Rows[0] supplies the headers, and each later row needs at least 8 entries.
  for (const auto &t : Rows[0])
    titles << common::ToQ(t);
  StringGrid1->setHorizontalHeaderLabels(titles);
  StringGrid1->setRowCount(static_cast<int>(Rows.size()) - 1);
  for (size_t r = 1; r < Rows.size(); ++r)
    for (size_t c = 0; c < 8; ++c)
      StringGrid1->setItem(static_cast<int>(r) - 1, static_cast<int>(c),
                           new QTableWidgetItem(common::ToQ(Rows[r][c])));
}

void TForm9::StringGrid1SelectCell(int row, int) {
  if (row < 1 || row >= static_cast<int>(Rows.size()))
    return;
  SelectPeak(row);
}

void TForm9::AfterDeletion(int row) {
  ShowRows();
  int n = static_cast<int>(Rows.size()) - 1;
  // The selection is clamped to the last remaining row. For example, deleting row 5 of 5 selects
  // row 4; with no rows left, row 1 is selected and nothing is shown.
  SelectPeak(std::max(1, std::min(row, n)));
  main_.DetectConnection();
  main_.DrawMolecule();
  main_.NotifyModelChanged();
}

void TForm9::Button1Click() {
  int k = SpinEdit1->value();
  // A remembered row past the last peak names no peak: nothing is deleted.
  if (!DeletePeaks(main_.ws, k, 1, &Rows))
    return;
  AfterDeletion(k);
}

void TForm9::Button2Click() {
  auto ranges = StringGrid1->selectedRanges();
  if (ranges.isEmpty())
    return;
  // Only the first selected range is used. For example, table rows 2 to 4 give peaks 3 to 5, a
  // count of 3.
  int top = ranges.first().topRow() + 1, bottom = ranges.first().bottomRow() + 1;
  if (top <= 0 || !DeletePeaks(main_.ws, top, bottom - top + 1, &Rows))
    return;
  AfterDeletion(top);
}

void TForm9::Print1Click() {
  main_.dialogs.PrinterSetup();
  common::FontChoice font{"Courier New", 8};
  // If the font dialog is cancelled, nothing is printed; Courier New at 8 points is the preset
  // choice.
  if (!main_.dialogs.ChooseFont(font))
    return;
  main_.dialogs.Print(PeakPrintLines(Rows), font, false);
}

void TForm9::Exit3Click() {
  close();
}

void TForm9::closeEvent(QCloseEvent *e) {
  e->accept();
  // The menu mark is cleared so that the next toggle shows the window again rather than hiding it.
  if (main_.ShowPeaks1 && main_.ShowPeaks1->isChecked())
    main_.ShowPeaks1->setChecked(false);
  main_.DrawMolecule();
  main_.DrawMolecule();
}

} // namespace orva
