// The main window's editing: picking, the mouse modes and their menu, the Rotate drag, Apply.
#include "orva/view/ui/main_window.h"

#include "orva/app/ui/windows.h"
#include "orva/editing/ui/atom_editor_window.h"
#include "orva/editing/ui/plane_window.h"
#include "orva/view/ui/distances_angles_window.h"

#include "common/number_text.h"
#include "common/ui/guarded.h"
#include "common/ui/qt_dialogs.h"
#include "orva/editing/mouse_modes.h"
#include "orva/editing/selection.h"
#include "orva/view/geometry.h"
#include "orva/view/ui/paint_box.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace orva {
namespace {

// Left and right map directly; every other button counts as Middle.
MouseButton ButtonOf(Qt::MouseButton b) {
  return b == Qt::LeftButton    ? MouseButton::Left
         : b == Qt::RightButton ? MouseButton::Right
                                : MouseButton::Middle;
}

PickModifiers ModsOf(Qt::KeyboardModifiers m) {
  // Shift, Alt and Control, in the order PickModifiers is aggregate-initialised.
  return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier),
          m.testFlag(Qt::ControlModifier)};
}

QSpinBox *Spin(QWidget *parent, int min, int max, int value, const char *tip) {
  auto *s = new QSpinBox(parent);
  s->setRange(min, max);
  s->setValue(value);
  s->setToolTip(tip);
  return s;
}

QLineEdit *LineEdit(QWidget *parent, const char *text, const char *tip, int width) {
  auto *e = new QLineEdit(text, parent);
  e->setToolTip(tip);
  e->setFixedWidth(width);
  return e;
}

} // namespace

