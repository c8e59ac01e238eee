#include "orva/view/ui/main_window.h"

#include "orva/view/ui/paint_box.h"

#include <QLayout>

namespace orva {

TForm1::TForm1(common::Dialogs &d, std::filesystem::path startupDir, QWidget *parent)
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
  // Never narrower than the widest box of the work panel, which wraps its boxes into rows.
  setMinimumWidth(Panel5->layout()->minimumSize().width());
}

TForm1::~TForm1() = default;

} // namespace orva
