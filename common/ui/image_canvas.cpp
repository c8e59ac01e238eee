#include "common/ui/image_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace common {

QColor ToQColor(int c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

namespace {

Qt::PenStyle ToQt(PenStyle s) {
  switch (s) {
  case PenStyle::Dash: return Qt::DashLine;
  case PenStyle::Dot: return Qt::DotLine;
  case PenStyle::DashDot: return Qt::DashDotLine;
  case PenStyle::Clear: return Qt::NoPen;
  default: return Qt::SolidLine;
  }
}

QFont FontOf(const CanvasState& s) {
  QFont f(QString::fromStdString(s.fontName));
  f.setPointSize(s.fontSize > 0 ? s.fontSize : 8);
  return f;
}

void Setup(QPainter& p, const CanvasState& s) {
  QPen pen(ToQColor(s.penColor));
  pen.setWidth(s.penWidth);
  pen.setStyle(ToQt(s.penStyle));
  p.setPen(pen);
  if (s.brushStyle == BrushStyle::Solid) p.setBrush(ToQColor(s.brushColor));
  else p.setBrush(Qt::NoBrush);
}

} // namespace

ImageCanvas::ImageCanvas(int width, int height)
    : image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32) {
  image_.fill(Qt::white);
}

ImageCanvas::~ImageCanvas() = default;

QPainter& ImageCanvas::Painter() {
  if (!painter_) painter_ = std::make_unique<QPainter>(&image_);
  return *painter_;
}

const QImage& ImageCanvas::Image() {
  painter_.reset();
  return image_;
}

void ImageCanvas::Resize(int width, int height) {
  painter_.reset();
  if (width == image_.width() && height == image_.height()) return;
  image_ = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image_.fill(Qt::white);
}

void ImageCanvas::DrawLine(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  Setup(p, state);
  p.drawLine(x1, y1, x2, y2);
}

void ImageCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  Setup(p, state);
  p.drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void ImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  Setup(p, state);
  p.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void ImageCanvas::FillRect(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), ToQColor(state.brushColor));
}

void ImageCanvas::TextOut(int x, int y, const std::string& text) {
  QPainter& p = Painter();
  QFont f = FontOf(state);
  p.setFont(f);
  QString t = QString::fromLatin1(text.data(), static_cast<int>(text.size()));
  QFontMetrics fm(f);
  if (state.brushStyle == BrushStyle::Solid)
    p.fillRect(QRect(x, y, fm.horizontalAdvance(t), fm.height()), ToQColor(state.brushColor));
  p.setPen(ToQColor(state.fontColor));
  p.drawText(x, y + fm.ascent(), t);
}

int ImageCanvas::TextWidth(const std::string& text) {
  return QFontMetrics(FontOf(state)).horizontalAdvance(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
}

int ImageCanvas::TextHeight(const std::string&) { return QFontMetrics(FontOf(state)).height(); }

} // namespace common
