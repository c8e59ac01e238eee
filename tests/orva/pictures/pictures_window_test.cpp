/*
 * Drives Orva's windows through their actions, spinners, dialogs and mouse events, and checks the
 * pictures they draw and the settings files they write. Program builds the windows with scripted
 * dialogs over a freshly copied program folder and shows the main form. Opened then swaps in a
 * hand-built workspace of C1, C2, N3, a hydrogen and a peak, and runs the view setup in a fixed
 * order before the first drawing. Pixel and CountNot read canvases back as colour integers so a
 * test can count what differs from the background, and Crlf builds the exact bytes a settings file
 * should hold.
 */
#include "common/dialogs.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/pacing.h"
#include "common/ui/guarded.h"
#include "common/ui/image_canvas.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/mouse_modes.h"
#include "orva/model/settings_files.h"
#include "orva/view/bonds.h"
#include "orva/view/geometry.h"
#include "orva/view/ui/element_definitions_window.h"
#include "orva/view/ui/ellipse_params_window.h"
#include "orva/view/ui/graphics_settings_window.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"
#include "orva/view/view_model.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;

namespace {

// Orva's windows in a program folder of their own, before any open.
struct Program {
  // Each Program owns a fresh folder, so files one test writes never reach another.
  testsupport::TempDir dir;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
  TForm1 *w = nullptr;
  // The shipped data is copied before the windows are built over the folder. Showing the main form
  // and processing events then gives the paint boxes real sizes before any test draws.
  Program() {
    testsupport::CopyProgramData(dir.path());
    windows = std::make_unique<OrvaWindows>(dialogs, dir.path());
    w = windows->Form1.get();
    w->resize(800, 600);
    w->show();
    QApplication::processEvents();
  }
  // Accessors for the two settings windows, which OrvaWindows owns.
  TForm18 &Graphics() { return *windows->Form18; }
  TForm17 &Elements() { return *windows->Form17; }
};

// ... with a small structure as an open leaves it.
struct Opened : Program {
  // Keeps the window's paths but names a current file; with a current file set, a settings spinner
  // redraws, as SpinnersRedrawOnlyWithAFileOpen checks.
  Opened() {
    Workspace &ws = w->ws;
    Workspace hand = viewtest::HandWorkspace(10, 11, 12, 90, 95, 90);
    hand.Paths = ws.Paths;
    hand.Paths.CurrentFileName = dir.path() / "hand.res";
    ws = hand;
    // The empty first entry makes element numbers start at 1, so C is 1, H is 2 and N is 3, as the
    // atoms below pass them.
    ws.SfacSymbols = {"", "C", "H", "N"};
    LoadElemsInfClick(ws); // as an open reads it
    AssignRadius(ws);
    viewtest::AddAtom(ws, "C1", 1, 0.10, 0.10, 0.10);
    viewtest::AddAtom(ws, "C2", 1, 0.24, 0.10, 0.10);
    viewtest::AddAtom(ws, "N3", 3, 0.24, 0.22, 0.10, 0);
    // C1 gets three equal U values and N3 a U11, giving the ellipse picture sizes to draw.
    ws.AtomU11[1] = ws.AtomU22[1] = ws.AtomU33[1] = 0.05;
    ws.AtomU11[3] = 0.03;
    viewtest::AddH(ws, "H1", 0.10, 0.19, 0.10);
    viewtest::AddPeak(ws, 0.8, 0.10, 0.10, 0.22);
    // The paint box is enabled first. The setup then builds graphics, cell, extent and bonds, in
    // that order, before the first drawing.
    w->PaintBox1->setEnabled(true);
    w->InitGraphics();
    w->UnitCellClick();
    w->DetectMaxMin();
    w->DetectConnection();
    w->DrawMolecule();
  }
};

// Reads one pixel back as the program's colour integer, built by PlatformColor from its red, green
// and blue.
int Pixel(const QImage &img, int x, int y) {
  QRgb p = img.pixel(x, y);
  return common::PlatformColor(qRed(p), qGreen(p), qBlue(p));
}

// Counts the pixels that differ from the given colour, so 0 means the image is blank in that
// colour.
int CountNot(const QImage &img, int color) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      n += Pixel(img, x, y) != color;
  return n;
}

