// The main window's view: layout, drawing, bonds and the view switches.
#include "common/number_text.h"
#include "common/ui/clamping_spin_box.h"
#include "common/ui/flow_layout.h"
#include "common/ui/guarded.h"
#include "common/ui/image_canvas.h"
#include "common/ui/qt_dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/view/bonds.h"
#include "orva/view/navigation.h"
#include "orva/view/renderer.h"
#include "orva/view/ui/distance_list_window.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/packing_range_window.h"
#include "orva/view/ui/paint_box.h"
#include "orva/view/unit_cell.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace orva {

namespace {

// The range is set before the value, so that for example a zoom of 100 is not clamped by the spin
// box's default maximum of 99.
QSpinBox *Spinner(QSpinBox *s, int lo, int hi, int value, const char *tip) {
  s->setRange(lo, hi);
  s->setValue(value);
  s->setToolTip(tip);
  s->setFixedWidth(64);
  return s;
}

// Same setup for a new plain spin box.
QSpinBox *Spinner(QWidget *parent, int lo, int hi, int value, const char *tip) {
  return Spinner(new QSpinBox(parent), lo, hi, value, tip);
}

// Sliders start hidden; SetNavigationRowVisible shows them.
QSlider *TrackBar(QWidget *parent, int lo, int hi, int value, const char *tip) {
  auto *t = new QSlider(Qt::Horizontal, parent);
  t->setRange(lo, hi);
  t->setValue(value);
  t->setToolTip(tip);
  t->setAutoFillBackground(true);
  t->hide();
  return t;
}

// The item starts checked from the given flag; a shortcut is set only when a key is given.
QAction *Switch(QMenu *menu, const char *caption, bool checked, QKeySequence key = {}) {
  QAction *a = menu->addAction(caption);
  a->setCheckable(true);
  a->setChecked(checked);
  if (!key.isEmpty())
    a->setShortcut(key);
  return a;
}

void SetBackground(QWidget *w, int platformColor) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, common::ToQColor(platformColor));
  w->setPalette(p);
  // Without auto-fill the widget does not paint its Window colour, so the palette change would not
  // show.
  w->setAutoFillBackground(true);
}

} // namespace

// Returns the first menu on the bar whose text equals the title exactly, ampersands included;
// otherwise it appends a new menu at the end of the bar. It never returns null.
QMenu *TForm1::MenuNamed(const QString &title) {
  for (QAction *a : menuBar()->actions())
    if (a->menu() && a->text() == title)
      return a->menu();
  return menuBar()->addMenu(title);
}

