// Shows a secondary window no larger than the main window and centred on it.
#pragma once
#include <QWidget>

namespace presslet {

inline void ShowOver(QWidget *window, const QWidget *main) {
  if (main) {
    const QSize limit = main->size();
    window->resize(window->width() > limit.width() ? limit.width() : window->width(),
                   window->height() > limit.height() ? limit.height() : window->height());
    const QPoint centre = main->frameGeometry().center();
    window->move(centre.x() - window->width() / 2, centre.y() - window->height() / 2);
  }
  window->show();
  window->raise();
}

} // namespace presslet
