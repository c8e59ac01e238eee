#include "common/dialogs.h"
#include "common/pacing.h"
#include "common/ui/image_canvas.h"
#include "common/ui/qt_dialogs.h"
#include "orva/app/ui/windows.h"
#include "orva/view/bonds.h"
#include "orva/view/geometry.h"
#include "orva/view/navigation.h"
#include "orva/view/ui/distance_list_window.h"
#include "orva/view/ui/main_window.h"
#include "orva/view/ui/paint_box.h"
#include "support/orva_session.h"
#include "support/temp_dir.h"
#include "view_model.h"

#include "orva/view/unit_cell.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace orva;

namespace {

// Something other than the background is on the drawing surface.
bool Drawn(TForm1 &w) {
  const QRgb background = common::ToQColor(w.ws.Graphics.Colors[1]).rgb();
  const QImage &image = w.PaintBox1->Canvas().Image();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background)
        return true;
  return false;
}

// The main window with a small structure as an open leaves it.
struct Opened {
  testsupport::TempDir dir;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
  TForm1 *w = nullptr;

  Opened() {
    testsupport::CopyProgramData(dir.path());
    windows = std::make_unique<OrvaWindows>(dialogs, dir.path());
    w = windows->Form1.get();
    w->resize(700, 560);
    w->show();
    QApplication::processEvents();
    Workspace &ws = w->ws;
    Workspace hand = viewtest::HandWorkspace(10, 11, 12, 90, 95, 90);
    hand.Paths = ws.Paths;
    hand.Paths.CurrentFileName = dir.path() / "hand.res";
    ws = hand;
    viewtest::AddAtom(ws, "C1", 1, 0.10, 0.10, 0.10);
    viewtest::AddAtom(ws, "C2", 1, 0.24, 0.10, 0.10);
    viewtest::AddAtom(ws, "N3", 3, 0.24, 0.22, 0.10);
    viewtest::AddH(ws, "H1", 0.10, 0.19, 0.10);
    viewtest::AddPeak(ws, 0.8, 0.10, 0.10, 0.22);
    w->PaintBox1->setEnabled(true);
    w->InitGraphics();
    w->UnitCellClick();
    w->DetectMaxMin();
    w->DetectConnection();
    w->DrawMolecule();
  }
  std::vector<double> Coordinates() const {
    std::vector<double> v;
    for (int i = 1; i <= w->ws.AtomCount; ++i)
      v.insert(v.end(), {w->ws.CartX[NonH][i], w->ws.CartY[NonH][i], w->ws.CartZ[NonH][i]});
    for (int p = 1; p <= 9; ++p)
      v.push_back(w->ws.RefPoints.Z[2][p]);
    return v;
  }
};

void ExpectNear(const std::vector<double> &a, const std::vector<double> &b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t n = 0; n < a.size(); ++n)
    EXPECT_NEAR(a[n], b[n], 1e-12) << n;
}

TEST(MainWindowView, OpenSequenceDrawsAndListsTheBonds) {
  Opened o;
  Workspace &ws = o.w->ws;
  EXPECT_EQ(ws.Bonds[NhBonds].size(), 2u); // C1-C2 (1.4), C2-N3 (1.32)
  EXPECT_EQ(ws.Bonds[HBonds].size(), 1u);
  EXPECT_EQ(ws.Bonds[PkBonds1].size(), 1u); // the peak, 1.44 from C1
  TForm12 *list = o.windows->Form12.get();
  ASSERT_EQ(list->Model->rowCount(), static_cast<int>(DistanceEntries(ws).size()));
  EXPECT_EQ(list->Model->index(0, 1).data().toString(), "C1");
  EXPECT_EQ(list->Model->index(0, 2).data().toString(), "C2");
  // The ball of C2 sits where the projection puts it, in its element colour.
  const QImage &img = o.w->PaintBox1->Canvas().Image();
  int sx = ScreenX(ws.View, ws.CartX[NonH][2]), sy = ScreenY(ws.View, ws.CartY[NonH][2]);
  QRgb p = img.pixel(sx, sy);
  EXPECT_EQ(common::PlatformColor(qRed(p), qGreen(p), qBlue(p)), viewtest::Carbon);
  EXPECT_EQ(ws.View.PaintWidth, o.w->PaintBox1->width());

  // A lower bond factor rebuilds the list and redraws.
  int redraws = o.w->RedrawCount;
  o.w->SpinEdit5->setValue(8);
  EXPECT_EQ(ws.Bonds[NhBonds].size(), 0u);
  EXPECT_EQ(ws.Bonds[HBonds].size(), 0u);
  EXPECT_EQ(list->Model->rowCount(), static_cast<int>(DistanceEntries(ws).size()));
  EXPECT_EQ(o.w->RedrawCount, redraws + 1);
  // A full list says so and keeps what it found.
  o.w->SpinEdit5->setValue(11);
  ws.Limits.ConMax = 1;
  o.w->DetectConnection();
  EXPECT_EQ(ws.Bonds[NhBonds].size(), 1u);
  ASSERT_FALSE(o.dialogs.messages.empty());
  EXPECT_EQ(o.dialogs.messages.back(),
            "The number of components (nhbonds) exceeds the Maximum allowed (1)!!");
  // The digit spinners compose "PksThr".
  o.w->SpinEdit27->setValue(1);
  o.w->SpinEdit28->setValue(2);
  o.w->SpinEdit29->setValue(5);
  EXPECT_EQ(o.w->Edit8->text(), "1.25");
}

