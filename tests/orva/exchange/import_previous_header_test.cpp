// What an import does with the header of the file opened before it: DISP lines in SHELXL's
// place or made REM lines, the lines that read that structure's own files named, and a header
// beyond the limit refused by name.
#include "import_program.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace orva;
using importtest::Header;
using importtest::Program;
namespace fs = std::filesystem;

namespace {

// The header lines from SFAC to UNIT.
std::vector<std::string> ElementLines(const Workspace &ws) {
  const auto h = Header(ws);
  auto sfac = std::find_if(h.begin(), h.end(), [](auto &l) { return l.rfind("SFAC", 0) == 0; });
  auto unit = std::find_if(h.begin(), h.end(), [](auto &l) { return l.rfind("UNIT", 0) == 0; });
  if (sfac == h.end() || unit == h.end() || unit < sfac)
    return {};
  return {sfac, unit + 1};
}

// The one message that names `line`, or "".
std::string MessageNaming(const ImportReport &report, const std::string &line) {
  std::string found;
  for (const auto &m : report.Messages)
    if (m.find(line) != std::string::npos)
      found += m;
  return found;
}

} // namespace

TEST(ImportDisp, DispLinesStandBetweenSfacAndUnitOrBecomeRemLines) {
  Program p;
  const Workspace before = p.Opened("disp.res"); // CELL 0.71073; DISP $C, $O, $Fe
  const std::string c = "DISP $C 0.0033 0.0016 11.5", o = "DISP $O 0.0106 0.0060 32.5",
                    fe = "DISP $Fe 0.3463 0.8441 2656.1";
  {
    // No wavelength in the CIF: the f' and f'' of Fe stay; C and O are no longer there.
    ImportReport report;
    Workspace ws = ImportStructure(before, ImportFormat::Cif, p.Fixture("count.cif"), report);
    EXPECT_EQ(ElementLines(ws),
              (std::vector<std::string>{"SFAC FE CL", "REM " + c, "REM " + o, fe, "UNIT 2 4"}));
    const std::string m = MessageNaming(report, c);
    EXPECT_NE(m.find(o), std::string::npos) << m;
    EXPECT_EQ(m.find(fe), std::string::npos) << m;
  }
  {
    // Another wavelength: every DISP line belongs to the old one.
    ImportReport report;
    Workspace ws = ImportStructure(before, ImportFormat::Cif, p.Fixture("c2c.cif"), report);
    const auto lines = ElementLines(ws);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "SFAC MO O N C H");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1),
              (std::vector<std::string>{"REM " + c, "REM " + o, "REM " + fe}));
    const std::string m = MessageNaming(report, fe);
    EXPECT_NE(m.find(c), std::string::npos) << m;
    EXPECT_NE(m.find("0.56087"), std::string::npos) << m;
  }
}

TEST(ImportClosingMessage, NamesTheLinesThatReadThePreviousStructuresData) {
  Program p;
  const Workspace before = p.Opened("twin.res");
  ImportReport report;
  Workspace ws = ImportStructure(before, ImportFormat::Cif, p.Fixture("c2c.cif"), report);
  const std::vector<std::string> named = {"+restraints.inc", "TWIN -1 0 0 0 -1 0 0 0 -1 2",
                                          "BASF 0.3211", "ABIN", "HKLF 5"};
  const auto h = Header(ws);
  for (const auto &l : named) {
    EXPECT_NE(report.ClosingMessage.find("\n" + l), std::string::npos) << report.ClosingMessage;
    if (l != "HKLF 5") {
      EXPECT_EQ(std::count(h.begin(), h.end(), l), 1) << l; // kept as it stands
    }
  }
  EXPECT_EQ(ws.Doc.TailLine, "HKLF 5");
  EXPECT_NE(report.ClosingMessage.find("twin.res"), std::string::npos);

  // An HKLF with a matrix is named; a plain one and a file without such lines are not.
  struct Case {
    const char *hklf;
    bool named;
  } cases[] = {{"HKLF 4 1 0 1 0 1 0 0 0 0 -1", true}, {"HKLF 4", false}, {"HKLF 4 1.5", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.hklf);
    ReaderEvents events;
    const Workspace old = ReadInstructionLines(
        p.ws, p.work / "m.res",
        {"TITL m", "CELL 0.71073 5 6 7 90 90 90", "ZERR 2 0 0 0 0 0 0", "LATT -1", "SFAC C",
         "UNIT 4", "L.S. 4", "FVAR 0.5", "C1 1 0.1 0.2 0.3 11 0.05", c.hklf, "END"},
        events);
    ImportReport r;
    ImportStructure(old, ImportFormat::Cif, p.Fixture("c2c.cif"), r);
    EXPECT_EQ(r.ClosingMessage.find(c.hklf) != std::string::npos, c.named) << r.ClosingMessage;
    EXPECT_EQ(r.ClosingMessage.find("own files or data") != std::string::npos, c.named);
  }
}

TEST(ImportLimits, AHeaderBeyondTheLimitIsRefusedNamingTheFileAndTheCount) {
  Program p;
  // Six lines and no LATT: the C2/c import adds LATT and SYMM, then REM SPCG.
  const std::vector<std::string> res = {"TITL p",
                                        "CELL 0.71073 5 6 7 90 90 90",
                                        "ZERR 2 0 0 0 0 0 0",
                                        "SFAC C",
                                        "UNIT 4",
                                        "L.S. 4",
                                        "FVAR 0.5",
                                        "C1 1 0.1 0.2 0.3 11 0.05",
                                        "HKLF 4",
                                        "END"};
  struct Case {
    int cmdMax;
    const char *count;
  } cases[] = {{6, "c2c.cif holds 7 instruction lines"}, {7, "c2c.cif holds 8 instruction lines"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.cmdMax);
    p.ws.Limits.CmdMax = c.cmdMax;
    ReaderEvents events;
    const Workspace before = ReadInstructionLines(p.ws, p.work / "p.res", res, events);
    ImportReport report;
    std::string message;
    try {
      ImportStructure(before, ImportFormat::Cif, p.Fixture("c2c.cif"), report);
    } catch (const common::CapacityError &e) {
      message = e.what();
    }
    EXPECT_EQ(message, std::string(c.count) +
                           ": The number of instruction lines (cmd_max) exceeds the Maximum "
                           "allowed (" +
                           std::to_string(c.cmdMax) + ")!! Nothing was imported.");
  }
}
