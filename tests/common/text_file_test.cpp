/*
 * Tests the line-based text helpers: reading splits on CRLF, LF and lone CR and keeps every other
 * byte, writing ends each line and leaves only the target file behind, and renaming refuses to
 * overwrite.
 */
#include "common/errors.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace common;
using testsupport::TempDir;

TEST(TextFile, ReadsEveryLineEndAndKeepsBytes) {
  TempDir dir;
  auto p = dir.Write("mixed.txt", std::string("a\r\nb\nc\rd\xC5\r\n\r\ne"));
  TextFile f = ReadTextFile(p);
  EXPECT_EQ(f.lines, (std::vector<std::string>{"a", "b", "c", "d\xC5", "", "e"}));
  // The last line "e" has no line end, so finalLineEnd is false; a trailing CRLF sets it and adds
  // no empty line.
  EXPECT_FALSE(f.finalLineEnd);
  EXPECT_TRUE(SplitLines("x\r\n").finalLineEnd);
  EXPECT_EQ(SplitLines("x\r\n").lines.size(), 1u);
  EXPECT_THROW(ReadTextFile(dir / "missing.txt"), FileError);
}

TEST(TextFile, WritesCrLfThroughTemporaryFile) {
  TempDir dir;
  WriteLines(dir / "out.txt", {"one", "two"});
  // CRLF is the default, and the last line is ended too.
  EXPECT_EQ(testsupport::ReadAll(dir / "out.txt"), "one\r\ntwo\r\n");
  WriteLines(dir / "out.txt", {"lf"}, LineEnd::Lf);
  EXPECT_EQ(testsupport::ReadAll(dir / "out.txt"), "lf\n");
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++files;
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
  EXPECT_THROW(WriteLines(dir / "no-such-folder" / "x.txt", {"a"}), FileError);
}

TEST(TextFile, RenameNeverReplaces) {
  TempDir dir;
  dir.Write("a", "A");
  dir.Write("b", "B");
  // An existing target makes the rename fail and is left untouched.
  EXPECT_FALSE(RenameNoReplace(dir / "a", dir / "b"));
  EXPECT_EQ(testsupport::ReadAll(dir / "b"), "B");
  EXPECT_TRUE(RenameNoReplace(dir / "a", dir / "c"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a"));
  EXPECT_EQ(testsupport::ReadAll(dir / "c"), "A");
}

TEST(TextFile, TrimAndCase) {
  // Tabs, blanks and CR are cut from both ends.
  EXPECT_EQ(TrimControl("\t  TITL x \r"), "TITL x");
  // Only ASCII letters are raised; the high byte stays.
  EXPECT_EQ(UpperAscii("titl\xE5"), "TITL\xE5");
  EXPECT_EQ(ShownPath("C:\\a\\b"), "C:/a/b");
}
