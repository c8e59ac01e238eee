// The header after an import: LATT, SYMM and REM SPCG of the imported file, elements from the
// type symbols, the wavelength, stale lines made REM lines, and what SHELXL would misread
// refused.
#include "common/text_file.h"
#include "import_program.h"
#include "orva/exchange/coordinate_exports.h"
#include "orva/shelx/formula.h"
#include "orva/shelx/ins_writer.h"
#include "orva/shelx/space_groups.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace orva;
using importtest::Header;
using importtest::Program;
namespace fs = std::filesystem;

namespace {

// Keeps the header lines whose first key.size() characters, upper-cased, equal `key`, in header
// order. Only the line is upper-cased, so `key` must be given in capitals; it is a prefix match,
// so "REM SPCG" picks out that REM line alone, and a line shorter than the key can never match.
std::vector<std::string> Keyed(const Workspace &ws, const std::string &key) {
  std::vector<std::string> out;
  for (const auto &l : Header(ws))
    if (common::UpperAscii(l.substr(0, key.size())) == key)
      out.push_back(l);
  return out;
}

std::string Cif(const std::string &symmetry, const std::string &rows = "C1 0.1 0.2 0.3\n") {
  return "data_x\n_cell_length_a 10\n_cell_length_b 11\n_cell_length_c 12\n"
         "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n" +
         symmetry +
         "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n" +
         rows;
}

} // namespace

TEST(ImportSymmetry, LattAndSymmAreTheImportedFilesAfterAnEarlierOpen) {
  Program p;
  Workspace before = p.Opened("before.res"); // P21/c: LATT 1, SYMM -X, 1/2+Y, 1/2-Z
  ImportReport report;
  // The earlier open holds P21/c. The import must replace its LATT and SYMM with the imported ones
  // rather than keep or merge them.
  Workspace ws = p.Import(before, ImportFormat::Cif, p.Fixture("c2c.cif"), report);
  // The symmetry loop is C2/c; the H-M item that disagrees with it is not read.
  EXPECT_EQ(Keyed(ws, "LATT"), std::vector<std::string>{"LATT 7"});
  // C2/c needs one SYMM line: LATT 7 stands for the C centring with the inversion, and the
  // identity is never written.
  EXPECT_EQ(Keyed(ws, "SYMM"), std::vector<std::string>{"SYMM -X, Y, 1/2-Z"});
  ASSERT_EQ(Keyed(ws, "REM SPCG").size(), 1u);
  EXPECT_EQ(Keyed(ws, "REM SPCG")[0], RemSpcgLine("C2/c", 15, 1));
  EXPECT_EQ(ws.SpaceGroup.Name, "C2/c");
  // 8 = 2 operators written or implied (x,y,z and -x,y,1/2-z), times 2 for the inversion, times 2
  // for the C centring. The model and the header lines must give the same count.
  EXPECT_EQ(ws.Symmetry.SymmetryOperatorCount(), 8);
  EXPECT_EQ(GeneralPositionCount(ws.Doc), 8);
  // "Update" counts what UNIT holds.
  Workspace counted = ws;
  // Counting again from the atoms must reproduce the UNIT the import wrote, so a later Apply
  // leaves UNIT unchanged.
  CountCellContents(counted);
  for (int k = 1; k <= ws.SfacCount; ++k)
    EXPECT_DOUBLE_EQ(counted.UnitCounts[static_cast<size_t>(k)],
                     ws.UnitCounts[static_cast<size_t>(k)])
        << ws.SfacSymbols[static_cast<size_t>(k)];

  // Saved and opened again: the same lines, the panel on C2/c.
  SaveResult saved = SaveInstructionFile(ws, "2026/01/01 00:00:00");
  ReaderEvents events;
  // Reopened on top of `before`, so the test also shows that the saved SYMM, not the P21/c one
  // held in `before`, decides the group.
  Workspace back = ReadInstructionFile(before, saved.Written, events);
  EXPECT_EQ(Keyed(back, "SYMM"), std::vector<std::string>{"SYMM -X, Y, 1/2-Z"});
  EXPECT_EQ(back.SpaceGroup.Name, "C2/c");
}

