/*
 * Drives PressletSession, which loads a CIF, builds the output table rows with their "Use" marks
 * and saves the marked ones. Each test opens a fixture in a temporary tree of start, program and
 * data folders. The session must be called as LoadFile, then InitValues, then CrystalData before
 * rows exist. The tests cover presets, hand toggles and option changes that rebuild the tables,
 * the symmetry letter list written to the program folder, and failures that must leave the open
 * CIF in place.
 */
#include "presslet/presslet_session.h"

#include "common/errors.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace presslet;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Members are built in declaration order, so dir exists before session takes its start and program
// paths.
struct Opened {
  TempDir dir;
  fs::path cif;
  PressletSession session{dir.path() / "start", dir.path() / "program"};
  explicit Opened(const std::string &fixture = "cmpd1.cif") {
    fs::create_directories(dir.path() / "start");
    fs::create_directories(dir.path() / "program");
    fs::create_directories(dir.path() / "data");
    cif = dir.path() / "data" / fixture;
    fs::copy_file(testsupport::FixturePath("presslet/" + fixture), cif);
    // The order is load, reset options and codes, then build the rows, as a fresh open does.
    session.LoadFile(cif);
    session.InitValues();
    session.CrystalData();
  }
  // Gives one character per row from from to to, 'U' where the row's use is "Use" and '.'
  // otherwise.
  std::string Marks(int from, int to) const {
    std::string s;
    for (int r = from; r <= to; ++r)
      s += session.Rows()[static_cast<std::size_t>(r)].use == "Use" ? 'U' : '.';
    return s;
  }
};

} // namespace

TEST(PressletSession, SaveRightAfterAnOpenWritesEverythingButTheTable1Title) {
  Opened o;
  const fs::path out = o.dir / "out.sup";
  o.session.Save(out);
  const std::string bytes = testsupport::ReadAll(out);
  // The first 21 bytes are one whole line ending in CR LF, so the first saved line is the formula
  // row.
  EXPECT_EQ(bytes.substr(0, 21), "\tformula\tC2 H O Hg2\r\n");
  const auto lines = common::ReadLines(out);
  // Three session rows never reach the file, and every line that does starts with a TAB.
  EXPECT_EQ(lines.size(), o.session.Rows().size() - 3);
  EXPECT_EQ(lines.back(), "\t(4) x, -y-1/2, z-1/2");
  for (const auto &l : lines)
    EXPECT_EQ(l.substr(0, 1), "\t");
}

TEST(PressletSession, PresetsMarkTable1RowsOnly) {
  Opened o;
  const int last = static_cast<int>(o.session.Rows().size()) - 1;
  o.session.ApplyPreset(Table1Preset::Compact);
  EXPECT_EQ(o.session.CheckedPreset(), Table1Preset::Compact);
  // Compact marks only some Table 1 rows from 1 to 35, while every row from 36 on stays marked.
  EXPECT_EQ(o.Marks(1, 35), "..UU..UUUUUUUUUU.UU.........UUU....");
  EXPECT_EQ(o.Marks(36, last), std::string(static_cast<std::size_t>(last - 35), 'U'));
  auto saved = o.session.SavedLines();
  EXPECT_EQ(saved[2], "\tcrystal system\tmonoclinic");
  EXPECT_EQ(
      std::count_if(saved.begin(), saved.end(),
                    [](const std::string &l) { return l.find("F(000)") != std::string::npos; }),
      0);
  o.session.ApplyPreset(Table1Preset::Medium);
  EXPECT_EQ(o.Marks(3, 35), "UU..UUUUUUUUUUUUU..UU..UUUUUUU.UU");
}

TEST(PressletSession, TogglesLastUntilAnOptionRebuildsTheTables) {
  Opened o;
  o.session.SelectCell(1);
  o.session.ToggleSelectedRow(); // the Table 1 title can be chosen by hand
  o.session.SelectCell(40);
  o.session.ToggleSelectedRow();
  o.session.SelectCell(0);
  o.session.ToggleSelectedRow(); // row 0 never
  o.session.ApplyPreset(Table1Preset::Compact);
  // The preset leaves both hand toggles alone: row 1 keeps its mark, and row 40, beyond Table 1,
  // stays unmarked.
  EXPECT_EQ(o.Marks(0, 3), ".U.U");
  EXPECT_EQ(o.Marks(40, 40), ".");
  // Choosing the type already chosen does nothing.
  EXPECT_FALSE(o.session.ChooseCifType(CifType::FromShelxl));
  EXPECT_EQ(o.Marks(40, 40), ".");
  EXPECT_EQ(o.session.CheckedPreset(), Table1Preset::Compact);
  // Changing an option rebuilds the tables, which wipes the hand marks and falls back to the
  // Detailed preset.
  o.session.ToggleOccupancyColumn();
  EXPECT_EQ(o.Marks(0, 3), "...U");
  EXPECT_EQ(o.Marks(40, 40), "U");
  EXPECT_EQ(o.session.CheckedPreset(), Table1Preset::Detailed);
  // A type not yet chosen returns true and switches the options to the TeXsan CIF.
  EXPECT_TRUE(o.session.ChooseCifType(CifType::FromTeXsan));
  EXPECT_TRUE(o.session.Options().TexsanCif());
}