void TForm1::BuildViewUi() {
  QWidget *area = PaintBox1;
  // Navigation row along the bottom edge of the drawing area.
  // The zoom's limit follows the structure: a typed zoom beyond it takes the limit.
  SpinEdit1 = Spinner(new common::ClampingSpinBox(area), 0, 300, 100, "Zoom");
  SpinEdit2 = Spinner(area, -360, 360, 0, "Rotation about X");
  SpinEdit3 = Spinner(area, -360, 360, 0, "Rotation about Y");
  SpinEdit4 = Spinner(area, -360, 360, 0, "Rotation about Z");
  SpinEdit11 = Spinner(area, 1, 100, 20, "Depth slab");
  SpinEdit8 = Spinner(area, -1000, 1000, 0, "Shift along X");
  SpinEdit9 = Spinner(area, -1000, 1000, 0, "Shift along Y");
  SpinEdit10 = Spinner(area, -1000, 1000, 0, "Shift along Z");
  SpinEdit32 = Spinner(area, 1, 300, 100, "Shift speed");
  // The sliders cover narrower ranges than the spinners: zoom 0 to 200 against 0 to 300, turns of
  // 180 against 360 degrees, shifts of 200 against 1000.
  TrackBar7 = TrackBar(area, 0, 200, 100, "Zoom");
  TrackBar1 = TrackBar(area, -180, 180, 0, "Rotation about X");
  TrackBar2 = TrackBar(area, -180, 180, 0, "Rotation about Y");
  TrackBar3 = TrackBar(area, -180, 180, 0, "Rotation about Z");
  TrackBar8 = TrackBar(area, 1, 100, 10, "Depth slab");
  TrackBar4 = TrackBar(area, -200, 200, 0, "Shift along X");
  TrackBar5 = TrackBar(area, -200, 200, 0, "Shift along Y");
  TrackBar6 = TrackBar(area, -200, 200, 0, "Shift along Z");
  // Connects any signal of a control to a member handler, run through common::Guarded with the
  // dialogs.
  auto on = [this](auto *control, auto signal, void (TForm1::*slot)()) {
    connect(control, signal, this,
            [this, slot] { common::Guarded(dialogs, [&] { (this->*slot)(); }); });
  };
  on(SpinEdit1, &QSpinBox::valueChanged, &TForm1::SpinEdit1Change);
  on(TrackBar7, &QSlider::valueChanged, &TForm1::TrackBar7Change);
  on(SpinEdit2, &QSpinBox::valueChanged, &TForm1::SpinX);
  on(SpinEdit3, &QSpinBox::valueChanged, &TForm1::SpinY);
  on(SpinEdit4, &QSpinBox::valueChanged, &TForm1::SpinZ);
  on(TrackBar1, &QSlider::valueChanged, &TForm1::RotateX);
  on(TrackBar2, &QSlider::valueChanged, &TForm1::RotateY);
  on(TrackBar3, &QSlider::valueChanged, &TForm1::RotateZ);
  on(TrackBar4, &QSlider::valueChanged, &TForm1::TrackBar4Change);
  on(TrackBar5, &QSlider::valueChanged, &TForm1::TrackBar5Change);
  on(TrackBar6, &QSlider::valueChanged, &TForm1::TrackBar6Change);
  on(SpinEdit8, &QSpinBox::valueChanged, &TForm1::SpinEdit8Change);
  // The shift speed also runs the X shift handler, so changing the speed takes an X step with the
  // current SpinEdit8 value.
  on(SpinEdit32, &QSpinBox::valueChanged, &TForm1::SpinEdit8Change);
  on(SpinEdit9, &QSpinBox::valueChanged, &TForm1::SpinEdit9Change);
  on(SpinEdit10, &QSpinBox::valueChanged, &TForm1::SpinEdit10Change);
  on(SpinEdit11, &QSpinBox::valueChanged, &TForm1::SpinEdit11Change);
  on(TrackBar8, &QSlider::valueChanged, &TForm1::TrackBar8Change);

  // Thresholds panel, hidden until "Bonds/Peaks Thresholds" shows it.
  Panel4 = new QWidget(area);
  auto *t = new QGridLayout(Panel4);
  t->setContentsMargins(4, 2, 4, 2);
  t->setHorizontalSpacing(4);
  t->setVerticalSpacing(2);
  SpinEdit5 = Spinner(Panel4, 1, 20, 11, "Bond factor in tenths (atoms)");
  SpinEdit7 = Spinner(Panel4, 1, 20, 11, "Bond factor in tenths (peaks)");
  // The four digit spinners are combined by PeakThresholdValue into one threshold, which Edit8
  // shows.
  SpinEdit6 = Spinner(Panel4, 0, 100, 0, "Peak threshold: tens");
  SpinEdit27 = Spinner(Panel4, 0, 9, 0, "Peak threshold: units");
  SpinEdit28 = Spinner(Panel4, 0, 9, 0, "Peak threshold: tenths");
  SpinEdit29 = Spinner(Panel4, 0, 9, 0, "Peak threshold: hundredths");
  for (QSpinBox *s : {SpinEdit5, SpinEdit7, SpinEdit6, SpinEdit27, SpinEdit28, SpinEdit29})
    s->setFixedWidth(48);
  Edit8 = new QLineEdit("0.0", Panel4);
  Edit8->setReadOnly(true);
  Edit8->setFixedWidth(56);
  t->addWidget(new QLabel("BndThr", Panel4), 0, 0);
  t->addWidget(SpinEdit5, 0, 1);
  t->addWidget(new QLabel("PkBThr", Panel4), 0, 2);
  t->addWidget(SpinEdit7, 0, 3);
  t->addWidget(new QLabel("PksThr", Panel4), 0, 4);
  t->addWidget(Edit8, 0, 5);
  int column = 0;
  for (QSpinBox *s : {SpinEdit6, SpinEdit27, SpinEdit28, SpinEdit29})
    t->addWidget(s, 1, column++);
  t->addWidget(new QLabel("(e/A3)", Panel4), 1, 4);
  Panel4->adjustSize();
  Panel4->hide();
  on(SpinEdit5, &QSpinBox::valueChanged, &TForm1::SpinEdit5Change);
  on(SpinEdit7, &QSpinBox::valueChanged, &TForm1::SpinEdit7Change);
  // All four digit spinners share one handler.
  for (QSpinBox *s : {SpinEdit6, SpinEdit27, SpinEdit28, SpinEdit29})
    on(s, &QSpinBox::valueChanged, &TForm1::SpinEdit6Change);

  // Action panel: drawing widths and label size; shown from the first reset of the view.
  Panel5 = new QWidget(area);
  // Its boxes wrap to further rows where a narrow window has no room for one row.
  auto *a = new common::FlowLayout(Panel5, 6);
  a->setContentsMargins(4, 2, 4, 2);
  SpinButton1Up = new QToolButton(Panel5);
  SpinButton1Up->setArrowType(Qt::UpArrow);
  SpinButton1Up->setToolTip("Thicker lines and larger balls");
  SpinButton1Down = new QToolButton(Panel5);
  SpinButton1Down->setArrowType(Qt::DownArrow);
  SpinButton1Down->setToolTip("Thinner lines and smaller balls");
  SpinEdit26 = Spinner(Panel5, 1, 50, 6, "Label size");
  a->addWidget(SpinButton1Up);
  a->addWidget(SpinButton1Down);
  a->addWidget(SpinEdit26);
  Panel5->adjustSize();
  Panel5->hide();
  connect(SpinButton1Up, &QToolButton::clicked, this,
          [this] { common::Guarded(dialogs, [&] { SpinButton1UpClick(); }); });
  connect(SpinButton1Down, &QToolButton::clicked, this,
          [this] { common::Guarded(dialogs, [&] { SpinButton1DownClick(); }); });
  // The label size spinner only triggers a redraw; ViewRenderOptions reads its value during the
  // drawing.
  on(SpinEdit26, &QSpinBox::valueChanged, &TForm1::SpinEdit25Change);

  // Menus.
  auto item = [this](QAction *action, void (TForm1::*slot)()) {
    connect(action, &QAction::triggered, this,
            [this, slot] { common::Guarded(dialogs, [&] { (this->*slot)(); }); });
  };
  QMenu *params = MenuNamed("Params");
  ShowDistances1 = params->addAction("Show Distances");
  item(ShowDistances1, &TForm1::ShowDistances1Click);
  ViewMenu = MenuNamed("View");
  const ViewSwitches &sw = ws.Switches;
  // Each switch starts with the model's flag as it stands when the menu is built.
  ShowLabels1 = Switch(ViewMenu, "Show Labels", sw.ShowLab);
  ShowHAtoms1 = Switch(ViewMenu, "Show H Atoms", sw.ShowHs);
  HideHatoms1 = Switch(ViewMenu, "Hide H Labels", sw.HideHLb);
  SpotHAtoms = Switch(ViewMenu, "Spot H Atoms", sw.ViewHs);
  ShowPeaks2 = Switch(ViewMenu, "Show Peaks", sw.ShowPks);
  ExpandHAtoms1 = Switch(ViewMenu, "Expand H Atoms", sw.HExpOn);
  ExpandPeaks1 = Switch(ViewMenu, "Expand Peaks", sw.PkExpOn);
  ShowCells2 = Switch(ViewMenu, "Show Cells", sw.ShowCell, QKeySequence("Ctrl+Z"));
  ViewMenu->addSeparator();
  // Starts as Numerical Positions checked and Tracking Bars unchecked, which matches visible
  // spinners and hidden sliders.
  NumericalPositions1 = Switch(ViewMenu, "Numerical Positions", true, QKeySequence("Ctrl+N"));
  TrackingBars1 = Switch(ViewMenu, "Tracking Bars", false, QKeySequence("Ctrl+B"));
  Thresholds1 = Switch(ViewMenu, "Bonds/Peaks Thresholds", false, QKeySequence(Qt::Key_F2));
  InitializeView1 = ViewMenu->addAction("Initialize View Items");
  InitializeView1->setShortcut(QKeySequence(Qt::Key_F1));
  item(ShowLabels1, &TForm1::ShowLabels1Click);
  item(ShowHAtoms1, &TForm1::ShowHAtoms1Click);
  item(HideHatoms1, &TForm1::HideHatoms1Click);
  item(SpotHAtoms, &TForm1::SpotHAtomsClick);
  item(ShowPeaks2, &TForm1::ShowPeaks2Click);
  item(ExpandHAtoms1, &TForm1::ExpandHAtoms1Click);
  item(ExpandPeaks1, &TForm1::ExpandPeaks1Click);
  item(ShowCells2, &TForm1::ShowCells2Click);
  item(NumericalPositions1, &TForm1::NumericalPositions1Click);
  item(TrackingBars1, &TForm1::TrackingBars1Click);
  item(Thresholds1, &TForm1::Thresholds1Click);
  item(InitializeView1, &TForm1::InitializeView1Click);

  // A burst of resize events is laid out once.
  PaintBox1->onResize = [this] {
    // A burst of resizes sets the flag once and posts one zero-time call, which runs FormResize
    // after the pending events. The flag is cleared before FormResize, so a resize during it
    // schedules another run.
    if (resizePending_)
      return;
    resizePending_ = true;
    QTimer::singleShot(0, this, [this] {
      resizePending_ = false;
      common::Guarded(dialogs, [&] { FormResize(); });
    });
  };
  // Places the controls for the drawing's starting size.
  LayoutViewControls();
}

