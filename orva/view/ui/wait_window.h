// The "Wait!" window: a small stay-on-top window shown over the main window during a search.
#pragma once
#include <QWidget>

namespace orva {

class TForm21 : public QWidget {
  Q_OBJECT
public:
  explicit TForm21(QWidget *parent = nullptr);
  // Centred over `main`, shown and painted before the caller blocks.
  void ShowOver(const QWidget &main);
};

} // namespace orva
