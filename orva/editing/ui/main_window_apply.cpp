// The main window's Apply steps, the group-move buttons, the one-atom menu, the work panel's
// Hide/Show button and the maintenance view.
#include "orva/view/ui/main_window.h"

#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/atom_actions.h"
#include "orva/editing/maintenance_access.h"
#include "orva/editing/mouse_modes.h"
#include "orva/editing/selection.h"
#include "orva/editing/ui/fixing_codes_window.h"
#include "orva/editing/ui/parameter_setter_window.h"
#include "orva/editing/ui/plane_window.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/label_renaming.h"
#include "orva/shelx/space_groups.h"
#include "orva/view/ui/paint_box.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orva {

// Builds the Ctrl-click one-atom popup, the group-move buttons, the Hide/Show button and the two
// maintenance group boxes, then adds "Maintenance Only" to the Options menu; both maintenance
// boxes start hidden and only N24Click shows them.
void TForm1::BuildApplyUi() {
  // The one-atom menu of a Ctrl click in the Rotate mode.
  PopupMenu1 = new QMenu(this);
  Center1 = PopupMenu1->addAction("Center", this, &TForm1::Center1Click);
  PopupMenu1->addSeparator();
  // An entry with no handler, set between two separators.
  N20 = PopupMenu1->addAction("*******");
  PopupMenu1->addSeparator();
  Adopt1 = PopupMenu1->addAction("Adopt", this, &TForm1::Adopt1Click);
  Locate1 = PopupMenu1->addAction("Locate", this, &TForm1::Locate1Click);
  PopupMenu1->addSeparator();
  Delete1 = PopupMenu1->addAction("Delete", this, &TForm1::Delete1Click);

  // The group-move buttons of the work panel.
  QWidget *panel = Panel5 ? Panel5 : PaintBox1;
  // The buttons get their own column widget on the work panel, or on the drawing when there is no
  // work panel; the column is added to the parent's layout only when the parent has one.
  auto *box = new QWidget(panel);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  MovePks = new QPushButton("MovePks", box);
  MVUpdate = new QPushButton("UpdtGMv", box);
  UndoMove = new QPushButton("UndoGMv", box);
  for (QPushButton *b : {MovePks, MVUpdate, UndoMove}) {
    // With no focus, a click on these buttons does not take keyboard focus from the widget that
    // holds it.
    b->setFocusPolicy(Qt::NoFocus);
    column->addWidget(b);
  }
  if (panel->layout())
    panel->layout()->addWidget(box);
  panel->adjustSize();
  connect(MovePks, &QPushButton::clicked, this, &TForm1::MovePksClick);
  connect(MVUpdate, &QPushButton::clicked, this, &TForm1::MVUpdateClick);
  connect(UndoMove, &QPushButton::clicked, this, &TForm1::UndoMoveClick);

  // "Hide"/"Show" of the work panel.
  ShowHide = new QPushButton("Hide", PaintBox1);
  ShowHide->setFocusPolicy(Qt::NoFocus);
  connect(ShowHide, &QPushButton::clicked, this, &TForm1::ShowHideClick);

  // The maintenance view: the mode boxes and the view switches as plain check boxes.
  auto *g1 = new QGroupBox("Mouse On Graphics", PaintBox1);
  auto *grid = new QGridLayout(g1);
  grid->setSpacing(1);
  int n = 0;
  for (const auto &info : ModeCommands()) {
    // A mode that already has a box is skipped, so a mode listed twice in ModeCommands gets one
    // box and ModeBoxes never holds duplicates.
    if (ModeBoxes.count(info.box))
      continue;
    auto *c = new QCheckBox(ModeBoxCaption(info.box), g1);
    const MouseMode mode = info.box;
    // Checking a box tries to enter its mode; unchecking leaves the mode only when it is the
    // current one. All mode widgets and boxes are then resynced, which also unchecks the previous
    // mode's box, and the drawing is redrawn only when CheckModeBox reports it.
    connect(c, &QCheckBox::clicked, this, [this, mode](bool on) {
      common::Guarded(dialogs, [&] {
        bool redraw = false;
        if (on)
          redraw = CheckModeBox(ws, mode);
        else if (ws.Mouse.Mode == mode)
          UncheckModeBox(ws, mode);
        SyncViewModes(ws);
        SyncModeWidgets();
        SyncMaintenanceBoxes();
        if (redraw)
          DrawMolecule();
      });
    });
    ModeBoxes[mode] = c;
    // Three columns: box n goes to row n / 3, column n % 3, e.g. the fifth box (n = 4) lands at
    // row 1, column 1.
    grid->addWidget(c, n / 3, n % 3);
    ++n;
  }
  // The labels continue the same three-column run after the boxes, so their cells depend on how
  // many boxes were added.
  for (const char *t : {"nAFIX", "m", "n", "-->", "dist(A)", "error"}) {
    grid->addWidget(new QLabel(t, g1), n / 3, n % 3);
    ++n;
  }
  auto *edit1 = new QLabel("NONE", g1);
  grid->addWidget(edit1, n / 3, n % 3);
  g1->adjustSize();
  g1->hide();
  GroupBox1 = g1;

  auto *g2 = new QGroupBox("General Treatments", PaintBox1);
  auto *switches = new QGridLayout(g2);
  switches->setSpacing(1);
  // Each caption mirrors one view-switch menu action; pairs whose action has not been created are
  // skipped below.
  const std::pair<const char *, QAction *> items[] = {
      {"ShowLab", ShowLabels1},  {"Show Hs", ShowHAtoms1}, {"HideHLb", HideHatoms1},
      {"View Hs", SpotHAtoms},   {"ShowPks", ShowPeaks2},  {"HExpOn", ExpandHAtoms1},
      {"PkExpOn", ExpandPeaks1}, {"ShowCell", ShowCells2}};
  n = 0;
  for (const auto &[caption, action] : items) {
    if (!action)
      continue;
    auto *c = new QCheckBox(caption, g2);
    c->setChecked(action->isChecked());
    QAction *a = action;
    // A click triggers the menu action so its own handler runs, then the box takes the action's
    // state after the handler rather than the state the click gave it.
    connect(c, &QCheckBox::clicked, this, [a, c] {
      a->trigger();
      c->setChecked(a->isChecked());
    });
    // Toggling from the menu updates the box too; setChecked emits no clicked signal, so this does
    // not trigger the action again.
    connect(a, &QAction::toggled, c, &QCheckBox::setChecked);
    // Two columns here: item n goes to row n / 2, column n % 2.
    switches->addWidget(c, n / 2, n % 2);
    ++n;
  }
  switches->addWidget(new QLabel("FontSize", g2), n / 2, n % 2);
  g2->adjustSize();
  g2->hide();
  GroupBox2 = g2;

  // "Maintenance Only" in the Options menu.
  QMenu *options = nullptr;
  // Finds an existing Options menu by its text with '&' mnemonic marks removed, so "&Options"
  // matches; with several matches the last wins, and a new menu is appended when none exists.
  for (QAction *a : menuBar()->actions())
    if (a->menu() && a->text().remove('&') == "Options")
      options = a->menu();
  if (!options)
    options = menuBar()->addMenu("Options");
  N24 = options->addAction("Maintenance Only", this, &TForm1::N24Click);
  N24->setShortcut(Qt::Key_F12);
}

