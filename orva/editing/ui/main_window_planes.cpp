// Main window: the plane window's launcher and reset, and the Dist/Ang neighbour table.
#include "orva/view/ui/main_window.h"

#include "common/number_text.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/dist_ang.h"
#include "orva/editing/ui/plane_window.h"
#include "orva/view/ui/distances_angles_window.h"

#include <QLineEdit>
#include <QMenu>

namespace orva {

void TForm1::BuildPlanesUi() {
  // View > "Show Plane Calc Window", right after "Packing View".
  QMenu *view = MenuNamed("View");
  ShowPlaneCalcWindow1 = new QAction("Show Plane Calc Window", this);
  const auto items = view->actions();
  QAction *before = nullptr;
  for (int n = 0; n < items.size(); ++n)
    if (items[n] == Packing1 && n + 1 < items.size())
      before = items[n + 1];
  view->insertAction(before, ShowPlaneCalcWindow1);
  connect(ShowPlaneCalcWindow1, &QAction::triggered, this,
          [this] { common::Guarded(dialogs, [&] { ShowPlaneCalcWindow1Click(); }); });
}

void TForm1::ShowPlaneCalcWindow1Click() {
  if (!windows || !windows->Form37)
    return;
  TForm37 &w = *windows->Form37;
  // A list that already holds atoms is shown as it is, with the distances computed so far.
  const bool empty =
      w.Sheet.Grid1.size() < 2 || w.Sheet.Grid1[1].size() < 2 || w.Sheet.Grid1[1][1].empty();
  if (empty && ws.AtomCount + ws.HCount > 0)
    w.FillAtomList();
  w.show();
  w.raise();
}

void TForm1::ClearPlaneWindow() {
  if (windows && windows->Form37)
    windows->Form37->Clear();
}

void TForm1::ShowDistAngTable(const QPoint &anchor) {
  if (!windows || !windows->Form16 || ws.PickCount <= 0)
    return;
  const auto [kind, index] = ws.PickList[1];
  const double threshold = Edit8 ? common::ParseDouble(common::FromQ(Edit8->text())) : 0.0;
  TForm16 &w = *windows->Form16;
  w.Fill(DistAngTable(ws, kind, index, threshold));
  w.move(anchor.x() - w.width() / 2, anchor.y());
  w.show();
  w.raise();
}

} // namespace orva
