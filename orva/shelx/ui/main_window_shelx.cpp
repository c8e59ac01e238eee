// The main window's instruction-file commands: reading into the model, saving, checks.
#include "orva/view/ui/main_window.h"

namespace orva {

void TForm1::BuildShelxUi() {}
bool TForm1::FileProcess(const std::filesystem::path&) { return true; }
void TForm1::Save1Click() {}
void TForm1::DuplicationCheckClick() {}
void TForm1::NonPosCheckClick() {}

} // namespace orva
