// A drawing surface: shows the image its canvas was drawn into and reports mouse events.
#pragma once
#include "common/ui/image_canvas.h"

#include <QWidget>
#include <functional>

namespace orva {

class PaintBox : public QWidget {
  Q_OBJECT
public:
  explicit PaintBox(QWidget *parent = nullptr);
  common::ImageCanvas &Canvas() { return canvas_; }
  // Makes the canvas the size of the widget (contents are cleared on a change).
  void SyncCanvasSize();
  // False while a layout squeezes the surface to no width or height: nothing is drawn then.
  bool HasArea() const { return width() > 0 && height() > 0; }
  // Shows what was drawn; called after each drawing.
  void Present();

  std::function<void(QMouseEvent *)> onMouseDown, onMouseMove, onMouseUp;
  std::function<void()> onResize;

protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;

private:
  common::ImageCanvas canvas_;
  QImage shown_;
};

} // namespace orva
