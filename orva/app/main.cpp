// Orva: the workbench for SHELXL structures.
#include "common/ui/qt_dialogs.h"
#include "common/ui/screen_pacing.h"
#include "orva/app/ui/windows.h"
#include "orva/view/ui/main_window.h"

#include <QApplication>
#include <QEvent>

namespace {

// Closing the main window ends the program at once, even while other windows are shown.
struct EndOnClose : QObject {
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Close)
      QCoreApplication::quit();
    return false;
  }
};

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  common::InstallScreenPacing();
  auto folder = orva::ProgramFolder(QCoreApplication::applicationDirPath().toStdString());
  std::filesystem::current_path(folder);
  common::QtDialogs dialogs;
  orva::OrvaWindows windows(dialogs, folder);
  dialogs.SetParent(windows.Form1.get());
  EndOnClose endOnClose;
  windows.Form1->installEventFilter(&endOnClose);
  windows.Form1->resize(1100, 800);
  windows.Form1->show();
  return app.exec();
}
