/*
 * Implements the Canvas drawing calls on a white RGB32 QImage, through one QPainter that the first
 * drawing call opens and later calls keep open; Image and Resize close it so the image can be read
 * or replaced. Setup copies the pen and brush from `state` into the painter only when they differ
 * from the copy cached in the members, so the calls that set pen or brush directly (Ellipse's ring
 * path, TextOut) clear applied_ to make the next Setup apply them again. The font and its metrics
 * are cached the same way and rebuilt when the font name or size in `state` changes.
 */
#include "common/ui/image_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace common {

// The red, green and blue parts come from the Color* helpers; the integer's layout is theirs.
QColor ToQColor(int c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

namespace {

// Any style not listed here, Solid included, draws a solid line.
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
  // A size of zero or less falls back to 8 points.
  f.setPointSize(s.fontSize > 0 ? s.fontSize : 8);
  return f;
}

} // namespace

ImageCanvas::ImageCanvas(int width, int height)
    : image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32) {
  image_.fill(Qt::white);
}

ImageCanvas::~ImageCanvas() = default;

QPainter& ImageCanvas::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    // A new painter starts with Qt's default pen and brush, so the cache no longer matches it and
    // the next Setup must apply `state`.
    applied_ = false;
  }
  return *painter_;
}

void ImageCanvas::Setup(QPainter& p) {
  const CanvasState& s = state;
  if (applied_ && s.penColor == penColor_ && s.penWidth == penWidth_ && s.penStyle == penStyle_ &&
      s.brushColor == brushColor_ && s.brushStyle == brushStyle_)
    return;
  QPen pen(ToQColor(s.penColor));
  pen.setWidth(s.penWidth);
  pen.setStyle(ToQt(s.penStyle));
  p.setPen(pen);
  if (s.brushStyle == BrushStyle::Solid) p.setBrush(ToQColor(s.brushColor));
  else p.setBrush(Qt::NoBrush);
  applied_ = true;
  penColor_ = s.penColor;
  penWidth_ = s.penWidth;
  penStyle_ = s.penStyle;
  brushColor_ = s.brushColor;
  brushStyle_ = s.brushStyle;
}

const QFont& ImageCanvas::Font() {
  if (!font_ || fontSize_ != state.fontSize || fontName_ != state.fontName) {
    font_ = std::make_unique<QFont>(FontOf(state));
    metrics_ = std::make_unique<QFontMetrics>(*font_);
    fontSize_ = state.fontSize;
    fontName_ = state.fontName;
  }
  return *font_;
}

const QImage& ImageCanvas::Image() {
  // Destroying the painter ends painting, so the returned image holds every drawing made so far;
  // the next drawing call opens a new painter.
  painter_.reset();
  return image_;
}

void ImageCanvas::Resize(int width, int height) {
  // The painter is closed even when the size is unchanged; a new size replaces the image with a
  // white one and drops its drawing.
  painter_.reset();
  if (width == image_.width() && height == image_.height()) return;
  image_ = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image_.fill(Qt::white);
}

void ImageCanvas::DrawLine(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  Setup(p);
  p.drawLine(x1, y1, x2, y2);
}

void ImageCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  Setup(p);
  // A 4-pixel pen gives h = 2: the box grown by 2 on each side is filled in pen colour, then the
  // box shrunk by 2 in brush colour, leaving a 4-pixel ring. The inner fill is skipped when the
  // box is no more than 4 wide or high, so a small ellipse is all pen colour. Pen and brush then
  // differ from the cache, hence applied_ = false.
  if (state.penWidth > 1 && state.brushStyle == BrushStyle::Solid &&
      state.penStyle == PenStyle::Solid) {
    // A wide outline as two filled ellipses: the same ring, far cheaper than stroking it.
    const QRectF box(QPointF(x1, y1), QPointF(x2 - 1, y2 - 1));
    const double h = state.penWidth / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(state.penColor));
    p.drawEllipse(box.adjusted(-h, -h, h, h));
    p.setBrush(ToQColor(state.brushColor));
    if (box.width() > 2 * h && box.height() > 2 * h) p.drawEllipse(box.adjusted(h, h, -h, -h));
    applied_ = false;
    return;
  }
  // x2 and y2 are exclusive: the shape's right and bottom edges are x2 - 1 and y2 - 1.
  p.drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void ImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  Setup(p);
  p.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void ImageCanvas::FillRect(int x1, int y1, int x2, int y2) {
  QPainter& p = Painter();
  // Uses the brush colour whatever the brush style, and leaves pen and brush alone, so the cache
  // stays valid.
  p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), ToQColor(state.brushColor));
}

void ImageCanvas::TextOut(int x, int y, const std::string& text) {
  QPainter& p = Painter();
  const QFont& f = Font();
  if (p.font() != f) p.setFont(f);
  // Each byte becomes one Latin-1 character.
  QString t = QString::fromLatin1(text.data(), static_cast<int>(text.size()));
  const QFontMetrics& fm = *metrics_;
  // A solid brush first fills the text's box: its advance wide and the font's height tall.
  if (state.brushStyle == BrushStyle::Solid)
    p.fillRect(QRect(x, y, fm.horizontalAdvance(t), fm.height()), ToQColor(state.brushColor));
  p.setPen(ToQColor(state.fontColor));
  applied_ = false;
  // y is the top of the text, while drawText takes the baseline, hence the ascent added.
  p.drawText(x, y + fm.ascent(), t);
}

int ImageCanvas::TextWidth(const std::string& text) {
  // Called for its effect: it brings metrics_ up to date with the current font.
  Font();
  return metrics_->horizontalAdvance(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
}

int ImageCanvas::TextHeight(const std::string&) {
  Font();
  return metrics_->height();
}

} // namespace common