TEST(ImportSymmetry, OperatorsComeFromTheLoopsOrTheSymbol) {
  Program p;
  Workspace before = p.Opened("before.res");
  struct Case {
    const char *name;
    std::string symmetry;
    // LATT comes first, then the SYMM lines in header order, matching how the loop below joins
    // Keyed results.
    std::vector<std::string> lines; // LATT, then SYMM
    std::string spcg;               // the REM SPCG line, "" for none
  } cases[] = {
      {"p-1.cif",
       "loop_\n_symmetry_equiv_pos_as_xyz\n'x, y, z'\n'-x, -y, -z'\n",
       {"LATT 1"},
       RemSpcgLine("P1-", 2, 1)},
      {"p1.cif",
       "loop_\n_space_group_symop_operation_xyz\nx,y,z\n",
       {"LATT -1"},
       RemSpcgLine("P1", 1, 1)},
      {"hm.cif",
       "_symmetry_space_group_name_H-M 'P 21 21 21'\n",
       {"LATT -1", "SYMM 1/2-X, -Y, 1/2+Z", "SYMM 1/2+X, 1/2-Y, -Z", "SYMM -X, 1/2+Y, 1/2-Z"},
       RemSpcgLine("P212121", 19, 1)},
      {"hall.cif",
       "_space_group_name_Hall '-P 2ybc'\n_space_group_name_H-M_alt 'P 1'\n",
       {"LATT 1", "SYMM -X, 1/2+Y, 1/2-Z"},
       RemSpcgLine("P21/c", 14, 1)},
      {"full.cif",
       "_space_group_name_H-M_alt 'P 1 21/n 1'\n",
       {"LATT 1", "SYMM 1/2-X, 1/2+Y, 1/2-Z"},
       RemSpcgLine("P21/n", 14, 3)},
      // The inversion centre off the origin: no table entry, every operator a SYMM line.
      {"off.cif",
       "loop_\n_space_group_symop_operation_xyz\n'x,y,z'\n'-x+1/2,-y,-z'\n",
       {"LATT -1", "SYMM 1/2-X, -Y, -Z"},
       ""},
      {"fm-3m.cif", "_symmetry_space_group_name_H-M 'F m -3 m'\n", {}, ""},
  };
  // Each case is written fresh to the working folder and imported over before.res. When neither
  // loops nor symbol give operators, the test expects fm-3m to be the only case that produces many
  // lines.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ImportReport report;
    Workspace ws =
        p.Import(before, ImportFormat::Cif, p.work.Write(c.name, Cif(c.symmetry)), report);
    std::vector<std::string> lines = Keyed(ws, "LATT");
    for (const auto &s : Keyed(ws, "SYMM"))
      lines.push_back(s);
    // Fm-3m is checked by counts alone: LATT 4 and 23 SYMM lines make 24. 24 operators × 2 for the
    // inversion × 4 for the F centring give 192 general positions.
    if (std::string(c.name) == "fm-3m.cif") {
      EXPECT_EQ(lines.front(), "LATT 4");
      EXPECT_EQ(lines.size(), 24u);
      EXPECT_EQ(GeneralPositionCount(ws.Doc), 192);
      EXPECT_EQ(ws.SpaceGroup.Group, 225);
      continue;
    }
    EXPECT_EQ(lines, c.lines);
    std::vector<std::string> spcg = Keyed(ws, "REM SPCG");
    // With no table entry there is no REM SPCG line, and the group name is left as "Choose!!" for
    // the user to settle.
    if (c.spcg.empty()) {
      EXPECT_TRUE(spcg.empty());
      EXPECT_EQ(ws.SpaceGroup.Name, "Choose!!");
    } else {
      EXPECT_EQ(spcg, std::vector<std::string>{c.spcg});
    }
  }
}

// The FDAT record carries only a group number and symbol, so LATT and SYMM must come from that
// symbol.
TEST(ImportSymmetry, FdatTakesTheOperatorsOfItsGroup) {
  Program p;
  Workspace before = p.Opened("before.res");
  std::string cell = " 12345  5123  4999  9000  9500  9000";
  // Pads the cell fields to 60 columns so that " 15C2/c" starts at column 61, where the group
  // field is read.
  cell.resize(60, ' ');
  const std::string fdat =
      "FDAT ENTRY\n" + cell + " 15C2/c\nC  connectivity\nC1   12345  -6789  50000\nEND\n";
  ImportReport report;
  Workspace ws = p.Import(before, ImportFormat::Fdat, p.work.Write("c.fdat", fdat), report);
  EXPECT_EQ(Keyed(ws, "LATT"), std::vector<std::string>{"LATT 7"});
  EXPECT_EQ(Keyed(ws, "SYMM"), std::vector<std::string>{"SYMM -X, Y, 1/2-Z"});
  EXPECT_EQ(Keyed(ws, "REM SPCG"), std::vector<std::string>{RemSpcgLine("C2/c", 15, 1)});
}

