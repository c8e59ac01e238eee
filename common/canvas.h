// A drawing surface that keeps pen, brush and font between calls, as the renderer expects.
#pragma once
#include <string>

namespace common {

enum class PenStyle { Solid, Dash, Dot, DashDot, Clear };
enum class BrushStyle { Solid, Clear };

struct CanvasState {
  int penColor = 0;    // platform integer: blue * 65536 + green * 256 + red
  int penWidth = 1;
  PenStyle penStyle = PenStyle::Solid;
  int brushColor = 0xFFFFFF;
  BrushStyle brushStyle = BrushStyle::Solid;
  int fontColor = 0;
  int fontSize = 8;
  std::string fontName = "Arial";
  int penX = 0, penY = 0; // MoveTo position
};

inline int PlatformColor(int red, int green, int blue) { return blue * 65536 + green * 256 + red; }
inline int ColorRed(int c) { return c & 0xFF; }
inline int ColorGreen(int c) { return (c >> 8) & 0xFF; }
inline int ColorBlue(int c) { return (c >> 16) & 0xFF; }

class Canvas {
public:
  virtual ~Canvas() = default;
  CanvasState state;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  void MoveTo(int x, int y) { state.penX = x; state.penY = y; }
  // Draws from the pen position to (x, y), the end point excluded, and moves the pen there.
  void LineTo(int x, int y) { DrawLine(state.penX, state.penY, x, y); state.penX = x; state.penY = y; }
  // Ellipse inside the box (x1, y1)-(x2, y2): outline with the pen, inside with the brush.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  // Fills the box with the brush colour, no outline.
  virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
  // Text anchored at its top-left corner; under a solid brush the text background is opaque.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;

protected:
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
};

} // namespace common
