/*
 * Places visible items left to right in rows, wrapping before any item that would pass the width,
 * and centres each item vertically in its row. Arrange does the walk both for heightForWidth,
 * where it only measures, and for setGeometry, where it also moves the items. The layout owns its
 * items and deletes them in its destructor.
 */
#include "common/ui/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace common {

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent), spacing_(spacing) {}

FlowLayout::~FlowLayout() {
  while (QLayoutItem *item = takeAt(0))
    delete item;
}

void FlowLayout::addItem(QLayoutItem *item) {
  items_.append(item);
  invalidate();
}

int FlowLayout::count() const {
  return static_cast<int>(items_.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size())
    return nullptr;
  invalidate();
  return items_.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const {
  return {};
}

bool FlowLayout::hasHeightForWidth() const {
  return true;
}

int FlowLayout::heightForWidth(int width) const {
  return Arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
  // Each item may end up on a row of its own, so the widest and tallest hints bound the minimum.
  QSize size;
  for (const QLayoutItem *item : items_)
    if (!item->isEmpty())
      size = size.expandedTo(item->sizeHint());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  int width = 0, height = 0, shown = 0;
  for (const QLayoutItem *item : items_) {
    if (item->isEmpty())
      continue;
    // Sums one row holding all the items, with spacing only between shown ones.
    width += item->sizeHint().width() + (shown++ ? spacing_ : 0);
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

// Returns the height used from rect's top. With margins 0, spacing 6 and rows 20 and 30 high, y
// ends at 62 and 56 is returned; with no shown items, only the two margins remain.
int FlowLayout::Arrange(const QRect &rect, bool apply) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  int y = area.y();
  QList<QLayoutItem *> row;
  int rowWidth = 0, rowHeight = 0;
  auto place = [&] {
    int x = area.x();
    for (QLayoutItem *item : row) {
      const QSize hint = item->sizeHint();
      // In a row 30 high, an item 20 high is centred 5 below the row's top.
      if (apply)
        item->setGeometry(QRect(QPoint(x, y + (rowHeight - hint.height()) / 2), hint));
      x += hint.width() + spacing_;
    }
    if (!row.isEmpty())
      y += rowHeight + spacing_;
    row.clear();
    rowWidth = rowHeight = 0;
  };
  for (QLayoutItem *item : items_) {
    if (item->isEmpty())
      continue;
    const QSize hint = item->sizeHint();
    const int next = row.isEmpty() ? hint.width() : rowWidth + spacing_ + hint.width();
    // The first item of a row is always taken, even when it is wider than the area.
    if (!row.isEmpty() && next > area.width()) {
      place();
      rowWidth = hint.width();
    } else {
      rowWidth = next;
    }
    row << item;
    rowHeight = std::max(rowHeight, hint.height());
  }
  // Checked before the last place() call, which clears the row.
  const bool any = !row.isEmpty() || y > area.y();
  place();
  // y stands one spacing below the last row.
  return (any ? y - spacing_ : y) - rect.y() + m.bottom();
}

} // namespace common
