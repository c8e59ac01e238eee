// Reading instruction files as SHELXL reads them: residues, the lines before TITL, every atom
// line, continued instructions.
#include "common/errors.h"
#include "common/text_file.h"
#include "orva/model/file_buffer.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "orva/shelx/model_checks.h"
#include "orva/shelx/space_groups.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace orva {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder with the program data copied in, and a start workspace
// that every read builds on; a test that changes start, as the space-group test does, changes what
// later reads begin from.
struct Folder {
  testsupport::TempDir dir;
  Workspace start;
  Folder() {
    testsupport::CopyProgramData(dir / "program");
    start.Paths.StartupDir = dir / "program";
    // The limits are set before Set_Array_MaxClick runs on the same workspace, so the arrays the
    // reads fill are sized from these defaults.
    start.Limits = ArrayLimits::Defaults();
    start.Set_Array_MaxClick();
  }
  // Copies a fixture from orva/shelx into the folder under a new name. std::filesystem::copy_file
  // with default options fails if the target exists, so each name can be used only once per
  // Folder.
  fs::path Copy(const std::string &fixture, const std::string &as) {
    fs::path p = dir / as;
    fs::copy_file(testsupport::FixturePath("orva/shelx/" + fixture), p);
    return p;
  }
  // Reads from start, so whatever start holds is the state the file is read into. The events are
  // copied out only when the caller passes somewhere to put them, and a passed object is
  // overwritten rather than appended to.
  Workspace Read(const fs::path &p, ReaderEvents *events = nullptr) {
    ReaderEvents ev;
    Workspace ws = ReadInstructionFile(start, p, ev);
    if (events)
      *events = ev;
    return ws;
  }
};

TEST(ParameterCodes, ReadAsSHELXLReadsThemAndTheHalfWayOnesNamed) {
  Folder f;
  const fs::path p = f.dir / "codes.ins";
  // With FVAR 1.0 0.6 0.8, fv(2) is 0.6 and fv(3) is 0.8. Each code is taken to its nearest
  // multiple of ten, which picks the free variable, and the remainder is the factor: 26 is 30 - 4
  // and gives -4 fv(3), 16 is 20 - 4 and gives -4 fv(2), and -10.25 is -10 - 0.25 and gives a
  // fixed -0.25.
  common::WriteLines(p, {"TITL codes", "CELL 0.71073 10 10 10 90 90 90", "ZERR 4 0 0 0 0 0 0",
                         "LATT 1", "SFAC C", "UNIT 4", "L.S. 4", "FVAR 1.0 0.6 0.8",
                         "C1 1 0.1 0.2 0.3 26.0 0.05", "C2 1 0.2 0.2 0.3 16.0 0.05",
                         "C3 1 0.3 0.2 0.3 25.0 0.05", "C4 1 0.4 0.2 0.3 -10.25 0.05",
                         "C5 1 0.5 0.2 0.3 15.0 0.05", "HKLF 4", "END"});
  ReaderEvents ev;
  Workspace ws = f.Read(p, &ev);
  EXPECT_NEAR(ws.AtomOcc[1], -4 * 0.8, 1e-12); // -4 fv(3)
  EXPECT_NEAR(ws.AtomOcc[2], -4 * 0.6, 1e-12); // -4 fv(2)
  // 25.0 lies exactly between 20 and 30, so it is read as 20 + 5.
  EXPECT_NEAR(ws.AtomOcc[3], 5 * 0.6, 1e-12);  // half-way: 5 fv(2), as before
  EXPECT_NEAR(ws.AtomOcc[4], -0.25, 1e-12);
  // The code is kept as the file holds it, not the occupancy worked out from it.
  EXPECT_EQ(ws.ParamCodes[1][2][4], 16);
  // Only one message may use the words half-way. It must quote C3's 25.0, and must not quote 26.0,
  // which is not half-way.
  int named = 0;
  for (const auto &m : ev.Messages)
    if (m.find("half-way") != std::string::npos) {
      ++named;
      EXPECT_NE(m.find("25.0"), std::string::npos) << m;
      EXPECT_EQ(m.find("26.0"), std::string::npos) << m;
    }
  EXPECT_EQ(named, 1);
  // The save refuses 15.0 (fixed at 5, or 5 fv(1)), naming it as the file holds it.
  try {
    // Building the lines is where the check runs, so reaching the next line means nothing was
    // refused.
    InstructionFileLines(ws);
    ADD_FAILURE() << "saved";
  } catch (const common::CommandStopped &e) {
    EXPECT_NE(std::string(e.what()).find("C5: sof = 15 "), std::string::npos) << e.what();
  }
}