// ---- Drawing ----

RenderOptions TForm1::ViewRenderOptions() const {
  // Reads the depth slab, label size and peak threshold from the spinners at the moment of
  // drawing.
  RenderOptions o;
  o.DepthSlab = SpinEdit11->value();
  o.LabelSize = SpinEdit26->value();
  o.PeakThreshold = PeakThresholdValue(SpinEdit6->value(), SpinEdit27->value(), SpinEdit28->value(),
                                       SpinEdit29->value());
  return o;
}

void TForm1::DrawMolecule() {
  // A squeezed surface shows nothing, and its zero paint scale would collapse the picture.
  if (!PaintBox1->HasArea())
    return;
  // The restraint picture or the stereo pair replaces the normal drawing when one of them is
  // active.
  if (!DrawSpecialPicture()) {
    PaintBox1->SyncCanvasSize();
    orva::DrawMolecule(ws, PaintBox1->Canvas(), ViewRenderOptions());
    PaintBox1->Present();
    PaintBox1->setVisible(true);
  }
  // Counts the redraws that got past the area check.
  ++RedrawCount;
}

void TForm1::UnitCellClick() {
  orva::UnitCellClick(ws);
  if (windows && windows->Form14)
    windows->Form14->Refill(); // the new default packing range
  // Refreshes the space-group controls after the unit-cell code has run.
  RefreshSpaceGroupControls(); // the reader may have chosen another group
}

