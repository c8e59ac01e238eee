/*
 * Checks that ImageCanvas draws with the pen, brush and font kept in its public state fields, and
 * that colours made by PlatformColor come out as the expected QColor pixels. The first test fills,
 * draws a red line and a blue ellipse, then samples one pixel of each. The second shows that text
 * gets an opaque background in the brush colour only under a solid brush.
 */
#include "common/ui/image_canvas.h"

#include <gtest/gtest.h>

using namespace common;

TEST(ImageCanvas, KeepsStateAndDrawsInPlatformColours) {
  ImageCanvas c(100, 60);
  c.state.brushColor = PlatformColor(0, 0, 0);
  c.FillRect(0, 0, 100, 60);
  c.state.penColor = PlatformColor(255, 0, 0); // red
  c.state.penWidth = 3;
  c.MoveTo(10, 30);
  c.LineTo(90, 30);
  c.state.brushColor = PlatformColor(0, 0, 255);
  c.Ellipse(40, 5, 60, 25);
  const QImage& img = c.Image();
  EXPECT_EQ(img.pixelColor(50, 30), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(50, 15), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(5, 5), QColor(0, 0, 0));
  // LineTo leaves the pen at its end point, x = 90.
  EXPECT_EQ(c.state.penX, 90);
}

TEST(ImageCanvas, OpaqueTextBackgroundUnderSolidBrush) {
  ImageCanvas c(100, 40);
  c.state.brushColor = PlatformColor(0, 255, 0);
  c.state.brushStyle = BrushStyle::Solid;
  c.state.fontColor = 0;
  c.TextOut(10, 10, "C1");
  // Pixel 11,11 lies inside the text cell, so with a solid brush it shows the green background.
  // With a clear brush it stays white.
  EXPECT_EQ(c.Image().pixelColor(11, 11), QColor(0, 255, 0));
  ImageCanvas d(100, 40);
  d.state.brushStyle = BrushStyle::Clear;
  d.TextOut(10, 10, "C1");
  EXPECT_EQ(d.Image().pixelColor(11, 11), QColor(255, 255, 255));
}
