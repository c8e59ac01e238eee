// The help windows: "Quick References; How to Use Orva" (the mouse on the drawing and the
// modes), the refinement guide, and the notes on CIF generation. Each is one read-only memo.
#pragma once
#include "orva/view/ui/info_window.h"

#include <string>
#include <vector>

class QPlainTextEdit;

namespace orva {

class HelpMemoWindow : public InfoWindow {
  Q_OBJECT
public:
  HelpMemoWindow(TForm1 &main, const QString &caption, const std::vector<std::string> &lines,
                 QWidget *parent = nullptr);
  QPlainTextEdit *Memo1 = nullptr;
};

class TForm32 : public HelpMemoWindow {
  Q_OBJECT
public:
  explicit TForm32(TForm1 &main, QWidget *parent = nullptr);
};

class TForm33 : public HelpMemoWindow {
  Q_OBJECT
public:
  explicit TForm33(TForm1 &main, QWidget *parent = nullptr);
};

class TForm35 : public HelpMemoWindow {
  Q_OBJECT
public:
  explicit TForm35(TForm1 &main, QWidget *parent = nullptr);
};

} // namespace orva
