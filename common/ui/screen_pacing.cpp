#include "common/ui/screen_pacing.h"

#include "common/pacing.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace common {

void InstallScreenPacing() {
  SetPauseHook([](int ms) {
    // Paint what is pending without running other handlers, then sleep.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->repaint();
    QThread::msleep(static_cast<unsigned long>(ms));
  });
}

} // namespace common