// Builds the mode menu from ModeCommands, the two mode indicators, the hidden mode-input bar, the
// work panel's editing buttons and Formula/Cell, then routes the drawing's mouse events here and
// syncs every mode widget with ws.Mouse.
void TForm1::BuildEditingUi() {
  // The mode menu with its check marks; "Rotate" first, as the program starts in it.
  PopupMenu3 = new QMenu(this);
  Rotate1 = PopupMenu3->addAction("Rotate", this, &TForm1::Rotate1Click);
  Rotate1->setCheckable(true);
  PopupMenu3->addSeparator();
  for (const auto &info : ModeCommands()) {
    QAction *a = PopupMenu3->addAction(info.caption);
    a->setObjectName(info.item);
    a->setCheckable(true);
    const ModeCommand c = info.command;
    // Each mode action forwards its command by value; PopupMenu3Items keeps the action so
    // SyncModeWidgets can move the check mark.
    connect(a, &QAction::triggered, this, [this, c] { ModeCommandClick(c); });
    PopupMenu3Items[c] = a;
  }

  // The two indicators at the top right of the drawing.
  Panel2 = new QPushButton("Mouse Rotation", PaintBox1);
  Panel3 = new QPushButton(PaintBox1);
  for (QPushButton *p : {Panel2, Panel3})
    p->setFocusPolicy(Qt::NoFocus);
  connect(Panel2, &QPushButton::pressed, this, &TForm1::Panel2MouseDown);
  connect(Panel3, &QPushButton::pressed, this, &TForm1::Panel3MouseDown);

  // The mode inputs on the drawing area, hidden until a mode shows them.
  ModeInputsBar = new QWidget(PaintBox1);
  auto *bar = new QHBoxLayout(ModeInputsBar);
  bar->setContentsMargins(2, 2, 2, 2);
  // Ranges and defaults: element 1..5 until ElementPickerRange resets it, first number 1..500, m
  // 1..16 from 4, n 1..9 from 3, error "0.03", PART 0..100.
  SpinEdit20 = Spin(ModeInputsBar, 1, 5, 1, "element");
  Edit5 = LineEdit(ModeInputsBar, "Atm", "element symbol", 40);
  // SpinEdit20Change fills Edit5 from the element table, so it is not typed into.
  Edit5->setReadOnly(true);
  Edit6 = LineEdit(ModeInputsBar, "", "atoms of the element", 40);
  SpinEdit21 = Spin(ModeInputsBar, 1, 500, 1, "first number");
  CheckBox37 = new QCheckBox("ABC", ModeInputsBar);
  SpinEdit22 = Spin(ModeInputsBar, 1, 16, 4, "m");
  SpinEdit23 = Spin(ModeInputsBar, 1, 9, 3, "n");
  Edit9 = LineEdit(ModeInputsBar, "", "dist(A)", 60);
  Edit10 = LineEdit(ModeInputsBar, "0.03", "error", 50);
  SpinEdit24 = Spin(ModeInputsBar, 0, 100, 0, "PART");
  for (QWidget *w :
       std::initializer_list<QWidget *>{SpinEdit20, Edit5, Edit6, SpinEdit21, CheckBox37,
                                        SpinEdit22, SpinEdit23, Edit9, Edit10, SpinEdit24}) {
    bar->addWidget(w);
    // Each stays hidden until ModeCommandClick shows the ones its mode asks for.
    w->hide();
  }
  connect(SpinEdit20, &QSpinBox::valueChanged, this, &TForm1::SpinEdit20Change);

  // The work panel's editing buttons: the action row, then Align Vector and DispBond.
  QWidget *panel = Panel5 ? Panel5 : PaintBox1;
  auto *box = new QWidget(panel);
  auto *grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  ApplyButton = new QPushButton("Apply", box);
  ClearButton = new QPushButton("ClearSel", box);
  ReSelect = new QPushButton("ReSelect", box);
  ReverseSelect = new QPushButton("RvrsSlct", box);
  InitGBttns1 = new QPushButton("InitGrph", box);
  int column = 0;
  for (QPushButton *b : {ApplyButton, ClearButton, ReSelect, ReverseSelect, InitGBttns1}) {
    b->setFocusPolicy(Qt::NoFocus);
    // The five buttons fill row 0, columns 0 to 4; the Align Vector row spans those five columns
    // in row 1.
    grid->addWidget(b, 0, column++);
  }
  // Axis 1..3 and sense 0 or 1 feed ModeApplyControls; SpinEdit30Change and SpinEdit31Change keep
  // the labels in step.
  SpinEdit30 = Spin(box, 1, 3, 1, "axis");
  Label8 = new QLabel("X axis", box);
  SpinEdit31 = Spin(box, 0, 1, 1, "sense");
  Label9 = new QLabel("Positive", box);
  DispBond = new QCheckBox("DispBond", box);
  auto *row = new QHBoxLayout;
  row->addWidget(new QLabel("Algn Vctr", box));
  for (QWidget *w :
       std::initializer_list<QWidget *>{SpinEdit30, Label8, SpinEdit31, Label9, DispBond})
    row->addWidget(w);
  grid->addLayout(row, 1, 0, 1, 5);
  if (panel->layout())
    panel->layout()->addWidget(box);
  panel->adjustSize();
  connect(ApplyButton, &QPushButton::clicked, this, &TForm1::ApplyButtonClick);
  connect(ClearButton, &QPushButton::clicked, this, &TForm1::ClearButtonClick);
  connect(ReSelect, &QPushButton::clicked, this, &TForm1::ReSelectClick);
  connect(ReverseSelect, &QPushButton::clicked, this, &TForm1::ReverseSelectClick);
  connect(InitGBttns1, &QPushButton::clicked, this, &TForm1::InitGBttns1Click);
  connect(SpinEdit30, &QSpinBox::valueChanged, this, &TForm1::SpinEdit30Change);
  connect(SpinEdit31, &QSpinBox::valueChanged, this, &TForm1::SpinEdit31Change);
  connect(DispBond, &QCheckBox::clicked, this, &TForm1::DispBondClick);

  // "Formula/Cell" in the Params menu.
  QMenu *params = nullptr;
  // The same menu lookup by stripped text as for Options; the last match wins.
  for (QAction *a : menuBar()->actions())
    if (a->menu() && a->text().remove('&') == "Params")
      params = a->menu();
  if (!params)
    params = menuBar()->addMenu("Params");
  CellParams1 = params->addAction("Formula/Cell", this, &TForm1::CellParams1Click);

  // Mouse events of the drawing; the double click and resizes come through the filter.
  PaintBox1->onMouseDown = [this](QMouseEvent *e) {
    PaintBox1MouseDown(ButtonOf(e->button()), ModsOf(e->modifiers()), e->position().x(),
                       e->position().y());
  };
  PaintBox1->onMouseMove = [this](QMouseEvent *e) {
    PaintBox1MouseMove(e->position().x(), e->position().y());
  };
  PaintBox1->onMouseUp = [this](QMouseEvent *) { PaintBox1MouseUp(); };
  // Double clicks and resizes of the drawing reach eventFilter.
  PaintBox1->installEventFilter(this);
  if (Panel5)
    Panel5->installEventFilter(this); // the indicators sit below the work panel
  SyncViewModes(ws);
  SyncModeWidgets();
}

