// The main window's stereo pair, displacement images and restraint-pick picture, and the
// commands that show the ellipse, element and graphics settings windows.
#include "common/number_text.h"
#include "common/ui/guarded.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/mouse_modes.h"
#include "orva/model/settings_files.h"
#include "orva/view/displacement_picture.h"
#include "orva/view/restraint_pick_picture.h"
#include "orva/view/stereo_picture.h"
#include "orva/view/ui/element_definitions_window.h"
#include "orva/view/ui/ellipse_params_window.h"
#include "orva/view/ui/graphics_settings_window.h"
#include "orva/view/ui/main_window.h"

#include "orva/view/geometry.h"
#include "orva/view/ui/paint_box.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <functional>

namespace orva {

namespace {

// Any button other than left or right is reported as Middle.
MouseButton ButtonOf(Qt::MouseButton b) {
  return b == Qt::LeftButton    ? MouseButton::Left
         : b == Qt::RightButton ? MouseButton::Right
                                : MouseButton::Middle;
}

// Packs the flags in the order shift, alt, control.
PickModifiers ModsOf(Qt::KeyboardModifiers m) {
  return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier),
          m.testFlag(Qt::ControlModifier)};
}

// Passes the double clicks of a stereo image on.
class DoubleClickFilter : public QObject {
public:
  // The image is the filter's parent, so the filter is deleted along with its image.
  DoubleClickFilter(QObject *parent, std::function<void(QMouseEvent *)> f)
      : QObject(parent), f_(std::move(f)) {}
  // Returning true consumes a double click after passing it on; every other event goes on to the
  // image unchanged.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::MouseButtonDblClick)
      return false;
    f_(static_cast<QMouseEvent *>(event));
    return true;
  }

private:
  std::function<void(QMouseEvent *)> f_;
};

// The window's size limited to the main window's.
void LimitTo(QWidget *w, const QRect &main) {
  // Only shrinks the window, never enlarges it.
  w->resize(std::min(w->width(), main.width()), std::min(w->height(), main.height()));
}

void ShowCentred(QWidget *w, const QRect &main) {
  LimitTo(w, main);
  w->move(main.left() + main.width() / 2 - w->width() / 2,
          main.top() + main.height() / 2 - w->height() / 2);
  w->show();
  w->raise();
}

void ShowRightAligned(QWidget *w, const QRect &main) {
  LimitTo(w, main);
  // Uses the frame width, so the right edge of the window's frame meets main's right edge.
  w->move(main.left() + main.width() - w->frameGeometry().width(), main.top());
  w->show();
  w->raise();
}

// Half of the value, rounded to nearest under the default rounding mode (ties go to even), and
// never below lo: 7 gives 4, 5 gives 2, and 1 with lo 1 gives 0 and then 1.
int HalfInRange(int value, int lo) {
  return std::max(lo, static_cast<int>(std::nearbyint(value / 2.0)));
}

} // namespace

