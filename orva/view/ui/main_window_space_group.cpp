// The main window's space-group controls: group, setting, name, and an operator with a lattice
// shift written out, shown over the drawing by Params > "Space Group".
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/shelx/space_groups.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>

namespace orva {

// Builds the space-group panel as a hidden child of the drawing, wires its spinners, inserts the
// Space Group menu item, shows the controls' model values, and builds the Ctrl+right-click popup
// menu.
void TForm1::BuildSpaceGroupUi() {
  SpaceGroupPanel = new QWidget(PaintBox1);
  SpaceGroupPanel->setAutoFillBackground(true);
  auto *g = new QGridLayout(SpaceGroupPanel);
  g->setContentsMargins(4, 2, 4, 2);
  g->setHorizontalSpacing(4);
  auto spinner = [&](int lo, int hi, const char *tip) {
    auto *s = new QSpinBox(SpaceGroupPanel);
    s->setRange(lo, hi);
    s->setToolTip(tip);
    return s;
  };
  // The setting and operator maximums are only starting values; RefreshSpaceGroupControls replaces
  // them with the model's limits.
  SpinEdit12 = spinner(1, 300, "Space-group number");
  SpinEdit17 = spinner(1, 3, "Setting of the group");
  SpinEdit16 = spinner(1, 2, "Operator shown");
  SpinEdit13 = spinner(-3, 3, "Lattice shift along a");
  SpinEdit14 = spinner(-3, 3, "Lattice shift along b");
  SpinEdit15 = spinner(-3, 3, "Lattice shift along c");
  // Read only: the name and the operator text are written from the model, never typed.
  Edit2 = new QLineEdit("Choose!!", SpaceGroupPanel);
  Edit2->setReadOnly(true);
  Edit2->setFixedWidth(110);
  Edit3 = new QLineEdit("Symmetry Operation", SpaceGroupPanel);
  Edit3->setReadOnly(true);
  Edit3->setMinimumWidth(230);
  g->addWidget(new QLabel("Space Group", SpaceGroupPanel), 0, 0);
  g->addWidget(SpinEdit12, 0, 1);
  g->addWidget(SpinEdit17, 0, 2);
  g->addWidget(Edit2, 0, 3, 1, 2);
  g->addWidget(new QLabel("Operator", SpaceGroupPanel), 1, 0);
  g->addWidget(SpinEdit16, 1, 1);
  g->addWidget(SpinEdit13, 1, 2);
  g->addWidget(SpinEdit14, 1, 3);
  g->addWidget(SpinEdit15, 1, 4);
  g->addWidget(Edit3, 2, 0, 1, 5);
  SpaceGroupPanel->adjustSize();
  SpaceGroupPanel->hide();
  auto on = [this](QSpinBox *s, void (TForm1::*slot)()) {
    connect(s, &QSpinBox::valueChanged, this,
            [this, slot] { common::Guarded(dialogs, [&] { (this->*slot)(); }); });
  };
  on(SpinEdit12, &TForm1::SpinEdit12Changed);
  on(SpinEdit17, &TForm1::SpinEdit17Changed);
  // All four operator spinners share one handler, which reads all four values each time.
  for (QSpinBox *s : {SpinEdit16, SpinEdit13, SpinEdit14, SpinEdit15})
    on(s, &TForm1::SpinEdit16Changed);

  SpaceGroup1 = new QAction("Space Group", this);
  SpaceGroup1->setCheckable(true);
  QMenu *params = MenuNamed("Params");
  // After "Formula/Cell" when it is there.
  QAction *after = nullptr;
  // after is the item that follows Formula/Cell, so inserting in front of it puts Space Group
  // right after that item; when Formula/Cell is last or missing, after stays null and the item is
  // appended.
  const auto items = params->actions();
  for (int n = 0; n < items.size(); ++n)
    if (items[n] == CellParams1 && n + 1 < items.size())
      after = items[n + 1];
  params->insertAction(after, SpaceGroup1);
  connect(SpaceGroup1, &QAction::triggered, this,
          [this] { common::Guarded(dialogs, [&] { SpaceGroup1Click(); }); });
  // Makes the new controls show the model's current values.
  RefreshSpaceGroupControls();

  // Ctrl + right click on the drawing: the switches that are toggled most.
  PopupMenu2 = new QMenu(this);
  const std::pair<const char *, QAction *> toggles[] = {
      {"Show/Hide Labels", ShowLabels1},    {"Show/Hide H Atoms", ShowHAtoms1},
      {"Show/Hide H Labels", HideHatoms1},  {"Show/Hide H Spots", SpotHAtoms},
      {"Show/Hide Peaks", ShowPeaks2},      {"On/Off Expand H Atoms", ExpandHAtoms1},
      {"On/Off Expand Peaks", ExpandPeaks1}};
  // Null actions are skipped. trigger() flips a checkable item and emits triggered, so a popup
  // choice runs the same handler as the menu item.
  for (const auto &[caption, action] : toggles)
    if (action)
      PopupMenu2->addAction(caption, action, &QAction::trigger);
}

void TForm1::RefreshSpaceGroupControls() {
  // Does nothing until BuildSpaceGroupUi has made the panel.
  if (!SpaceGroupPanel)
    return;
  const SpaceGroupControls &c = ws.SpaceGroup;
  // Signals are blocked so that writing the model's values does not run the change handlers, which
  // would write back into the model and mark it changed.
  for (QSpinBox *s : {SpinEdit12, SpinEdit17, SpinEdit16, SpinEdit13, SpinEdit14, SpinEdit15})
    s->blockSignals(true);
  SpinEdit12->setValue(c.Group);
  // The maximum is set before the value, so a setting of 3 is not clamped while the old maximum is
  // still 1. The maximum is never below 1.
  SpinEdit17->setMaximum(std::max(1, c.SettingMax));
  SpinEdit17->setValue(c.Setting);
  SpinEdit16->setMaximum(std::max(1, c.OperatorMax));
  SpinEdit16->setValue(c.Operator);
  SpinEdit13->setValue(c.Shift[0]);
  SpinEdit14->setValue(c.Shift[1]);
  SpinEdit15->setValue(c.Shift[2]);
  for (QSpinBox *s : {SpinEdit12, SpinEdit17, SpinEdit16, SpinEdit13, SpinEdit14, SpinEdit15})
    s->blockSignals(false);
  Edit2->setText(common::ToQ(c.Name));
  Edit2->setStyleSheet(c.NameRed ? "QLineEdit { color: red; }" : "");
  Edit3->setText(common::ToQ(c.OperatorText));
  // An open shows or hides the panel ("Choose!!" when the file names no group).
  if (SpaceGroup1 && SpaceGroup1->isChecked() != c.PanelShown) {
    // The mark follows PanelShown without signals firing for a change that comes from the model.
    QSignalBlocker block(SpaceGroup1);
    SpaceGroup1->setChecked(c.PanelShown);
  }
  // isVisibleTo compares against the panel's own shown state relative to the main window, so this
  // also works while the main window itself is hidden.
  if (SpaceGroupPanel->isVisibleTo(this) != c.PanelShown) {
    if (c.PanelShown) {
      SpaceGroupPanel->adjustSize();
      // Left edge of the drawing, with the panel's bottom at half the drawing's height and its top
      // never above 0: a drawing 600 high and a panel 80 high give y = 220.
      SpaceGroupPanel->move(0, std::max(0, PaintBox1->height() / 2 - SpaceGroupPanel->height()));
      SpaceGroupPanel->raise();
    }
    SpaceGroupPanel->setVisible(c.PanelShown);
  }
}

void TForm1::SpaceGroup1Click() {
  // The item's mark has already flipped to the new state.
  const bool shown = SpaceGroup1->isChecked();
  ws.SpaceGroup.PanelShown = shown;
  if (shown) {
    RefreshSpaceGroupControls();
    SpaceGroupPanel->adjustSize();
    SpaceGroupPanel->move(0, std::max(0, PaintBox1->height() / 2 - SpaceGroupPanel->height()));
    SpaceGroupPanel->raise();
  }
  SpaceGroupPanel->setVisible(shown);
  // Redraws twice, and only when a file is open.
  if (!ws.Paths.CurrentFileName.empty()) {
    DrawMolecule();
    DrawMolecule();
  }
}

void TForm1::SpinEdit12Changed() {
  // Writes the value into the model, lets the space-group code work out the rest with its messages
  // shown as dialogs, then shows whatever values the model ends up holding.
  ws.SpaceGroup.Group = SpinEdit12->value();
  orva::SpinEdit12Change(ws, [this](const std::string &m) { dialogs.Message(m); });
  RefreshSpaceGroupControls();
  NotifyModelChanged(); // the REM SPCG line
}

void TForm1::SpinEdit17Changed() {
  ws.SpaceGroup.Setting = SpinEdit17->value();
  orva::SpinEdit17Change(ws, [this](const std::string &m) { dialogs.Message(m); });
  RefreshSpaceGroupControls();
  NotifyModelChanged(); // the REM SPCG line
}

// Only the operator text is updated here; no other control is refreshed and the model is not
// marked as changed.
void TForm1::SpinEdit16Changed() {
  ws.SpaceGroup.Operator = SpinEdit16->value();
  ws.SpaceGroup.Shift = {SpinEdit13->value(), SpinEdit14->value(), SpinEdit15->value()};
  orva::SpinEdit16Change(ws);
  Edit3->setText(common::ToQ(ws.SpaceGroup.OperatorText));
}

} // namespace orva