TEST(ImportElements, TheTypeSymbolGivesTheElement) {
  Program p;
  ImportReport report;
  Workspace ws = p.Import(p.ws, ImportFormat::Cif, p.Fixture("c2c.cif"), report);
  // DroppedLabels stays empty: every row of c2c.cif became an atom.
  EXPECT_TRUE(report.DroppedLabels.empty());
  ASSERT_EQ(ws.AsymAtomCount, 4);
  // Atom and SFAC indices are 1-based. AtomElem gives the SFAC index whose symbol names the
  // element.
  auto element = [&](int i) { return ws.SfacSymbols[static_cast<size_t>(ws.AtomElem[i])]; };
  EXPECT_EQ(element(2), "O"); // "O2-"
  EXPECT_EQ(ws.AtomLabels[3], "NA");
  // The label NA would read as sodium. The type symbol N decides the element.
  EXPECT_EQ(element(3), "N");
  // The hydrogen goes to the separate H list, not among the four non-H atoms.
  ASSERT_EQ(ws.AsymHCount, 1); // labelled Ha
  EXPECT_EQ(ws.HLabels[1], "Ha");

  // `report` is reused; only the returned model is checked here.
  Workspace pdb = p.Import(p.ws, ImportFormat::Pdb, p.Fixture("heme.pdb"), report);
  ASSERT_EQ(pdb.AsymAtomCount, 7);
  std::string got;
  for (int i = 1; i <= 7; ++i)
    got += pdb.AtomLabels[static_cast<size_t>(i)] + "=" +
           pdb.SfacSymbols[static_cast<size_t>(pdb.AtomElem[static_cast<size_t>(i)])] + " ";
  // O1 has no element columns: its label gives it.
  EXPECT_EQ(got, "FE=FE NA=N NB=N ND=N CMA=C CAA=C O1=O ");
}

TEST(ImportWavelength, CellTakesTheCifsWavelength) {
  Program p;
  Workspace before = p.Opened("before.res"); // CELL 1.54178
  ImportReport report;
  Workspace ws = p.Import(before, ImportFormat::Cif, p.Fixture("c2c.cif"), report);
  // Comparing 13 characters, trailing space included, makes sure 0.56087 is the whole wavelength
  // field and not the start of a longer number.
  EXPECT_EQ(Keyed(ws, "CELL")[0].substr(0, 13), "CELL 0.56087 ");
  EXPECT_DOUBLE_EQ(ws.Cell.Wavelength, 0.56087);
  // Without a number there, the wavelength stays.
  Workspace kept = p.Import(before, ImportFormat::Cif,
                            p.work.Write("w.cif", Cif("_diffrn_radiation_wavelength ?\n")), report);
  EXPECT_EQ(Keyed(kept, "CELL")[0].substr(0, 13), "CELL 1.54178 ");
}

TEST(ImportStaleLines, LinesNamingWhatTheImportLacksBecomeRemLines) {
  Program p;
  Workspace before = p.Opened("stale.res");
  ImportReport report;
  Workspace ws = p.Import(before, ImportFormat::Cif, p.Fixture("c2c.cif"), report);
  const std::vector<std::string> made = {"REM EXYZ Mo1 Al1",         "REM EADP Mo1 Al1",
                                         "REM SUMP 1 0.001 1 2 1 3", "REM DFIX 21 C1 C2",
                                         "REM DELU C1 > C9",         "REM ANIS O1_2"};
  const std::vector<std::string> kept = {"SADI Mo1 O1 Mo1 NA", "HFIX 43 C1", "SIMU $C",
                                         "SAME_BEN C1 C2",     "RIGU",       "L.S. 4"};
  const std::vector<std::string> header = Header(ws);
  // Each line must appear exactly once, so its original form is gone and it was not added twice.
  for (const auto &l : made)
    EXPECT_EQ(std::count(header.begin(), header.end(), l), 1) << l;
  for (const auto &l : kept)
    EXPECT_EQ(std::count(header.begin(), header.end(), l), 1) << l;
  // One message names them all.
  std::vector<std::string> naming;
  for (const auto &m : report.Messages)
    if (m.find("EXYZ Mo1 Al1") != std::string::npos)
      naming.push_back(m);
  ASSERT_EQ(naming.size(), 1u);
  for (const auto &l : made)
    EXPECT_NE(naming[0].find(l.substr(4)), std::string::npos) << l;
  // Kept lines such as HFIX must not be named as made stale.
  EXPECT_EQ(naming[0].find("HFIX"), std::string::npos);
}