void TForm1::BuildPicturesUi() {
  // The stereo images lie on the drawing, below its panels and navigation row.
  for (PaintBox **box : {&PaintBox3, &PaintBox4}) {
    // The images are children of the drawing, hidden until stereo is on, and lowered beneath the
    // panels and navigation controls that are also its children.
    PaintBox *image = *box = new PaintBox(PaintBox1);
    image->hide();
    image->lower();
    // Points on an image are turned into drawing coordinates, so picking in stereo goes through
    // the ordinary handlers, along with the turn of the image clicked.
    image->onMouseDown = [this, image](QMouseEvent *e) {
      QPointF p = StereoToMainPoint(image, e->position().x(), e->position().y());
      PaintBox1MouseDown(ButtonOf(e->button()), ModsOf(e->modifiers()), p.x(), p.y(),
                         StereoTurnOf(image));
    };
    image->onMouseMove = [this, image](QMouseEvent *e) {
      QPointF p = StereoToMainPoint(image, e->position().x(), e->position().y());
      PaintBox1MouseMove(p.x(), p.y());
    };
    image->onMouseUp = [this](QMouseEvent *) { PaintBox1MouseUp(); };
    image->installEventFilter(new DoubleClickFilter(image, [this, image](QMouseEvent *e) {
      QPointF p = StereoToMainPoint(image, e->position().x(), e->position().y());
      PaintBox1DblClick(ButtonOf(e->button()), ModsOf(e->modifiers()), p.x(), p.y(),
                        StereoTurnOf(image));
    }));
  }

  // The U pair of the displacement image, on the work panel beside the label size.
  SpinEdit25 = new QSpinBox(Panel5);
  SpinEdit25->setRange(1, 3);
  // Set before the handler is connected, so building the panel neither stores a value nor redraws.
  SpinEdit25->setValue(ws.EllipsePair);
  SpinEdit25->setToolTip("Displacement image: 1 U11/U22, 2 U22/U33, 3 U33/U11");
  SpinEdit25->setFixedWidth(48);
  // Panel5 must already exist here; the spinner joins its layout only when the panel has one.
  if (Panel5->layout())
    Panel5->layout()->addWidget(SpinEdit25);
  Panel5->adjustSize();
  // Stores the pair in the model first, then redraws through SpinEdit25Change.
  connect(SpinEdit25, &QSpinBox::valueChanged, this, [this](int v) {
    ws.EllipsePair = v;
    common::Guarded(dialogs, [&] { SpinEdit25Change(); });
  });

  auto item = [this](QAction *action, void (TForm1::*slot)()) {
    connect(action, &QAction::triggered, this,
            [this, slot] { common::Guarded(dialogs, [&] { (this->*slot)(); }); });
  };
  // View menu: after the switch items, before the navigation choices.
  QMenu *view = MenuNamed("View");
  QAction *before = nullptr;
  const auto actions = view->actions();
  // before ends up as the separator just above Numerical Positions when there is one, or as that
  // item itself; when the item is missing it stays null and the new items are appended.
  for (int n = 0; n < actions.size(); ++n)
    if (actions[n] == NumericalPositions1)
      before = n > 0 && actions[n - 1]->isSeparator() ? actions[n - 1] : actions[n];
  Ellipse1 = new QAction("Ellipse", view);
  Ellipse1->setShortcut(QKeySequence("Ctrl+T"));
  Stereo1 = new QAction("Stereo View", view);
  Stereo1->setShortcut(QKeySequence("Ctrl+W"));
  // Both items are inserted in front of the same action, so Ellipse comes before Stereo View.
  for (QAction *a : {Ellipse1, Stereo1}) {
    a->setCheckable(true);
    view->insertAction(before, a);
  }
  item(Ellipse1, &TForm1::Ellipse1Click);
  item(Stereo1, &TForm1::Stereo1Click);

  QMenu *preferences = MenuNamed("Preferences");
  EllipesParams1 = preferences->addAction("Ellipse View Params");
  DefineElements1 = preferences->addAction("Definition of Elements");
  GraphicsColors1 = preferences->addAction("Customize Graphics");
  item(EllipesParams1, &TForm1::EllipesParams1Click);
  item(DefineElements1, &TForm1::DefineElements1Click);
  item(GraphicsColors1, &TForm1::GraphicsColors1Click);
}

// ---- Drawing ----

