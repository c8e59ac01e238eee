// Open, save, folder memory and the count, driven through scripted dialogs.
#include "axswap/axswap_session.h"
#include "axswap/hkl_file.h"
#include "common/errors.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace axswap;
namespace fs = std::filesystem;
using testsupport::ReadAll;
using testsupport::TempDir;

namespace {

// Rows 0 and 1 share indices, which is one rescan, and row 2 negates them, which is one Friedel
// pair. The CRLF line ends and two-decimal reals let an unchanged save reproduce the text byte for
// byte.
const char *kThree = "   1   2   3  100.00    1.00\r\n"
                     "   1   2   3  101.00    1.00\r\n"
                     "  -1  -2  -3   99.00    1.00\r\n"
                     "   0   0   0    0.00    0.00\r\n";

// The start folder holds dirinf and the data folder holds the reflection files. The guard restores
// the working directory when the test ends.
struct Folders {
  TempDir root;
  fs::path start = root / "start";
  fs::path data = root / "data";
  testsupport::CurrentDirGuard cwd;
  Folders() {
    fs::create_directories(start);
    fs::create_directories(data);
  }
};

} // namespace

TEST(Session, OpenRemembersFolderAndSaveProposesXName) {
  Folders f;
  f.root.Write("data/data.hkl", kThree);
  AxswapSession session(f.start);
  common::ScriptedDialogs dialogs;
  // No file is scripted, so the dialog counts as cancelled: Open returns false and writes no
  // dirinf.
  EXPECT_FALSE(session.Open(dialogs)); // cancelled: nothing changes
  EXPECT_FALSE(session.Loaded());
  EXPECT_FALSE(fs::exists(f.start / "dirinf"));
  // With no dirinf, the first dialog opens in the start folder.
  EXPECT_EQ(dialogs.openDirs.at(0), f.start);

  dialogs.openFiles = {f.data / "data.hkl"};
  ASSERT_TRUE(session.Open(dialogs));
  EXPECT_TRUE(session.Loaded());
  EXPECT_TRUE(session.CountEnabled());
  EXPECT_EQ(session.List().rows.size(), 4u);
  EXPECT_EQ(session.LastFolder(), f.data);
  // dirinf records the folder of the file just opened, ended by CRLF.
  EXPECT_EQ(ReadAll(f.start / "dirinf"), f.data.string() + "\r\n");

  // The proposed name is accepted as it stands.
  dialogs.saveFiles = {fs::path(ProposedSaveName(session.HklFileName()))};
  ASSERT_TRUE(session.Save(dialogs));
  // The default offered is dataX.hkl in the data folder, not in the start folder.
  EXPECT_EQ(dialogs.saveDefaults.at(0), (f.data / "dataX.hkl").string());
  EXPECT_EQ(ReadAll(f.data / "dataX.hkl"), kThree);

  // One rescan and one pair, from the same rows as in kThree. The report goes beside the data
  // file.
  FriedelCounts c = session.CountFridelPairs(dialogs);
  EXPECT_EQ(c.rescanned, 1);
  EXPECT_EQ(c.pairs, 1);
  EXPECT_EQ(dialogs.messages.back(), FriedelMessage(c));
  EXPECT_TRUE(fs::exists(f.data / "Flack.orv"));
}

TEST(Session, DirinfSeedsTheDialogAndStaleOnesFallBack) {
  Folders f;
  // A dirinf that names an existing folder seeds the open dialog with that folder.
  f.root.Write("start/dirinf", f.data.string() + "\r\n");
  AxswapSession session(f.start);
  common::ScriptedDialogs dialogs;
  session.Open(dialogs);
  EXPECT_EQ(dialogs.openDirs.at(0), f.data);
  EXPECT_TRUE(session.LastFolder().empty()) << "a cancelled open remembers nothing";

  // A dirinf that names a missing folder makes the dialog fall back to the start folder.
  f.root.Write("start/dirinf", (f.root / "gone").string() + "\r\n");
  session.Open(dialogs);
  EXPECT_EQ(dialogs.openDirs.at(1), f.start);
}

