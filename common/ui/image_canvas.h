// The Canvas drawn into a QImage; a widget copies the image to the screen.
#pragma once
#include "common/canvas.h"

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
  QImage image_;
  std::unique_ptr<QPainter> painter_;
};

QColor ToQColor(int platformColor);

} // namespace common