void TForm1::DetectMaxMin() {
  orva::DetectMaxMin(ws);
  // The zoom is reset before the new limit is set, so that the limit never clamps the old zoom.
  SpinEdit1->setValue(100); // redraws at the base scale when the zoom was elsewhere
  SetZoomLimit();
}

void TForm1::SetZoomLimit() {
  // Zooming in further would leave the drawing empty; the limit is never below 100.
  SpinEdit1->setMaximum(ZoomLimit(ws));
}

void TForm1::DetectConnection() {
  // Passes the atom and peak bond factors, in tenths, and shows the code's messages as dialogs,
  // then refreshes the distance list.
  orva::DetectConnection(ws, {SpinEdit5->value(), SpinEdit7->value()},
                         [this](const std::string &m) { dialogs.Message(m); });
  ShowDistances();
}

void TForm1::ShowDistances() {
  if (windows && windows->Form12)
    windows->Form12->Refill(DistanceEntries(ws));
}

void TForm1::ShowDistances1Click() {
  if (!windows || !windows->Form12)
    return;
  TForm12 *f = windows->Form12.get();
  // Caps the window's height and width at the main window's, then lines its frame up with the main
  // window's top right corner.
  QRect main = frameGeometry();
  if (f->height() > main.height())
    f->resize(f->width(), main.height());
  if (f->width() > main.width())
    f->resize(main.width(), f->height());
  f->move(main.left() + main.width() - f->frameGeometry().width(), main.top());
  f->show();
}

