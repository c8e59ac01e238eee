// The main window's editing: picking, mouse modes and Apply.
#include "orva/view/ui/main_window.h"

namespace orva {

void TForm1::BuildEditingUi() {}
void TForm1::ClearButtonClick() {}
void TForm1::InitGBttns1Click() {}
void TForm1::ApplyButtonClick() {}

} // namespace orva