TEST(ImportRefusals, WhatShelxlWouldMisreadIsRefused) {
  Program p;
  const std::string occ =
      "data_x\n_cell_length_a 10\n_cell_length_b 11\n_cell_length_c 12\n_cell_angle_alpha 90\n"
      "_cell_angle_beta 90\n_cell_angle_gamma 90\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
      "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_occupancy\n";
  struct Case {
    const char *name;
    std::string text;
    std::vector<std::string> named; // parts the message holds
  } cases[] = {
      {"occ.cif",
       occ + "C1 0.1 0.2 0.3 1\nC2 0.1 0.2 0.3 5.5\n",
       {"occ.cif, line 15", "_atom_site_occupancy", "5.5"}},
      {"neg.cif", occ + "C1 0.1 0.2 0.3 -0.1\n", {"neg.cif, line 14", "-0.1"}},
      {"x5.cif", Cif("", "C1 5.0 0.2 0.3\n"), {"x5.cif, line 13", "_atom_site_fract_x", "5.0"}},
      {"z7.cif", Cif("", "C1 0.1 0.2 -7.25\n"), {"z7.cif, line 13", "_atom_site_fract_z"}},
      {"blank.cif",
       Cif("", "C1 0.1 0.2 0.3\n\"O 1\" 0.1 0.2 0.3\n"),
       {"blank.cif, line 14", "_atom_site_label", "'O 1'"}},
      {"cut.cif",
       Cif("", "C10_71 0.1 0.2 0.3\nC10_72 0.2 0.2 0.3\n"),
       {"cut.cif", "line 13", "line 14", "C10_71", "C10_72", "C10_7"}},
  };
  // Every case must throw an AppError. An empty message means the file was imported.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ImportReport report;
    std::string message;
    try {
      p.Import(p.ws, ImportFormat::Cif, p.work.Write(c.name, c.text), report);
    } catch (const common::AppError &e) {
      message = e.what();
    }
    ASSERT_FALSE(message.empty()) << "accepted";
    for (const auto &part : c.named)
      EXPECT_NE(message.find(part), std::string::npos) << message;
  }
  // Within the limits: accepted, and labels over four characters named in one warning.
  ImportReport report;
  // 4.99 and -4.99 pass while 5.0 and -7.25 above are refused, and occupancy 0 passes while -0.1
  // is refused.
  Workspace ws =
      p.Import(p.ws, ImportFormat::Cif,
               p.work.Write("fine.cif", occ + "C1 4.99 -4.99 0 0\nN123 0 0 0 1\nC1234 0 0 0.5 1\n"
                                              "O12345 0 0 0.7 1\n"),
               report);
  EXPECT_EQ(ws.AsymAtomCount, 4);
  // Labels longer than four characters (C1234, O12345) share one warning, and the four-character
  // N123 is not in it.
  int warned = 0;
  for (const auto &m : report.Messages)
    if (m.find("C1234") != std::string::npos) {
      ++warned;
      EXPECT_NE(m.find("O12345"), std::string::npos);
      EXPECT_EQ(m.find("N123"), std::string::npos);
    }
  EXPECT_EQ(warned, 1);
}