void TForm1::Thresholds1Click() {
  if (Thresholds1->isChecked()) {
    // Puts the panel in the bottom-right corner of the drawing, above the other controls.
    Panel4->move(PaintBox1->width() - Panel4->width(), PaintBox1->height() - Panel4->height());
    Panel4->show();
    Panel4->raise();
  } else {
    Panel4->hide();
  }
}

void TForm1::SpinEdit5Change() {
  DetectConnection();
  DrawMolecule();
}
void TForm1::SpinEdit7Change() {
  // The peak bond factor uses the same work as the atom factor: connections are found again and
  // the picture is redrawn.
  SpinEdit5Change();
}

void TForm1::SpinEdit6Change() {
  // Shows the combined threshold from the four digit spinners in general number format.
  Edit8->setText(common::ToQ(common::FormatGeneral(ViewRenderOptions().PeakThreshold)));
  DrawMolecule();
}

void TForm1::SpinEdit25Change() {
  DrawMolecule();
}

// ---- View switches: the menu item and its box follow each other, the box redraws ----

void TForm1::CheckBox1Click() {
  DrawMolecule();
}
void TForm1::CheckBox2Click() {
  DrawMolecule();
}
void TForm1::CheckBox3Click() {
  DrawMolecule();
}
void TForm1::CheckBox29Click() {
  // Turning the cell on or off leaves SADI mode, and the axis labels follow the cell switch.
  ws.Modes.SADI = false;
  ws.Switches.LabAxes = ws.Switches.ShowCell;
  DrawMolecule();
}
void TForm1::CheckBox30Click() {}

// Each item handler copies its check mark into the model's switch and then runs the matching box
// handler, which redraws.
void TForm1::ShowLabels1Click() {
  ws.Switches.ShowLab = ShowLabels1->isChecked();
  CheckBox1Click();
}
void TForm1::ShowHAtoms1Click() {
  ws.Switches.ShowHs = ShowHAtoms1->isChecked();
  CheckBox2Click();
}
void TForm1::HideHatoms1Click() {
  ws.Switches.HideHLb = HideHatoms1->isChecked();
  CheckBox1Click();
}
void TForm1::SpotHAtomsClick() {
  ws.Switches.ViewHs = SpotHAtoms->isChecked();
  CheckBox2Click();
}
void TForm1::ShowPeaks2Click() {
  ws.Switches.ShowPks = ShowPeaks2->isChecked();
  CheckBox3Click();
}
// These take effect at the next append of symmetry copies.
void TForm1::ExpandHAtoms1Click() {
  ws.Switches.HExpOn = ExpandHAtoms1->isChecked();
}
void TForm1::ExpandPeaks1Click() {
  ws.Switches.PkExpOn = ExpandPeaks1->isChecked();
}
void TForm1::ShowCells2Click() {
  ws.Switches.ShowCell = ShowCells2->isChecked();
  CheckBox29Click();
}

// ---- Navigation row and layout ----

void TForm1::SetNavigationRowVisible(bool spinners, bool trackBars) {
  // Rotation sliders stay hidden in Rotate mode even when sliders are asked for.
  for (QSpinBox *s : {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, SpinEdit11, SpinEdit8, SpinEdit9,
                      SpinEdit10, SpinEdit32})
    s->setVisible(spinners);
  for (QSlider *t :
       {TrackBar7, TrackBar1, TrackBar2, TrackBar3, TrackBar8, TrackBar4, TrackBar5, TrackBar6})
    t->setVisible(trackBars &&
                  !(ws.Modes.Rotate && (t == TrackBar1 || t == TrackBar2 || t == TrackBar3)));
}

// Checking this item switches the sliders off and shows the spinners. Unchecking it hides both
// rows, which leaves no navigation controls at all.
void TForm1::NumericalPositions1Click() {
  // The item's mark has already flipped: checked now means it was unchecked before.
  if (NumericalPositions1->isChecked()) {
    if (TrackingBars1->isChecked()) {
      SetNavigationRowVisible(false, false);
      TrackingBars1->setChecked(false);
    }
    SetNavigationRowVisible(true, false);
  } else {
    SetNavigationRowVisible(false, false);
  }
}

