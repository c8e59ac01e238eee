// Shows a secondary window no larger than the main window and centred on it.
#pragma once
#include <QWidget>

namespace sumsheet {

inline void ShowOver(QWidget *window, const QWidget *main) {
  if (main) {
    const QSize limit = main->size();
    window->resize(std::min(window->width(), limit.width()),
                   std::min(window->height(), limit.height()));
    const QPoint centre = main->frameGeometry().center();
    window->move(centre.x() - window->width() / 2, centre.y() - window->height() / 2);
  }
  window->show();
  window->raise();
}

} // namespace sumsheet
