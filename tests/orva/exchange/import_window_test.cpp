// The imports as the user meets them: refusals that keep the open model, the header that
// follows the imported cell and elements, saving and reopening, and what may not be saved.
#include "common/dialogs.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/app/ui/windows.h"
#include "orva/shelx/ins_reader.h"
#include "orva/view/ui/main_window.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;

namespace {

// Harness around the main window. prog holds the copied program data and work holds the user's
// files. The guard restores the current directory. ScriptedDialogs feeds file names to the open
// and save commands and records every message shown.
struct Program {
  testsupport::TempDir prog, work;
  testsupport::CurrentDirGuard cwd;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<OrvaWindows> windows;
  // Points at Form1, which windows owns, so it stays valid only while windows lives.
  TForm1 *w = nullptr;
  Program() {
    testsupport::CopyProgramData(prog.path());
    windows = std::make_unique<OrvaWindows>(dialogs, prog.path());
    w = windows->Form1.get();
    // The window is shown and pending events processed before any command runs.
    w->resize(700, 560);
    w->show();
    QApplication::processEvents();
  }
  // Copies a fixture into work only once; later calls return the existing copy, with any changes a
  // test made to it.
  fs::path Fixture(const std::string &name) {
    fs::path to = work / name;
    if (!fs::exists(to))
      fs::copy_file(testsupport::FixturePath("orva/exchange/" + name), to);
    return to;
  }
  // The queued name is what the following command's open dialog receives; one push per command.
  void Open(const fs::path &file) {
    dialogs.openFiles.push_back(file);
    w->Open1Click();
  }
  // A member-function pointer lets one helper drive any of the import commands.
  void Import(void (TForm1::*command)(), const fs::path &file) {
    dialogs.openFiles.push_back(file);
    (w->*command)();
  }
  // True when any recorded message contains the given text.
  bool Said(const std::string &part) const {
    return std::any_of(dialogs.messages.begin(), dialogs.messages.end(),
                       [&](const std::string &m) { return m.find(part) != std::string::npos; });
  }
  // Returns the last header line starting with key, or an empty string when none does; rfind(key,
  // 0) == 0 is a prefix test.
  std::string Header(const char *key) const {
    const auto &d = w->ws.Doc;
    std::string found;
    for (int m = 0; m < d.HeaderCount; ++m)
      if (d.HeaderLines[static_cast<size_t>(m)].rfind(key, 0) == 0)
        found = d.HeaderLines[static_cast<size_t>(m)];
    return found;
  }
  // Counts the header lines with that prefix, used to show a keyword was replaced rather than
  // added a second time.
  int HeaderLinesOf(const char *key) const {
    const auto &d = w->ws.Doc;
    int n = 0;
    for (int m = 0; m < d.HeaderCount; ++m)
      n += d.HeaderLines[static_cast<size_t>(m)].rfind(key, 0) == 0;
    return n;
  }
};

// A data block with cell 10, 11, 12 Å and right angles, shared by the CIF texts the tests build.
const char *const kCifHead = "data_x\n_cell_length_a 10\n_cell_length_b 11\n_cell_length_c 12\n"
                             "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n";

} // namespace