void TForm1::TrackingBars1Click() {
  // Unchecking the sliders goes back to the spinners and checks Numerical Positions; checking them
  // unchecks it and shows only the sliders.
  if (!TrackingBars1->isChecked()) {
    SetNavigationRowVisible(true, false);
    NumericalPositions1->setChecked(true);
  } else {
    if (NumericalPositions1->isChecked())
      NumericalPositions1->setChecked(false);
    SetNavigationRowVisible(false, true);
  }
}

void TForm1::LayoutViewControls() {
  const int W = PaintBox1->width(), H = PaintBox1->height();
  // The thresholds panel sits in the bottom-right corner.
  Panel4->move(W - Panel4->width(), H - Panel4->height());
  // Panel5 takes its hinted width, but no more than the drawing and at least 1, and the flow
  // layout gives the height for that width, so wrapped rows fit.
  const int panelWidth = std::max(1, std::min(Panel5->sizeHint().width(), W));
  Panel5->resize(panelWidth, Panel5->layout()->heightForWidth(panelWidth));
  Panel5->move(W - Panel5->width(), 0);
  int x = 0;
  // Spinners line up from the left along the bottom edge, 2 pixels apart.
  for (QSpinBox *s : {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, SpinEdit11, SpinEdit8, SpinEdit9,
                      SpinEdit10, SpinEdit32}) {
    s->move(x, H - s->height());
    x += s->width() + 2;
  }
  // The eight sliders split the width equally: W 800 gives 100 each at x 0, 100, ... 700.
  const int w8 = W / 8;
  int n = 0;
  for (QSlider *t :
       {TrackBar7, TrackBar1, TrackBar2, TrackBar3, TrackBar8, TrackBar4, TrackBar5, TrackBar6}) {
    t->setFixedWidth(std::max(1, w8));
    t->move(n++ * w8, H - t->height());
  }
}

// With atoms or H atoms present, a resize works out the extents again (which resets the zoom to
// 100), rebuilds the shown copies, resets navigation and redraws; the controls are laid out again
// in every case.
void TForm1::FormResize() {
  PaintBox1->SyncCanvasSize();
  if (ws.AsymAtomCount > 0 || ws.AsymHCount > 0) {
    DetectMaxMin();
    RebuildShownCopies();
    InitGraphics();
    DrawMolecule();
  }
  LayoutViewControls();
  PlaceUnitControls();
}

void TForm1::InitGraphics() {
  setWindowTitle("Orva2025d Multipurpose Program for Molecular Scientiests"
                 " - the workbench for SHELXL refinements (2025-08-31)");
  ViewState &v = ws.View;
  v.RotPosX = v.RotPosY = v.RotPosZ = 0;
  v.ShiftPosX = v.ShiftPosY = v.ShiftPosZ = 0;
  // Each control that was elsewhere runs its handler: a zero step that redraws and pauses.
  for (QSlider *t : {TrackBar1, TrackBar2, TrackBar3})
    t->setValue(0);
  for (QSpinBox *s : {SpinEdit2, SpinEdit3, SpinEdit4})
    s->setValue(0);
  for (QSlider *t : {TrackBar4, TrackBar5, TrackBar6})
    t->setValue(0);
  for (QSpinBox *s : {SpinEdit8, SpinEdit9, SpinEdit10})
    s->setValue(0);
  // Setting the depth slab runs SpinEdit11Change, which moves its slider and redraws when the
  // value changes.
  SpinEdit11->setValue(10);
  PaintBox1->SyncCanvasSize();
  // The navigation state is reset after the controls are zeroed, so that their handlers' steps
  // come before the reset.
  ResetNavigationState(ws, PaintBox1->width(), PaintBox1->height());
  LayoutViewControls();
  Panel5->show();
  const int background = ws.Graphics.Colors[1];
  for (QWidget *w : {static_cast<QWidget *>(Panel4), static_cast<QWidget *>(Panel5)})
    SetBackground(w, background);
  // Captions in the label colour, readable on the background.
  QPalette captions = Panel4->palette();
  captions.setColor(QPalette::WindowText, common::ToQColor(ws.Graphics.Colors[5]));
  Panel4->setPalette(captions);
  for (QSlider *t :
       {TrackBar7, TrackBar1, TrackBar2, TrackBar3, TrackBar8, TrackBar4, TrackBar5, TrackBar6})
    SetBackground(t, background);
  // Turning by the rotation sliders is off in Rotate mode.
  for (QSlider *t : {TrackBar1, TrackBar2, TrackBar3})
    t->setEnabled(!ws.Modes.Rotate);
}