// A double click on the drawing is consumed whether or not the drawing is enabled, so it never
// reaches the paint box itself; drawing resizes and the work panel's show, hide, move and resize
// reposition the overlays and are then passed on.
bool TForm1::eventFilter(QObject *watched, QEvent *event) {
  if (watched == PaintBox1) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      auto *e = static_cast<QMouseEvent *>(event);
      if (PaintBox1->isEnabled())
        PaintBox1DblClick(ButtonOf(e->button()), ModsOf(e->modifiers()), e->position().x(),
                          e->position().y());
      return true;
    }
    if (event->type() == QEvent::Resize)
      PlaceModeIndicators();
  } else if (watched == Panel5 &&
             (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
              event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    PlaceModeIndicators();
  }
  return QMainWindow::eventFilter(watched, event);
}

// Lays out the overlays on the drawing: the mode-input bar at the top left, the two indicators and
// Hide/Show at the top right below the work panel, moving the indicators below the bar where the
// two would overlap.
void TForm1::PlaceModeIndicators() {
  if (!Panel2)
    return;
  // Below the work panel at the right edge, so neither covers the other.
  const int w = PaintBox1->width();
  const bool panel = Panel5 && Panel5->isVisible();
  // E.g. a visible panel at y 10 with height 200 puts the indicators at y 212; without a visible
  // panel they sit at 0.
  const int top = panel ? Panel5->y() + Panel5->height() + 2 : 0;
  // The inputs of a mouse mode at the top left, or below the work panel where it reaches there.
  bool inputs = false;
  for (QWidget *c : ModeInputsBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    inputs = inputs || !c->isHidden();
  ModeInputsBar->adjustSize();
  // The bar drops below the panel only when it is in use, the panel is visible and the panel's
  // left edge lies within the bar's width; otherwise it stays at y 0.
  const int inputsTop = inputs && panel && Panel5->x() < ModeInputsBar->width() ? top : 0;
  ModeInputsBar->move(0, inputsTop);
  // Right-aligns both indicators 2 pixels from the drawing's edge at height y, and puts Hide/Show
  // 4 pixels left of the leftmost indicator.
  auto place = [&](int y) {
    for (QPushButton *p : {Panel2, Panel3}) {
      p->adjustSize();
      p->move(w - p->width() - 2, y);
    }
    if (ShowHide) {
      ShowHide->adjustSize();
      ShowHide->move(std::min(Panel2->x(), Panel3->x()) - ShowHide->width() - 4, y);
    }
  };
  place(top);
  const int left = ShowHide ? ShowHide->x() : std::min(Panel2->x(), Panel3->x());
  // When the bar reaches past the leftmost overlay and its bottom is below the indicators' top,
  // the row moves 2 pixels below the bar, e.g. bar at 0 with height 30 gives y 32.
  if (inputs && ModeInputsBar->x() + ModeInputsBar->width() > left &&
      inputsTop + ModeInputsBar->height() > top)
    place(inputsTop + ModeInputsBar->height() + 2); // and the indicators below the inputs
  // The work panel takes the drawing's background: its captions take the label colour.
  const int c = ws.Graphics.Colors[5];
  // The colour is packed with red in the low byte, then green, then blue, e.g. 0x00FF00 gives
  // green 255; with colours 5 and 1 both zero the box keeps its palette.
  if (c != 0 || ws.Graphics.Colors[1] != 0) {
    QWidget *box = ApplyButton->parentWidget();
    QPalette pal = box->palette();
    pal.setColor(QPalette::WindowText, QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255));
    box->setPalette(pal);
  }
}