TEST(PressletSession, RebuildsKeepLettersAndAnOpenResetsThem) {
  Opened o;
  o.session.ToggleOmitHydrogenGeometry(); // H shown: no new codes in this file
  // Toggling the hydrogen geometry option fills the code list, here with three symmetry codes.
  ASSERT_EQ(o.session.Codes().Codes(), (std::vector<std::string>{"2_655", "3_666", "4_565"}));
  o.session.ToggleOmitHydrogenXyz();
  // A second rebuild keeps the three codes already lettered rather than starting the list again.
  EXPECT_EQ(o.session.Codes().Codes().size(), 3u);
  EXPECT_FALSE(o.session.Options().omitHydrogenGeometry);
  // InitValues, run on every open, empties the codes and resets both hydrogen options to their
  // defaults.
  o.session.InitValues();
  EXPECT_TRUE(o.session.Codes().Empty());
  EXPECT_TRUE(o.session.Options().omitHydrogenGeometry);
  EXPECT_FALSE(o.session.Options().omitHydrogenXyz);
}

TEST(PressletSession, ProposedNameAndFolders) {
  Opened o;
  // The proposed name is the CIF's own name with .sup in its folder, and the open dialog starts on
  // the CIF itself.
  EXPECT_EQ(o.session.ProposedSaveName(), o.dir.path() / "data" / "cmpd1.sup");
  EXPECT_EQ(o.session.OpenDialogStart(), o.cif);
  EXPECT_EQ(o.session.LastFolder(), o.dir.path() / "data");
  // A folder that is gone falls back to the start folder.
  fs::remove_all(o.dir.path() / "data");
  EXPECT_EQ(o.session.OpenDialogStart(), o.dir.path() / "start");
  EXPECT_EQ(o.session.LastFolder(), o.dir.path() / "start");
}

TEST(PressletSession, TheLetterListGoesIntoTheProgramFolderOnly) {
  Opened o;
  auto names = [](const fs::path &folder) {
    std::vector<std::string> n;
    for (const auto &e : fs::directory_iterator(folder))
      n.push_back(e.path().filename().string());
    return n;
  };
  EXPECT_EQ(names(o.dir / "data"), std::vector<std::string>{"cmpd1.cif"});
  EXPECT_TRUE(names(o.dir / "start").empty());
  // The letter list named test, with 208 lines, is written to the program folder only.
  EXPECT_EQ(common::ReadLines(o.dir / "program" / "test").size(), 208u);
  // A program folder that cannot take it is passed over without a word.
  PressletSession elsewhere(o.dir / "start", o.dir / "missing");
  elsewhere.LoadFile(o.cif);
  // A missing program folder makes InitValues skip the list without throwing, and still nothing
  // lands in the data folder.
  EXPECT_NO_THROW(elsewhere.InitValues());
  EXPECT_EQ(names(o.dir / "data"), std::vector<std::string>{"cmpd1.cif"});
}

TEST(PressletSession, LetterListNeverReplacesAUsersFile) {
  TempDir dir;
  const fs::path test = dir / "test";
  PressletSession::WriteLetterList(dir.path());
  auto lines = common::ReadLines(test);
  ASSERT_EQ(lines.size(), 208u);
  EXPECT_EQ(lines[26], "symmetry_operation No.27 : a2");
  // Lines end in CR LF, so the first line takes 29 bytes.
  EXPECT_EQ(testsupport::ReadAll(test).substr(0, 29), "symmetry_operation No.1 : a\r\n");
  // An earlier list is replaced, a user's file never.
  dir.Write("test", "symmetry_operation No.1 : a\r\n");
  PressletSession::WriteLetterList(dir.path());
  EXPECT_EQ(common::ReadLines(test).size(), 208u);
  // Any other content counts as the user's and is left byte for byte.
  dir.Write("test", "my notes\n");
  PressletSession::WriteLetterList(dir.path());
  EXPECT_EQ(testsupport::ReadAll(test), "my notes\n");
  // A folder that cannot take the file is passed over silently.
  EXPECT_NO_THROW(PressletSession::WriteLetterList(dir / "missing"));
  fs::create_directory(dir / "sub");
  fs::create_directory(dir / "sub" / "test");
  // A folder named test in place of the file is passed over just like a missing folder.
  EXPECT_NO_THROW(PressletSession::WriteLetterList(dir / "sub"));
}

TEST(PressletSession, AFileThatCannotBeReadLeavesTheCifAsItWas) {
  Opened o;
  const auto rows = o.session.Rows().size();
  // The failed load throws FileError and keeps the earlier file name, so CrystalData rebuilds the
  // same number of rows.
  EXPECT_THROW(o.session.LoadFile(o.dir / "none.cif"), common::FileError);
  EXPECT_EQ(o.session.FullName(), o.cif);
  o.session.CrystalData();
  EXPECT_EQ(o.session.Rows().size(), rows);
}