// Opens before.res (4 non-H atoms, 1 H, 5 SFAC entries) first. Every refused import must then
// leave the file name, counts, mode, caption and file buffer unchanged. It must also show exactly
// one message, and that message names the refused file.
TEST(ImportWhole, RefusedImportsLeaveTheModel) {
  Program p;
  fs::path before = p.Fixture("before.res");
  p.Open(before);
  ASSERT_EQ(p.w->ws.AsymAtomCount, 4);
  const QString caption = p.w->windowTitle();
  const auto buffer = p.w->ws.Doc.FileBuffer;
  // The loop head has five tags, so complete rows give values in multiples of five.
  const std::string loop = "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                           "_atom_site_fract_y\n_atom_site_fract_z\n";
  struct Case {
    void (TForm1::*command)();
    const char *name;
    std::string text;
  } cases[] = {
      {&TForm1::CIF1Click, "empty_loop.cif", kCifHead + loop},
      {&TForm1::CIF1Click, "unknown.cif", kCifHead + loop + "Q1 Q 0.1 0.2 0.3\nXx2 X 0 0 0\n"},
      // Cut inside the fourth row: 18 values for 5 tags.
      {&TForm1::CIF1Click, "cut.cif",
       kCifHead + loop + "C1 C 0.1 0.1 0.1\nC2 C 0.2 0.2 0.2\nC3 C 0.3 0.3 0.3\nC4 C 0.4"},
      // A value too many: 9 for 8 tags.
      {&TForm1::CIF1Click, "extra.cif",
       kCifHead + loop +
           "_atom_site_U_iso_or_equiv\n_atom_site_adp_type\n_atom_site_occupancy\n"
           "C1 C 0.1 0.2 0.3 0.02 Uani 1 1\n"},
      {&TForm1::CIF1Click, "letters.cif", kCifHead + loop + "C1 C 0.1 0.2 abc\n"},
      {&TForm1::ABCFree1Click, "empty.abc", ""},
      {&TForm1::ABCFree1Click, "binary.abc",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10)},
      {&TForm1::PDB1Click, "empty.pdb", ""},
      {&TForm1::PDB1Click, "cif_as.pdb", kCifHead + loop + "C1 C 0.1 0.2 0.3\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = p.work.Write(c.name, c.text);
    // Messages are cleared per case so the single expected message belongs to this import.
    p.dialogs.messages.clear();
    p.Import(c.command, file);
    EXPECT_EQ(p.w->ws.Paths.CurrentFileName, before);
    EXPECT_EQ(p.w->ws.AsymAtomCount, 4);
    EXPECT_EQ(p.w->ws.AsymHCount, 1);
    EXPECT_EQ(p.w->ws.SfacCount, 5);
    EXPECT_FALSE(p.w->ws.CartesianMode);
    EXPECT_EQ(p.w->windowTitle(), caption);
    // The file buffer is compared whole against the copy taken right after the open.
    EXPECT_EQ(p.w->ws.Doc.FileBuffer, buffer);
    EXPECT_EQ(p.dialogs.messages.size(), 1u);
    EXPECT_TRUE(p.Said(c.name));
  }
}

TEST(ImportHeader, CellElementsAndUnitFollowTheImportThroughSaveAndReopen) {
  Program p;
  p.Open(p.Fixture("before.res"));
  fs::path cif = p.Fixture("formula.cif");
  p.dialogs.messages.clear();
  p.Import(&TForm1::CIF1Click, cif);
  ASSERT_EQ(p.w->ws.Paths.CurrentFileName, cif);
  EXPECT_EQ(p.Header("CELL"), "CELL 1.54178 8.1234 9.5 10.25 90 101.25 90"); // wavelength kept
  // ZERR starts with the CIF's Z of 4, followed by the cell esds.
  EXPECT_EQ(p.Header("ZERR"), "ZERR 4 0.0005 0.2 0 0 0.03 0");
  EXPECT_EQ(p.Header("SFAC"), "SFAC O C H");
  // With Z = 4, the formula sum behind UNIT 4 8 24 is one O, two C and six H.
  EXPECT_EQ(p.Header("UNIT"), "UNIT 4 8 24"); // Z times the formula sum
  // One SFAC line and one UNIT line: the imported ones replace those of before.res.
  EXPECT_EQ(p.HeaderLinesOf("SFAC"), 1);
  EXPECT_EQ(p.HeaderLinesOf("UNIT"), 1);
  EXPECT_EQ(p.Header("LATT"), "LATT 1"); // the CIF's P21/c
  EXPECT_EQ(p.Header("SYMM"), "SYMM -X, 1/2+Y, 1/2-Z");
  EXPECT_EQ(p.Header("L.S."), "L.S. 4"); // other lines stay
  EXPECT_TRUE(p.Said("CELL, ZERR, LATT, SYMM, SFAC and UNIT now follow the imported file; the "
                     "other instructions are still those of before.res."));

  p.dialogs.messages.clear();
  // Saving writes formula.ins beside the CIF in work; if it is missing, the first recorded message
  // is shown.
  p.w->Save1Click();
  fs::path ins = p.work / "formula.ins";
  ASSERT_TRUE(fs::exists(ins)) << (p.dialogs.messages.empty() ? "" : p.dialogs.messages[0]);
  ReaderEvents events;
  // The saved file is read back with the window's model as the starting point.
  Workspace back = ReadInstructionFile(p.w->ws, ins, events);
  EXPECT_DOUBLE_EQ(back.Cell.CellA, 8.1234);
  EXPECT_DOUBLE_EQ(back.Cell.CellBeta, 101.25);
  EXPECT_DOUBLE_EQ(back.Cell.CellZ, 4);
  ASSERT_EQ(back.SfacCount, 3);
  EXPECT_EQ(back.SfacSymbols[1], "O");
  ASSERT_EQ(back.AsymAtomCount, 3);
  ASSERT_EQ(back.AsymHCount, 6); // H atoms read back as H atoms
  EXPECT_EQ(back.AtomLabels[2], "C1");
  // C1 has element index 2, C being second in SFAC O C H.
  EXPECT_EQ(back.AtomElem[2], 2);
  EXPECT_DOUBLE_EQ(back.FracX[NonH][3], 0.3);
  EXPECT_DOUBLE_EQ(back.HOcc[1], 1.0);
  // The saved file carries one free variable, 1.0.
  EXPECT_EQ(back.FvarCount, 1);
  EXPECT_DOUBLE_EQ(back.FvarValues[1], 1.0);
}

