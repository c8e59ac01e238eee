// Orva: the workbench for SHELXL structures.
#include "common/ui/qt_dialogs.h"
#include "common/ui/screen_pacing.h"
#include "orva/app/ui/windows.h"
#include "orva/view/ui/main_window.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  common::InstallScreenPacing();
  auto folder = orva::ProgramFolder(QCoreApplication::applicationDirPath().toStdString());
  std::filesystem::current_path(folder);
  common::QtDialogs dialogs;
  orva::OrvaWindows windows(dialogs, folder);
  dialogs.SetParent(windows.Form1.get());
  windows.Form1->resize(1100, 800);
  windows.Form1->show();
  return app.exec();
}