// Ends each line with CR LF, the last one included, matching the bytes of the settings files.
std::string Crlf(std::initializer_list<const char *> lines) {
  std::string s;
  for (const char *l : lines)
    s += std::string(l) + "\r\n";
  return s;
}

} // namespace

TEST(StereoView, SwitchHalvesWidthsShowsTwoTouchingImagesAndLeavesPaintBox1Blank) {
  Opened o;
  Workspace &ws = o.w->ws;
  o.Graphics().ShowSettings();
  o.Graphics().SpinEdit1->setValue(3);
  o.Graphics().SpinEdit2->setValue(25);
  ASSERT_EQ(o.w->Stereo1->shortcut(), QKeySequence("Ctrl+W"));
  ws.Graphics.Sizes[3] = 5; // as the width buttons leave it, the settings window hidden
  // Stereo halves the two line sizes with ties to even: 3 becomes 2 and 25 becomes 12. Sizes[3]
  // stays at 5. Each image is Sizes[8] wide, 280 by default, and the right one starts at the
  // middle of PaintBox1.
  o.w->Stereo1->trigger();
  EXPECT_EQ(ws.Graphics.Sizes[3], 5);
  EXPECT_TRUE(ws.Switches.Stereo);
  EXPECT_EQ(ws.Graphics.Sizes[1], 2); // ties to even
  EXPECT_EQ(ws.Graphics.Sizes[2], 12);
  PaintBox *left = o.w->PaintBox3, *right = o.w->PaintBox4;
  ASSERT_TRUE(left->isVisible() && right->isVisible());
  const int W = o.w->PaintBox1->width();
  EXPECT_EQ(left->width(), 280);
  EXPECT_EQ(right->width(), 280);
  EXPECT_EQ(right->x(), W / 2);
  EXPECT_EQ(left->x() + left->width(), right->x());
  EXPECT_EQ(left->height(), o.w->PaintBox1->height());
  const int background = ws.Graphics.Colors[1];
  EXPECT_GT(CountNot(left->Canvas().Image(), background), 100);
  EXPECT_GT(CountNot(right->Canvas().Image(), background), 100);
  // PaintBox1 holds only background while the two images show, yet its projection width returns to
  // W.
  EXPECT_EQ(CountNot(o.w->PaintBox1->Canvas().Image(), background), 0);
  EXPECT_EQ(ws.View.PaintWidth, W); // the projection fits PaintBox1 again

  // A wider separation takes effect at once.
  o.Graphics().SpinEdit8->setValue(320);
  EXPECT_EQ(left->width(), 320);
  EXPECT_EQ(left->x() + 320, right->x());

  // Switching stereo off doubles the halved sizes, 2 to 4 and 12 to 24, rather than restoring 3
  // and 25.
  o.w->Stereo1->trigger();
  EXPECT_EQ(ws.Graphics.Sizes[1], 4);
  EXPECT_EQ(ws.Graphics.Sizes[2], 24);
  EXPECT_FALSE(left->isVisible());
  EXPECT_FALSE(right->isVisible());

  // Ellipse turns the stereo view off and hides its images.
  o.w->Stereo1->trigger();
  // With stereo on, switching Ellipse on leaves stereo off and keeps Sizes[2] at 24 instead of
  // halving it again.
  o.w->Ellipse1->trigger();
  EXPECT_FALSE(ws.Switches.Stereo);
  EXPECT_FALSE(o.w->Stereo1->isChecked());
  EXPECT_FALSE(left->isVisible());
  EXPECT_EQ(ws.Graphics.Sizes[2], 24);
}

TEST(StereoView, AClickOnAnImagePicksTheAtomDrawnThere) {
  Opened o;
  Workspace &ws = o.w->ws;
  o.w->Stereo1->trigger();
  o.w->ModeCommandClick(ModeCommand::Name1); // a picking mode
  ASSERT_FALSE(ws.Mouse.Rotate);
  ws.PickCount = 0;
  // Where the left image draws C2: its own projection, width = scale = separation.
  const int w3 = o.w->PaintBox3->width(), h3 = o.w->PaintBox3->height();
  const double vs = ws.View.ViewScale;
  // The left image scales by its own width: x = w3 / 2 + round(w3 · X / ViewScale). y is measured
  // upward from the middle, hence the minus.
  const double x = w3 / 2 + std::nearbyint(w3 * ws.CartX[NonH][2] / vs);
  const double y = h3 / 2 - std::nearbyint(w3 * ws.CartY[NonH][2] / vs);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(o.w->PaintBox3, &press);
  ASSERT_GE(ws.PickCount, 1);
  EXPECT_EQ(ws.PickList[1][0], NonH);
  EXPECT_EQ(ws.PickList[1][1], 2);
}

