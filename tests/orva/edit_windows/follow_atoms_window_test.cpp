// The windows filled from the atom list never write into another state of it: an open, an
// import or an edit that gives an index another atom closes or refills them, and a write
// prepared before is refused.
#include "orva/editing/atom_table.h"
#include "orva/editing/fixing_codes.h"
#include "orva/editing/selection.h"
#include "orva/editing/ui/atom_editor_window.h"
#include "orva/editing/ui/atom_table_window.h"
#include "orva/editing/ui/fixing_codes_window.h"
#include "orva/editing/ui/global_edition_window.h"
#include "orva/editing/ui/parameter_setter_window.h"
#include "orva/editing/ui/plane_window.h"
#include "orva/editing/ui/text_grid_model.h"
#include "orva/editing/ui/working_coordinates_window.h"
#include "orva/model/atom_list_stamp.h"
#include "orva/shelx/ins_writer.h"
#include "orva/view/ui/distances_angles_window.h"

#include "common/text_file.h"
#include "common/ui/qt_dialogs.h"
#include "support/orva_session.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace orva;
namespace {

struct Session : testsupport::OrvaSession {
  Session() : OrvaSession("orva/edit_windows/follow") {}
  // The row of an atom in the atom table and the code grid.
  int Row(int kind, const std::string &label) const {
    return (kind == NonH ? 0 : w->ws.AsymAtomCount) + Index(kind, label);
  }
  bool Refused() const {
    return std::find(dialogs.messages.begin(), dialogs.messages.end(), kAtomListChanged) !=
           dialogs.messages.end();
  }
};

// A write for each editing window, prepared on the atom `label` of `kind`: the one-atom
// editor with a new x, the atom table's cell x, the fixing window's sof code.
struct Prepared {
  Session &s;
  void On(int kind, const std::string &label) {
    TForm24 &editor = *s.windows->Form24;
    editor.ShowAtom(kind, s.Index(kind, label));
    ASSERT_EQ(common::FromQ(editor.Edit[21]->text()), label);
    editor.Edit[1]->setText("0.4321");
    TForm2 &table = *s.windows->Form2;
    s.w->XYZB1Click();
    table.StringGrid1SelectCell(3, s.Row(kind, label));
    table.Edit1->setText("0.4321");
    TForm23 &fixing = *s.windows->Form23;
    if (!fixing.isVisible())
      s.w->FreeVariables1Click();
    fixing.StringGrid1SelectCell(4, s.Row(kind, label));
    fixing.Edit3->setText("0");
  }
  // Each write is refused and leaves the model as the save writes it.
  void ExpectRefused() {
    const std::vector<std::string> before = InstructionFileLines(s.w->ws);
    const std::pair<const char *, std::function<void()>> writes[] = {
        {"Edit Parameters: Update", [&] { s.windows->Form24->Update1Click(); }},
        {"atom table: Apply", [&] { s.windows->Form2->Button1Click(); }},
        {"fixing codes: Apply", [&] { s.windows->Form23->Button1Click(); }},
        {"parameter setter: Update", [&] { s.windows->Form30->UpdateClick(); }},
    };
    for (const auto &[name, write] : writes) {
      SCOPED_TRACE(name);
      s.dialogs.messages.clear();
      write();
      EXPECT_TRUE(s.Refused());
      EXPECT_EQ(InstructionFileLines(s.w->ws), before);
    }
  }
};

} // namespace

