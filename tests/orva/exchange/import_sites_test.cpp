// What SHELXL reads of imported atoms: the sof of an atom on a special position, and the labels
// it takes for names of this atom.
#include "common/text_file.h"
#include "import_program.h"
#include "orva/shelx/formula.h"
#include "orva/shelx/ins_writer.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace orva;
using importtest::Program;
namespace fs = std::filesystem;

namespace {

// The occupation the model holds for a label, of either kind; -1 when absent.
double Occupation(const Workspace &ws, const std::string &label) {
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    if (ws.AtomLabels[static_cast<size_t>(i)] == label)
      return ws.AtomOcc[static_cast<size_t>(i)];
  for (int i = 1; i <= ws.AsymHCount; ++i)
    if (ws.HLabels[static_cast<size_t>(i)] == label)
      return ws.HOcc[static_cast<size_t>(i)];
  return -1;
}

// The written line of an atom.
std::string AtomLine(const fs::path &file, const std::string &label) {
  for (const auto &l : common::ReadLines(file))
    if (l.rfind(label + " ", 0) == 0)
      return l;
  return "";
}

std::string Cif(const std::string &rows) {
  return "data_x\n_cell_length_a 10\n_cell_length_b 11\n_cell_length_c 12\n"
         "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
         "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
         "_atom_site_fract_y\n_atom_site_fract_z\n" +
         rows;
}

} // namespace

// Without a site symmetry order the operators give it: those that map the site onto itself,
// the centred ones included, and the sof is the occupancy over it, as SHELXL writes it.
TEST(ImportSiteOrder, SpecialPositionsTakeShelxlsSofFromTheOperators) {
  Program p;
  const Workspace before = p.Opened("before.res");
  struct Site {
    const char *label;
    double sof;
    const char *written; // the sof field as saved
  };
  struct Case {
    const char *file;
    std::vector<Site> sites;
  } cases[] = {
      {"threefold.cif",
       {{"Cd1", 1.0 / 6, "10.166667"},  // 3.m on (0, 0, z)
        {"O1W", 0.59 / 3, "10.196667"}, // a 0.59 water on the threefold axis
        {"H1W", 0.59 / 3, "10.196667"},
        {"C1", 0.5, "10.500000"}, // on a mirror
        {"N1", 1, "11.000000"}}},
      {"inversion.cif",
       {{"Cu1", 0.5, "10.500000"}, // the inversion centre at (1/4, 1/4, 0)
        {"O1", 0.5, "10.500000"},  // the twofold axis
        {"C1", 1, "11.000000"}}},
      // The multiplicity column holds the Wyckoff multiplicities 1 and 2: not read.
      {"mgi2.cif", {{"Mg1", 1.0 / 12, "10.083333"}, {"I1", 1.0 / 6, "10.166667"}}},
  };
  for (const Workspace *from : {static_cast<const Workspace *>(&p.ws), &before})
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.file) + (from == &before ? " after before.res" : ""));
      ImportReport report;
      Workspace ws = ImportStructure(*from, ImportFormat::Cif, p.Fixture(c.file), report);
      const Workspace imported = ws;
      SaveResult saved = SaveInstructionFile(ws, "2026/01/01 00:00:00");
      for (const Site &site : c.sites) {
        EXPECT_NEAR(Occupation(imported, site.label), site.sof, 1e-12) << site.label;
        const std::string line = AtomLine(saved.Written, site.label);
        EXPECT_NE(line.find(" " + std::string(site.written) + " "), std::string::npos) << line;
      }
    }
}