// With no file open Save is disabled; a CIF import alone must build a full header of seven lines
// and enable it.
TEST(ImportHeader, NothingOpenedBeforeBuildsAHeaderThatSaves) {
  Program p;
  EXPECT_FALSE(p.w->SaveAction->isEnabled());
  fs::path cif = p.Fixture("count.cif");
  p.Import(&TForm1::CIF1Click, cif);
  ASSERT_EQ(p.w->ws.Paths.CurrentFileName, cif);
  const auto &d = p.w->ws.Doc;
  ASSERT_EQ(d.HeaderCount, 7);
  EXPECT_EQ(d.HeaderLines[0], "TITL count.cif");
  // With no earlier file to keep a wavelength from, CELL begins with 0.71073.
  EXPECT_EQ(d.HeaderLines[1], "CELL 0.71073 10 11 12 90 90 90");
  // ZERR carries Z = 2 and zero esds.
  EXPECT_EQ(d.HeaderLines[2], "ZERR 2 0 0 0 0 0 0");
  EXPECT_EQ(d.HeaderLines[3], "LATT -1"); // the file names no operators
  EXPECT_EQ(d.HeaderLines[4], "SFAC FE CL");
  EXPECT_EQ(d.HeaderLines[5], "UNIT 2 4"); // atom count times Z
  EXPECT_EQ(d.HeaderLines[6], "L.S. 4");
  EXPECT_EQ(d.TailLine, "HKLF 4");
  EXPECT_TRUE(p.w->SaveAction->isEnabled());
  // Two messages: one that the file has no operators, one listing the header lines it built.
  EXPECT_TRUE(p.Said("count.cif names no symmetry operators"));
  EXPECT_TRUE(p.Said("The new header holds TITL, CELL, ZERR, LATT, SYMM, SFAC, UNIT, L.S., FVAR "
                     "and HKLF from the imported file."));
  p.w->Save1Click();
  auto lines = common::ReadLines(p.work / "count.ins");
  // Seven header lines, the FVAR line, three atom lines and two more; HKLF 4 is at index 11.
  ASSERT_EQ(lines.size(), 7u + 1u + 3u + 2u);
  // Only the first 14 characters, the length of "TITL count.cif", are compared.
  EXPECT_EQ(lines[0].substr(0, 14), "TITL count.cif");
  EXPECT_EQ(lines[7].substr(0, 4), "FVAR");
  // The value after the FVAR keyword must read as 1.0.
  EXPECT_DOUBLE_EQ(common::ParseDouble(lines[7].substr(4)), 1.0);
  EXPECT_EQ(lines[11], "HKLF 4");
  ReaderEvents events;
  Workspace back = ReadInstructionFile(p.w->ws, p.work / "count.ins", events);
  EXPECT_EQ(back.AsymAtomCount, 3);
  // The half occupancy of the second atom survives the save.
  EXPECT_DOUBLE_EQ(back.AtomOcc[2], 0.5);
  EXPECT_DOUBLE_EQ(back.Cell.CellC, 12);
}

TEST(ImportSave, PseudoCellAndEmptyModelAreNotWrittenAsIns) {
  Program p;
  p.dialogs.saveFiles.push_back(p.work / "NewOne.ins");
  p.w->CreateNewIns1Click(); // nothing loaded
  EXPECT_FALSE(fs::exists(p.work / "NewOne.ins"));
  // One message explains why nothing was written.
  EXPECT_EQ(p.dialogs.messages.size(), 1u);

  p.Open(p.Fixture("before.res"));
  // Angstrom coordinates without a cell put the model in CartesianMode.
  p.work.Write("m.abc", "O1    -3.16527   8.15592   9.28870\nC2    -4.29999   6.87777  11.45026\n");
  p.Import(&TForm1::ABCFree1Click, p.work / "m.abc");
  ASSERT_TRUE(p.w->ws.CartesianMode);
  p.dialogs.messages.clear();
  // Saving that model writes no m.ins and names the 1 Å pseudo-cell.
  p.w->Save1Click();
  EXPECT_FALSE(fs::exists(p.work / "m.ins"));
  EXPECT_TRUE(p.Said("1 A pseudo-cell"));
  p.dialogs.messages.clear();
  // The save queue is reset so Create New receives NewOne.ins again; it refuses in the same way.
  p.dialogs.saveFiles = {p.work / "NewOne.ins"};
  p.w->CreateNewIns1Click();
  EXPECT_FALSE(fs::exists(p.work / "NewOne.ins"));
  EXPECT_TRUE(p.Said("1 A pseudo-cell"));
}