bool TForm1::DrawSpecialPicture() {
  // Returns true when it has drawn the restraint-pick picture or the stereo pair, and false to let
  // DrawMolecule draw the normal picture.
  if (windows) {
    // The settings windows show what the model holds, also after an open or the width buttons.
    if (windows->Form17 && windows->Form17->isVisible())
      windows->Form17->FollowModel();
    if (windows->Form18 && windows->Form18->isVisible())
      windows->Form18->FollowModel();
  }
  // SADI mode is checked before stereo, so the restraint picture wins when both are on; stereo
  // also needs Ellipse to be off.
  const bool stereo = ws.Switches.Stereo && !ws.Modes.SADI && !ws.Switches.Ellipse;
  // PaintBox3 is null until BuildPicturesUi has run.
  if (!stereo && PaintBox3 && PaintBox3->isVisible()) {
    // Another picture goes to PaintBox1: stale stereo images would cover it.
    PaintBox3->hide();
    PaintBox4->hide();
  }
  if (ws.Modes.SADI) {
    PaintBox1->SyncCanvasSize();
    PrepareDraw(ws);
    // The picture is shown through the callback passed to the drawing function.
    DrawRestraintPickPicture(ws, PaintBox1->Canvas(), ViewRenderOptions(), [this] {
      PaintBox1->Present();
      PaintBox1->setVisible(true);
    });
    return true;
  }
  if (!stereo || !PaintBox3)
    return false;
  PrepareDraw(ws);
  PlaceStereoImages();
  PaintBox3->SyncCanvasSize();
  PaintBox4->SyncCanvasSize();
  // The sizes of the images and of the main drawing, passed on to the stereo drawing.
  StereoSurfaces s{PaintBox3->width(), PaintBox3->height(), PaintBox1->width(),
                   PaintBox1->height()};
  DrawStereoPicture(ws, PaintBox3->Canvas(), PaintBox4->Canvas(), ViewRenderOptions(), s);
  for (PaintBox *image : {PaintBox3, PaintBox4}) {
    image->Present();
    image->setVisible(true);
  }
  return true;
}

// Puts PaintBox4 with its left edge at the centre and PaintBox3 directly to its left, each
// Sizes[8] wide (at least 1) and full height: W 1000 with separation 300 gives PaintBox4 at 500 to
// 800 and PaintBox3 at 200 to 500.
void TForm1::PlaceStereoImages() {
  const int W = PaintBox1->width(), H = PaintBox1->height();
  const int separation = std::max(1, ws.Graphics.Sizes[8]);
  PaintBox4->setGeometry(W / 2, 0, separation, H);
  PaintBox3->setGeometry(PaintBox4->x() - separation, 0, separation, H);
}

void TForm1::SizeStereoImages() {
  if (PaintBox3)
    PlaceStereoImages();
}

QPointF TForm1::StereoToMainPoint(const QWidget *image, double x, double y) const {
  // An image is drawn with its own width as paint width and scale, about its own centre.
  const double w = std::max(1, image->width()), h = image->height();
  const double scale = ws.View.PaintScale;
  // Both axes divide by the width: an image 300 wide with PaintScale 600 maps x 200 to the
  // drawing's centre plus (200 - 150) * 600 / 300 = 100.
  return {PaintBox1->width() / 2.0 + (x - w / 2) * scale / w,
          PaintBox1->height() / 2.0 + (y - h / 2) * scale / w};
}

double TForm1::StereoTurnOf(const QWidget *image) const {
  // Only the right image is turned, by Sizes[9] converted from degrees to radians.
  return image == PaintBox4 ? ws.Graphics.Sizes[9] / DegPerRad : 0.0;
}

void TForm1::GraphicsSettingsLoaded() {
  if (windows && windows->Form18)
    windows->Form18->ShowSettings();
  // Re-places the stereo images, since their width comes from the graphics sizes.
  SizeStereoImages();
}

// ---- The switches ----

void TForm1::Ellipse1Click() {
  ws.Switches.Ellipse = Ellipse1->isChecked();
  CheckBox32Click();
}

void TForm1::Stereo1Click() {
  ws.Switches.Stereo = Stereo1->isChecked();
  CheckBox33Click();
}