// MgI2: UNIT from the formula, 1 and 2, and the count of the saved atoms agree.
TEST(ImportSiteOrder, CountOfTheSavedAtomsAgreesWithUnit) {
  Program p;
  const Workspace before = p.Opened("before.res");
  ImportReport report;
  Workspace ws = ImportStructure(before, ImportFormat::Cif, p.Fixture("mgi2.cif"), report);
  SaveResult saved = SaveInstructionFile(ws, "2026/01/01 00:00:00");
  ReaderEvents events;
  Workspace back = ReadInstructionFile(before, saved.Written, events);
  ASSERT_EQ(back.SfacCount, 2);
  EXPECT_EQ(back.Doc.HeaderLines[static_cast<size_t>(back.Doc.Rows.UnitRow)], "UNIT 1 2");
  Workspace counted = back;
  CountCellContents(counted); // what an Apply puts into UNIT
  for (int k = 1; k <= 2; ++k)
    EXPECT_DOUBLE_EQ(counted.UnitCounts[static_cast<size_t>(k)],
                     back.UnitCounts[static_cast<size_t>(k)])
        << back.SfacSymbols[static_cast<size_t>(k)];
}

// Labels SHELXL would take for one atom, or not for an atom at all, are refused with their
// lines; SHELXL reads four characters of a name, in any case.
TEST(ImportLabels, NamesShelxlWouldNotReadAsTheseAtomsAreRefused) {
  Program p;
  struct Case {
    const char *name;
    std::string text;
    std::vector<std::string> named; // parts the message holds
  } cases[] = {
      {"case.cif",
       Cif("c1ab C 0.1 0.2 0.3\nC1AB2 C 0.2 0.2 0.3\n"),
       {"case.cif, line 14 and line 15", "c1ab", "C1AB2"}},
      {"bang.cif",
       Cif("C1 C 0.1 0.2 0.3\nO1! O 0.1 0.2 0.3\n"),
       {"bang.cif, line 15", "_atom_site_label", "'O1!'", "!"}},
      {"equals.cif", Cif("O1=a O 0.1 0.2 0.3\n"), {"equals.cif, line 14", "'O1=a'", "="}},
      {"part.cif", Cif("PART C 0.1 0.2 0.3\n"), {"part.cif, line 14", "'PART'", "PART"}},
      {"afix.cif", Cif("Afix1 C 0.1 0.2 0.3\n"), {"afix.cif, line 14", "'Afix1'", "AFIX"}},
      {"resi.cif", Cif("C1 C 0 0 0\nResi Re 0.1 0.2 0.3\n"), {"resi.cif, line 15", "RESI"}},
      {"hklf.cif", Cif("HKLF3 C 0.1 0.2 0.3\n"), {"hklf.cif, line 14", "HKLF"}},
      {"rem.cif", Cif("REM1 Re 0.1 0.2 0.3\n"), {"rem.cif, line 14", "REM"}},
      {"end.cif", Cif("END O 0.1 0.2 0.3\n"), {"end.cif, line 14", "END"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string m = p.Refusal(ImportFormat::Cif, c.name, c.text);
    ASSERT_FALSE(m.empty()) << "accepted";
    for (const auto &part : c.named)
      EXPECT_NE(m.find(part), std::string::npos) << m;
  }
  // Names SHELXL reads as atoms stay: a keyword inside a name, four characters apart.
  EXPECT_EQ(p.Refusal(ImportFormat::Cif, "fine.cif",
                      Cif("C1 C 0 0 0\nCPART C 0.1 0 0\nH154 H 0.2 0 0\n"
                          "H155 H 0.3 0 0\nOEND O 0.4 0 0\n")),
            "");
}

// H154 and H1541 are one atom to SHELXL: both lines are named.
TEST(ImportLabels, LabelsAlikeInFourCharactersAreRefusedNamingBoth) {
  Program p;
  ImportReport report;
  std::string message;
  try {
    ImportStructure(p.ws, ImportFormat::Cif, p.Fixture("labels.cif"), report);
  } catch (const common::AppError &e) {
    message = e.what();
  }
  EXPECT_EQ(message, "labels.cif, line 16 and line 17, _atom_site_label: the labels H154 and "
                     "H1541 agree in their first four characters, which are all SHELXL reads of "
                     "a name, so it would take them for one atom. Nothing was imported.");
}