// The right image shows the model turned about y by Sizes[9] degrees. Atoms at different depths
// therefore move sideways by different amounts, and each must still be picked where it is drawn.
TEST(StereoView, AClickOnTheRightImagePicksTheAtomDrawnThere) {
  Opened o;
  Workspace &ws = o.w->ws;
  // Atoms at several depths: the stereo turn moves each one sideways by its own amount.
  viewtest::AddAtom(ws, "C4", 1, 0.10, 0.30, 0.45);
  viewtest::AddAtom(ws, "C5", 1, 0.35, 0.30, 0.75);
  viewtest::AddAtom(ws, "C6", 1, 0.45, 0.10, 0.30);
  o.w->InitGraphics();
  o.w->UnitCellClick();
  o.w->DetectMaxMin();
  o.w->DetectConnection();
  o.w->Stereo1->trigger();
  o.w->ModeCommandClick(ModeCommand::Name1);
  ASSERT_FALSE(ws.Mouse.Rotate);
  PaintBox *right = o.w->PaintBox4;
  const int w4 = right->width(), h4 = right->height();
  const double vs = ws.View.ViewScale, turn = ws.Graphics.Sizes[9] / DegPerRad;
  ASSERT_GT(turn, 0);
  for (int i = 1; i <= ws.AtomCount; ++i) {
    SCOPED_TRACE(ws.AtomLabels[i]);
    ws.PickCount = 0;
    // Picks and the three selection flag tables are cleared before each press, so exactly one pick
    // is expected per atom.
    for (int k = 1; k <= 3; ++k)
      std::fill(ws.SelFlags[k].begin(), ws.SelFlags[k].end(), 0);
    // Where the right image draws the atom: the model turned about y, its own projection.
    const double xt = std::cos(turn) * ws.CartX[NonH][i] - std::sin(turn) * ws.CartZ[NonH][i];
    const double x = w4 / 2 + std::nearbyint(w4 * xt / vs);
    const double y = h4 / 2 - std::nearbyint(w4 * ws.CartY[NonH][i] / vs);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(right, &press);
    // The release completes each click before the next atom's press.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(right, &release);
    ASSERT_EQ(ws.PickCount, 1);
    EXPECT_EQ(ws.PickList[1][0], NonH);
    EXPECT_EQ(ws.PickList[1][1], i);
  }
}

// Form15's title text is compared exactly as it stands, and its spinner starts at the size factor
// 25.
TEST(DisplacementView, EllipseMenuDrawsTheCaptionAndTheSizeWindowHoldsTheFactor) {
  Opened o;
  Workspace &ws = o.w->ws;
  ASSERT_EQ(o.w->Ellipse1->shortcut(), QKeySequence("Ctrl+T"));
  TForm15 &f15 = *o.windows->Form15;
  EXPECT_EQ(f15.windowTitle(), "Parameters for Drawing Ellipes");
  EXPECT_EQ(f15.SpinEdit1->value(), 25);
  EXPECT_NE(f15.findChild<QLabel *>()->text().indexOf("Overall Size Factor"), -1);
  const int redraws = o.w->RedrawCount;
  // Changing the factor stores EllipseSizeFactor without adding a redraw.
  f15.SpinEdit1->setValue(40); // redraws nothing
  EXPECT_EQ(o.w->RedrawCount, redraws);
  EXPECT_EQ(ws.EllipseSizeFactor, 40);

  o.w->Ellipse1->trigger();
  EXPECT_TRUE(ws.Switches.Ellipse);
  const QImage &img = o.w->PaintBox1->Canvas().Image();
  const int W = img.width(), H = img.height();
  // The caption area is 150 by 20 pixels, starting 200 pixels left of the right edge and 30 above
  // the bottom. More than 20 non-background pixels there count as text.
  QImage caption = img.copy(W - 200, H - 30, 150, 20);
  EXPECT_GT(CountNot(caption, ws.Graphics.Colors[1]), 20);
  EXPECT_TRUE(o.w->SpinEdit25->isVisible()); // on the work panel
  // SpinEdit25 on the work panel sets EllipsePair, and together with the Ellipse switch this makes
  // two redraws.
  o.w->SpinEdit25->setValue(2);
  EXPECT_EQ(ws.EllipsePair, 2);
  EXPECT_EQ(o.w->RedrawCount, redraws + 2);

  o.w->EllipesParams1Click();
  EXPECT_TRUE(f15.isVisible());
  f15.close();
  EXPECT_FALSE(f15.isVisible());
  EXPECT_EQ(o.w->RedrawCount, redraws + 4); // closing draws twice
}

