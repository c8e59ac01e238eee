// The Canvas drawn into a QImage; a widget copies the image to the screen.
#pragma once
#include "common/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <memory>

namespace common {

class ImageCanvas : public Canvas {
public:
  explicit ImageCanvas(int width = 1, int height = 1);
  void Resize(int width, int height);
  ~ImageCanvas() override;
  // Ends the painter that drawing keeps open, so the image can be read or copied.
  const QImage& Image();

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;

protected:
  void DrawLine(int x1, int y1, int x2, int y2) override;

private:
  QPainter& Painter();
  // The painter's pen and brush follow `state` only when it changed: a redraw of thousands
  // of atoms sets them many thousand times.
  void Setup(QPainter& p);
  const QFont& Font();
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  bool applied_ = false;
  int penColor_ = 0, penWidth_ = 0, brushColor_ = 0;
  PenStyle penStyle_ = PenStyle::Solid;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  std::string fontName_;
  int fontSize_ = -1;
  std::unique_ptr<QFont> font_;
  std::unique_ptr<QFontMetrics> metrics_;
};

QColor ToQColor(int platformColor);

} // namespace common