// Every widget that mirrors ws.Mouse follows it.
void TForm1::SyncModeWidgets() {
  const MouseModeState &m = ws.Mouse;
  Rotate1->setChecked(m.Rotate1);
  for (auto &[c, a] : PopupMenu3Items)
    a->setChecked(m.Checked == c);
  Panel2->setVisible(m.Panel2Visible);
  Panel3->setText(common::ToQ(m.Panel3Text));
  Panel3->setVisible(m.Panel3Visible);
  // While "Rotate" is on the mouse turns the molecule instead of the rotation track bars.
  for (QSlider *t : {TrackBar1, TrackBar2, TrackBar3})
    if (t)
      t->setEnabled(!m.Rotate);
  PlaceModeIndicators();
}

// Runs the command on the workspace, then applies its effects: shows exactly the inputs the mode
// asks for, may uncheck ABC, hide the distance and atom-editor windows, refill the plane list and
// open the work panel, and redraws once if the mode changed plus twice more for redrawTwice.
void TForm1::ModeCommandClick(ModeCommand command) {
  common::Guarded(dialogs, [&] {
    const MouseMode before = ws.Mouse.Mode;
    const ModeCommandEffects fx = RunModeCommand(ws, command);
    const ModeInputs &in = fx.inputs;
    SpinEdit20->setVisible(in.SpinEdit20);
    Edit5->setVisible(in.Edit5);
    Edit6->setVisible(in.Edit6);
    SpinEdit21->setVisible(in.SpinEdit21);
    CheckBox37->setVisible(in.CheckBox37);
    SpinEdit22->setVisible(in.SpinEdit22);
    SpinEdit23->setVisible(in.SpinEdit23);
    Edit9->setVisible(in.Edit9);
    Edit10->setVisible(in.Edit10);
    SpinEdit24->setVisible(in.SpinEdit24);
    if (fx.uncheckAbc)
      CheckBox37->setChecked(false);
    if (fx.hideForm16 && windows) {
      if (windows->Form16)
        windows->Form16->hide();
      if (windows->Form24)
        windows->Form24->hide();
    }
    if (fx.fillPlaneGrid && windows && windows->Form37)
      windows->Form37->FillAtomList();
    // For Renumber and Name the element fields are refreshed so Edit5 and Edit6 match the spinner
    // as the inputs appear.
    if (ws.Mouse.Mode == MouseMode::Renumber || ws.Mouse.Mode == MouseMode::Name)
      SpinEdit20Change();
    SyncModeWidgets();
    // The panel is opened only when the Apply button it holds is not visible.
    if (fx.openPanel5 && Panel5 && !ApplyButton->isVisible())
      Panel5->show();
    if (ws.Mouse.Mode != before)
      DrawMolecule();
    if (fx.redrawTwice) {
      DrawMolecule();
      DrawMolecule();
    }
  });
}

void TForm1::Rotate1Click() {
  // Toggles on the menu flag Rotate1, while a double click toggles on Rotate; both end in
  // SyncModeWidgets.
  if (ws.Mouse.Rotate1)
    LeaveRotate(ws);
  else
    EnterRotate(ws);
  SyncModeWidgets();
}