// Checks the box of the current mouse mode and unchecks every other box; modes without a box are
// not touched.
void TForm1::SyncMaintenanceBoxes() {
  for (auto &[mode, box] : ModeBoxes)
    box->setChecked(ws.Mouse.Mode == mode);
}

void TForm1::ApplyButtonClick() {
  // Nothing is applied without at least one pick.
  if (ws.PickCount <= 0)
    return;
  common::Guarded(dialogs, [&] {
    // The group search works on the unturned view of the asymmetric unit.
    if (ws.Mouse.Mode == MouseMode::MoveGrp) {
      InitGraphics();
      DetectMaxMin();
    }
    // ApplyButton computes the result from the workspace and the current mode inputs;
    // RunApplyResult then carries it out on the window.
    RunApplyResult(orva::ApplyButton(ws, ModeApplyControls()));
  });
}

// Carries out an ApplyResult in a fixed order: messages, group move, parameter window, renames,
// next number, free variables, connections, view turns, redraws, duplication check and plane. The
// formula refresh and change notice come last and only when the apply ran; every other part is
// skipped when absent or false.
void TForm1::RunApplyResult(const ApplyResult &r) {
  for (const auto &m : r.messages)
    dialogs.Message(m);
  if (r.groupMove) {
    // The operator and shift are written before SpinEdit16Change reads them; reconnection and
    // redraw happen only when GroupMovePreview returns true.
    ws.SpaceGroup.Operator = r.groupMove->op;
    ws.SpaceGroup.Shift = r.groupMove->shift;
    SpinEdit16Change(ws);
    if (GroupMovePreview(ws)) {
      DetectConnection();
      DrawMolecule();
    }
  }
  if (r.showParamWindow && windows && windows->Form30) {
    TForm30 *f = windows->Form30.get();
    // Centres the parameter window on the main window, e.g. main x 100 and width 800 with a
    // 300-wide window gives 100 + 400 - 150 = 350.
    f->move(x() + width() / 2 - f->width() / 2, y() + height() / 2 - f->height() / 2);
    // With CheckBox1 checked, the new-FVAR fields are filled with defaults derived from the
    // current free-variable count.
    if (f->CheckBox1->isChecked()) {
      const NewFvarFields d = NewFvarDefaults(ws.FvarCount);
      f->Edit2->setText(common::ToQ(d.code));
      f->Edit3->setText(common::ToQ(d.number));
      f->Edit4->setText(common::ToQ(d.value));
    }
    f->ShowForSelection();
  }
  if (r.renames) {
    // The rename table is replaced, not merged, before RenameLabelsInModel reads it.
    ws.RenameTable = *r.renames;
    ws.SelectionMemory.reset(); // the rename table takes the grid the memory lives in
    const RenameResult rr = RenameLabelsInModel(ws);
    if (rr.Replaced)
      dialogs.Message(RenameNoticeMessage);
    if (!rr.ClassWide.empty())
      dialogs.Message(ClassWideRenameWarning(rr.ClassWide));
  }
  if (r.nextFirstNumber)
    SpinEdit21->setValue(*r.nextFirstNumber);
  if (r.fvarUpdate) {
    // Free variables are reassigned through the FVAR window's update when that window exists,
    // otherwise directly on the workspace.
    if (windows && windows->Form23)
      windows->Form23->Update1Click();
    else
      ReAssignFV1Click(ws);
  }
  if (r.detectConnection)
    DetectConnection();
  for (const ViewTurn &t : r.turns) {
    // The angle is set first because the turn handlers read ws.View.RotAngle; any axis other than
    // 'Z' turns about Y.
    ws.View.RotAngle = t.angle;
    if (t.axis == 'Z')
      RZClick();
    else
      RYClick();
  }
  // Zero or a negative count draws nothing here.
  for (int i = 0; i < r.redraws; ++i)
    DrawMolecule();
  if (r.duplicationCheck)
    DuplicationCheckClick();
  if (r.calcPlane && windows && windows->Form37) {
    windows->Form37->DefinePlaneClick();
    windows->Form37->show();
    windows->Form37->raise();
  }
  if (r.ran)
    ElemParamsClick(FormulaRequest::Refresh);
  SyncMaintenanceBoxes();
  if (r.ran)
    NotifyModelChanged();
}