TEST(Residues, EveryAtomRecordsItsResidueAndLabelsRepeatOnlyAcrossResidues) {
  Folder f;
  // Atoms outside any RESI carry an empty class and residue number 0, as O1 and the last C1 show.
  Workspace ws = f.Read(f.Copy("residues.ins", "residues.ins"));
  ASSERT_EQ(ws.AsymAtomCount, 7);
  ASSERT_EQ(ws.AsymHCount, 4);
  struct Want {
    const char *label;
    const char *cls;
    int number;
  };
  const Want atoms[] = {{"O1", "", 0},    {"C1", "TOL", 1}, {"C2", "TOL", 1}, {"C1", "TOL", 2},
                        {"C2", "TOL", 2}, {"c2", "TOL", 2}, {"C1", "", 0}};
  // The workspace arrays start at index 1, so entry i of the table is atoms[i - 1].
  for (int i = 1; i <= 7; ++i) {
    const Want &w = atoms[i - 1];
    SCOPED_TRACE(i);
    EXPECT_EQ(ws.AtomLabels[i], w.label);
    EXPECT_EQ(ws.AtomResiClass[i], w.cls);
    EXPECT_EQ(ws.AtomResiNumber[i], w.number);
  }
  const Want hs[] = {{"H2", "TOL", 1}, {"H2", "TOL", 2}, {"H2", "TOL", 3}, {"H2", "TOL", 3}};
  // Hydrogens are kept in their own arrays, counted apart from the other atoms.
  for (int h = 1; h <= 4; ++h) {
    SCOPED_TRACE(h);
    EXPECT_EQ(ws.HLabels[h], hs[h - 1].label);
    EXPECT_EQ(ws.HResiClass[h], hs[h - 1].cls);
    EXPECT_EQ(ws.HResiNumber[h], hs[h - 1].number);
  }
  // C2 and c2 share residue 2, the two free H2 residue 3; C1 of residue 0 meets no other C1
  // of residue 0.
  EXPECT_EQ(DuplicateLabels(ws), (std::vector<std::string>{"C2", "H2"}));

  // The RESI lines are written back in place, so the residues read back the same.
  SaveInstructionFile(ws, "2025/01/02 03:04:05");
  // The save wrote over the file it was read from, so the same path is read back.
  Workspace back = f.Read(f.dir / "residues.ins");
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(back.AtomResiClass[i], ws.AtomResiClass[i]) << i;
    EXPECT_EQ(back.AtomResiNumber[i], ws.AtomResiNumber[i]) << i;
  }
  for (int h = 1; h <= 4; ++h)
    EXPECT_EQ(back.HResiNumber[h], ws.HResiNumber[h]) << h;
}

TEST(Residues, AChainMakesAResidueOfItsOwn) {
  Folder f;
  Workspace ws = f.Read(f.Copy("chains.ins", "chains.ins"));
  ASSERT_EQ(ws.AsymAtomCount, 8);
  // The fourth atom is given residue number 3 from its chain residue.
  EXPECT_EQ(ws.AtomResiNumber[4], 3);
  // A:3, B:3 and 3 are three residues: only B:3's O3 and o3 are one label twice.
  EXPECT_EQ(DuplicateLabels(ws), (std::vector<std::string>{"O3"}));
}

