// An open or an import starts the main window's controls and lists afresh: nothing of the
// previous structure carries into the next one.
#include "common/dialogs.h"
#include "common/number_text.h"
#include "common/pacing.h"
#include "common/text_file.h"
#include "orva/app/ui/windows.h"
#include "orva/view/ui/distances_angles_window.h"
#include "orva/view/ui/main_window.h"
#include "support/orva_session.h"

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <sstream>

using namespace orva;
namespace fs = std::filesystem;

namespace {

struct Session : testsupport::OrvaSession {
  Session() : OrvaSession("orva/foundation/fresh") {}
  int Index(const std::string &label) const { return OrvaSession::Index(NonH, label); }
};

// The SFAC numbers of the atom lines of an instruction file (second item of each line that
// follows FVAR up to HKLF and is not a continuation).
std::vector<int> AtomSfacNumbers(const std::vector<std::string> &lines) {
  std::vector<int> out;
  bool atoms = false;
  for (const std::string &l : lines) {
    const std::string key = common::UpperAscii(l.substr(0, 4));
    if (key == "FVAR") {
      atoms = true;
      continue;
    }
    if (key == "HKLF")
      break;
    if (!atoms || l.empty() || l[0] == ' ')
      continue;
    std::istringstream in(l);
    std::string label, sfac;
    in >> label >> sfac;
    int n = 0;
    if (common::TryParseInt(sfac, n))
      out.push_back(n);
  }
  return out;
}

} // namespace

TEST(FreshStructure, AnOpenForgetsTheElementCopiesChecksAndNeighboursOfThePreviousFile) {
  Session s;
  s.Open("seven.ins");
  TForm1 &w = *s.w;
  ASSERT_EQ(w.ws.SfacCount, 7);
  ASSERT_GT(w.StringGrid3.size(), 1u) << "CL1 is not positive definite";
  // The copies of the inversion centre shown, the neighbour table of C1 on screen, and the
  // Name mode with the seventh element.
  w.Expand2->trigger();
  ASSERT_TRUE(w.ws.Switches.Expand)
      << (s.dialogs.messages.empty() ? "" : s.dialogs.messages.back());
  ASSERT_EQ(w.SpinEdit19->value(), 1);
  ASSERT_FALSE(w.Edit4->text().isEmpty());
  w.ws.PickCount = 1;
  w.ws.PickList[1] = {NonH, s.Index("C1")};
  w.ShowDistAngTable(QPoint(0, 0));
  ASSERT_GT(s.windows->Form16->StringGrid1->rowCount(), 1);
  w.ws.PickCount = 0;
  w.PopupMenu3Items.at(ModeCommand::Name1)->trigger();
  w.SpinEdit20->setValue(7);

  s.Open("two.ins");
  EXPECT_EQ(w.SpinEdit20->value(), 1);
  EXPECT_EQ(w.SpinEdit20->maximum(), 2);
  EXPECT_EQ(w.Edit5->text(), "C");
  EXPECT_EQ(w.SpinEdit19->value(), 0);
  EXPECT_EQ(w.Edit4->text(), "");
  EXPECT_FALSE(w.SpinEdit19->isVisible());
  EXPECT_FALSE(w.ws.Switches.Expand);
  EXPECT_FALSE(w.Expand2->isChecked());
  EXPECT_EQ(w.ws.AppliedUnitCount, 0);
  EXPECT_EQ(w.ws.AtomCount, w.ws.AsymAtomCount);
  ASSERT_EQ(w.StringGrid3.size(), 1u);
  EXPECT_EQ(w.StringGrid3[0][1], "");
  EXPECT_EQ(s.windows->Form16->StringGrid1->rowCount(), 0);

  // Naming O1 in the mode still chosen and saving: every atom line carries C or O.
  ASSERT_EQ(w.ws.Mouse.Mode, MouseMode::Name);
  w.ws.PickCount = 1;
  w.ws.PickList[1] = {NonH, s.Index("O1")};
  w.ApplyButtonClick();
  s.dialogs.messages.clear();
  w.Save1Click();
  EXPECT_TRUE(s.dialogs.messages.empty()) << s.dialogs.messages.front();
  const auto numbers = AtomSfacNumbers(common::ReadLines(s.work / "two.ins"));
  ASSERT_EQ(numbers.size(), 2u);
  for (int n : numbers)
    EXPECT_TRUE(n == 1 || n == 2) << n;
}