// Runs one mode's apply on a single atom from the popup menu: enters the mode, makes that atom the
// only pick, applies, then restores the mode and returns to Rotate. Needs at least one pick.
void TForm1::OneAtomCommand(MouseMode box) {
  if (ws.PickCount < 1)
    return;
  common::Guarded(dialogs, [&] {
    // The atom the menu was opened on; the last entry only when none was recorded.
    std::array<int, 2> e = ws.PickList[ws.PickCount];
    // The popup atom is used only when its kind is 1 to 3 and its index lies within that kind's
    // displayed count; e.g. {2, 0} falls back to the last pick.
    if (PopupAtom[0] >= 1 && PopupAtom[0] <= 3 && PopupAtom[1] >= 1 &&
        PopupAtom[1] <= DisplayCount(ws, PopupAtom[0]))
      e = PopupAtom;
    // Cleared at once so a later command that did not come from a popup cannot reuse it.
    PopupAtom = {0, 0};
    if (CheckModeBox(ws, box)) {
      SyncModeWidgets();
      DrawMolecule();
    }
    // Zeroing the count before Pick makes the chosen atom the sole selection for the apply.
    ws.PickCount = 0;
    Pick(ws, e[0], e[1]);
    ApplyButtonClick();
    UncheckModeBox(ws, box);
    RestoreModeClick();
    ws.Mouse.Rotate = true; // the Rotate box again; its menu item and the panels stay
    SyncViewModes(ws);
    SyncModeWidgets();
    SyncMaintenanceBoxes();
  });
}