TEST(TitlHead, LinesSHELXLIgnoresBeforeTitlFollowItAndAreWrittenBack) {
  Folder f;
  fs::path p = f.Copy("rem_head.ins", "remhead.ins");
  Workspace ws = f.Read(p);
  EXPECT_EQ(ws.AsymAtomCount, 2);
  const std::vector<std::string> head = {
      "TITL remhead in P2(1)/c", "REM Solution 1  R1 0.245,  Alpha 0.031 in P2(1)/c",
      " created by a structure-solution program", "CELL 0.71073 8.0 9.0 10.0 90 95 90"};
  ASSERT_GE(ws.Doc.HeaderCount, 4);
  // The line after REM keeps its leading blank in the header, unlike in the buffer below.
  EXPECT_EQ(std::vector<std::string>(ws.Doc.HeaderLines.begin(), ws.Doc.HeaderLines.begin() + 4),
            head);
  // CELL comes fourth in the header once the lines that stood before TITL are placed after it, so
  // its row is 3.
  EXPECT_EQ(ws.Doc.Rows.CellRow, 3);
  EXPECT_EQ(ws.Cell.CellA, 8.0);
  // The buffer drops the empty lines and holds the others right after TITL.
  EXPECT_EQ(ws.Doc.FileBuffer, LoadFileBuffer(p));
  // The fixture holds exactly two empty lines, and those are the only lines the buffer leaves out.
  EXPECT_EQ(ws.Doc.FileBuffer.size(), common::ReadLines(p).size() - 2);
  // The buffer holds the text without the leading blank that the header row keeps.
  EXPECT_EQ(ws.Doc.FileBuffer[2], "created by a structure-solution program");

  // Written back after the TITL line, the blank-led row still led by a blank: a comment.
  SaveInstructionFile(ws, "2025/01/02 03:04:05");
  std::vector<std::string> written = common::ReadLines(p);
  // Only the first 23 characters, the whole of the title text, are compared, so anything the save
  // adds after the title does not matter.
  EXPECT_EQ(written[0].substr(0, 23), "TITL remhead in P2(1)/c");
  EXPECT_EQ(written[1], head[1]);
  EXPECT_EQ(written[2], head[2]);
  EXPECT_EQ(written[3], head[3]);
  Workspace back = f.Read(p);
  EXPECT_EQ(back.Doc.HeaderCount, ws.Doc.HeaderCount);
  EXPECT_EQ(back.Doc.HeaderLines[2], head[2]);

  // Messages name the line of the file, counted before the lines moved.
  std::string text = testsupport::ReadAll(f.dir / "remhead.000");
  // Exactly eight characters are replaced by eight, so no other column on the line moves.
  text.replace(text.find("0.200000    0.200000"), 8, "0.2000x0");
  try {
    f.Read(f.dir.Write("bad.ins", text));
    ADD_FAILURE() << "accepted";
  } catch (const common::ConversionError &e) {
    // The error must name the row it had in the file, 17, and quote the bad item.
    EXPECT_NE(std::string(e.what()).find("line 17: '0.2000x0'"), std::string::npos) << e.what();
  }
  // Anything else before TITL is still refused.
  EXPECT_THROW(f.Read(f.dir.Write("cell.ins", "CELL 0.7 1 1 1 90 90 90\r\n" + text)),
               common::CommandStopped);
}

TEST(ContinuedInstructions, SfacUnitFvarAndHklfAreReadAndWrittenWhole) {
  Folder f;
  fs::path p = f.Copy("continued.ins", "continued.ins");
  Workspace ws = f.Read(p);
  ASSERT_EQ(ws.SfacCount, 4);
  EXPECT_EQ(ws.SfacSymbols[3], "N");
  EXPECT_EQ(ws.SfacSymbols[4], "O");
  EXPECT_EQ(ws.UnitCounts[2], 12.0);
  EXPECT_EQ(ws.UnitCounts[4], 2.0);
  ASSERT_EQ(ws.FvarCount, 3);
  EXPECT_EQ(ws.FvarValues[3], 0.25);
  EXPECT_DOUBLE_EQ(ws.AtomOcc[2], 0.25) << "N1 rides on free variable 3";
  ASSERT_EQ(ws.AsymAtomCount, 3);

  SaveInstructionFile(ws, "2025/01/02 03:04:05");
  std::vector<std::string> written = common::ReadLines(p);
  // Gives the index of the first row equal to line, or written.size() when none is, so each
  // ASSERT_LT below guards the rows read after it.
  auto at = [&](const std::string &line) {
    return std::find(written.begin(), written.end(), line) - written.begin();
  };
  auto sfac = at("SFAC C H =");
  // The cast matches the signed index from the lambda against the unsigned size.
  ASSERT_LT(sfac + 1, static_cast<long>(written.size()));
  EXPECT_EQ(common::TrimControl(written[sfac + 1]), "N O");
  auto unit = at("UNIT 10 12 =");
  ASSERT_LT(unit + 1, static_cast<long>(written.size()));
  EXPECT_EQ(common::TrimControl(written[unit + 1]), "2 2");
  // HKLF is written with its matrix split over two rows, and END follows straight after them.
  auto hklf = at("HKLF 4 1 0 1 0 =");
  ASSERT_LT(hklf + 2, static_cast<long>(written.size()));
  EXPECT_EQ(common::TrimControl(written[hklf + 1]), "0 -1 0 1 0 0") << "the matrix stays whole";
  EXPECT_EQ(written[hklf + 2], "END");
  // Comparing the trimmed rows catches a 0.25 written on a row of its own.
  for (const auto &l : written)
    EXPECT_NE(common::TrimControl(l), "0.25") << "the FVAR continuation is written once, as FVAR";
  Workspace back = f.Read(p);
  EXPECT_EQ(back.FvarCount, 3);
  EXPECT_EQ(back.SfacCount, 4);
  EXPECT_DOUBLE_EQ(back.AtomOcc[2], 0.25);
  // The reread keeps exactly one continuation row in the tail.
  EXPECT_EQ(back.Doc.TailContinuation.size(), 1u);
}