void TForm1::PaintBox1DblClick(MouseButton button, PickModifiers mods, double x, double y,
                               double turn) {
  // The second press of a double click is an ordinary press before the mode is toggled.
  PaintBox1MouseDown(button, mods, x, y, turn);
  // After the press is handled, the mode toggles on ws.Mouse.Rotate.
  if (ws.Mouse.Rotate)
    LeaveRotate(ws);
  else
    EnterRotate(ws);
  SyncModeWidgets();
}

void TForm1::Panel2MouseDown() {
  PopupMenu3->popup(Panel2->mapToGlobal(QPoint(0, Panel2->height())));
}

void TForm1::Panel3MouseDown() {
  PopupMenu3->popup(Panel3->mapToGlobal(QPoint(0, Panel3->height())));
}

PickControls TForm1::ModePickControls() const {
  PickControls c;
  // Depth slab 20 without SpinEdit11, threshold 0.0 without Edit8.
  c.depthSlab = SpinEdit11 ? SpinEdit11->value() : 20;
  // The threshold is read once per press, with "." whatever the locale.
  c.peakThreshold = Edit8 ? common::ParseDouble(common::FromQ(Edit8->text())) : 0.0;
  c.hfixM = SpinEdit22->value();
  c.renumberElement = SpinEdit20->value();
  return c;
}

ApplyControls TForm1::ModeApplyControls() const {
  ApplyControls c;
  c.hfixM = SpinEdit22->value();
  c.hfixN = SpinEdit23->value();
  c.dfixDistance = common::FromQ(Edit9->text());
  c.dfixEsd = common::FromQ(Edit10->text());
  c.element = SpinEdit20->value();
  c.prefix = common::FromQ(Edit5->text());
  c.firstNumber = SpinEdit21->value();
  c.letters = CheckBox37->isChecked();
  c.part = SpinEdit24->value();
  c.alignAxis = SpinEdit30->value();
  c.alignPositive = SpinEdit31->value() != 0;
  // The callback holds a pointer to this window's dialogs, so it is usable only while the window
  // exists.
  common::Dialogs *d = &dialogs;
  c.confirmDelete = [d](const std::string &question) { return d->Question(question); };
  return c;
}

// Picks through MouseDown with a distance function: screen distance when turn is 0, otherwise the
// turned distance within the depth slab. Then shows any message, redraws r.redraws times, opens
// the requested popup at the press point, and shows or hides the atom editor and distance table.
void TForm1::PaintBox1MouseDown(MouseButton button, PickModifiers mods, double x, double y,
                                double turn) {
  common::Guarded(dialogs, [&] {
    const PickControls controls = ModePickControls();
    const auto distance = [&](int k, int i) {
      return turn == 0 ? ScreenPickDistance(ws, k, i, x, y)
                       : TurnedPickDistance(ws, k, i, x, y, turn, controls.depthSlab);
    };
    const PressResult r = MouseDown(ws, button, mods, x, y, controls, distance);
    if (!r.message.empty())
      dialogs.Message(r.message);
    for (int i = 0; i < r.redraws; ++i)
      DrawMolecule();
    const QPoint anchor = PaintBox1->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y)));
    if (r.popup == PressResult::PopupMenu3)
      PopupMenu3->popup(anchor);
    if (r.popup == PressResult::PopupMenu2 && PopupMenu2)
      PopupMenu2->popup(anchor);
    if (r.popup == PressResult::PopupMenu1) {
      // The hit atom is stored for OneAtomCommand, which prefers it over the last pick.
      PopupAtom = {r.hitKind, r.hitIndex};
      PopupMenu1->popup(anchor);
    }
    // The Edit mode opens the one-atom editor on the picked atom, and closes it on a miss.
    if (windows && windows->Form24) {
      if (r.hideForm24)
        windows->Form24->hide();
      if (r.showForm24 && ws.PickCount > 0)
        windows->Form24->ShowAtom(ws.PickList[1][0], ws.PickList[1][1]);
    }
    // The Dist/Ang mode shows the neighbour table of the picked atom, and hides it on a miss.
    if (windows && windows->Form16) {
      if (r.hideForm16)
        windows->Form16->hide();
      if (r.showForm16 && ws.PickCount > 0)
        ShowDistAngTable(anchor);
    }
  });
}

