// Main window: the items of each menu in the order its users know, whichever part of the
// program added them.
#include "orva/view/ui/main_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace orva {

namespace {

using Groups = std::vector<QStringList>;

// Removes ampersands from a copy of the text, so "&Save *.ins" matches the caption "Save *.ins".
QString Caption(const QAction *a) {
  return QString(a->text()).remove('&');
}

// Puts the items of `menu` in the order of `groups`, with a separator between groups. Items
// no group names keep their order and go before the last group (Exit stays last).
void Order(QMenu *menu, const Groups &groups) {
  // Separators are dropped here, because Order writes its own separators between the groups.
  QList<QAction *> items;
  for (QAction *a : menu->actions())
    if (!a->isSeparator())
      items << a;
  std::vector<QList<QAction *>> placed;
  for (const QStringList &group : groups) {
    QList<QAction *> row;
    // For each caption, the first remaining item with that text is moved into the row. A caption
    // that matches nothing leaves no gap, and a second item with the same caption stays among the
    // leftovers.
    for (const QString &caption : group)
      for (int n = 0; n < items.size(); ++n)
        if (Caption(items[n]) == caption) {
          row << items.takeAt(n);
          break;
        }
    placed.push_back(row);
  }
  // The leftovers go in front of the last group: groups [A] and [Exit] with X left over give A | X
  // | Exit. With no groups at all they form the only row.
  if (!items.isEmpty())
    placed.insert(placed.empty() ? placed.end() : placed.end() - 1, items);
  // actions() returns a copy of the list, so removing items during the loop is fine. Separators
  // are taken off here too, and the kept items are added back below.
  for (QAction *a : menu->actions())
    menu->removeAction(a);
  bool first = true;
  for (const auto &row : placed) {
    // Skipping empty rows keeps two separators from ever standing next to each other.
    if (row.isEmpty())
      continue;
    if (!first)
      menu->addSeparator();
    first = false;
    menu->addActions(row);
  }
}

} // namespace

// The duplication check is added first, so that the ordering below can place it in its own
// Commands group.
void TForm1::OrderMenus() {
  MenuNamed("Commands")
      ->addAction("Check Duplication of Labeling", this, &TForm1::DuplicationCheckClick);
  const std::vector<std::pair<QString, Groups>> menus{
      {"File",
       {{"Open *.ins/*.res/backups", "Open *.res after LS (Shelxl-2019)", "Open *.ins (Re-Open)",
         "List of *.ins/*.res/backups"},
        {"Read (Overlay) Q-Peaks in *.ins/*.res", "Edit *.ins (the last saved)"},
        {"Save *.ins", "Save All Expanded Atoms As a New *.ins",
         "Save texsan.ins/atoms.dat/atoms.pks", "Save Cartesian (->DFT etc.)", "Save Fragment",
         "Save PDB", "Save XYZ (Label X Y Z)", "Save Gaussian Com (->DFT)"},
        {"Show the File Buffer", "Show the Working Grids for Renumbering"},
        {"Exit"}}},
      {"Params",
       {{"Formula/Cell", "Space Group"},
        {"XYZUij + Others", "Fixing/FVAR", "Global Edition"},
        {"List of Peaks", "List of XYZs", "Show Distances"}}},
      {"View",
       {{"Show Labels", "Show H Atoms", "Hide H Labels", "Spot H Atoms", "Show Peaks",
         "Expand H Atoms", "Expand Peaks", "Show Cells", "Ellipse", "Stereo View"},
        {"Expand Connections", "Packing View", "Show Plane Calc Window"},
        {"Numerical Positions", "Tracking Bars"},
        {"Bonds/Peaks Thresholds", "Initialize View Items"}}},
      {"Commands",
       {{"Edit Shelxl-97 Commands", "HFIX Selection (H atoms)"},
        {"OMIT HKL using *.lst", "Split Atom using *.lst"},
        {"Invert Structure", "Shift XYZs"},
        {"Check Duplication of Labeling"}}},
      {"Options",
       {{"Text Editor"},
        {"Generate CIF (Auto)", "View CIF Generation Window"},
        {"Maintenance Only"}}},
  };
  // MenuNamed creates a menu for any title that is not on the bar, so every title listed here ends
  // up as a menu.
  for (const auto &[title, groups] : menus)
    Order(MenuNamed(title), groups);
}

} // namespace orva
