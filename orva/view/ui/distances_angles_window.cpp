// The window "Distances and Angles".
#include "orva/view/ui/distances_angles_window.h"

#include "common/ui/qt_dialogs.h"
#include "orva/view/ui/main_window.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace orva {

TForm16::TForm16(TForm1 &main, QWidget *parent) : InfoWindow(main, "Distances and Angles", parent) {
  StringGrid1 = new QTableWidget(1, 6, this);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  setCentralWidget(StringGrid1);
  connect(&main_, &TForm1::ModelChanged, this, &TForm16::FollowAtomList);
  resize(480, 260);
}

void TForm16::FollowAtomList() {
  if (!filled_.Stale(main_.ws))
    return;
  Clear();
  hide();
}

void TForm16::Fill(const std::vector<std::array<std::string, 6>> &rows) {
  filled_.Take(main_.ws);
  StringGrid1->clearContents();
  StringGrid1->clearSpans();
  StringGrid1->setRowCount(static_cast<int>(rows.size()));
  // A row with only its first cell is one text across the table; it is set after the columns
  // are sized, so that it does not widen the first column.
  std::vector<int> spanned;
  for (size_t r = 0; r < rows.size(); ++r) {
    bool alone = !rows[r][0].empty();
    for (size_t c = 1; c < 6; ++c)
      alone = alone && rows[r][c].empty();
    if (alone) {
      spanned.push_back(static_cast<int>(r));
      continue;
    }
    for (size_t c = 0; c < 6; ++c)
      StringGrid1->setItem(static_cast<int>(r), static_cast<int>(c),
                           new QTableWidgetItem(common::ToQ(rows[r][c])));
  }
  // The angle is the last column: keep all six in view, never cut.
  StringGrid1->resizeColumnsToContents();
  for (int r : spanned) {
    const QString text = common::ToQ(rows[static_cast<size_t>(r)][0]);
    StringGrid1->setSpan(r, 0, 1, 6);
    StringGrid1->setItem(r, 0, new QTableWidgetItem(text));
    int across = 0;
    for (int c = 0; c < 6; ++c)
      across += StringGrid1->columnWidth(c);
    const int need = StringGrid1->fontMetrics().horizontalAdvance(text) + 12;
    if (need > across)
      StringGrid1->setColumnWidth(5, StringGrid1->columnWidth(5) + need - across);
  }
  int width = 2 * StringGrid1->frameWidth() + StringGrid1->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < 6; ++c)
    width += StringGrid1->columnWidth(c);
  if (width > StringGrid1->viewport()->width())
    resize(this->width() + width - StringGrid1->width(), height());
}

void TForm16::Clear() {
  StringGrid1->clearContents();
  StringGrid1->clearSpans();
  StringGrid1->setRowCount(0);
}

} // namespace orva
