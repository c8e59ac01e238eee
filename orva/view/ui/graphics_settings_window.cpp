// The window "Graphics Colors and Other Settings": the 11 colours and 10 sizes the renderer
// reads at every redraw, saved to or chosen from a graphics settings file.
#include "orva/view/ui/graphics_settings_window.h"

#include "common/number_text.h"
#include "common/ui/guarded.h"
#include "common/ui/image_canvas.h"
#include "common/ui/qt_dialogs.h"
#include "orva/model/settings_files.h"
#include "orva/view/settings_windows.h"
#include "orva/view/ui/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>
#include <QValidator>

namespace orva {

namespace {

// Entry 0 is empty so that caption n labels colour n (1..11), the same index as g.Colors,
// g.ColorTexts and ColorEdit(n); it also names grid row n.
const char *const ColorCaptions[12] = {"",
                                       "Background Color",
                                       "nonH-Bond Color",
                                       "H-Stick Color",
                                       "Peak-Bond Color",
                                       "nonH-Label Color",
                                       "H-Label Color",
                                       "Peak-Label Color",
                                       "Selection-1 Color",
                                       "Selection-2 Color",
                                       "Cell Box Color",
                                       "Distance Color"};
// Entry 0 is empty so that caption n labels spinner n (1..10), matching g.Sizes and
// GraphicsSizeRanges()[n].
const char *const SizeCaptions[11] = {"",
                                      "nonH-Bond Width",
                                      "nonH Ball Size",
                                      "H-Stick Width",
                                      "Peak-Dot Width",
                                      "Selection Width",
                                      "Cell Line Width",
                                      "Ellipse Line Width",
                                      "Stereo Separation",
                                      "Stereo Angle",
                                      "Mouse Speed"};

// The one filter that both the save and the open dialogs take, so both list .inf files in either
// letter case.
const char *const SettingsFilter = "Settings files (*.inf *.INF)";

// Digits only, at most MaxColorValue: an edit never holds a text the renderer or the next
// open would refuse (a locale's validator lets signs and group separators through).
class ColorValidator : public QValidator {
public:
  using QValidator::QValidator;
  // An empty text is Intermediate so the user can clear an edit and type afresh; any other text is
  // Acceptable only when ParseColorText converts it, and Invalid makes the line edit refuse the
  // change.
  State validate(QString &input, int &) const override {
    if (input.isEmpty())
      return Intermediate;
    int value = 0;
    return ParseColorText(input.toStdString(), value) ? Acceptable : Invalid;
  }
};

// FollowModel uses this to tell whether the controls still match the model; colour texts count
// too, since two texts may give the same colour.
bool SameSettings(const GraphicsSettings &a, const GraphicsSettings &b) {
  return a.Colors == b.Colors && a.Sizes == b.Sizes && a.ColorTexts == b.ColorTexts;
}

} // namespace

TForm18::TForm18(TForm1 &main, QWidget *parent) : QMainWindow(parent), main_(main) {
  setWindowTitle("Graphics Colors and Other Settings");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Before any settings file was read the window holds its own defaults: black colours and
  // the design values of the sizes.
  GraphicsSettings &g = main_.ws.Graphics;
  // A first size of 0 is the sign that no settings file filled the sizes; each empty colour text
  // then takes the decimal text of its current colour number, so the edits always have a text to
  // show and save.
  if (g.Sizes[1] == 0) {
    for (size_t n = 1; n <= 10; ++n)
      g.Sizes[n] = GraphicsSizeRanges()[n].Design;
    for (size_t n = 1; n <= 11; ++n)
      if (g.ColorTexts[n].empty())
        g.ColorTexts[n] = std::to_string(g.Colors[n]);
  }

  // A four-column grid: the file name over columns 0 and 1 of row 0, colour captions and edits in
  // columns 0 and 1 of rows 1..11, size captions and spinners in columns 2 and 3 of rows 1..10.
  auto *box = new QWidget(this);
  auto *grid = new QGridLayout(box);
  graphicsinf = new QLineEdit(box);
  graphicsinf->setReadOnly(true);
  grid->addWidget(graphicsinf, 0, 0, 1, 2);
  // Maps n to the public member Edit<n>, so each edit is reachable both by name and through
  // ColorEdit(n) from edits_.
  QLineEdit **edits[12] = {nullptr, &Edit1, &Edit2, &Edit3, &Edit4,  &Edit5,
                           &Edit6,  &Edit7, &Edit8, &Edit9, &Edit10, &Edit11};
  for (int n = 1; n <= 11; ++n) {
    auto *e = new QLineEdit(box);
    e->setValidator(new ColorValidator(e));
    // The window watches each edit, so a mouse release on it opens the colour chooser through
    // eventFilter.
    e->installEventFilter(this);
    *edits[n] = edits_[static_cast<size_t>(n)] = e;
    grid->addWidget(new QLabel(ColorCaptions[n], box), n, 0);
    grid->addWidget(e, n, 1);
    // textEdited comes only from typing, not from setText, so ShowSettings and EditClick can
    // refill an edit without running ColorTyped.
    connect(e, &QLineEdit::textEdited, this, [this, n] { ColorTyped(n); });
  }
  QSpinBox **spins[11] = {nullptr,    &SpinEdit1, &SpinEdit2, &SpinEdit3, &SpinEdit4, &SpinEdit5,
                          &SpinEdit6, &SpinEdit7, &SpinEdit8, &SpinEdit9, &SpinEdit10};
  for (int n = 1; n <= 10; ++n) {
    const SizeRange &r = GraphicsSizeRanges()[static_cast<size_t>(n)];
    auto *s = new QSpinBox(box);
    s->setRange(r.Min, r.Max);
    // The design value holds only until ShowSettings below puts the model's value in; the connect
    // comes after, so this setValue writes nothing back.
    s->setValue(r.Design);
    *spins[n] = spins_[static_cast<size_t>(n)] = s;
    grid->addWidget(new QLabel(SizeCaptions[n], box), n, 2);
    grid->addWidget(s, n, 3);
    // The value goes into both ws.Graphics and shown_, so FollowModel does not take the window's
    // own change for an outside one; the redraw then runs inside common::Guarded with the main
    // window's dialogs.
    connect(s, &QSpinBox::valueChanged, this, [this, n](int value) {
      main_.ws.Graphics.Sizes[static_cast<size_t>(n)] = value;
      shown_.Sizes[static_cast<size_t>(n)] = value;
      common::Guarded(main_.dialogs, [&] { SpinEdit1Change(); });
    });
  }
  setCentralWidget(box);
  QMenu *file = menuBar()->addMenu("File");
  // Adds a File menu action that runs the given member slot inside common::Guarded.
  auto item = [this, file](const char *caption, void (TForm18::*slot)()) {
    file->addAction(caption, this,
                    [this, slot] { common::Guarded(main_.dialogs, [&] { (this->*slot)(); }); });
  };
  item("Save Settings", &TForm18::SaveSettings1Click);
  item("OpenSettings", &TForm18::OpenSettings1Click);
  item("Exit", &TForm18::Exit1Click);
  ShowSettings();
  adjustSize();
}

// The edit's background is the colour itself; the text is white on a dark colour (lightness below
// 128) and black otherwise, e.g. colour 0 gives white digits on black.
void TForm18::PaintEdit(int n, int color) {
  QLineEdit *e = ColorEdit(n);
  QPalette p = e->palette();
  QColor c = common::ToQColor(color);
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Text, c.lightness() < 128 ? Qt::white : Qt::black);
  e->setPalette(p);
}