TEST(RestraintPickView, EachRedrawPausesTwiceFiftyMilliseconds) {
  Opened o;
  o.w->ModeCommandClick(ModeCommand::SADI1);
  ASSERT_TRUE(o.w->ws.Modes.SADI);
  // Pauses are disabled and their count reset, so the one redraw in SADI mode must count exactly
  // two.
  common::SetPausesEnabled(false);
  common::ResetPauseCount();
  o.w->DrawMolecule();
  EXPECT_EQ(common::PauseCount(), 2);
  // Ellipse leaves the SADI mode.
  o.w->Ellipse1->trigger();
  EXPECT_FALSE(o.w->ws.Modes.SADI);
  EXPECT_NE(o.w->ws.Mouse.Mode, MouseMode::SADI);
}

TEST(GraphicsSettingsWindow, SavesTheValuesItHoldsIntoTheProgramFolderUnderTheChosenName) {
  Program p;
  TForm18 &f = p.Graphics();
  EXPECT_EQ(f.windowTitle(), "Graphics Colors and Other Settings");
  EXPECT_EQ(f.graphicsinf->text(), "graphics1.inf");
  const std::string shipped = testsupport::ReadAll(p.dir / "graphics1.inf");

  // Cancelled: nothing written, the name kept.
  p.dialogs.saveFiles = {std::nullopt};
  f.SaveSettings1Click();
  EXPECT_EQ(f.graphicsinf->text(), "graphics1.inf");
  EXPECT_EQ(testsupport::ReadAll(p.dir / "graphics1.inf"), shipped);

  // Before any open the window holds its defaults; a folder chosen elsewhere is not kept.
  testsupport::TempDir elsewhere;
  // Only the chosen name's file part is kept: my.inf is written into the program folder and
  // nothing appears in the other folder.
  p.dialogs.saveFiles = {elsewhere / "my.inf"};
  f.SaveSettings1Click();
  EXPECT_EQ(f.graphicsinf->text(), "my.inf");
  EXPECT_EQ(p.w->ws.Paths.GraphicsIniName, "my.inf");
  EXPECT_FALSE(fs::exists(elsewhere / "my.inf"));
  EXPECT_EQ(testsupport::ReadAll(p.dir / "my.inf"),
            Crlf({"0", "0",  "0", "0", "0", "0", "0", "0",   "0", "0", "0",
                  "2", "20", "1", "1", "1", "1", "1", "280", "5", "24"}));

  // A chosen colour and a spinner go into the next save, and round-trip through the reader.
  p.dialogs.colors = {255};
  // EditClick(8) takes the next scripted colour, 255, into both Edit8 and Colors[8] before any
  // save.
  f.EditClick(8);
  EXPECT_EQ(f.Edit8->text(), "255");
  EXPECT_EQ(p.w->ws.Graphics.Colors[8], 255);
  f.SpinEdit9->setValue(12);
  p.dialogs.saveFiles = {p.dir / "my.inf"};
  f.SaveSettings1Click();
  // Reading the saved file back returns the chosen colour and the spinner's Sizes[9].
  GraphicsSettings back = ReadGraphicsSettings(p.dir / "my.inf", "my.inf");
  EXPECT_EQ(back.Colors[8], 255);
  EXPECT_EQ(back.Sizes[9], 12);

  // A colour text that is no number is refused before anything is written.
  const std::string before = testsupport::ReadAll(p.dir / "my.inf");
  f.Edit3->setText("");
  p.dialogs.saveFiles = {p.dir / "my.inf"};
  p.dialogs.messages.clear();
  // Guarded turns the refusal into one message through the scripted dialogs, and the file's bytes
  // stay as before.
  common::Guarded(p.dialogs, [&] { f.SaveSettings1Click(); });
  EXPECT_EQ(p.dialogs.messages.size(), 1u);
  EXPECT_EQ(testsupport::ReadAll(p.dir / "my.inf"), before);
}

