// Main window commands of the publication CIF: the automatic generation and the editor window.
#include "common/pacing.h"
#include "common/ui/guarded.h"
#include "orva/app/ui/windows.h"
#include "orva/cif/cif_merge.h"
#include "orva/cif/ui/cif_editor_window.h"
#include "orva/view/ui/main_window.h"

#include <QAction>
#include <QMenu>

namespace orva {

void TForm1::BuildCifUi() {
  QMenu *options = MenuNamed("Options");
  GenerateCIFAuto1 =
      options->addAction("Generate CIF (Auto)", this, &TForm1::GenerateCIFAuto1Click);
  ViewCIFGenerationWindow1 = options->addAction("View CIF Generation Window", this,
                                                &TForm1::ViewCIFGenerationWindow1Click);
}

void TForm1::ViewCIFGenerationWindow1Click() {
  if (!windows || !windows->Form10)
    return;
  TForm10 *f = windows->Form10.get();
  f->resize(std::min(f->width(), width()), std::min(f->height(), height()));
  QRect r = frameGeometry();
  f->move(r.center() - QPoint(f->width() / 2, f->height() / 2));
  f->show();
  f->raise();
}

void TForm1::GenerateCIFAuto1Click() {
  if (!windows || !windows->Form10)
    return;
  TForm10 &f = *windows->Form10;
  common::Guarded(dialogs, [&] {
    if (!ws.Paths.FileChosen) {
      dialogs.Message("Please once read your shelxl.ins file before working on your cif file!!");
      return;
    }
    dialogs.Message("Using the file template.cif in the Orva folder!");
    std::string base = ws.Paths.CurrentFileName.string();
    if (base.size() >= 4)
      base.resize(base.size() - 4);
    f.Paths.TemplatePath = ws.Paths.StartupDir / "template.cif";
    // Without the template or the SHELXL CIF the grid would hold an older CIF, which must not be
    // saved under this structure's name.
    if (!f.ReadTemplateCIFClick())
      return;
    common::Pause(100);
    f.Paths.ShelxlCifPath = base + ".cif";
    if (!f.ReadShelxlCIFClick())
      return;
    common::Pause(100);
    // The diffractometer file of this structure's folder, not of whatever folder is current.
    auto found = FindCifOdFiles(ws.Paths.CurrentFileName.parent_path());
    if (found.size() > 1)
      dialogs.Message("More than one *.cif_od file exists! You should check later!! The last one "
                      "will be adopted!!!");
    if (found.empty()) {
      dialogs.Message(kCifOdMissing);
    } else {
      f.Paths.CifOdPath = found.back();
      f.ReadRigakuCifOdClick();
      common::Pause(100);
    }
    f.Paths.OutputCifPath = base + "_orva.cif";
    f.SaveCIFAutoClick();
  });
}

} // namespace orva