void TForm18::ShowSettings() {
  const GraphicsSettings &g = main_.ws.Graphics;
  graphicsinf->setText(common::ToQ(main_.ws.Paths.GraphicsIniName));
  for (int n = 1; n <= 11; ++n) {
    const std::string &t = g.ColorTexts[static_cast<size_t>(n)];
    ColorEdit(n)->setText(
        common::ToQ(t.empty() ? std::to_string(g.Colors[static_cast<size_t>(n)]) : t));
    PaintEdit(n, g.Colors[static_cast<size_t>(n)]);
  }
  for (int n = 1; n <= 10; ++n) {
    // Blocked so that refilling a spinner neither writes back into the settings nor triggers a
    // redraw.
    QSignalBlocker quiet(SizeSpin(n));
    SizeSpin(n)->setValue(g.Sizes[static_cast<size_t>(n)]);
  }
  // What the controls now show, for FollowModel to compare against.
  shown_ = g;
  shownName_ = main_.ws.Paths.GraphicsIniName;
}

void TForm18::FollowModel() {
  if (!SameSettings(shown_, main_.ws.Graphics) || shownName_ != main_.ws.Paths.GraphicsIniName)
    ShowSettings();
}

// Typing keeps the renderer on the last colour that converts.
void TForm18::ColorTyped(int n) {
  // A text that does not convert returns here, leaving the model on its last good colour.
  std::string text = common::FromQ(ColorEdit(n)->text());
  int value = 0;
  if (!ParseColorText(text, value))
    return;
  GraphicsSettings &g = main_.ws.Graphics;
  g.Colors[static_cast<size_t>(n)] = value;
  g.ColorTexts[static_cast<size_t>(n)] = text;
  // Keeping shown_ equal to the model stops a later FollowModel from refilling the edit and
  // overwriting what is being typed.
  shown_ = g;
  PaintEdit(n, value);
}

