// Locating at an atom: the bond-length window, the turns, vectors, fragment files, messages.
#include "common/dialogs.h"
#include "common/pacing.h"
#include "common/text_file.h"
#include "orva/app/ui/windows.h"
#include "orva/editing/fragment_locate.h"
#include "orva/editing/ui/locate_distance_window.h"
#include "orva/editing/ui/locate_window.h"
#include "orva/view/ui/main_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace orva;
namespace fs = std::filesystem;

namespace {

// Each test gets fresh program and work folders, copies locate.ins into the work folder and opens
// it through the main window, so every test starts from the same four asymmetric atoms.
class Locating : public ::testing::Test {
protected:
  void SetUp() override {
    common::SetPausesEnabled(false);
    // The program data go into the folder that OrvaWindows is given, which is why the fragment
    // tests later find phenyl.frg and trifluoromethyl.frg under program / "groups".
    testsupport::CopyProgramData(program.path());
    fs::copy_file(testsupport::FixturePath("orva/planes/locate.ins"), work / "locate.ins");
    windows = std::make_unique<OrvaWindows>(dialogs, program.path());
    w().resize(900, 700);
    w().show();
    // Open1Click takes its file from the scripted dialog's openFiles queue, so the path must be
    // queued before the click.
    dialogs.openFiles.push_back(work / "locate.ins");
    w().Open1Click();
    // If the read fails, the first dialog message is printed with the failure to show why.
    ASSERT_EQ(ws().AsymAtomCount, 4) << (dialogs.messages.empty() ? "" : dialogs.messages[0]);
  }
  TForm1 &w() { return *windows->Form1; }
  Workspace &ws() { return w().ws; }
  // The coordinate arrays are indexed by kind first and then by a 1-based atom number.
  std::array<double, 3> View(int kind, int i) {
    return {ws().CartX[kind][i], ws().CartY[kind][i], ws().CartZ[kind][i]};
  }
  // A located atom raises this sum by one whichever of the three lists it lands in.
  int Displayed() { return ws().AtomCount + ws().HCount + ws().PeakCount; }
  // The view position of the newest atom or peak.
  std::array<double, 3> Newest(int atomsBefore) {
    // If the non-H count grew, the new atom is the last non-H atom; otherwise it is taken to be
    // the newest peak.
    return ws().AtomCount > atomsBefore ? View(NonH, ws().AtomCount) : View(Peak, ws().PeakCount);
  }
  // Replaces the whole pick list with a single entry at slot 1, because the list is 1-based.
  void PickOnly(int kind, int i) {
    ws().PickCount = 1;
    ws().PickList[1] = {kind, i};
  }

