#include "orva/view/ui/main_window.h"

#include "orva/view/ui/paint_box.h"

namespace orva {

TForm1::TForm1(common::Dialogs& d, std::filesystem::path startupDir, QWidget* parent)
    : QMainWindow(parent), dialogs(d) {
  ws.Paths.StartupDir = std::move(startupDir);
  PaintBox1 = new PaintBox(this);
  PaintBox1->setEnabled(false); // no mouse input until a file is loaded
  setCentralWidget(PaintBox1);
  BuildFilesUi();
  BuildShelxUi();
  BuildViewUi();
  BuildEditingUi();
  BuildToolsUi();
  BuildApplyUi();
  BuildCifUi();
  BuildExchangeUi();
  BuildExpandUi();
  BuildPlanesUi();
  BuildPicturesUi();
  BuildInfoUi();
  BuildEditWindowsUi();
  OrderMenus();
}

TForm1::~TForm1() = default;

} // namespace orva
