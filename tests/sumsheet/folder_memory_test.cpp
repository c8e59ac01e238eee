#include "sumsheet/folder_memory.h"

#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using sumsheet::FolderMemory;
namespace fs = std::filesystem;

TEST(FolderMemory, RemembersTheFolderOfTheLastCif) {
  testsupport::TempDir dir;
  const fs::path start = dir / "start", data = dir / "data", other = dir / "other";
  for (const auto &p : {start, data, other})
    fs::create_directory(p);
  FolderMemory m;
  EXPECT_EQ(m.BeginOpen(start), start); // no dirinfo yet
  m.Chosen(data / "a.cif");
  EXPECT_EQ(common::ReadLines(start / "dirinfo"), std::vector<std::string>{data.string()});
  EXPECT_EQ(m.LastFolder(), data);
  // The start folder stays where the first CIF was chosen.
  EXPECT_EQ(m.BeginOpen(other), data);
  EXPECT_EQ(m.DirInfoPath(), start / "dirinfo");

  // A later run starts where the last one ended; a folder that is gone is passed over.
  FolderMemory next;
  EXPECT_EQ(next.BeginOpen(start), data);
  fs::remove_all(data);
  EXPECT_EQ(next.BeginOpen(start), start);
}

TEST(FolderMemory, AStartFolderThatRefusesDirinfoDoesNotStopTheOpen) {
  testsupport::TempDir dir;
  fs::create_directory(dir / "start");
  fs::create_directory(dir / "start" / "dirinfo"); // cannot be written as a file
  FolderMemory m;
  EXPECT_EQ(m.BeginOpen(dir / "start"), dir / "start");
  EXPECT_NO_THROW(m.Chosen(dir / "x.cif"));
  EXPECT_EQ(m.LastFolder(), dir.path());
}