TEST(ImportDropped, RowsAreListedWithTheirLinesAndOneWordRowsSkipped) {
  Program p;
  p.work.Write("s.xyz", "4\nExported from somewhere\nC1 0 0 0\nQ2 1 1 1\nO3 1.2 0 0\nXx4 2 2 2\n");
  p.Import(&TForm1::ABCFree1Click, p.work / "s.xyz");
  ASSERT_EQ(p.w->ws.AsymAtomCount, 2);
  ASSERT_FALSE(p.dialogs.messages.empty());
  const std::string &m = p.dialogs.messages.back();
  // Each dropped row is listed by its line number and first word.
  EXPECT_NE(m.find("line 2 Exported, line 4 Q2, line 6 Xx4"), std::string::npos) << m;
  EXPECT_EQ(m.find(" 4,"), std::string::npos) << m;
}

// Each file carries one extreme value and must be refused with one message naming it, while the
// four atoms of before.res stay. Among them, 1e400 overflows a double, and angles of 120, 120 and
// 120 sum to 360°, which leaves a cell with no volume.
TEST(ImportLimits, HostileValuesEndNothingInTheProgram) {
  Program p;
  p.Open(p.Fixture("before.res"));
  const std::string loop =
      "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";
  // Builds a CIF from the cell length a and the second atom's x given as text, so each case varies
  // one number.
  auto cif = [&](const std::string &a, const std::string &x) {
    return "data_x\n_cell_length_a " + a +
           "\n_cell_length_b 10\n_cell_length_c 10\n_cell_angle_alpha 90\n"
           "_cell_angle_beta 90\n_cell_angle_gamma 90\n" +
           loop + "C1 0.1 0.1 0.1\nC2 " + x + " 0.1 0.1\n";
  };
  struct Case {
    void (TForm1::*command)();
    const char *name;
    std::string text;
  } cases[] = {
      {&TForm1::CIF1Click, "far.cif", cif("10", "1e13")},
      {&TForm1::CIF1Click, "far11.cif", cif("10", "1e11")},
      {&TForm1::CIF1Click, "huge_cell.cif", cif("1e300", "0.2")},
      {&TForm1::CIF1Click, "zero_cell.cif", cif("0", "0.2")},
      {&TForm1::CIF1Click, "overflow.cif", cif("10", "1e400")},
      {&TForm1::ABCFree1Click, "far.abc", "C1 0 0 0\nC2 1e13 0 0\n"},
      {&TForm1::ABCFree1Click, "far11.abc", "C1 0 0 0\nC2 0 1e11 0\n"},
      {&TForm1::XYZFree1Click, "flat.xyz", "10 10 10 120 120 120\nC1 0 0 0\n"},
  };
  // Each case imports over the same open before.res, so a refusal must leave it as it was for the
  // next case.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    p.dialogs.messages.clear();
    p.Import(c.command, p.work.Write(c.name, c.text));
    EXPECT_EQ(p.w->ws.AsymAtomCount, 4);
    EXPECT_EQ(p.dialogs.messages.size(), 1u);
    EXPECT_TRUE(p.Said(c.name));
  }
}

// A pseudo-cell model followed by a double click in the file list must clear CartesianMode, so
// that saving writes before.ins with no pseudo-cell message.
TEST(ImportSave, AnyOpenAfterAPseudoCellModelSavesAgain) {
  Program p;
  fs::path before = p.Fixture("before.res");
  p.work.Write("m.abc", "O1 0 0 0\nC2 1.2 0 0\n");
  p.Import(&TForm1::ABCFree1Click, p.work / "m.abc");
  ASSERT_TRUE(p.w->ws.CartesianMode);
  p.w->StringGrid2DblClick("before.res"); // opened from the file list
  ASSERT_EQ(p.w->ws.Paths.CurrentFileName, before);
  EXPECT_FALSE(p.w->ws.CartesianMode);
  p.dialogs.messages.clear();
  p.w->Save1Click();
  EXPECT_TRUE(fs::exists(p.work / "before.ins"));
  EXPECT_FALSE(p.Said("pseudo-cell"));
}
