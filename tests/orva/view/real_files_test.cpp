/*
 * Runs every .ins and .res file of the real-files folder through the steps a file open takes. Each
 * file is copied with the program data into a fresh temporary folder, its settings are loaded and
 * the file is read. The cell and frame are then set, bonds are found two ways, and the structure
 * is drawn twice. The folder comes from ORVA_FIXTURES or the shared fixtures path, and the test is
 * skipped when neither gives one. Files the reader throws on are passed over, but at least one
 * file must be read.
 */
#include "common/ui/image_canvas.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/ins_reader.h"
#include "orva/view/bonds.h"
#include "orva/view/navigation.h"
#include "orva/view/renderer.h"
#include "orva/view/unit_cell.h"
#include "support/temp_dir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace orva;

namespace {

// Every instruction and result file of the folder: framed, bonded and drawn as an open does.
TEST(ViewRealFiles, EveryFileIsFramedBondedAndDrawn) {
  fs::path dir =
      testsupport::RealFilesDir("ORVA_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real SHELX files (ORVA_FIXTURES)";
  int seen = 0;
  for (const auto &entry : fs::directory_iterator(dir)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".ins" && ext != ".res")
      continue;
    SCOPED_TRACE(entry.path().filename().string());
    testsupport::TempDir tmp;
    testsupport::CopyProgramData(tmp.path());
    fs::path file = tmp / entry.path().filename().string();
    fs::copy_file(entry.path(), file);
    Workspace start;
    start.Paths.StartupDir = tmp.path();
    // Settings come from the temporary folder holding the copied program data; the callback drops
    // any message.
    LoadSettingsAndSize(start, [](const std::string &) {});
    ReaderEvents events;
    Workspace ws;
    try {
      ws = ReadInstructionFile(start, file, events);
    } catch (const std::exception &) {
      continue; // a file the reader refuses is the reader's concern
    }
    // Counted only after a successful read, so the final check proves that at least one file got
    // past the reader.
    ++seen;
    UnitCellClick(ws);
    DetectMaxMin(ws);
    ASSERT_TRUE(std::isfinite(ws.View.ViewScale));
    ASSERT_GT(ws.View.ViewScale, 0);
    for (int i = 1; i <= ws.AtomCount; ++i)
      ASSERT_TRUE(std::isfinite(ws.CartX[NonH][i]));

    // The copy is taken before any bond search, so both searches start from the same workspace and
    // must give identical bond lists without a single message.
    Workspace pairwise = ws;
    std::vector<std::string> messages;
    DetectConnection(ws, {}, [&](const std::string &m) { messages.push_back(m); });
    DetectConnectionPairwise(pairwise, {}, [&](const std::string &m) { messages.push_back(m); });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ws.Bonds, pairwise.Bonds);
    // With two or more atoms in the asymmetric unit, at least one non-H bond is expected.
    if (ws.AsymAtomCount > 1) {
      EXPECT_FALSE(ws.Bonds[NhBonds].empty());
    }
    // Every bond is short: no atom joins one far away.
    for (const auto &row : DistanceEntries(ws))
      EXPECT_LT(row.distance, 2 * 1.1 * 2.5);

    ws.View.PaintWidth = 640;
    ws.View.PaintHeight = 480;
    ws.View.PaintScale = 480;
    common::ImageCanvas canvas(640, 480);
    DrawMolecule(ws, canvas, {});
    // A second drawing after a half-radian turn about y puts a different orientation on the same
    // canvas.
    RotateAboutY(ws, 0.5);
    DrawMolecule(ws, canvas, {});
    const QImage &img = canvas.Image();
    // Something besides the background was drawn.
    QRgb bg = img.pixel(0, 0);
    int other = 0;
    // Only every second pixel in each direction is sampled, so the threshold of 50 counts samples,
    // not all pixels.
    for (int y = 0; y < img.height(); y += 2)
      for (int x = 0; x < img.width(); x += 2)
        if (img.pixel(x, y) != bg)
          ++other;
    if (ws.AsymAtomCount > 0) {
      EXPECT_GT(other, 50);
    }
  }
  EXPECT_GT(seen, 0);
  RecordProperty("files", seen);
}

} // namespace