void TForm18::EditClick(int n) {
  common::Guarded(main_.dialogs, [&] {
    GraphicsSettings &g = main_.ws.Graphics;
    auto chosen = main_.dialogs.ChooseColor(g.Colors[static_cast<size_t>(n)]);
    // A cancelled chooser gives no value and leaves everything as it was.
    if (!chosen)
      return;
    g.Colors[static_cast<size_t>(n)] = *chosen;
    g.ColorTexts[static_cast<size_t>(n)] = std::to_string(*chosen);
    ColorEdit(n)->setText(QString::number(*chosen));
    PaintEdit(n, *chosen);
    shown_ = g;
    // Colour 1 is the background colour; the main window's threshold panel, action panel, mode box
    // and sliders take it as their window colour too.
    if (n == 1) {
      QColor c = common::ToQColor(*chosen);
      for (QWidget *w : std::initializer_list<QWidget *>{
               main_.Panel4, main_.Panel5, main_.CheckBox37, main_.TrackBar7, main_.TrackBar1,
               main_.TrackBar2, main_.TrackBar3, main_.TrackBar8, main_.TrackBar4, main_.TrackBar5,
               main_.TrackBar6}) {
        // A member of the main window that is still null is skipped.
        if (!w)
          continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Window, c);
        w->setPalette(p);
        // Without auto-fill the Window colour set on the palette would not be painted.
        w->setAutoFillBackground(true);
      }
    }
    main_.DrawMolecule();
  });
}

// Each spinner has put its value into the settings before this runs.
void TForm18::SpinEdit1Change() {
  // With no file open the size is only stored; the next drawing takes it.
  if (main_.ws.Paths.CurrentFileName.empty())
    return;
  main_.SizeStereoImages();
  main_.DrawMolecule();
}

void TForm18::SaveSettings1Click() {
  Workspace &ws = main_.ws;
  FollowModel(); // the width buttons change sizes while the window is hidden
  // The texts come from the edits, not the model, so what is saved is exactly what the window
  // shows; index 0 stays unused.
  std::array<std::string, 12> texts;
  for (int n = 1; n <= 11; ++n)
    texts[static_cast<size_t>(n)] = common::FromQ(ColorEdit(n)->text());
  std::array<int, 11> sizes{};
  for (int n = 1; n <= 10; ++n)
    sizes[static_cast<size_t>(n)] = SizeSpin(n)->value();
  const auto lines = GraphicsSettingsLines(texts, sizes); // refuses a text that is no colour
  // The dialog proposes the current name in the program folder; a cancel returns before anything
  // is written.
  auto chosen = main_.dialogs.SaveFile("Save Settings", ws.Paths.StartupDir,
                                       ws.Paths.GraphicsIniName, SettingsFilter);
  if (!chosen)
    return;
  // Only the name is kept: the file always goes to the program folder, where opens read it.
  // A save that fails throws its reason before the name changes.
  const std::string name = SettingsFileName(*chosen);
  SaveGraphicsSettingsFile(ws.Paths.StartupDir, name, lines);
  ws.Paths.GraphicsIniName = name;
  graphicsinf->setText(common::ToQ(ws.Paths.GraphicsIniName));
  shownName_ = ws.Paths.GraphicsIniName;
}

void TForm18::OpenSettings1Click() {
  Workspace &ws = main_.ws;
  auto chosen = main_.dialogs.OpenFile("OpenSettings", ws.Paths.StartupDir, SettingsFilter);
  if (!chosen)
    return;
  // Every later open reads the name from the program folder: a file elsewhere would stop it.
  if (!InProgramFolder(*chosen, ws.Paths.StartupDir)) {
    main_.dialogs.Message("Choose a settings file in the program folder (" +
                          ws.Paths.StartupDir.generic_string() + ").");
    return;
  }
  // Kept so that a file the main window refuses to read can be taken back.
  const std::string previous = ws.Paths.GraphicsIniName;
  ws.Paths.GraphicsIniName = SettingsFileName(*chosen);
  // GraphicsSettings1Click reads the settings under the new name; false means the command must
  // stop.
  if (!main_.GraphicsSettings1Click()) {
    ws.Paths.GraphicsIniName = previous; // a file that cannot be read is not kept
    // The controls are refilled from whatever ws.Graphics then holds.
    ShowSettings();
    return;
  }
  ShowSettings();
  // A file that was read may change sizes such as Stereo Separation, so the stereo images are
  // resized before the redraw.
  main_.SizeStereoImages();
  main_.DrawMolecule();
}

// Hiding keeps the window object and its values for the next showing.
void TForm18::Exit1Click() {
  hide();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

void TForm18::closeEvent(QCloseEvent *e) {
  e->accept();
  main_.DrawMolecule();
  main_.DrawMolecule();
}

// Changes made while the window was hidden (such as the width buttons') reach the controls before
// it appears.
void TForm18::showEvent(QShowEvent *e) {
  FollowModel();
  QMainWindow::showEvent(e);
}

// A release on any colour edit opens the chooser for that edit; the base class's answer is
// returned rather than true, so the edit still receives the event.
bool TForm18::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease)
    for (int n = 1; n <= 11; ++n)
      if (watched == ColorEdit(n)) {
        EditClick(n);
        break;
      }
  return QMainWindow::eventFilter(watched, event);
}

} // namespace orva