TEST(ImportRefusals, CapacityAndSiteOrderSayWhatIsWrong) {
  Program p;
  // With room for only two non-H atoms, three must be refused with the file name, the count and
  // the limit.
  p.ws.Limits.AtmMax = 2;
  std::string message;
  ImportReport report;
  try {
    p.Import(p.ws, ImportFormat::Cif,
             p.work.Write("three.cif", Cif("", "C1 0 0 0\nC2 0.1 0 0\nC3 0.2 0 0\n")), report);
  } catch (const common::AppError &e) {
    message = e.what();
  }
  EXPECT_NE(message.find("three.cif"), std::string::npos) << message;
  EXPECT_NE(message.find("3 non-H atoms"), std::string::npos) << message;
  EXPECT_NE(message.find("Maximum allowed (2)"), std::string::npos) << message;

  // A fresh program, so the lowered atom limit cannot be what refuses these one-atom files.
  Program q;
  const std::string head =
      "data_x\n_cell_length_a 10\n_cell_length_b 11\n_cell_length_c 12\n_cell_angle_alpha 90\n"
      "_cell_angle_beta 90\n_cell_angle_gamma 90\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
      "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_site_symmetry_order\n";
  // Zero, a fraction and a negative value each fall outside the whole numbers 1 to 192 and must
  // give the same worded refusal.
  for (const std::string order : {"0", "2.5", "-2"}) {
    SCOPED_TRACE(order);
    std::string m;
    try {
      q.Import(q.ws, ImportFormat::Cif, q.work.Write("o.cif", head + "C1 0 0 0 " + order + "\n"),
               report);
    } catch (const common::AppError &e) {
      m = e.what();
    }
    EXPECT_EQ(m, "o.cif, line 14, _atom_site_site_symmetry_order: '" + order +
                     "' is not a site symmetry order (a whole number from 1 to 192). Nothing "
                     "was imported.");
  }
}

TEST(ImportHeader, ABuiltHeaderHoldsLsAndReopensWithoutAComplaint) {
  Program p;
  ImportReport report;
  // Imported with nothing open, so the whole header is built by the import. It must still include
  // L.S. 4.
  Workspace ws = p.Import(p.ws, ImportFormat::Cif, p.Fixture("c2c.cif"), report);
  EXPECT_EQ(Keyed(ws, "L.S."), std::vector<std::string>{"L.S. 4"});
  SaveResult saved = SaveInstructionFile(ws, "2026/01/01 00:00:00");
  ReaderEvents events;
  Workspace back = ReadInstructionFile(p.ws, saved.Written, events);
  // A built header that reopens with any reader message fails here.
  EXPECT_TRUE(events.Messages.empty()) << events.Messages.front();
  EXPECT_EQ(back.AsymAtomCount, 4);
  EXPECT_EQ(back.SpaceGroup.Name, "C2/c");
}