TEST(MainWindowView, TurnAndBackZoomAndReset) {
  Opened o;
  Workspace &ws = o.w->ws;
  const auto start = o.Coordinates();
  common::ResetPauseCount();
  int redraws = o.w->RedrawCount;
  o.w->TrackBar1->setValue(30);
  o.w->TrackBar1->setValue(0);
  EXPECT_EQ(common::PauseCount(), 2);
  EXPECT_EQ(o.w->RedrawCount, redraws + 2);
  ExpectNear(o.Coordinates(), start);
  // Spinner and track bar share the last position: 10 then 30 turns by 20 degrees in all.
  o.w->SpinEdit3->setValue(10);
  o.w->TrackBar2->setValue(30);
  EXPECT_NEAR(ws.View.RotAngle * DegPerRad, 20, 1e-12);

  o.w->SpinEdit1->setValue(110);
  EXPECT_NEAR(ws.View.ViewScale, ws.View.BaseViewScale / std::pow(1.06, 10), 1e-12);
  EXPECT_EQ(o.w->TrackBar7->value(), 110);
  // Beyond the mirror's range the spinner keeps its value (where the structure allows it).
  o.w->SpinEdit1->setMaximum(300);
  o.w->SpinEdit1->setValue(250);
  EXPECT_EQ(o.w->SpinEdit1->value(), 250);

  // The reset: every control that was not at its reset value redraws once.
  o.w->SpinEdit8->setValue(40);
  o.w->SpinEdit11->setValue(35);
  common::ResetPauseCount();
  redraws = o.w->RedrawCount;
  o.w->InitGraphics();
  // SpinEdit3, TrackBar2, SpinEdit8 step by zero and pause; the slab redraws.
  EXPECT_EQ(common::PauseCount(), 3);
  EXPECT_EQ(o.w->RedrawCount, redraws + 4);
  for (QSpinBox *s : {o.w->SpinEdit2, o.w->SpinEdit3, o.w->SpinEdit4, o.w->SpinEdit8})
    EXPECT_EQ(s->value(), 0);
  EXPECT_EQ(o.w->TrackBar2->value(), 0);
  EXPECT_EQ(o.w->SpinEdit11->value(), 10);
  EXPECT_EQ(ws.View.RotPosY, 0);
  o.w->DetectMaxMin();
  EXPECT_EQ(o.w->SpinEdit1->value(), 100);
  EXPECT_EQ(ws.View.ViewScale, ws.View.BaseViewScale);
  ExpectNear(o.Coordinates(), start);
  // Nothing to reset: no redraw.
  redraws = o.w->RedrawCount;
  o.w->InitGraphics();
  EXPECT_EQ(o.w->RedrawCount, redraws);
}

TEST(MainWindowView, EveryZoomTheSpinnerAllowsKeepsTheCentreOfTheStructureDrawn) {
  testsupport::OrvaSession s("orva/editing/p21c.res", 800, 600);
  s.Open("p21c.res");
  TForm1 &w = *s.w;
  ASSERT_EQ(w.ws.AsymAtomCount, 26);
  auto drawn = [&] { return Drawn(w); };
  const int most = w.SpinEdit1->maximum();
  EXPECT_GE(most, 100);
  for (int zoom = 0; zoom <= most; ++zoom) {
    w.SpinEdit1->setValue(zoom);
    ASSERT_EQ(w.SpinEdit1->value(), zoom);
    EXPECT_TRUE(drawn()) << "zoom " << zoom;
  }
  // Turned about both in-plane axes at the closest zoom, the centre is still drawn.
  w.SpinEdit2->setValue(90);
  EXPECT_TRUE(drawn());
  w.SpinEdit3->setValue(135);
  EXPECT_TRUE(drawn());
  // The spinner goes no further, and a larger zoom typed into it takes the largest.
  w.SpinEdit1->setValue(most + 1);
  EXPECT_EQ(w.SpinEdit1->value(), most);
  ASSERT_LT(most, 300);
  w.SpinEdit1->setValue(100);
  w.SpinEdit1->selectAll();
  QTest::keyClicks(w.SpinEdit1, "300");
  QTest::keyClick(w.SpinEdit1, Qt::Key_Return);
  EXPECT_EQ(w.SpinEdit1->value(), most);
}

