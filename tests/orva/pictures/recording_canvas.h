// A canvas that records what is drawn, with the pen, brush and font each call used.
#pragma once
#include "common/canvas.h"

#include <string>
#include <vector>

namespace picturetest {

// One recorded call: lines, ellipses and rectangles keep both corners, text keeps its point twice
// as (x, y, x, y) plus the string, and state is the canvas state as it stood when the call was
// made.
struct Drawn {
  enum Kind { Line, Ellipse, Rect, Text } kind;
  int x1, y1, x2, y2;
  common::CanvasState state;
  std::string text;
};

// Reports a fixed 400 x 300 surface and zero text sizes. Rectangle and FillRect both record Rect,
// so tests cannot tell an outline from a fill.
class RecordingCanvas : public common::Canvas {
public:
  std::vector<Drawn> calls;
  int Width() const override { return 400; }
  int Height() const override { return 300; }
  void Ellipse(int x1, int y1, int x2, int y2) override { Add(Drawn::Ellipse, x1, y1, x2, y2); }
  void Rectangle(int x1, int y1, int x2, int y2) override { Add(Drawn::Rect, x1, y1, x2, y2); }
  void FillRect(int x1, int y1, int x2, int y2) override { Add(Drawn::Rect, x1, y1, x2, y2); }
  void TextOut(int x, int y, const std::string &t) override {
    // Add pushes a new record first, so back() is this call's record and gets the text.
    Add(Drawn::Text, x, y, x, y);
    calls.back().text = t;
  }
  int TextWidth(const std::string &) override { return 0; }
  int TextHeight(const std::string &) override { return 0; }

  std::vector<Drawn> Of(Drawn::Kind k) const {
    std::vector<Drawn> r;
    for (const auto &c : calls)
      if (c.kind == k)
        r.push_back(c);
    return r;
  }
  // The pointer is into calls and goes stale once calls grows and the vector reallocates.
  const Drawn *TextNamed(const std::string &t) const {
    for (const auto &c : calls)
      if (c.kind == Drawn::Text && c.text == t)
        return &c;
    return nullptr;
  }
  int LinesInColor(int color) const {
    int n = 0;
    for (const auto &c : calls)
      n += c.kind == Drawn::Line && c.state.penColor == color;
    return n;
  }

protected:
  void DrawLine(int x1, int y1, int x2, int y2) override { Add(Drawn::Line, x1, y1, x2, y2); }

private:
  void Add(Drawn::Kind k, int x1, int y1, int x2, int y2) {
    // The current state is copied, so later pen or brush changes leave earlier records as they
    // were.
    calls.push_back({k, x1, y1, x2, y2, state, {}});
  }
};

} // namespace picturetest
