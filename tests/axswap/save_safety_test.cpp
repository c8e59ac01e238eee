// Axswap's save stopped or failed at any file operation: the file under the chosen name is
// the old one or the new one, whole; the cause is named; nothing is left behind.
#include "axswap/hkl_file.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "support/faulty_file_ops.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace axswap {
namespace {

namespace fs = std::filesystem;

ReflectionList TwoReflections() {
  ReflectionList list;
  list.rows = {{{1, 2, 3}, 0, 123.45, 1.23}, {{0, 0, 0}, 0, 0, 0}};
  return list;
}

// Counts the entries whose names IsTemporaryName accepts; each bool adds 0 or 1.
int Temporaries(const testsupport::TempDir &dir) {
  int n = 0;
  for (auto &e : fs::directory_iterator(dir.path()))
    n += common::IsTemporaryName(e.path().filename().string());
  return n;
}

TEST(HklSave, AStopOrAFailureNeverLeavesAPartFileUnderTheName) {
  const std::string old = "   1   1   1   10.00    1.00\r\n";
  const std::string fresh = FormatHklFile(TwoReflections());
  // For file operations 1 to 6, the save is either stopped before that call, as if the program
  // ended, or that call fails.
  for (int call = 1; call <= 6; ++call) {
    for (bool stop : {true, false}) {
      SCOPED_TRACE((stop ? "stopped before call " : "failed call ") + std::to_string(call));
      testsupport::TempDir dir;
      fs::path file = dir.Write("dataX.hkl", old);
      {
        testsupport::FaultyFileOps ops;
        (stop ? ops.stopAt : ops.failAt) = call;
        common::ScopedFileOps scope(ops);
        try {
          WriteHklFile(file, TwoReflections());
        } catch (const testsupport::ProgramStopped &) {
        } catch (const common::FileError &e) {
          EXPECT_FALSE(stop);
          EXPECT_NE(std::string(e.what()).find(common::ErrorText(ops.error)), std::string::npos)
              << e.what();
          EXPECT_NE(std::string(e.what()).find("dataX.hkl"), std::string::npos) << e.what();
          // Applies only to a reported failure; a stopped save may leave its temporary file for
          // the next save to clear.
          EXPECT_EQ(Temporaries(dir), 0) << "a failed save removes its own temporary file";
        }
      }
      std::string now = testsupport::ReadAll(file);
      // Whatever the fault, the file under the name is the whole old text or the whole new one,
      // never a mix.
      EXPECT_TRUE(now == old || now == fresh);
      // A normal save after the fault must also clear what a stopped save left behind.
      WriteHklFile(file, TwoReflections());
      EXPECT_EQ(Temporaries(dir), 0) << "the next save of the file removes what was left";
    }
  }
}

} // namespace
} // namespace axswap