// Acts only in Rotate mode with a button held; the step uses the offset since the last handled
// position, and the start point moves to the current one at the end, so each move handles only its
// new offset.
void TForm1::PaintBox1MouseMove(double x, double y) {
  if (!ws.Mouse.Rotate || !ws.MouseIsDown)
    return;
  DragInput in;
  in.buttonKind = ws.MouseButtonKind;
  in.axis = ws.View.MouseRotAxis;
  in.dx = ws.MouseDX = x - ws.View.MouseStartX;
  in.dy = ws.MouseDY = y - ws.View.MouseStartY;
  in.asymAtoms = ws.AsymAtomCount;
  in.displayed = ws.AtomCount + ws.HCount + ws.PeakCount;
  // Mouse speed comes from Sizes[10], or 24 when that is zero or negative.
  in.mouseSpeed = ws.Graphics.Sizes[10] > 0 ? ws.Graphics.Sizes[10] : 24;
  in.width = PaintBox1->width();
  if (TrackBar4)
    in.trackMax4 = TrackBar4->maximum();
  if (TrackBar5)
    in.trackMax5 = TrackBar5->maximum();
  if (TrackBar6)
    in.trackMax6 = TrackBar6->maximum();
  if (TrackBar7)
    in.trackMax7 = TrackBar7->maximum();
  if (TrackBar8)
    in.trackMax8 = TrackBar8->maximum();
  const DragStep st = ComputeDragStep(ws.View, in);
  // Axis 3 or a button kind other than 1 or 2 returns here before any state changes, leaving the
  // start point at its last value, so the offset keeps growing from it.
  if (in.axis == 3 || (in.buttonKind != 1 && in.buttonKind != 2))
    return;
  if (st.setsPause) {
    ws.View.DelayFactor1 = st.delayFactor1;
    ws.View.DelayFactor2 = st.delayFactor2;
    ws.View.RedrawPause = st.redrawPause;
  }
  auto move = [](QSlider *t, int delta) {
    // Absent track bars and zero deltas are skipped.
    if (t && delta != 0)
      t->setValue(t->value() + delta); // the track bar clamps to its range
  };
  switch (st.op) {
  case DragStep::RotateM:
    ws.View.RotAngle = st.rotAngle;
    ws.View.RotAngleM = st.rotAngleM;
    RotateMClick();
    break;
  case DragStep::RX:
    ws.View.RotAngle = st.rotAngle;
    RXClick();
    break;
  case DragStep::RZ:
    ws.View.RotAngle = st.rotAngle;
    RZClick();
    break;
  case DragStep::ShiftXY:
    move(TrackBar4, st.track4);
    move(TrackBar5, st.track5);
    DrawMolecule();
    break;
  case DragStep::Zoom:
    move(TrackBar7, st.track7);
    break;
  case DragStep::ShiftZ:
    move(TrackBar6, st.track6);
    DrawMolecule();
    break;
  case DragStep::Slab:
    move(TrackBar8, st.track8);
    break;
  case DragStep::None:
    break;
  }
  ws.View.MouseStartX = x;
  ws.View.MouseStartY = y;
}

void TForm1::PaintBox1MouseUp() {
  if (!ws.Mouse.Rotate)
    return;
  // Only releases in Rotate mode clear the button state; the rotation axis is reset to 0.
  ws.MouseIsDown = false;
  ws.View.MouseRotAxis = 0;
}

void TForm1::ClearButtonClick() {
  // Redraws only when ClearSelection reports a change.
  if (ClearSelection(ws))
    DrawMolecule();
}

void TForm1::SelMemClearClick() {
  ws.SelectionMemory.reset();
}

void TForm1::ReSelectClick() {
  common::Guarded(dialogs, [&] { orva::ReSelect(ws); });
  DrawMolecule();
}

void TForm1::ReverseSelectClick() {
  // Reversing needs at least one pick.
  if (ws.PickCount <= 0)
    return;
  ReverseSelection(ws);
  DrawMolecule();
}