  testsupport::TempDir program, work;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
};

double Distance(const std::array<double, 3> &a, const std::array<double, 3> &b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

} // namespace

// In the Cartesian mode, Locate first opens the bond-length window for the picked terminal atom
// and its one neighbour.
TEST_F(Locating, TerminalAtomOfACartesianStructureGetsItsBondLengthAndLiesAlongX) {
  ws().CartesianMode = true;
  PickOnly(NonH, 4);
  w().Locate1Click();
  TForm34 &f34 = *windows->Form34;
  ASSERT_TRUE(f34.isVisible());
  EXPECT_EQ(f34.atm_center->text(), "CL1");
  EXPECT_EQ(f34.atm_connected->text(), "C3");
  EXPECT_EQ(f34.con_dist->text(), "1.765");
  f34.con_dist->setText("1.90");
  // After Apply, C3 must sit exactly 1.90 along -x from CL1 in the view, with no y or z offset.
  f34.ApplyClick();
  // Apply hides the bond-length window and passes on to the locate window (Form28).
  EXPECT_FALSE(f34.isVisible());
  EXPECT_TRUE(windows->Form28->isVisible());
  auto cl = View(NonH, 4), c = View(NonH, 3);
  EXPECT_NEAR(Distance(cl, c), 1.90, 1e-9);
  EXPECT_NEAR(c[0] - cl[0], -1.90, 1e-9);
  EXPECT_NEAR(c[1] - cl[1], 0, 1e-9);
  EXPECT_NEAR(c[2] - cl[2], 0, 1e-9);
  // The moved atom's fractional coordinates follow its new place.
  EXPECT_NEAR(ws().FracX[NonH][4] - 0.51, 0.19, 1e-9);
  EXPECT_EQ(ws().Mouse.Mode, MouseMode::Locate);
}

// Without the Cartesian mode, the bond-length window is skipped and the locate window opens with
// the picked atom as its first centroid.
TEST_F(Locating, WithoutTheCartesianModeTheLocateWindowOpensAtOnce) {
  PickOnly(NonH, 4);
  w().Locate1Click();
  EXPECT_FALSE(windows->Form34->isVisible());
  TForm28 &f = *windows->Form28;
  ASSERT_TRUE(f.isVisible());
  EXPECT_EQ(f.CentroidAtoms(1), (std::vector<std::array<int, 2>>{{NonH, 4}}));
  EXPECT_EQ(f.Edit5->text(), "C");
  // Hydrogen placement is not there yet.
  f.CheckBox6->click();
  f.CheckBox2->click();
  EXPECT_EQ(dialogs.messages.back(), "Sorry!  Not availble as yet!");
  EXPECT_FALSE(f.CheckBox6->isChecked());
  EXPECT_FALSE(f.Button1->isEnabled());
}

TEST_F(Locating, VectorLocatePlacesOneAtomAlongTheVector) {
  const auto c1 = View(NonH, 1), c2 = View(NonH, 2), c3 = View(NonH, 3);
  const int atoms = ws().AtomCount, shown = Displayed();
  // The expected place is c1 + 1.5 · (c3 − c2) / |c3 − c2|, that is, 1.5 view units from C1 along
  // the unit vector from C2 to C3.
  w().LocateWithVectors({{NonH, 1}}, {{NonH, 2}}, {{NonH, 3}}, "1.5", 1);
  EXPECT_EQ(Displayed(), shown + 1);
  auto e = Newest(atoms);
  const double l = Distance(c2, c3);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(e[k], c1[k] + 1.5 * (c3[k] - c2[k]) / l, 1e-9);
  // Coinciding centroids are refused.
  w().LocateWithVectors({{NonH, 1}}, {{NonH, 2}}, {{NonH, 2}}, "1.5", 1);
  // The same centroid at both ends gives a zero-length direction, so the call is refused and no
  // atom is added.
  EXPECT_EQ(dialogs.messages.back(), kVectorWithoutDirection);
  EXPECT_EQ(Displayed(), shown + 1);
}

TEST_F(Locating, FragmentFilesBuildTheirAtomsAroundTheLocatedAtom) {
  PickOnly(NonH, 4);
  w().Locate1Click();
  TForm28 &f = *windows->Form28;
  // An element nobody knows: the message, and the element table stays.
  const fs::path odd = work / "odd.frg";
  // The fragment names the element Xq, which the element table does not hold; it is refused and
  // SFAC keeps its two elements.
  common::WriteLines(odd, {"1 1", "0 Xq", "1 C 1.0 0 0"});
  dialogs.openFiles.push_back(odd);
  f.CheckBox5Click();
  EXPECT_EQ(dialogs.messages.back(), "Cannot find the element! Check the naming of atoms!");
  EXPECT_EQ(ws().SfacCount, 2);

  PickOnly(NonH, 4);
  w().SetupLocateClick();
  // The scripted dialog records the folder that the fragment chooser opened in.
  EXPECT_EQ(dialogs.openDirs.back(), program / "groups");
  const int shown = Displayed();
  dialogs.openFiles.push_back(program / "groups" / "phenyl.frg");
  f.CheckBox5Click();
  EXPECT_EQ(dialogs.messages.back(),
            "Now in the \"Adjust\" mode!  After or without adjustment, press \"Apply\" to Update");
  EXPECT_TRUE(ws().LocateAdjustMode);
  EXPECT_EQ(ws().Mouse.Mode, MouseMode::Adjust);
  EXPECT_FALSE(f.isVisible());
  // The phenyl fragment adds ten displayed atoms, then the window hands over to the Adjust mouse
  // mode and hides.
  EXPECT_EQ(Displayed(), shown + 10);
  // H was not an SFAC element: it came from the element definitions into the header.
  EXPECT_EQ(ws().SfacCount, 3);
  // rfind with position 0 is a starts-with check on the SFAC header line.
  EXPECT_EQ(ws().Doc.HeaderLines[ws().Doc.Rows.SfacRow].rfind("SFAC C CL H", 0), 0u);
}

TEST_F(Locating, AFragmentOfANewElementCountsItInUnitAndNamesItsAtomsByElement) {
  PickOnly(NonH, 4);
  w().Locate1Click();
  TForm28 &f = *windows->Form28;
  // CF3 at CL1: the origin C takes CL1's place; F is no SFAC element of the file yet.
  dialogs.openFiles.push_back(program / "groups" / "trifluoromethyl.frg");
  f.CheckBox5Click();
  ASSERT_EQ(ws().SfacCount, 3);
  const auto &h = ws().Doc.HeaderLines;
  EXPECT_EQ(FragmentFields(common::TrimControl(h[ws().Doc.Rows.SfacRow]), 4),
            (std::vector<std::string>{"SFAC", "C", "CL", "F"}));
  // P1: one general position, so UNIT counts the atoms themselves.
  EXPECT_EQ(FragmentFields(common::TrimControl(h[ws().Doc.Rows.UnitRow]), 4),
            (std::vector<std::string>{"UNIT", "4", "0", "3"}));
  std::vector<std::string> labels;
  for (int i = 1; i <= ws().AsymAtomCount; ++i)
    labels.push_back(common::TrimControl(ws().AtomLabels[i]));
  // CL1 was relabelled C4 and the fluorines were numbered F1 to F3.
  EXPECT_EQ(labels, (std::vector<std::string>{"C1", "C2", "C3", "C4", "F1", "F2", "F3"}));
  // The saved file: what SHELXL reads.
  w().Save1Click();
  const auto lines = common::ReadLines(work / "locate.ins");
  // This local fs hides the namespace alias for the rest of the test.
  int fs = 0;
  for (const auto &l : lines) {
    // Each F atom line must carry F's SFAC number 3, and no atom line may keep an "Atm" label.
    fs += l.rfind("F", 0) == 0 && l.find(" 3 ") != std::string::npos;
    EXPECT_NE(l.rfind("Atm", 0), 0u) << l;
  }
  EXPECT_EQ(fs, 3);
}