void TForm1::InitializeView1Click() {
  // Each entry ties a switch to its default value, its menu item (null when there is none) and the
  // handler to run on a change (null when none runs).
  struct Item {
    bool ViewSwitches::*flag;
    bool value;
    QAction *action;
    void (TForm1::*click)();
  };
  const Item items[] = {{&ViewSwitches::ShowLab, true, ShowLabels1, &TForm1::CheckBox1Click},
                        {&ViewSwitches::ShowHs, true, ShowHAtoms1, &TForm1::CheckBox2Click},
                        {&ViewSwitches::HideHLb, false, HideHatoms1, &TForm1::CheckBox1Click},
                        {&ViewSwitches::ViewHs, false, SpotHAtoms, &TForm1::CheckBox2Click},
                        {&ViewSwitches::ShowPks, true, ShowPeaks2, &TForm1::CheckBox3Click},
                        {&ViewSwitches::ShowCell, false, ShowCells2, &TForm1::CheckBox29Click},
                        {&ViewSwitches::LabAxes, false, nullptr, &TForm1::CheckBox30Click},
                        {&ViewSwitches::Ellipse, false, Ellipse1, &TForm1::CheckBox32Click},
                        {&ViewSwitches::Stereo, false, Stereo1, &TForm1::CheckBox33Click},
                        {&ViewSwitches::Expand, false, Expand2, &TForm1::CheckBox4Click},
                        {&ViewSwitches::Packing, false, Packing1, &TForm1::CheckBox31Click},
                        {&ViewSwitches::HExpOn, false, ExpandHAtoms1, nullptr},
                        {&ViewSwitches::PkExpOn, false, ExpandPeaks1, nullptr}};
  // Every item's mark is set to the default, but a handler runs only when the model's flag
  // differed, and only after the flag has been written. A stereo view, for example, runs
  // CheckBox33Click with Stereo false, which doubles the sizes back and hides the images.
  for (const Item &it : items) {
    if (it.action)
      it.action->setChecked(it.value);
    if (ws.Switches.*it.flag == it.value)
      continue;
    ws.Switches.*it.flag = it.value;
    if (it.click)
      (this->*it.click)();
  }
  // The counts go back to the asymmetric unit, dropping the symmetry copies that had been
  // appended.
  ws.AtomCount = ws.AsymAtomCount;
  ws.HCount = ws.AsymHCount;
  ws.PeakCount = ws.AsymPeakCount;
  // Then navigation, extents and zoom limit, and connections are set up again before the final
  // redraw.
  InitGraphics();
  DetectMaxMin();
  DetectConnection();
  DrawMolecule();
}

void TForm1::RedrawIfOpen() {
  if (!ws.Paths.CurrentFileName.empty())
    DrawMolecule();
}

void TForm1::SpinButton1UpClick() {
  // Compares sizes 1 to 7 with their values before the change and redraws once for each entry that
  // changed, provided a file is open.
  GraphicsSettings before = ws.Graphics;
  DrawingWidthsUp(ws.Graphics);
  for (int n = 1; n <= 7; ++n)
    if (ws.Graphics.Sizes[static_cast<size_t>(n)] != before.Sizes[static_cast<size_t>(n)])
      RedrawIfOpen();
}

void TForm1::SpinButton1DownClick() {
  GraphicsSettings before = ws.Graphics;
  DrawingWidthsDown(ws.Graphics);
  for (int n = 1; n <= 7; ++n)
    if (ws.Graphics.Sizes[static_cast<size_t>(n)] != before.Sizes[static_cast<size_t>(n)])
      RedrawIfOpen();
}

} // namespace orva