TEST(MainWindowView, AfterPackingEveryZoomTheSpinnerAllowsKeepsTheCellCentreDrawn) {
  // A row whose middle atom is its centroid, 1.2 A beside the cell centre.
  testsupport::OrvaSession s("orva/view/zoom.res", 800, 600);
  s.Open("zoom.res");
  TForm1 &w = *s.w;
  ASSERT_EQ(w.ws.AsymAtomCount, 7);
  const std::pair<const char *, QPushButton *> views[] = {{"Packing View", nullptr},
                                                          {"RePck", w.RePck1}};
  for (const auto &[view, reload] : views) {
    SCOPED_TRACE(view);
    if (reload) {
      w.Remove1->click();
      reload->click();
    } else {
      w.Packing1->trigger();
    }
    ASSERT_GT(w.ws.AtomCount, w.ws.AsymAtomCount);
    const int most = w.SpinEdit1->maximum();
    EXPECT_GT(most, 100);
    for (int zoom = 100; zoom <= most; ++zoom) {
      w.SpinEdit1->setValue(zoom);
      EXPECT_TRUE(Drawn(w)) << "zoom " << zoom;
    }
  }
}

TEST(MainWindowView, SwitchesAndNavigationRowChoice) {
  Opened o;
  Workspace &ws = o.w->ws;
  int redraws = o.w->RedrawCount;
  o.w->ShowLabels1->trigger();
  EXPECT_FALSE(ws.Switches.ShowLab);
  EXPECT_EQ(o.w->RedrawCount, redraws + 1);
  o.w->ShowCells2->trigger();
  EXPECT_TRUE(ws.Switches.ShowCell);
  EXPECT_TRUE(ws.Switches.LabAxes);
  o.w->HideHatoms1->trigger(); // "Hide H Labels" is on at start
  EXPECT_FALSE(ws.Switches.HideHLb);

  EXPECT_TRUE(o.w->SpinEdit2->isVisible());
  o.w->TrackingBars1->trigger();
  EXPECT_FALSE(o.w->SpinEdit2->isVisible());
  EXPECT_TRUE(o.w->TrackBar4->isVisible());
  EXPECT_FALSE(o.w->NumericalPositions1->isChecked());
  o.w->TrackingBars1->trigger(); // while checked: back to the spinners
  EXPECT_TRUE(o.w->SpinEdit2->isVisible());
  EXPECT_FALSE(o.w->TrackBar4->isVisible());
  o.w->NumericalPositions1->trigger(); // while checked: no row at all
  EXPECT_FALSE(o.w->SpinEdit2->isVisible());
  EXPECT_FALSE(o.w->TrackBar4->isVisible());

  o.w->Thresholds1->trigger();
  EXPECT_TRUE(o.w->Panel4->isVisible());
  EXPECT_EQ(o.w->Panel4->geometry().bottom(), o.w->PaintBox1->height() - 1);

  // "Initialize View Items": switches back, asymmetric unit only, view re-centred.
  o.w->SpinEdit2->setValue(40);
  ws.AtomCount = 5;
  o.w->InitializeView1Click();
  EXPECT_TRUE(ws.Switches.ShowLab);
  EXPECT_TRUE(o.w->ShowLabels1->isChecked());
  EXPECT_FALSE(ws.Switches.HideHLb);
  EXPECT_FALSE(ws.Switches.ShowCell);
  EXPECT_EQ(ws.AtomCount, ws.AsymAtomCount);
  EXPECT_EQ(o.w->SpinEdit2->value(), 0);
}

TEST(MainWindowView, ResizeRecentresAndResets) {
  Opened o;
  Workspace &ws = o.w->ws;
  o.w->SpinEdit4->setValue(25);
  o.w->SpinEdit1->setValue(120);
  o.w->resize(820, 640);
  QApplication::processEvents();
  o.w->FormResize();
  EXPECT_EQ(o.w->SpinEdit4->value(), 0);
  EXPECT_EQ(o.w->SpinEdit1->value(), 100);
  EXPECT_EQ(o.w->SpinEdit11->value(), 10);
  EXPECT_EQ(ws.View.PaintWidth, o.w->PaintBox1->width());
  Workspace fresh = ws;
  DetectMaxMin(fresh);
  for (int i = 1; i <= ws.AtomCount; ++i)
    EXPECT_NEAR(ws.CartX[NonH][i], fresh.CartX[NonH][i], 1e-12);
  EXPECT_EQ(o.w->SpinEdit1->geometry().bottom(), o.w->PaintBox1->height() - 1);
}

} // namespace