// Without a current file, a spinner still stores its size but does not redraw. Once
// CurrentFileName is set, the same change redraws once and resizes PaintBox3 to the new width.
TEST(GraphicsSettingsWindow, SpinnersRedrawOnlyWithAFileOpen) {
  Program p;
  TForm18 &f = p.Graphics();
  const int redraws = p.w->RedrawCount;
  f.SpinEdit8->setValue(300);
  EXPECT_EQ(p.w->RedrawCount, redraws);
  EXPECT_EQ(p.w->ws.Graphics.Sizes[8], 300);
  p.w->ws.Paths.CurrentFileName = p.dir / "x.res";
  f.SpinEdit8->setValue(310);
  EXPECT_EQ(p.w->RedrawCount, redraws + 1);
  EXPECT_EQ(p.w->PaintBox3->width(), 310);
}

TEST(GraphicsSettingsWindow, OpenSettingsReadsAFileOfTheProgramFolderOnly) {
  Program p;
  TForm18 &f = p.Graphics();
  std::string lines;
  for (int n = 1; n <= 21; ++n)
    lines += std::to_string(n <= 11 ? 1000 + n : n == 19 ? 150 : 3) + "\r\n";
  p.dir.Write("other.inf", lines);
  p.dialogs.openFiles = {p.dir / "other.inf"};
  f.OpenSettings1Click();
  EXPECT_EQ(p.w->ws.Paths.GraphicsIniName, "other.inf");
  EXPECT_EQ(f.graphicsinf->text(), "other.inf");
  EXPECT_EQ(f.Edit1->text(), "1001");
  EXPECT_EQ(f.SpinEdit8->value(), 150);
  EXPECT_EQ(p.w->ws.Graphics.Colors[11], 1011);
  EXPECT_TRUE(fs::exists(p.dir / "array_max.inf")); // read again with the settings

  testsupport::TempDir elsewhere;
  elsewhere.Write("far.inf", lines);
  // A file from another folder is refused with one message, and the current name stays other.inf.
  p.dialogs.openFiles = {elsewhere / "far.inf"};
  p.dialogs.messages.clear();
  f.OpenSettings1Click();
  EXPECT_EQ(p.dialogs.messages.size(), 1u);
  EXPECT_EQ(p.w->ws.Paths.GraphicsIniName, "other.inf");

  // A two-line file is refused as well, and neither the name nor the label changes.
  p.dir.Write("broken.inf", "1\r\n2\r\n");
  p.dialogs.openFiles = {p.dir / "broken.inf"};
  p.dialogs.messages.clear();
  f.OpenSettings1Click();
  EXPECT_EQ(p.dialogs.messages.size(), 1u);
  EXPECT_EQ(p.w->ws.Paths.GraphicsIniName, "other.inf");
  EXPECT_EQ(f.graphicsinf->text(), "other.inf");
}

TEST(ElementDefinitionsWindow, SavesTheGridByteForByteAndTheAddedRow) {
  Program p;
  LoadElemsInfClick(p.w->ws);
  TForm17 &f = p.Elements();
  EXPECT_EQ(f.windowTitle(), "Detailed Definition of Elements");
  p.w->DefineElements1Click();
  EXPECT_TRUE(f.isVisible());
  const std::string shipped = testsupport::ReadAll(p.dir / "elems.inf");
  // The grid shows every definition but row 0, whose fields are the column titles. Saving the
  // unchanged grid reproduces the shipped file byte for byte.
  EXPECT_EQ(f.StringGrid1->rowCount(), static_cast<int>(p.w->ws.ElementDefinitions.size()) - 1);
  EXPECT_EQ(f.StringGrid1->horizontalHeaderItem(5)->text(), "Color Code");
  f.SaveElemInfClick();
  EXPECT_EQ(testsupport::ReadAll(p.dir / "elems.inf"), shipped);

  // Button2Click appends the NewElm row with weight 200, radius 1.2 and colour 0. The empty row
  // pushed next is written as five TABs, and each row ends in CR LF.
  f.Button2Click();
  p.w->ws.ElementDefinitions.push_back({}); // an empty row is five TABs
  f.SaveElemInfClick();
  EXPECT_EQ(testsupport::ReadAll(p.dir / "elems.inf"),
            shipped + "NewElm1\tNewElm2\tNewElm3\t200\t1.2\t0\r\n\t\t\t\t\t\r\n");
}