TEST(WindowsFollowAtoms, EveryNewStructureClosesOrRefillsTheWindowsAndRefusesTheirEarlierWrites) {
  const std::pair<const char *, std::function<void(Session &)>> ways[] = {
      {"open", [](Session &s) { s.Open("second.ins"); }},
      {"re-open", [](Session &s) { s.w->OpentheBackupthelastedition1Click(); }},
      {"import",
       [](Session &s) {
         s.dialogs.openFiles.push_back(s.work / "third.cif");
         s.w->CIF1Click();
         ASSERT_EQ(s.Index(NonH, "S9"), 1);
       }},
  };
  for (const auto &[way, newStructure] : ways) {
    SCOPED_TRACE(way);
    Session s;
    s.Open("first.res");
    TForm1 &w = *s.w;
    Prepared p{s};
    p.On(NonH, "S1");
    // The parameter setter with a fixed x for the picked S1, the global edition choosing S1,
    // the working coordinates, the neighbours of S1 and the plane window's atom list.
    Pick(w.ws, NonH, s.Index(NonH, "S1"));
    TForm30 &setter = *s.windows->Form30;
    setter.ShowForSelection();
    setter.CheckBox3->setChecked(true);
    setter.CheckBox3Click();
    setter.SpinEdit1->setValue(1);
    setter.Edit4->setText("0.4321");
    w.ShowDistAngTable(QPoint(0, 0));
    ASSERT_GT(s.windows->Form16->StringGrid1->rowCount(), 1);
    TForm27 &global = *s.windows->Form27;
    w.GlobalEdit1Click();
    AddRows(global.Selected, {global.Atoms[0]});
    w.ListOfXYZ1Click();
    ASSERT_EQ(s.windows->Form29->Rows().size(), 5u);
    w.ShowPlaneCalcWindow1Click();

    newStructure(s);
    // Windows of one atom close; lists show the new atoms or nothing.
    EXPECT_FALSE(s.windows->Form24->isVisible());
    EXPECT_FALSE(setter.isVisible());
    EXPECT_FALSE(s.windows->Form29->isVisible());
    EXPECT_TRUE(s.windows->Form29->Rows().empty());
    EXPECT_FALSE(s.windows->Form16->isVisible());
    EXPECT_EQ(s.windows->Form16->StringGrid1->rowCount(), 0);
    EXPECT_EQ(s.windows->Form2->Model->rowCount(), AtomTableRowCount(w.ws));
    EXPECT_EQ(s.windows->Form23->CodeModel->rowCount(), CodeGridRowCount(w.ws));
    EXPECT_TRUE(IsEmptyList(global.Selected));
    EXPECT_EQ(s.windows->Form37->Sheet.RowAtoms.size(), 1u); // no atom of the first file
    p.ExpectRefused();
  }
}

TEST(WindowsFollowAtoms, EditsThatGiveAnIndexAnotherAtomRefuseWhatWasPreparedBefore) {
  struct Case {
    const char *edit;
    int kind;
    const char *label; // the atom the windows were prepared on
    std::function<void(Session &)> run;
  } cases[] = {
      {"Global Edition deletes S1", NonH, "C3",
       [](Session &s) {
         TForm27 &g = *s.windows->Form27;
         s.w->GlobalEdit1Click();
         AddRows(g.Selected, {g.Atoms[0]});
         g.CheckBox[1]->setChecked(true);
         g.CheckBoxClick(1);
         g.Button4Click();
         ASSERT_EQ(s.Index(NonH, "S1"), 0);
       }},
      {"the non-H labels are sorted", NonH, "C3",
       [](Session &s) {
         s.windows->Form2->SortLabelsClick();
         ASSERT_EQ(s.Index(NonH, "C3"), 4);
       }},
      {"Name makes an atom of Q1", Hydrogen, "H1",
       [](Session &s) {
         s.w->PopupMenu3Items.at(ModeCommand::Name1)->trigger();
         Pick(s.w->ws, Peak, 1);
         s.w->ApplyButtonClick();
         ASSERT_EQ(s.w->ws.AsymAtomCount, 5);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.edit);
    Session s;
    s.Open("first.res");
    Prepared p{s};
    p.On(c.kind, c.label);
    s.windows->Form30->ShowForSelection();
    c.run(s);
    EXPECT_FALSE(s.windows->Form24->isVisible());
    EXPECT_FALSE(s.windows->Form30->isVisible());
    EXPECT_EQ(s.windows->Form2->Model->rowCount(), AtomTableRowCount(s.w->ws));
    p.ExpectRefused();
  }
}