TEST(Session, UnwritableFolderMemoryDoesNotStopTheOpen) {
  Folders f;
  // A directory named dirinf makes recording the folder fail, but the open still loads the file.
  fs::create_directory(f.start / "dirinf"); // cannot be written as a file
  f.root.Write("data/a.hkl", kThree);
  AxswapSession session(f.start);
  common::ScriptedDialogs dialogs;
  dialogs.openFiles = {f.data / "a.hkl"};
  EXPECT_TRUE(session.Open(dialogs));
  EXPECT_EQ(session.List().rows.size(), 4u);
}

TEST(Session, AFailedOpenKeepsTheLoadedListAndNothingEmptyIsSaved) {
  Folders f;
  f.root.Write("data/a.hkl", kThree);
  f.root.Write("data/bad.hkl", "   1   2   3  100.00    1.00\n   4   5   6  1x0.00    1.00\n");
  f.root.Write("data/empty.hkl", "");
  f.root.Write("data/end.hkl", "   0   0   0    0.00    0.00\r\n");
  f.root.Write("data/short_end.hkl", "   0   0   0\nTITL x\n");
  f.root.Write("data/x.cif", "data_x\n_cell_length_a 5.0\n");
  AxswapSession session(f.start);
  common::ScriptedDialogs dialogs;

  // Nothing loaded yet: no save, and a bad file leaves it so.
  EXPECT_THROW(session.Save(dialogs), common::CommandStopped);
  dialogs.openFiles = {f.data / "bad.hkl"};
  try {
    session.Open(dialogs);
    ADD_FAILURE();
  } catch (const common::ConversionError &e) {
    // The conversion message comes first, then a sentence naming the line and file. "Nothing was
    // loaded" is used because no list was loaded before.
    EXPECT_EQ(std::string(e.what()), "'  1x0.00' is not a valid floating point value\n"
                                     "Line 2 of \"bad.hkl\" is no reflection; nothing was loaded.");
  }
  EXPECT_FALSE(session.Loaded());
  EXPECT_TRUE(session.List().rows.empty());
  // A file of nothing but its end line holds no reflection.
  for (const char *name : {"end.hkl", "short_end.hkl"}) {
    dialogs.openFiles = {f.data / name};
    try {
      session.Open(dialogs);
      ADD_FAILURE() << name;
    } catch (const common::CommandStopped &e) {
      EXPECT_EQ(std::string(e.what()),
                "\"" + std::string(name) + "\" holds no reflection; nothing was loaded.");
    }
    EXPECT_FALSE(session.Loaded()) << name;
    EXPECT_FALSE(session.CountEnabled()) << name;
    EXPECT_TRUE(session.HklFileName().empty()) << name;
    EXPECT_THROW(session.Save(dialogs), common::CommandStopped) << name;
  }

  dialogs.openFiles = {f.data / "a.hkl"};
  ASSERT_TRUE(session.Open(dialogs));
  // The permutation makes the kept list differ from a fresh read of a.hkl, so the checks below can
  // tell them apart.
  session.Permute(kPermutations[0].source);
  const ReflectionList transformed = session.List();
  for (const char *name : {"x.cif", "bad.hkl", "empty.hkl", "end.hkl", "short_end.hkl"}) {
    SCOPED_TRACE(name);
    dialogs.openFiles = {f.data / name};
    // Each failure throws some AppError and keeps the loaded list, its file name and the count
    // command.
    EXPECT_THROW(session.Open(dialogs), common::AppError);
    EXPECT_TRUE(session.Loaded());
    EXPECT_TRUE(session.CountEnabled());
    EXPECT_EQ(session.HklFileName(), (f.data / "a.hkl").string());
    ASSERT_EQ(session.List().rows.size(), transformed.rows.size());
    for (std::size_t r = 0; r < transformed.rows.size(); ++r)
      EXPECT_EQ(session.List().rows[r].hkl, transformed.rows[r].hkl);
  }
  dialogs.openFiles = {f.data / "empty.hkl"};
  try {
    session.Open(dialogs);
  } catch (const common::CommandStopped &e) {
    // With a list loaded, the message says the earlier reflections stay instead of "nothing was
    // loaded".
    EXPECT_EQ(std::string(e.what()), "\"empty.hkl\" holds no reflection; the reflections "
                                     "loaded before stay as they were.");
  }
}