TEST(ElementDefinitionsWindow, ApplyWritesTheSelectedCellAndTheFirstRadiusBondsThePeaks) {
  Opened o;
  Workspace &ws = o.w->ws;
  TForm17 &f = o.Elements();
  f.ShowDefinitions();
  o.dialogs.messages.clear();
  // Apply before any cell is chosen gives one message.
  common::Guarded(o.dialogs, [&] { f.Button1Click(); }); // nothing selected yet: refused
  EXPECT_EQ(o.dialogs.messages.size(), 1u);

  const size_t peakBonds = ws.Bonds[PkBonds1].size();
  ASSERT_GE(peakBonds, 1u);
  // StringGrid1SelectCell takes the column first; its row 1 is definition 1, shown in grid row 0.
  f.StringGrid1SelectCell(4, 1);
  EXPECT_EQ(f.Edit1->text().toStdString(), ws.ElementDefinitions[1].Fields[4]);
  f.Edit1->setText("0.1");
  // Applying carbon's radius sets ElemRadii[0], the definition and the grid cell, and rebuilds the
  // peak bonds; at 0.1 there are fewer of them.
  f.Button1Click();
  EXPECT_EQ(ws.ElemRadii[0], 0.1);
  EXPECT_EQ(ws.ElementDefinitions[1].Fields[4], "0.1");
  EXPECT_EQ(f.StringGrid1->item(0, 4)->text(), "0.1");
  EXPECT_LT(ws.Bonds[PkBonds1].size(), peakBonds); // rebuilt with the new peak radius

  // A weight that is no number is refused and the cell stays.
  f.StringGrid1SelectCell(3, 2);
  const std::string weight = ws.ElementDefinitions[2].Fields[3];
  // 12,0a is refused as a weight, and the cell keeps its old value.
  f.Edit1->setText("12,0a");
  o.dialogs.messages.clear();
  common::Guarded(o.dialogs, [&] { f.Button1Click(); });
  EXPECT_EQ(o.dialogs.messages.size(), 1u);
  EXPECT_EQ(ws.ElementDefinitions[2].Fields[3], weight);

  // The colour column asks for a colour: cancelled, the cell stays but Edit1 shows it.
  const std::string color = ws.ElementDefinitions[1].Fields[5];
  // Choosing a cell in column 5 opens the colour dialog. A cancel leaves the definition unchanged
  // but still shows its value in Edit1.
  o.dialogs.colors = {std::nullopt};
  f.StringGrid1SelectCell(5, 1);
  EXPECT_EQ(ws.ElementDefinitions[1].Fields[5], color);
  EXPECT_EQ(f.Edit1->text().toStdString(), color);
  // Chosen: the carbon atoms take the colour at once.
  o.dialogs.colors = {255};
  // A chosen colour is written as its decimal text and goes into ElemColors[1] at once.
  f.StringGrid1SelectCell(5, 1);
  EXPECT_EQ(ws.ElementDefinitions[1].Fields[5], "255");
  EXPECT_EQ(ws.ElemColors[1], 255);
}

