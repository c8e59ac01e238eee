/*
 * Holds an off-screen canvas that callers size with SyncCanvasSize, draw into, and hand over with
 * Present, which keeps a copy of its image for the next repaint. Mouse and resize events go only
 * to the callbacks that are set; unset ones are ignored.
 */
#include "orva/view/ui/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace orva {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent), canvas_(1, 1) {
  // Mouse tracking sends move events even while no button is held.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// At least 1x1, since a layout can squeeze the widget to zero width or height.
void PaintBox::SyncCanvasSize() { canvas_.Resize(std::max(1, width()), std::max(1, height())); }

void PaintBox::Present() {
  shown_ = canvas_.Image();
  update();
}

void PaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (shown_.isNull()) p.fillRect(rect(), palette().window());
  else p.drawImage(0, 0, shown_);
}

void PaintBox::mousePressEvent(QMouseEvent* e) {
  if (onMouseDown) onMouseDown(e);
}
void PaintBox::mouseMoveEvent(QMouseEvent* e) {
  if (onMouseMove) onMouseMove(e);
}
void PaintBox::mouseReleaseEvent(QMouseEvent* e) {
  if (onMouseUp) onMouseUp(e);
}
void PaintBox::resizeEvent(QResizeEvent*) {
  if (onResize) onResize();
}

} // namespace orva