void TForm1::RestoreModeClick() {
  common::Guarded(dialogs, [&] {
    const MouseMode before = ws.Mouse.Mode;
    RestoreMode(ws);
    SyncModeWidgets();
    if (ws.Mouse.Mode != before)
      DrawMolecule();
  });
}

// Resets modes and view switches, unchecks their menu marks, rebuilds graphics, extents and
// connections, redraws, hides every mode input, then syncs the mode widgets.
void TForm1::InitGBttns1Click() {
  common::Guarded(dialogs, [&] {
    ResetModes(ws);
    CheckBox37->setChecked(false);
    // The menu marks of the view switches that the reset turned off.
    for (QAction *a : {HideHatoms1, SpotHAtoms, ExpandHAtoms1, ExpandPeaks1, ShowCells2})
      if (a)
        a->setChecked(false);
    InitGraphics();
    DetectMaxMin();
    DetectConnection();
    DrawMolecule();
    for (QWidget *w :
         std::initializer_list<QWidget *>{SpinEdit24, SpinEdit20, Edit5, Edit6, SpinEdit21,
                                          CheckBox37, SpinEdit22, SpinEdit23, Edit9, Edit10})
      w->hide();
    SyncModeWidgets();
  });
}

void TForm1::SpinEdit20Change() {
  const int v = SpinEdit20->value();
  // Symbols are indexed from 1; a value outside 1 to size - 1 leaves Edit5 empty, e.g. a table of
  // size 3 allows 1 and 2.
  Edit5->setText(v >= 1 && v < static_cast<int>(ws.SfacSymbols.size())
                     ? common::ToQ(ws.SfacSymbols[v])
                     : QString());
  if (ws.Mouse.Mode != MouseMode::Renumber)
    return;
  int c = 0;
  // For "H" or "h" the count is the asymmetric hydrogen count; any other element is counted by
  // number over atoms 1 to AsymAtomCount.
  if (Edit5->text() == "H" || Edit5->text() == "h") {
    c = ws.AsymHCount;
  } else {
    for (int i = 1; i <= ws.AsymAtomCount; ++i)
      if (ws.AtomElem[i] == v)
        ++c;
  }
  Edit6->setText(QString::number(c));
  // The first number may lie above the count (C50 after C1 to C26): a cap would turn it into
  // a label that is taken; Renumber refuses taken labels itself.
  SpinEdit21->setRange(1, 500);
  SpinEdit21->setValue(1);
}

void TForm1::ElementPickerRange(int max) {
  // A max below 1 still gives the range 1 to 1; the value resets to 1 and the fields refresh.
  SpinEdit20->setRange(1, std::max(1, max));
  SpinEdit20->setValue(1);
  SpinEdit20Change();
}

void TForm1::SpinEdit30Change() {
  const char *axes[] = {"", "X axis", "Y axis", "Z axis"};
  // The spinner value is clamped to 1..3 before indexing, e.g. 3 gives "Z axis".
  ws.Modes.Label8 = axes[std::clamp(SpinEdit30->value(), 1, 3)];
  Label8->setText(common::ToQ(ws.Modes.Label8));
}

void TForm1::SpinEdit31Change() {
  ws.Modes.Label9 = SpinEdit31->value() == 0 ? "Negative" : "Positive";
  Label9->setText(common::ToQ(ws.Modes.Label9));
}

void TForm1::DispBondClick() {
  // Checking DispBond is refused with a message while all four distance-atom fields are 0;
  // ws.Modes.DispBond then follows the box's final state.
  if (DispBond->isChecked() && ws.DistAtom1Set == 0 && ws.DistAtom1Index == 0 &&
      ws.DistAtom2Set == 0 && ws.DistAtom2Index == 0) {
    DispBond->setChecked(false);
    dialogs.Message("You should select the two atoms using \"Distance\"!");
  }
  ws.Modes.DispBond = DispBond->isChecked();
}

} // namespace orva