TEST(ElementDefinitionsWindow, NoCellIsChosenBeforeAClick) {
  Program p;
  LoadElemsInfClick(p.w->ws);
  const std::string shipped = testsupport::ReadAll(p.dir / "elems.inf");
  TForm17 &f = p.Elements();
  p.w->DefineElements1Click();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  // The grid takes the focus and makes carbon's label its current cell, but chooses nothing.
  f.StringGrid1->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(f.StringGrid1->hasFocus());
  QTest::keyClick(f.StringGrid1, Qt::Key_Backtab); // leaves the grid
  f.StringGrid1->setFocus(Qt::BacktabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(f.Edit1->text(), "");
  EXPECT_TRUE(f.StringGrid1->selectedItems().isEmpty());
  // Apply and Enter refuse, and Save writes carbon's row as it was.
  f.Edit1->setText("Xx");
  QTest::keyClick(f.Edit1, Qt::Key_Return);
  QTest::mouseClick(f.Button1, Qt::LeftButton);
  EXPECT_EQ(p.dialogs.messages,
            std::vector<std::string>(2, "Select a cell of the element table first."));
  EXPECT_EQ(p.w->ws.ElementDefinitions[1].Fields[0], "C");
  f.SaveElemInfClick();
  EXPECT_EQ(testsupport::ReadAll(p.dir / "elems.inf"), shipped);

  // A click chooses a cell, the keys move on from it, and a click on the chosen colour cell
  // asks for a colour once.
  auto click = [&](int row, int column) {
    const QRect cell = f.StringGrid1->visualItemRect(f.StringGrid1->item(row, column));
    QTest::mouseClick(f.StringGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  };
  click(0, 0);
  EXPECT_EQ(f.Edit1->text(), "C");
  // Grid row 1 is definition 2, and the Down key moves the choice to definition 3 in the same
  // column.
  click(1, 3);
  EXPECT_EQ(f.Edit1->text().toStdString(), p.w->ws.ElementDefinitions[2].Fields[3]);
  QTest::keyClick(f.StringGrid1, Qt::Key_Down);
  EXPECT_EQ(f.Edit1->text().toStdString(), p.w->ws.ElementDefinitions[3].Fields[3]);
  // Two cancels are queued, but the click that chooses the colour cell uses only one and leaves
  // the other behind.
  p.dialogs.colors = {std::nullopt, std::nullopt};
  click(2, 5);
  EXPECT_EQ(p.dialogs.colors.size(), 1u);
  EXPECT_EQ(f.Edit1->text().toStdString(), p.w->ws.ElementDefinitions[3].Fields[5]);
}

// Every column must be at least as wide as its title and each of its values, and the viewport as
// wide as all the columns together, so no value is cut or out of sight.
TEST(ElementDefinitionsWindow, ColumnsShowTheirTitlesAndEveryValueWhole) {
  Program p;
  LoadElemsInfClick(p.w->ws);
  TForm17 &f = p.Elements();
  p.w->DefineElements1Click();
  QTableWidget *g = f.StringGrid1;
  QApplication::processEvents();
  EXPECT_GE(g->viewport()->width(), g->horizontalHeader()->length()) << "no column out of sight";
  ASSERT_EQ(g->horizontalHeaderItem(0)->text(), "Lab 1");
  ASSERT_EQ(g->item(0, 3)->text(), "12.0107");
  QStyleOptionViewItem option;
  option.initFrom(g->viewport());
  for (int c = 0; c < 6; ++c) {
    const std::string title = g->horizontalHeaderItem(c)->text().toStdString();
    EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)) << title;
    for (int r = 0; r < g->rowCount(); ++r) {
      const QModelIndex index = g->model()->index(r, c);
      EXPECT_GE(g->columnWidth(c), g->itemDelegate()->sizeHint(option, index).width())
          << title << " " << g->item(r, c)->text().toStdString();
    }
  }
}

// Keys are typed one at a time, and a key is kept only if the text stays a whole number from 0 to
// 16777215. The last 6 of 16777216 would pass the top and is dropped, as are signs, commas,
// spaces, points and x. Colors[2] follows every kept key.
TEST(GraphicsSettingsWindow, ColoursAreWholeNumbersFromZeroTo16777215WhileTyping) {
  Program p;
  TForm18 &f = p.Graphics();
  const GraphicsSettings &g = p.w->ws.Graphics;
  struct Case {
    const char *typed, *shown;
    int color;
  };
  for (const Case &c : {Case{"16777215", "16777215", 16777215},
                        Case{"16777216", "1677721", 1677721}, Case{"99999999", "9999999", 9999999},
                        Case{"-5", "5", 5}, Case{"+7", "7", 7}, Case{"1,000", "1000", 1000},
                        Case{"12 3", "123", 123}, Case{"2.5", "25", 25}, Case{"0x10", "010", 10}}) {
    f.Edit2->clear();
    QTest::keyClicks(f.Edit2, c.typed);
    EXPECT_EQ(f.Edit2->text().toStdString(), c.shown) << c.typed;
    EXPECT_EQ(g.Colors[2], c.color) << c.typed;
  }
}

