// Overlaying a real file's own peaks gives the reader's peaks, and the saved file is the same.
#include "common/errors.h"
#include "common/text_file.h"
#include "orva/model/file_buffer.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "orva/shelx/whole_model.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace orva {
namespace {

namespace fs = std::filesystem;

// For each .ins or .res file, the test reads a copy. If the file starts with TITL, it overlays
// that file's own peaks onto a copy of the read workspace and compares them with the reader's
// peaks. It then saves both workspaces and compares the bytes written.
TEST(RealFiles, PeakOverlay) {
  fs::path dir =
      testsupport::RealFilesDir("ORVA_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real SHELX files (set ORVA_FIXTURES)";
  int overlaid = 0;
  for (const auto &e : fs::directory_iterator(dir)) {
    std::string ext = common::LowerAscii(e.path().extension().string());
    if (!e.is_regular_file() || (ext != ".ins" && ext != ".res"))
      continue;
    SCOPED_TRACE(e.path().filename().string());
    testsupport::TempDir tmp;
    testsupport::CopyProgramData(tmp / "program");
    Workspace start;
    start.Paths.StartupDir = tmp / "program";
    start.Limits = ArrayLimits::Defaults();
    start.Set_Array_MaxClick();
    fs::create_directories(tmp / "a");
    fs::create_directories(tmp / "b");
    // Two copies sit in separate folders because the overlay workspace is pointed at b, so the two
    // saves write different files.
    fs::path a = tmp / "a" / e.path().filename(), b = tmp / "b" / e.path().filename();
    fs::copy_file(e.path(), a);
    fs::copy_file(e.path(), b);
    ReaderEvents ev;
    Workspace read;
    // A file the reader refuses with AppError is reported and skipped instead of failing the test.
    try {
      read = ReadInstructionFile(start, a, ev);
    } catch (const common::AppError &err) {
      std::cout << "refused " << e.path().filename().string() << ": " << err.what() << "\n";
      continue;
    }
    // Free variable 1 is reassigned before the copy is taken, so both saves start from the same
    // state.
    ReAssignFV1Click(read);
    std::vector<std::string> buffer = LoadFileBuffer(a);
    // The comparison ignores case, and an empty buffer compares as "" and is skipped.
    if (common::UpperAscii(buffer.empty() ? "" : buffer[0].substr(0, 4)) != "TITL")
      continue; // the overlay reads only files whose first line is the title
    ++overlaid;
    Workspace over = read;
    over.Paths.CurrentFileName = b;
    ASSERT_TRUE(ReadOverlayPeaks(over, buffer));
    ASSERT_EQ(over.AsymPeakCount, read.AsymPeakCount);
    // Peak arrays are indexed from 1 to AsymPeakCount.
    for (int i = 1; i <= read.AsymPeakCount; ++i) {
      size_t p = static_cast<size_t>(i);
      EXPECT_DOUBLE_EQ(over.FracX[Peak][p], read.FracX[Peak][p]) << "Q" << i;
      EXPECT_DOUBLE_EQ(over.FracY[Peak][p], read.FracY[Peak][p]) << "Q" << i;
      EXPECT_DOUBLE_EQ(over.FracZ[Peak][p], read.FracZ[Peak][p]) << "Q" << i;
      EXPECT_DOUBLE_EQ(over.PeakHeights[p], read.PeakHeights[p]) << "Q" << i;
    }
    // The same stamp for both saves: then the files must be equal byte for byte.
    SaveResult plain = SaveInstructionFile(read, "2026/12/16 01:00:00");
    SaveResult overlay = SaveInstructionFile(over, "2026/12/16 01:00:00");
    EXPECT_EQ(testsupport::ReadAll(overlay.Written), testsupport::ReadAll(plain.Written));
  }
  // At least one file must reach the overlay, so a folder of refused or untitled files still
  // fails.
  EXPECT_GT(overlaid, 0);
}

} // namespace
} // namespace orva
