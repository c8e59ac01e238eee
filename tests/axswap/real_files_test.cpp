// Every real reflection file of AXSWAP_FIXTURES survives a save and a second load.
#include "axswap/friedel_pairs.h"
#include "axswap/hkl_file.h"
#include "common/text_file.h"
#include "pairwise_count.h"
#include "support/temp_dir.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using namespace axswap;
namespace fs = std::filesystem;

// For each real file: read a copy, save it under the proposed name, read that back, and compare
// row by row and line by line.
TEST(RealFiles, HklRoundTrip) {
  fs::path dir =
      testsupport::RealFilesDir("AXSWAP_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures/hkl");
  // An empty path means neither the environment variable nor the shared fixture folder was found.
  if (dir.empty())
    GTEST_SKIP() << "no folder of real reflection files (set AXSWAP_FIXTURES)";
  int files = 0;
  for (const auto &entry : fs::directory_iterator(dir)) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".hkl" && ext != ".HKL"))
      continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    testsupport::TempDir tmp;
    fs::path in = tmp / entry.path().filename().string();
    // The file is copied into a temporary folder, so the save and the cut file below are written
    // there and not beside the fixtures.
    fs::copy_file(entry.path(), in);

    HklReadResult first = ReadHklFile(in);
    ASSERT_FALSE(first.error) << *first.error << " at line " << first.errorLine;
    ASSERT_FALSE(first.list.rows.empty());
    fs::path out = tmp / ProposedSaveName(in.filename().string());
    WriteHklFile(out, first.list);
    HklReadResult second = ReadHklFile(out);
    ASSERT_FALSE(second.error) << *second.error << " at line " << second.errorLine;

    ASSERT_EQ(second.list.rows.size(), first.list.rows.size());
    for (size_t r = 0; r < first.list.rows.size(); ++r) {
      const ReflectionRow &a = first.list.rows[r], &b = second.list.rows[r];
      ASSERT_EQ(b.hkl, a.hkl) << "row " << r;
      // Values are saved with two decimals, so each may move by up to 0.005. The extra 1e-9 allows
      // for binary rounding at exactly half a step.
      ASSERT_NEAR(b.foSquared, a.foSquared, 0.005 + 1e-9) << "row " << r;
      ASSERT_NEAR(b.sigma, a.sigma, 0.005 + 1e-9) << "row " << r;
      // Written with 2 decimals, read back they are unchanged by a further round trip.
      ASSERT_EQ(*FormatHklReal(b.foSquared), *FormatHklReal(a.foSquared)) << "row " << r;
    }
    // Every batch or twin-component field comes back as it was read.
    const std::vector<std::string> inLines = common::ReadLines(in);
    const std::vector<std::string> outLines = common::ReadLines(out);
    ASSERT_GE(inLines.size(), first.list.rows.size());
    ASSERT_GE(outLines.size(), first.list.rows.size());
    for (size_t r = 0; r < first.list.rows.size(); ++r) {
      // Reads the four characters at 0-based offset 28 with leading blanks dropped. A line of 28
      // characters or fewer gives an empty field, so short lines compare equal.
      auto field = [](const std::string &line) {
        std::string f = line.size() > 28 ? line.substr(28, 4) : std::string();
        const size_t a = f.find_first_not_of(' ');
        return a == std::string::npos ? std::string() : f.substr(a);
      };
      ASSERT_EQ(field(outLines[r]), field(inLines[r])) << "row " << r;
      ASSERT_EQ(second.list.rows[r].hasBatch, first.list.rows[r].hasBatch) << "row " << r;
      ASSERT_EQ(second.list.rows[r].batch, first.list.rows[r].batch) << "row " << r;
    }
    EXPECT_EQ(second.list.terminated, first.list.terminated);
    EXPECT_EQ(second.list.trailingLines, first.list.trailingLines);

    // The end line cut short, as some programs write it, ends the same list.
    if (first.list.terminated) {
      std::vector<std::string> cut = inLines;
      // The last row read is the end line, at that position in the file; it is replaced with the
      // bare indices.
      cut[first.list.rows.size() - 1] = "   0   0   0";
      common::WriteLines(tmp / "cut.hkl", cut);
      HklReadResult shortEnd = ReadHklFile(tmp / "cut.hkl");
      ASSERT_FALSE(shortEnd.error) << *shortEnd.error << " at line " << shortEnd.errorLine;
      EXPECT_EQ(shortEnd.list.rows.size(), first.list.rows.size());
      EXPECT_TRUE(shortEnd.list.terminated);
      EXPECT_EQ(shortEnd.list.trailingLines, first.list.trailingLines);
    }

    // The hashed count is compared with the pairwise reference on at most the first 2000 rows,
    // which keeps the quadratic reference quick.
    ReflectionList head;
    head.rows.assign(first.list.rows.begin(),
                     first.list.rows.begin() +
                         static_cast<long>(std::min<size_t>(2000, first.list.rows.size())));
    // A separate copy is needed because both counts set rescanned flags on the list they are
    // given.
    ReflectionList reference = head;
    FriedelCounts expected = axswaptest::PairwiseCount(reference);
    FriedelCounts got = CountRescansAndFriedelPairs(head);
    EXPECT_EQ(got.rescanned, expected.rescanned);
    EXPECT_EQ(got.pairs, expected.pairs);
    for (size_t r = 0; r < head.rows.size(); ++r)
      ASSERT_EQ(head.rows[r].rescanned, reference.rows[r].rescanned) << "row " << r;
  }
  // The folder exists but held no .hkl or .HKL file.
  if (files == 0)
    GTEST_SKIP() << "no .hkl file in " << dir;
}