TEST(GraphicsSettingsWindow, SettingsFilesHoldOnlyColoursFromZeroTo16777215) {
  Program p;
  TForm18 &f = p.Graphics();
  // Reading: a colour outside the range is refused, naming the file and its line.
  for (const char *bad : {"-5", "16777216", "+5"}) {
    std::string lines;
    for (int n = 1; n <= 21; ++n)
      lines += (n == 4 ? bad : n <= 11 ? "0" : "2") + std::string("\r\n");
    p.dir.Write("bad.inf", lines);
    try {
      ReadGraphicsSettings(p.dir / "bad.inf", "bad.inf");
      ADD_FAILURE() << bad << " was read";
    } catch (const common::ConversionError &e) {
      EXPECT_EQ(std::string(e.what()).rfind("bad.inf, line 4: ", 0), 0u) << e.what();
    }
  }
  // Saving: a colour text outside the range writes nothing and keeps the name.
  const std::string shipped = testsupport::ReadAll(p.dir / "graphics1.inf");
  // On save, too large, negative and empty colour texts each give one message and leave
  // graphics1.inf byte for byte as shipped.
  for (const char *bad : {"16777216", "-1", ""}) {
    f.Edit3->setText(bad);
    p.dialogs.saveFiles = {p.dir / "graphics1.inf"};
    p.dialogs.messages.clear();
    common::Guarded(p.dialogs, [&] { f.SaveSettings1Click(); });
    EXPECT_EQ(p.dialogs.messages.size(), 1u) << bad;
    EXPECT_EQ(testsupport::ReadAll(p.dir / "graphics1.inf"), shipped) << bad;
  }
}

TEST(GraphicsSettingsWindow, AFailedSaveKeepsTheNameAndSaysWhy) {
  Program p;
  TForm18 &f = p.Graphics();
  // A folder named taken.inf makes the write fail, and the message must name the file and carry
  // the system text for EISDIR.
  fs::create_directories(p.dir / "taken.inf");
  p.dialogs.saveFiles = {p.dir / "taken.inf"};
  common::Guarded(p.dialogs, [&] { f.SaveSettings1Click(); });
  ASSERT_EQ(p.dialogs.messages.size(), 1u);
  EXPECT_NE(p.dialogs.messages[0].find("taken.inf"), std::string::npos) << p.dialogs.messages[0];
  EXPECT_NE(p.dialogs.messages[0].find(common::ErrorText(EISDIR)), std::string::npos)
      << p.dialogs.messages[0];
  // The failed save keeps the old name in both the workspace and the label. Showing the window
  // again reads the label from that name.
  EXPECT_EQ(p.w->ws.Paths.GraphicsIniName, "graphics1.inf");
  EXPECT_EQ(f.graphicsinf->text(), "graphics1.inf");
  f.hide();
  f.show(); // the window follows the name again
  EXPECT_EQ(f.graphicsinf->text(), "graphics1.inf");
}

// A paint box squeezed to zero width or height draws nothing. No redraw is counted, the SADI
// picture makes no pause, the image stays as drawn before, and PaintBox3's image is left one pixel
// high.
TEST(MainView, NothingIsDrawnOnASurfaceWithoutWidthOrHeight) {
  Opened o;
  PaintBox *box = o.w->PaintBox1;
  const QImage before = box->Canvas().Image().copy();
  ASSERT_GT(before.width(), 1);
  common::SetPausesEnabled(false);
  for (QSize size : {QSize(0, 400), QSize(500, 0)}) {
    // The resize itself redraws, so the redraw count is taken only after it.
    box->resize(size); // as a layout squeezes it: the resize handler redraws
    ASSERT_EQ(box->size(), size);
    const int redraws = o.w->RedrawCount;
    o.w->DrawMolecule();
    // Stereo is switched on and then off again, so each pass ends with it off.
    o.w->Stereo1->trigger();
    o.w->DrawMolecule();
    o.w->Stereo1->trigger();
    o.w->ws.Modes.SADI = true; // the restraint-pick picture
    common::ResetPauseCount();
    o.w->DrawMolecule();
    EXPECT_EQ(common::PauseCount(), 0);
    o.w->ws.Modes.SADI = false;
    EXPECT_EQ(o.w->RedrawCount, redraws);
    EXPECT_TRUE(box->Canvas().Image() == before);
    EXPECT_EQ(o.w->PaintBox3->Canvas().Image().height(), 1);
  }
}