TEST(Session, AFailedOpenLeavesTheLastFolderWhereItWas) {
  Folders f;
  f.root.Write("data/a.hkl", kThree);
  f.root.Write("other/x.cif", "data_x\n_cell_length_a 5.0\n");
  f.root.Write("other/end.hkl", "   0   0   0\n");
  AxswapSession session(f.start);
  common::ScriptedDialogs dialogs;
  dialogs.openFiles = {f.data / "a.hkl"};
  ASSERT_TRUE(session.Open(dialogs));
  // A non-reflection file, an end-line-only file and a missing file: none of them moves LastFolder
  // or rewrites dirinf.
  for (const char *name : {"x.cif", "end.hkl", "missing.hkl"}) {
    SCOPED_TRACE(name);
    dialogs.openFiles = {f.root / "other" / name};
    EXPECT_THROW(session.Open(dialogs), common::AppError);
    EXPECT_EQ(session.LastFolder(), f.data);
    EXPECT_EQ(ReadAll(f.start / "dirinf"), f.data.string() + "\r\n");
  }
  // The report of the list still loaded goes beside its file, and so does the next dialog.
  session.CountFridelPairs(dialogs);
  EXPECT_TRUE(fs::exists(f.data / "Flack.orv"));
  EXPECT_FALSE(fs::exists(f.root / "other" / "Flack.orv"));
  session.Open(dialogs);
  EXPECT_EQ(dialogs.openDirs.back(), f.data);
}

TEST(Session, MatrixRefusalIsShown) {
  Folders f;
  f.root.Write("data/a.hkl", kThree);
  AxswapSession session(f.start);
  common::ScriptedDialogs dialogs;
  dialogs.openFiles = {f.data / "a.hkl"};
  session.Open(dialogs);
  // 0.5 times h = 1 gives a half index, so the matrix is refused with a message and row 0 keeps h
  // = 1. A box that is not a number throws instead of returning false.
  EXPECT_FALSE(session.ApplyMatrix({"0.5", "0", "0", "0", "1", "0", "0", "0", "1"}, dialogs));
  EXPECT_EQ(dialogs.messages.back(), "This matrix cannot be applied!!");
  EXPECT_EQ(session.List().rows[0].hkl[0], 1);
  EXPECT_THROW(session.ApplyMatrix({"a", "0", "0", "0", "1", "0", "0", "0", "1"}, dialogs),
               common::ConversionError);
}

TEST(Session, ReportThatCannotBeWrittenFailsAfterTheMessage) {
  Folders f;
  f.root.Write("data/a.hkl", kThree);
  // A directory in the way of Flack.orv makes writing the report throw. This happens only after
  // the message is shown and the rescan flags are set.
  fs::create_directory(f.data / "Flack.orv");
  AxswapSession session(f.start);
  common::ScriptedDialogs dialogs;
  dialogs.openFiles = {f.data / "a.hkl"};
  session.Open(dialogs);
  EXPECT_THROW(session.CountFridelPairs(dialogs), common::FileError);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], "The number of observed Friedel pairs is 1.  The number of "
                                 "rescanned reflections is 1. ");
  EXPECT_TRUE(session.List().rows[1].rescanned);
}

TEST(Session, SaveSaysOnHowManyLinesTheTextAfterTheBatchColumnWasLeftOut) {
  Folders f;
  fs::copy_file(testsupport::FixturePath("axswap/cosines.hkl"), f.data / "c.hkl");
  AxswapSession session(f.start);
  common::ScriptedDialogs dialogs;
  dialogs.openFiles = {f.data / "c.hkl"};
  ASSERT_TRUE(session.Open(dialogs));
  dialogs.saveFiles = {f.data / "same.hkl"};
  ASSERT_TRUE(session.Save(dialogs));
  // Saving the unchanged list reproduces the fixture, text past the batch column included.
  EXPECT_TRUE(dialogs.messages.empty()); // nothing left out, nothing to say
  EXPECT_EQ(ReadAll(f.data / "same.hkl"), ReadAll(f.data / "c.hkl"));

  session.Permute(kPermutations[0].source);
  dialogs.saveFiles = {f.data / "acb.hkl"};
  // After the permutation, that text no longer matches the axes, so the save drops it and gives
  // the number of lines in one message.
  ASSERT_TRUE(session.Save(dialogs));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0],
            "The text after the batch column (columns 33 on) was left out on 3 lines: it "
            "belongs to the axes before the index change.");
  // A count of 1 takes the singular "line".
  EXPECT_NE(TextLeftOutMessage(1).find(" on 1 line: "), std::string::npos);
}
