// The main window's file commands: settings files, opening, the file list.
#include "orva/view/ui/main_window.h"

namespace orva {

void TForm1::BuildFilesUi() {}
void TForm1::Open1Click() {}
void TForm1::RefleshFile() {}
void TForm1::StringGrid2DblClick(const std::string&) {}
void TForm1::ReOpenthePreviousins1Click() {}
void TForm1::OpentheBackupthelastedition1Click() {}
void TForm1::ClearGrids1Click() {}
void TForm1::clearpeaksClick() {}
bool TForm1::GraphicsSettings1Click() { return true; }

} // namespace orva