TEST(AtomLines, EveryLineSHELXLReadsIsAnAtomAndTheOthersAreNamed) {
  Folder f;
  ReaderEvents ev;
  Workspace ws = f.Read(f.Copy("atom_lines.ins", "atom_lines.ins"), &ev);
  ASSERT_EQ(ws.AsymAtomCount, 5) << "C1 to C4 and O1; C5 has 10 items";
  const char *labels[] = {"C1", "C2", "C3", "C4", "O1"};
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(ws.AtomLabels[i], labels[i - 1]);
  // A line with no sof item is given 11.0: the stored code is 10 and the occupancy is 1.0.
  EXPECT_DOUBLE_EQ(ws.AtomOcc[1], 1.0) << "sof 11.0 by default";
  EXPECT_EQ(ws.ParamCodes[1][1][4], 10);
  EXPECT_DOUBLE_EQ(ws.AtomU11[1], 0.05) << "U 0.05 by default";
  EXPECT_DOUBLE_EQ(ws.AtomOcc[2], 0.5) << "C2's sof is fixed at 0.5";
  EXPECT_DOUBLE_EQ(ws.AtomU11[2], 0.05);
  // Item 8 of the line is not read as a displacement parameter, so U stays at the seventh item.
  EXPECT_DOUBLE_EQ(ws.AtomU11[3], 0.04) << "the peak height of item 8 is no parameter";
  EXPECT_EQ(ws.AtomAniso[4], 1) << "an anisotropic atom on one line";
  EXPECT_DOUBLE_EQ(ws.AtomU33[4], 0.04);
  EXPECT_DOUBLE_EQ(ws.AtomU12[4], 0.003);
  // Only one message is raised, and it names both the file and the row of C5 with its item count.
  ASSERT_EQ(ev.Messages.size(), 1u);
  EXPECT_NE(ev.Messages[0].find("atom_lines.ins"), std::string::npos) << ev.Messages[0];
  EXPECT_NE(ev.Messages[0].find("line 14 (C5: 10 items)"), std::string::npos) << ev.Messages[0];
  // The line that is no atom is written back as it stands.
  std::vector<std::string> lines = InstructionFileLines(ws);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "C5 1 0.5 0.2 0.3 11 0.02 0.03 0.04 0.001"),
            lines.end());

  // A structure-solution result: atoms of eight items, then the peaks.
  Workspace sol = f.Read(f.Copy("solution.res", "solution.res"), &ev);
  EXPECT_EQ(sol.AsymAtomCount, 3);
  EXPECT_EQ(sol.AtomLabels[1], "N1");
  EXPECT_DOUBLE_EQ(sol.AtomU11[3], 0.05);
  EXPECT_EQ(sol.AsymPeakCount, 2);
  EXPECT_DOUBLE_EQ(sol.PeakHeights[2], 0.80);
  // Peaks after the atoms must not bring a message about atom lines.
  EXPECT_TRUE(ev.Messages.empty() || ev.Messages[0].find("atom lines") == std::string::npos);
}

