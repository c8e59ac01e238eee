// The main window's view: layout, drawing, navigation and view switches.
#include "orva/view/ui/main_window.h"

#include "orva/view/ui/paint_box.h"

namespace orva {

void TForm1::BuildViewUi() {}
void TForm1::InitGraphics() {}
void TForm1::UnitCellClick() {}
void TForm1::DetectMaxMin() {}
void TForm1::DetectConnection() {}
void TForm1::DrawMolecule() {}

} // namespace orva