// Turning Ellipse on leaves SADI mode and clears stereo. CheckBox33Click then runs with Stereo
// false, which puts the drawing sizes back and hides the images.
void TForm1::CheckBox32Click() {
  if (ws.Switches.Ellipse) {
    if (ws.Mouse.Mode == MouseMode::SADI) {
      UncheckModeBox(ws, MouseMode::SADI);
      SyncViewModes(ws);
      SyncModeWidgets();
    }
    ws.Modes.SADI = false;
    if (ws.Switches.Stereo) {
      ws.Switches.Stereo = false;
      Stereo1->setChecked(false);
      CheckBox33Click();
    }
    // Dereferences PaintBox3 and PaintBox4, so it needs BuildPicturesUi to have run.
    PaintBox3->hide();
    PaintBox4->hide();
  }
  DrawMolecule();
}

void TForm1::CheckBox33Click() {
  ViewState &v = ws.View;
  // Stores the current paint size, then fills the surface with the background colour 3 pixels past
  // every edge, so no border is left from the previous picture.
  v.PaintHeight = PaintBox1->height();
  v.PaintWidth = PaintBox1->width();
  if (PaintBox1->HasArea()) {
    PaintBox1->SyncCanvasSize();
    common::Canvas &c = PaintBox1->Canvas();
    c.state.penColor = ws.Graphics.Colors[2];
    c.state.brushColor = ws.Graphics.Colors[1];
    c.state.brushStyle = common::BrushStyle::Solid;
    c.Rectangle(-3, -3, v.PaintWidth + 3, v.PaintHeight + 3);
    PaintBox1->Present();
  }

  // Stereo halves the line width and the ball size, but not below their range minimums; leaving
  // stereo doubles them, but not above the maximums. A width of 7 goes to 4 and comes back as 8.
  const auto &ranges = GraphicsSizeRanges();
  int width = ws.Graphics.Sizes[1], ball = ws.Graphics.Sizes[2];
  if (ws.Switches.Stereo) {
    width = HalfInRange(width, ranges[1].Min);
    ball = HalfInRange(ball, ranges[2].Min);
    if (ws.Mouse.Mode == MouseMode::SADI) {
      UncheckModeBox(ws, MouseMode::SADI);
      SyncViewModes(ws);
      SyncModeWidgets();
    }
    ws.Modes.SADI = false;
    // Clears Ellipse without running its handler, because that handler would switch stereo off
    // again.
    if (ws.Switches.Ellipse) {
      ws.Switches.Ellipse = false;
      Ellipse1->setChecked(false);
    }
    PaintBox3->show();
    PaintBox4->show();
  } else {
    width = std::min(ranges[1].Max, 2 * width);
    ball = std::min(ranges[2].Max, 2 * ball);
    PaintBox3->hide();
    PaintBox4->hide();
  }
  // Through the settings window's spinners, whose change handler sizes the images and redraws.
  TForm18 *settings = windows ? windows->Form18.get() : nullptr;
  if (settings) {
    // Brings the window up to date with the model first, so that only the two sizes change when
    // its spinners are set.
    settings->FollowModel();
    settings->SpinEdit1->setValue(width);
    settings->SpinEdit2->setValue(ball);
  } else {
    // Without the settings window the sizes go straight into the model, and neither the stereo
    // images nor anything else is resized here.
    ws.Graphics.Sizes[1] = width;
    ws.Graphics.Sizes[2] = ball;
  }
  DrawMolecule();
}

// ---- Window launchers ----

void TForm1::EllipesParams1Click() {
  // The launchers place the windows against the main window's frame geometry.
  if (windows && windows->Form15)
    ShowCentred(windows->Form15.get(), frameGeometry());
}

void TForm1::DefineElements1Click() {
  if (windows && windows->Form17)
    ShowRightAligned(windows->Form17.get(), frameGeometry());
}

void TForm1::GraphicsColors1Click() {
  if (windows && windows->Form18)
    ShowRightAligned(windows->Form18.get(), frameGeometry());
}

} // namespace orva
