// The main window's commands for the atom table, fixing codes, global edition and shift windows.
#include "orva/view/ui/main_window.h"

#include "orva/app/ui/windows.h"
#include "orva/editing/ui/atom_table_window.h"
#include "orva/editing/ui/fixing_codes_window.h"
#include "orva/editing/ui/global_edition_window.h"
#include "orva/editing/ui/overall_shift_window.h"
#include "orva/shelx/label_renaming.h"

#include "common/ui/guarded.h"

#include <QAction>
#include <QMenu>

namespace orva {

namespace {
// Cut to the main window's size, then centred on it.
void PlaceCentred(QWidget *w, const QWidget *main) {
  // E.g. main 800x600 and a 1000x400 window: the window shrinks to 800x400 and its left edge lands
  // at the main frame's left + 400 - 400.
  w->resize(std::min(w->width(), main->width()), std::min(w->height(), main->height()));
  const QRect m = main->frameGeometry();
  w->move(m.left() + m.width() / 2 - w->width() / 2, m.top() + m.height() / 2 - w->height() / 2);
}
} // namespace

// Adds the checkable Fixing/FVAR and Global Edition items to Params and Shift XYZs to Commands;
// the click handlers set the check marks to follow each window's visibility.
void TForm1::BuildEditWindowsUi() {
  QMenu *params = MenuNamed("Params");
  FreeVariables1 = params->addAction("Fixing/FVAR", this, &TForm1::FreeVariables1Click);
  FreeVariables1->setShortcut(QKeySequence("Ctrl+F"));
  FreeVariables1->setCheckable(true);
  GlobalEdit1 = params->addAction("Global Edition", this, &TForm1::GlobalEdit1Click);
  GlobalEdit1->setShortcut(QKeySequence("Ctrl+G"));
  GlobalEdit1->setCheckable(true);
  QMenu *commands = MenuNamed("Commands");
  ShiftXYZs1 = commands->addAction("Shift XYZs", this, &TForm1::ShiftXYZs1Click);
}

void TForm1::XYZBUpdateClick() {
  // The atom table is refilled only when its window exists.
  if (windows && windows->Form2)
    windows->Form2->Refill();
}

void TForm1::RenameInInstructions(const std::vector<RenamePair> &pairs) {
  // The table is replaced before the guarded rename runs.
  ws.RenameTable = pairs;
  ws.SelectionMemory.reset(); // the rename table takes the grid the memory lives in
  common::Guarded(dialogs, [&] {
    const RenameResult r = RenameLabelsInModel(ws);
    if (r.Replaced)
      dialogs.Message(RenameNoticeMessage);
    if (!r.ClassWide.empty())
      dialogs.Message(ClassWideRenameWarning(r.ClassWide));
  });
}

// Toggles the FVAR window: a visible one is hidden and the drawing redrawn if atoms exist; a
// hidden one is refreshed through Update1Click before it is centred and shown.
void TForm1::FreeVariables1Click() {
  if (!windows || !windows->Form23)
    return;
  TForm23 *f = windows->Form23.get();
  if (f->isVisible()) {
    FreeVariables1->setChecked(false);
    f->hide();
    if (ws.AsymAtomCount > 0)
      DrawMolecule();
    return;
  }
  FreeVariables1->setChecked(true);
  f->Update1Click();
  PlaceCentred(f, this);
  f->show();
}

void TForm1::GlobalEdit1Click() {
  if (!windows || !windows->Form27)
    return;
  TForm27 *f = windows->Form27.get();
  if (f->isVisible()) {
    GlobalEdit1->setChecked(false);
    f->hide();
    if (ws.AsymAtomCount > 0) {
      DrawMolecule();
      DrawMolecule();
    }
    return;
  }
  GlobalEdit1->setChecked(true);
  // Same size cap as PlaceCentred, but placed at the main frame's top-right; Fill runs after the
  // window is shown.
  f->resize(std::min(f->width(), width()), std::min(f->height(), height()));
  const QRect m = frameGeometry();
  f->move(m.right() - f->width(), m.top()); // right-aligned beside the drawing
  f->show();
  f->Fill();
}

void TForm1::ShiftXYZs1Click() {
  if (!windows || !windows->Form26)
    return;
  PlaceCentred(windows->Form26.get(), this);
  windows->Form26->show();
}

} // namespace orva