TEST(AtomLines, WithoutFvarEveryAtomLineAfterTitlIsAnAtomAtTheOpenAndTheReopen) {
  const std::vector<std::string> head = {"TITL short", "CELL 0.71073 10 11 12 90 95 90",
                                         "ZERR 4 0.001 0.001 0.001 0 0.01 0", "SFAC C O",
                                         "UNIT 8 4"};
  const std::vector<std::string> atoms = {"C1 1 0.1 0.2 0.3 11 0.05", "C2 1 0.2 0.2 0.3 11 0.05",
                                          "O1 2 0.3 0.2 0.3 11 0.04", "HKLF 4", "END"};
  struct Case {
    const char *name;
    std::vector<std::string> between; // rows between UNIT and the first atom
  } cases[] = {
      {"the first atom on line 6", {}},
      {"a FVAR line without numbers, which the save drops", {"FVAR"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    std::vector<std::string> lines = head;
    lines.insert(lines.end(), c.between.begin(), c.between.end());
    lines.insert(lines.end(), atoms.begin(), atoms.end());
    ReaderEvents ev;
    // Reads lines held in memory; the path only names the file.
    Workspace ws = ReadInstructionLines(f.start, f.dir / "short.res", lines, ev);
    // The reopen starts from the first workspace and reads the lines the save would write.
    Workspace back = ReadInstructionLines(ws, f.dir / "short.ins", InstructionFileLines(ws), ev);
    for (const Workspace *w : {&ws, &back}) {
      EXPECT_EQ(w->AsymAtomCount, 3) << (w == &ws ? "at the open" : "at the reopen");
      EXPECT_EQ(w->AtomLabels[1], "C1");
      EXPECT_EQ(w->AtomLabels[3], "O1");
      // With the FVAR row the header holds 6 rows at the open, then 5 at the reopen, because the
      // save drops the empty FVAR.
      EXPECT_EQ(w->Doc.HeaderCount, w == &ws ? 5 + static_cast<int>(c.between.size()) : 5);
    }
  }
}

TEST(FragBlocks, AFragmentBlockIsKeptAsItStandsAndHoldsNoAtomOfTheStructure) {
  Folder f;
  fs::path p = f.Copy("frag_after_fvar.ins", "frag.ins");
  const std::vector<std::string> file = common::ReadLines(p);
  // Rows 10 to 15 of the fixture are the block; the two asserts check that the fixture still
  // places FRAG and FEND there.
  const std::vector<std::string> block(file.begin() + 10, file.begin() + 16); // FRAG to FEND
  ASSERT_EQ(block.front().substr(0, 4), "FRAG");
  ASSERT_EQ(block.back(), "FEND");
  Workspace ws = f.Read(p);
  SaveInstructionFile(ws, "2025/01/02 03:04:05");
  const std::vector<std::string> saved = common::ReadLines(p);
  // std::search finds the six rows written back together and in order.
  EXPECT_NE(std::search(saved.begin(), saved.end(), block.begin(), block.end()), saved.end());
  Workspace back = f.Read(p);
  for (const Workspace *w : {&ws, &back}) {
    ASSERT_EQ(w->AsymAtomCount, 3);
    EXPECT_EQ(w->AsymPeakCount, 0);
    const char *labels[] = {"C1", "C2", "O1"};
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(w->AtomLabels[i], labels[i - 1]);
      EXPECT_DOUBLE_EQ(w->FracX[1][i], 0.1 * i);
      // C1 and C2 are read in PART 1 and O1 in PART 0.
      EXPECT_EQ(w->AtomPart[i], i < 3 ? 1 : 0);
    }
    // The C1 inside the block is not counted with the structure's C1, so no label repeats.
    EXPECT_TRUE(DuplicateLabels(*w).empty());
  }
  // Without FVAR a block in the header stays there, and the atom after it is the first.
  const std::vector<std::string> solution = {"TITL no FVAR",
                                             "CELL 0.71073 10 11 12 90 95 90",
                                             "ZERR 4 0.001 0.001 0.001 0 0.01 0",
                                             "SFAC C O",
                                             "UNIT 8 4",
                                             "FRAG 17 1 1 1 90 90 90",
                                             "C1 1 1.2 0 0",
                                             "FEND",
                                             "C1 1 0.1 0.2 0.3 11 0.05",
                                             "HKLF 4",
                                             "END"};
  ReaderEvents ev;
  Workspace sol = ReadInstructionLines(f.start, f.dir / "sol.res", solution, ev);
  ASSERT_EQ(sol.AsymAtomCount, 1);
  EXPECT_DOUBLE_EQ(sol.FracX[1][1], 0.1);
  // TITL, CELL, ZERR, SFAC, UNIT, FRAG, the block's C1 and FEND make 8 header rows; the block's C1
  // is row 6.
  EXPECT_EQ(sol.Doc.HeaderCount, 8);
  EXPECT_EQ(sol.Doc.HeaderLines[6], "C1 1 1.2 0 0");
}

TEST(AtomLines, AnAnisotropicHOrDIsAHydrogenAtomAndKeepsItsUij) {
  Folder f;
  fs::path p = f.Copy("aniso_h.ins", "aniso_h.ins");
  Workspace ws = f.Read(p);
  ASSERT_EQ(ws.AsymAtomCount, 2);
  EXPECT_EQ(ws.AtomLabels[2], "C2");
  ASSERT_EQ(ws.AsymHCount, 2);
  EXPECT_EQ(ws.HLabels[1], "H1");
  EXPECT_EQ(ws.HLabels[2], "D1");
  EXPECT_EQ(ws.HAniso[1], 1);
  // The H atom keeps both a Uiso value and its Uij.
  EXPECT_DOUBLE_EQ(ws.HUiso[1], 0.02);
  EXPECT_DOUBLE_EQ(ws.HUaniso[1][1], 0.04);
  EXPECT_DOUBLE_EQ(ws.HUaniso[2][4], 0.0031);
  EXPECT_EQ(ws.HAnchor[1], 1) << "both follow C1";
  SaveInstructionFile(ws, "2025/01/02 03:04:05");
  Workspace back = f.Read(p);
  ASSERT_EQ(back.AsymHCount, 2);
  EXPECT_EQ(back.HAniso[2], 1);
  // All five Uij entries from index 0 to 4 are compared after the round trip.
  for (size_t u = 0; u < 5; ++u)
    EXPECT_DOUBLE_EQ(back.HUaniso[2][u], ws.HUaniso[2][u]) << u;
  EXPECT_EQ(back.AsymAtomCount, 2);
}

TEST(AtomLines, ContinuedAtomsAreAtomsAndKeepTheirFreeVariables) {
  Folder f;
  fs::path p = f.Copy("continued_atoms.ins", "continued_atoms.ins");
  Workspace ws = f.Read(p);
  ASSERT_EQ(ws.AsymAtomCount, 3) << "C1, C8 continued and O1 over three rows; C9 is unread";
  EXPECT_EQ(ws.AtomLabels[2], "C8");
  EXPECT_EQ(ws.AtomAniso[2], 0);
  // Code 21 is 20 + 1, so C8's occupancy is 1 fv(2), which is 0.6.
  EXPECT_EQ(ws.ParamCodes[1][2][4], 21);
  EXPECT_DOUBLE_EQ(ws.AtomU11[2], 0.04);
  EXPECT_EQ(ws.AtomLabels[3], "O1");
  EXPECT_EQ(ws.AtomAniso[3], 1);
  EXPECT_DOUBLE_EQ(ws.AtomU33[3], 0.04);
  EXPECT_DOUBLE_EQ(ws.AtomU23[3], 0.001);
  EXPECT_DOUBLE_EQ(ws.AtomU13[3], 0.002);
  EXPECT_DOUBLE_EQ(ws.AtomU12[3], 0.003);
  ASSERT_EQ(ws.AsymHCount, 1);
  // The -1.2 is kept as the file gives it, not turned into a U value.
  EXPECT_DOUBLE_EQ(ws.HUiso[1], -1.2);
  ReAssignFV1Click(ws);
  // Afterwards there are four free variables, and the codes of C1 and C8 are unchanged: 31 is
  // fv(3) and 21 is fv(2).
  ASSERT_EQ(ws.FvarCount, 4) << "C8 uses 2, C1 3 and the unread C9 line 4";
  EXPECT_EQ(ws.ParamCodes[1][1][4], 31);
  EXPECT_EQ(ws.ParamCodes[1][2][4], 21);

  SaveInstructionFile(ws, "2025/01/02 03:04:05");
  std::vector<std::string> written = common::ReadLines(p);
  // The four free variables are written on one FVAR row in fixed columns.
  EXPECT_NE(
      std::find(written.begin(), written.end(), "FVAR       1.00000   0.60000   0.30000   0.70000"),
      written.end());
  // The unread C9 row is written back as the file held it, still pointing at the fourth free
  // variable.
  EXPECT_NE(std::find(written.begin(), written.end(), "C9 1 0.5 0.2 0.3 41.0 0.02 0.03 0.04 0.001"),
            written.end());
  Workspace back = f.Read(p);
  ASSERT_EQ(back.AsymAtomCount, 3);
  // C1's code 31 gives 1 fv(3), which is 0.3, on the reread.
  EXPECT_DOUBLE_EQ(back.AtomOcc[1], 0.3);
  EXPECT_DOUBLE_EQ(back.AtomOcc[2], 0.6) << "C8 still rides on 0.6";
  EXPECT_DOUBLE_EQ(back.AtomU12[3], 0.003);
  EXPECT_EQ(back.AsymHCount, 1);
}

// The operators a header's REM SPCG line names; empty when it has none.
std::vector<SymmetryOperator> RemSpcgOperators(const InsDocument &doc) {
  // Row 0 is skipped. rfind with position 0 only checks whether the row starts with REM SPCG. A
  // row that parses but has no built-in entry is passed over, and the first row that has one gives
  // the answer.
  for (int m = 1; m < doc.HeaderCount; ++m) {
    int group = 0, setting = 0;
    if (doc.HeaderLines[m].rfind("REM SPCG", 0) == 0 &&
        ParseRemSpcgLine(doc.HeaderLines[m], group, setting))
      if (auto e = BuiltInEntry(group, setting))
        return e->Operators;
  }
  return {};
}

TEST(RemSpcg, AFileWithoutTheLineOpensAndSavesAsWhenOpenedFirst) {
  Folder f;
  // Keeps a copy of the first start workspace so it can be put back at the end.
  const Workspace fresh = f.start;
  Workspace p21n = f.Read(f.Copy("p21n.ins", "p21n.ins"));
  EXPECT_EQ(p21n.SpaceGroup.Name, "P21/n");
  EXPECT_EQ(p21n.Symmetry.SymmetryOperatorCount(), 4);
  // Reading p21n.ins leaves a REM SPCG row in the header whose operators match the symmetry that
  // was read.
  EXPECT_EQ(RemSpcgOperators(p21n.Doc), p21n.Symmetry.Operators);

  Workspace first = f.Read(f.Copy("residues.ins", "first.ins"));
  // From here on, reads start from the P21/n workspace, so the next file is read over that group's
  // state.
  f.start = p21n;
  Workspace next = f.Read(f.Copy("residues.ins", "next.ins"));
  // The file has no REM SPCG row, so the P21/n state carried in from the start workspace is reset:
  // the name is shown red, group and setting go back to 1, and only one operator is left.
  EXPECT_EQ(next.SpaceGroup.Name, "Choose!!");
  EXPECT_TRUE(next.SpaceGroup.NameRed);
  EXPECT_EQ(next.SpaceGroup.Group, 1);
  EXPECT_EQ(next.SpaceGroup.Setting, 1);
  EXPECT_TRUE(next.SpaceGroup.PanelShown);
  EXPECT_EQ(next.Symmetry.SymmetryOperatorCount(), 1);
  EXPECT_EQ(next.Doc.HeaderCount, first.Doc.HeaderCount) << "no REM SPCG line is added";
  for (int m = 0; m < first.Doc.HeaderCount; ++m)
    EXPECT_EQ(next.Doc.HeaderLines[m], first.Doc.HeaderLines[m]);
  // The row positions match as well as the header text.
  EXPECT_EQ(next.Doc.Rows, first.Doc.Rows);

  SaveInstructionFile(first, "2025/01/02 03:04:05");
  SaveInstructionFile(next, "2025/01/02 03:04:05");
  // A read over an earlier P21/n workspace writes the same file as a read from a fresh start.
  EXPECT_EQ(common::ReadLines(f.dir / "next.ins"), common::ReadLines(f.dir / "first.ins"));
  // The fresh workspace goes back in, so the next read starts as a first open would.
  f.start = fresh;
  Workspace again = f.Read(f.dir / "next.ins");
  EXPECT_EQ(again.SpaceGroup.Name, "Choose!!") << "reopened as a first open shows it";
  EXPECT_EQ(again.Symmetry.SymmetryOperatorCount(), 1);
}

} // namespace
} // namespace orva