// A symbol that leaves the setting open gives a message naming the one taken.
TEST(ImportSymmetry, TheSettingTakenForAnOpenSymbolIsNamed) {
  Program p;
  // Same fixed layout as the FDAT above: the group text must start right after column 60.
  auto fdat = [](const std::string &group) {
    std::string cell = " 12345  5123  4999  9000  9500  9000";
    cell.resize(60, ' ');
    return "FDAT ENTRY\n" + cell + group + "\nC  connectivity\nC1   12345  -6789  50000\nEND\n";
  };
  struct Case {
    ImportFormat format;
    const char *name;
    std::string text;
    // An empty `named` requires that no origin or setting message appears at all.
    std::vector<std::string> named; // parts of the message; none: no message
  } cases[] = {
      {ImportFormat::Cif,
       "pnnn.cif",
       Cif("_space_group_name_H-M_alt 'P n n n'\n"),
       {"pnnn.cif", "'P n n n'", "origin choice 2"}},
      {ImportFormat::Cif,
       "fddd.cif",
       Cif("_symmetry_space_group_name_H-M 'F d d d'\n"),
       {"fddd.cif", "'F d d d'", "origin choice 2"}},
      {ImportFormat::Cif,
       "fd-3m.cif",
       Cif("_symmetry_space_group_name_H-M 'F d -3 m'\n"),
       {"origin choice 2"}},
      {ImportFormat::Cif, "fddd1.cif", Cif("_symmetry_space_group_name_H-M 'F d d d :1'\n"), {}},
      {ImportFormat::Cif, "p21c.cif", Cif("_symmetry_space_group_name_H-M 'P 21/c'\n"), {}},
      {ImportFormat::Cif,
       "hall.cif",
       Cif("_space_group_name_Hall '-P 2ab 2bc'\n_space_group_name_H-M_alt 'P n n n'\n"),
       {}},
      {ImportFormat::Fdat, "x.fdat", fdat(" 14P21/x"), {"x.fdat", "'P21/x'", "setting 1", "P21/c"}},
      {ImportFormat::Fdat, "n.fdat", fdat(" 14P21/n"), {}},
      {ImportFormat::Fdat, "none.fdat", fdat(" 14"), {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ImportReport report;
    p.Import(p.ws, c.format, p.work.Write(c.name, c.text), report);
    std::string m;
    // Only messages about an origin choice or a setting are gathered. Other import messages are
    // ignored.
    for (const auto &r : report.Messages)
      if (r.find("origin choice") != std::string::npos || r.find("setting") != std::string::npos)
        m += r;
    // An explicit ':1', a Hall symbol, a symbol with one setting, or no symbol at all leaves
    // nothing to name.
    if (c.named.empty()) {
      EXPECT_EQ(m, "");
    }
    for (const auto &part : c.named)
      EXPECT_NE(m.find(part), std::string::npos) << m;
  }
}

// An XYZ file names its space group as the XYZ export writes it; without one, UNIT counts the
// positions of the LATT and SYMM lines that stay.
TEST(ImportXyz, TheNamedGroupGivesLattAndSymmAndUnitFollowsTheKeptOnes) {
  Program p;
  const Workspace before = p.Opened("before.res"); // P21/c
  ImportReport report;
  // inversion.cif is imported with nothing open. The XYZ export then writes its group into the
  // first line, which the assert checks.
  const Workspace c2c = p.Import(p.ws, ImportFormat::Cif, p.Fixture("inversion.cif"), report);
  const fs::path xyz = p.work.Write("c2c.xyz", "");
  common::WriteLines(xyz, XyzLines(c2c));
  ASSERT_NE(common::ReadLines(xyz)[0].find("  C2/c  No.15"), std::string::npos);
  // Imported over the P21/c model, the group named in the XYZ file must replace P21/c.
  Workspace ws = p.Import(before, ImportFormat::Xyz, xyz, report);
  EXPECT_EQ(Keyed(ws, "LATT"), std::vector<std::string>{"LATT 7"});
  EXPECT_EQ(Keyed(ws, "SYMM"), std::vector<std::string>{"SYMM -X, Y, 1/2-Z"});
  EXPECT_EQ(ws.SpaceGroup.Name, "C2/c");
  EXPECT_DOUBLE_EQ(ws.AtomOcc[1], 0.5); // Cu1 on the inversion centre

  // No group named: P21/c stays, and UNIT counts its four positions; C2 sits on the inversion
  // centre at the origin.
  Workspace kept =
      p.Import(before, ImportFormat::Xyz,
               p.work.Write("p.xyz", "5 6 7 90 95 90\nC1 .1 .2 .3\nC2 0 0 0\n"), report);
  EXPECT_EQ(Keyed(kept, "SYMM"), std::vector<std::string>{"SYMM -X, 1/2+Y, 1/2-Z"});
  EXPECT_DOUBLE_EQ(kept.AtomOcc[2], 0.5);
  // Four general positions: C1 counts 4 × 1, and C2 at the origin counts 4 × 0.5 = 2, so UNIT 6
  // for the one element C.
  EXPECT_EQ(Keyed(kept, "UNIT"), std::vector<std::string>{"UNIT 6"});
  Workspace counted = kept;
  // Counting again must agree with the 6 the import wrote.
  CountCellContents(counted);
  EXPECT_DOUBLE_EQ(counted.UnitCounts[1], kept.UnitCounts[1]);
}

// The .ins of an import, its backups and the .bak take the file name without its extension.
TEST(ImportSave, TheInsOfAnImportIsNamedWithoutTheExtension) {
  Program p;
  std::string cell = " 12345  5123  4999  9000  9500  9000";
  cell.resize(60, ' ');
  const fs::path fdat =
      p.work.Write("x.fdat", "FDAT ENTRY\n" + cell +
                                 " 14P21/c\nC  connectivity\nC1   12345  -6789  50000\nEND\n");
  ImportReport report;
  // Imported with nothing open, so the save name comes from x.fdat alone.
  Workspace ws = p.Import(p.ws, ImportFormat::Fdat, fdat, report);
  SaveResult first = SaveInstructionFile(ws, "2026/01/01 00:00:00");
  EXPECT_EQ(first.Written, p.work / "x.ins");
  EXPECT_EQ(ws.Paths.CurrentFileName, p.work / "x.ins");
  SaveInstructionFile(ws, "2026/01/01 00:00:01"); // the first .ins becomes x.001
  // Exactly these four names: the extension is dropped once, and no other file (such as
  // x.fdat.ins) is left in the folder.
  std::set<std::string> names;
  for (const auto &e : fs::directory_iterator(p.work.path()))
    names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"x.fdat", "x.ins", "x.001", "x.bak"}));
}
