// Occupancies as SHELXL reads the atom list: the sof of a PART or AFIX line over the atom's own.
#include "common/text_file.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

namespace fs = std::filesystem;

Workspace Read(const testsupport::TempDir &dir, const fs::path &file) {
  Workspace start;
  testsupport::CopyProgramData(dir / "program");
  start.Paths.StartupDir = dir / "program";
  start.Limits = ArrayLimits::Defaults();
  start.Set_Array_MaxClick();
  ReaderEvents ev;
  return ReadInstructionFile(start, file, ev);
}

TEST(SiteOccupancy, PartAndAfixSofsRuleOverTheAtomsOwnTheLaterOneFirst) {
  testsupport::TempDir dir;
  const fs::path p = dir / "sofs.ins";
  common::WriteLines(p, {"TITL sofs",
                         "CELL 0.71073 10 10 10 90 90 90",
                         "ZERR 4 0 0 0 0 0 0",
                         "LATT 1",
                         "SFAC C H",
                         "UNIT 6 1",
                         "L.S. 4",
                         "FVAR 1.0 0.6 0.7",
                         "C1 1 0.1 0.1 0.1 11.0 0.05",  //
                         "PART 1 21",                   //
                         "C2 1 0.2 0.1 0.1 11.0 0.05",  //
                         "AFIX 43 0 31",                // later than the PART line
                         "H2 2 0.2 0.2 0.1 11.0 -1.2",  //
                         "AFIX 0",                      // the PART line's sof again
                         "C3 1 0.3 0.1 0.1 -31.0 0.05", //
                         "PART 2 -21 ! the other half", //
                         "C4 1 0.4 0.1 0.1 11.0 0.05",  //
                         "PART 0",                      //
                         "C5 1 0.5 0.1 0.1 31.0 0.05",  //
                         "PART 1",                      // no sof: the atom's own
                         "C6 1 0.6 0.1 0.1 0.5 0.05",   //
                         "PART 0",
                         "HKLF 4",
                         "END"});
  Workspace ws = Read(dir, p);
  ASSERT_EQ(ws.AsymAtomCount, 6);
  ASSERT_EQ(ws.AsymHCount, 1);
  struct Expected {
    int kind, atom;
    double value, written;
    const char *partSof;
  };
  const Expected cases[] = {
      {NonH, 1, 1.0, 11, ""},   {NonH, 2, 0.6, 21, "21"},   {Hydrogen, 1, 0.7, 31, ""},
      {NonH, 3, 0.6, 21, "21"}, {NonH, 4, 0.4, -21, "-21"}, {NonH, 5, 0.7, 31, ""},
      {NonH, 6, 0.5, 0.5, ""},
  };
  // The save writes each sof field and PART line as read: read again, the same occupancies.
  const fs::path saved = dir / "saved.ins";
  common::WriteLines(saved, InstructionFileLines(ws));
  Workspace back = Read(dir, saved);
  for (const Workspace *w : {&ws, &back}) {
    const SiteOccupancies occ = OccupanciesAsRead(*w);
    for (const auto &c : cases) {
      SCOPED_TRACE((w == &ws ? "read, atom " : "saved and read, atom ") + std::to_string(c.atom));
      const SiteOccupancy &o = occ[static_cast<size_t>(c.kind)][static_cast<size_t>(c.atom)];
      EXPECT_NEAR(o.Value, c.value, 1e-12);
      EXPECT_DOUBLE_EQ(o.Written, c.written);
      EXPECT_EQ(o.PartSof, c.partSof);
    }
  }
  EXPECT_DOUBLE_EQ(back.AtomOcc[2], 1.0); // the field itself is kept
}

} // namespace
} // namespace orva