void TForm1::Center1Click() {
  OneAtomCommand(MouseMode::Center);
}

void TForm1::Adopt1Click() {
  OneAtomCommand(MouseMode::Adopt);
}

void TForm1::Delete1Click() {
  OneAtomCommand(MouseMode::Delete);
}

void TForm1::ShowHideClick() {
  // The caption holds the state: "Hide" means the panel is shown, so the click hides it and the
  // caption becomes "Show", and the reverse.
  const bool hide = ShowHide->text() != "Show";
  if (Panel5)
    Panel5->setVisible(!hide);
  ShowHide->setText(hide ? "Show" : "Hide");
  // The three re-pack and expand buttons follow the panel only while neither Expand nor Packing is
  // on; they are found by object name and any that do not exist are skipped.
  if (!ws.Switches.Expand && !ws.Switches.Packing)
    for (const char *name : {"RePck1", "ReExp1", "Remove1"})
      if (auto *b = findChild<QWidget *>(name))
        b->setEnabled(!hide);
  PlaceModeIndicators();
  if (ws.AsymAtomCount > 0) {
    DrawMolecule();
    DrawMolecule();
  }
}

// Toggles the two maintenance boxes behind a check: the access name read from the startup
// directory must be non-empty and must match the file the user picks. Any failed step returns
// silently.
void TForm1::N24Click() {
  common::Guarded(dialogs, [&] {
    // No access name is configured in this installation: no file can pass the lock.
    const std::string accessName = ReadMaintenanceAccessName(ws.Paths.StartupDir);
    if (accessName.empty())
      return;
    const auto chosen = dialogs.OpenFile("Maintenance Only", ws.Paths.WorkDir, "");
    if (!chosen)
      return;
    if (!MaintenanceNameMatches(*chosen, accessName))
      return;
    // If either box is visible both are hidden and nothing is shown, so showing them again needs a
    // fresh check.
    if (GroupBox1->isVisible() || GroupBox2->isVisible()) {
      GroupBox1->hide();
      GroupBox2->hide();
      return;
    }
    SyncMaintenanceBoxes();
    GroupBox1->move(5, 5);
    GroupBox1->show();
    GroupBox1->raise();
    // GroupBox2 sits 10 pixels right of GroupBox1's width, e.g. a 200-wide first box puts the
    // second at x 210.
    GroupBox2->move(GroupBox1->width() + 10, 5);
    GroupBox2->show();
    GroupBox2->raise();
  });
}

void TForm1::MVUpdateClick() {
  common::Guarded(dialogs, [&] {
    // Commits the pending group move; the drawing is redrawn only when something changed, and any
    // message follows.
    const GroupMoveCommand c = CommitGroupMove(ws);
    if (c.changed)
      DrawMolecule();
    if (!c.message.empty())
      dialogs.Message(c.message);
  });
}

void TForm1::UndoMoveClick() {
  common::Guarded(dialogs, [&] {
    const GroupMoveCommand c = UndoGroupMove(ws);
    // Unlike the commit, an undo that changed something also recomputes connections before the
    // redraw.
    if (c.changed) {
      DetectConnection();
      DrawMolecule();
    }
    if (!c.message.empty())
      dialogs.Message(c.message);
  });
}

// Moves peaks near the model only when there are peaks and no applied units; with applied units a
// message is shown and nothing else happens. Without peaks the call still reconnects and redraws.
void TForm1::MovePksClick() {
  common::Guarded(dialogs, [&] {
    if (ws.PeakCount > 0) {
      if (ws.AppliedUnitCount != 0) {
        dialogs.Message(kExpandedPeaks);
        return;
      }
      // Graphics are reset and extents recomputed before the peaks are moved, as for the group
      // search in ApplyButtonClick.
      InitGraphics();
      DetectMaxMin();
      MovePeaksNearModel(ws);
    }
    DetectConnection();
    DrawMolecule();
  });
}

} // namespace orva
