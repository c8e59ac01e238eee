#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/exchange/texsan_export.h"
#include "orva/model/settings_files.h"
#include "orva/shelx/ins_reader.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace orva;
namespace fs = std::filesystem;

namespace {

// A structure of tests/fixtures/orva/texsan opened as an open reads it.
struct Opened {
  testsupport::TempDir dir;
  Workspace ws;
  explicit Opened(const std::string &name, const std::string &folder = "orva/texsan/") {
    testsupport::CopyProgramData(dir.path());
    Workspace start;
    start.Paths.StartupDir = dir.path();
    LoadSettingsAndSize(start, [](const std::string &) {});
    fs::path file = dir / name;
    fs::copy_file(testsupport::FixturePath(folder + name), file);
    ReaderEvents events;
    ws = ReadInstructionFile(start, file, events);
  }
  TexsanListing Listing(const std::string &name) const {
    return {name,
            TexsanListingRows(common::ReadLines(testsupport::FixturePath("orva/texsan/" + name)))};
  }
};

// The five cards of the atom whose ATM card begins with `label` (padded to 8).
std::vector<std::string> CardsOf(const std::vector<std::string> &dat, const std::string &label) {
  std::string key = label + std::string(8 - label.size(), ' ') + "   ";
  for (size_t i = 0; i + 4 < dat.size(); ++i)
    if (dat[i].compare(0, key.size(), key) == 0 && dat[i].substr(77) == "ATM")
      return {dat.begin() + static_cast<long>(i), dat.begin() + static_cast<long>(i) + 5};
  return {};
}

// Field k (0-based) of 11 columns after `skip` columns.
double Col(const std::string &card, size_t skip, int k) {
  return common::ParseDouble(card.substr(skip + 11 * static_cast<size_t>(k), 11));
}

} // namespace

TEST(TexsanExport, StyleTableAndLookup) {
  const auto &t = TexsanElementStyle();
  EXPECT_EQ(t.size(), 78u);
  EXPECT_EQ(TexsanStyleText("CL1", 0), "   0.990000   *G1Y*0i0");
  EXPECT_EQ(TexsanStyleText("Cl1", 0), "   0.990000   *G1Y*0i0");
  EXPECT_EQ(TexsanStyleText("C12", 0), "   0.770000   *F0**0i0");
  EXPECT_EQ(TexsanStyleText("CA1", 0), "   1.740000   *H1Y*1i0");
  EXPECT_EQ(TexsanStyleText("ZR2", 0), "   1.450000   *G4Y*0i0");
  // No key for U: the default code with the element's radius, 1.5 without one.
  EXPECT_EQ(TexsanStyleText("U1", 1.42), "   1.420000   *D0Y*0i0");
  EXPECT_EQ(TexsanStyleText("X", 0), "   1.500000   *D0Y*0i0");
}

TEST(TexsanExport, ListingTableIsTheLastOneWithEitherHeading) {
  Opened o("tiny.res");
  auto rows = o.Listing("tiny.lst").Rows;
  // The last table has the narrower heading; the first table's C10 has esds 0.00999.
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().Text.substr(0, 3), "C10");
  EXPECT_EQ(rows.front().Line, 24);
  EXPECT_EQ(rows.back().Text.substr(0, 7), "0.00000");
  EXPECT_EQ(rows[1].Text.substr(0, 7), "0.00100");
  // No table: no rows, whatever else the file holds.
  EXPECT_TRUE(TexsanListingRows({"", " Final Structure Factor Calculation for x"}).empty());
}

TEST(TexsanExport, AtomCardsTakeTheirOwnListingPair) {
  Opened o("tiny.res");
  TexsanFiles f = TexsanExport(o.ws, o.Listing("tiny.lst"), "today");
  // C1 is paired with its own line, not with C10's, which comes first.
  auto c1 = CardsOf(f.Atoms, "C1");
  ASSERT_EQ(c1.size(), 5u);
  EXPECT_DOUBLE_EQ(Col(c1[1], 11, 0), 0.00031);
  EXPECT_DOUBLE_EQ(Col(c1[1], 11, 2), 0.00033);
  // UER: U11 U22 U33 U12 U13 U23, then 8 pi^2 times the Ueq esd.
  EXPECT_EQ(c1[3],
            "   0.000410   0.000420   0.000430   0.000460   0.000450   0.000440  0.0371   UER");
  EXPECT_EQ(c1[2].substr(66), common::FormatFixed(TexsanEightPiSquared * 0.02601, 8, 4) + "   UIJ");
  EXPECT_EQ(c1[4].substr(0, 22), "   0.770000   *F0**0i0");
  EXPECT_EQ(c1[4].substr(22, 11), " 1111111110");
  // The listing writes Si1 for the file's SI1.
  auto si = CardsOf(f.Atoms, "SI1");
  ASSERT_EQ(si.size(), 5u);
  EXPECT_DOUBLE_EQ(Col(si[1], 11, 1), 0.00004);
  EXPECT_EQ(si[4].substr(0, 22), "   1.110000   *D0Y*0i0");
}

TEST(TexsanExport, EsdsAreMatchedFromTheEndOfTheEsdLine) {
  Opened o("tiny.res");
  TexsanFiles f = TexsanExport(o.ws, o.Listing("tiny.lst"), "today");
  // A riding H atom: the listing gives only sof and U; its coordinates have no esd.
  auto h = CardsOf(f.Atoms, "H1A");
  ASSERT_EQ(h.size(), 5u);
  EXPECT_EQ(h[1], std::string(11, ' ') + "   0.000000   0.000000   0.000000   0.000000" +
                      std::string(22, ' ') + "AER");
  EXPECT_DOUBLE_EQ(Col(h[2], 0, 0), 0.03121);
  EXPECT_EQ(h[4],
            "   0.320000   *B0Y*0i3 0000000000     ______   0.000  0                      INF");
  // A refined H atom and an isotropic O atom: x, y, z, sof and U esds in place.
  auto ho = CardsOf(f.Atoms, "H1O");
  ASSERT_EQ(ho.size(), 5u);
  EXPECT_DOUBLE_EQ(Col(ho[1], 11, 0), 0.0061);
  EXPECT_DOUBLE_EQ(Col(ho[1], 11, 2), 0.0063);
  EXPECT_DOUBLE_EQ(Col(ho[3], 0, 0), 0.0064);
  auto o1 = CardsOf(f.Atoms, "O1");
  ASSERT_EQ(o1.size(), 5u);
  EXPECT_DOUBLE_EQ(Col(o1[1], 11, 1), 0.00052);
  EXPECT_DOUBLE_EQ(Col(o1[3], 0, 0), 0.00054);
  EXPECT_EQ(o1[3].substr(11, 55), "   0.000000   0.000000   0.000000   0.000000   0.000000");
  EXPECT_EQ(o1[4].substr(22, 11), " 1111000000");
}

TEST(TexsanExport, AnAtomTheListingLacksIsWrittenAndNamed) {
  Opened o("tiny.res");
  TexsanFiles f = TexsanExport(o.ws, o.Listing("tiny.lst"), "today");
  auto c5 = CardsOf(f.Atoms, "C5");
  ASSERT_EQ(c5.size(), 5u);
  EXPECT_DOUBLE_EQ(Col(c5[0], 11, 0), 0.5);
  EXPECT_EQ(c5[1].substr(11, 44), "   0.000000   0.000000   0.000000   0.000000");
  EXPECT_DOUBLE_EQ(Col(c5[2], 0, 0), 0.03);
  ASSERT_EQ(f.Messages.size(), 1u);
  EXPECT_EQ(f.Messages[0], TexsanMissingAtomsMessage({"C5"}));
  EXPECT_NE(f.Messages[0].find("C5"), std::string::npos);
  // Nine atoms of the model, nine atoms in the file.
  int atoms = 0;
  for (const auto &c : f.Atoms)
    atoms += c.substr(77) == "ATM";
  EXPECT_EQ(atoms, 9);
}

TEST(TexsanExport, WithoutListingUeqComesFromTheCell) {
  Opened o("tiny.res");
  TexsanFiles f = TexsanExport(o.ws, std::nullopt, "today");
  EXPECT_TRUE(f.Messages.empty());
  // The trace of U in Cartesian axes: U_cart = A N U N A^T with A the orthogonalisation
  // matrix of the cell and N the reciprocal lengths.
  const double a = 10, b = 12, c = 15, beta = 105 * M_PI / 180;
  const double v = a * b * c * std::sin(beta);
  const double as = b * c / v, bs = 1 / b, cs = a * b / v;
  const double A[3][3] = {{a, 0, c * std::cos(beta)}, {0, b, 0}, {0, 0, c * std::sin(beta)}};
  const double U[3][3] = {{0.02, 0.003, 0.002}, {0.003, 0.03, 0.001}, {0.002, 0.001, 0.04}};
  const double N[3] = {as, bs, cs};
  double trace = 0;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k)
      for (int l = 0; l < 3; ++l)
        trace += A[i][k] * N[k] * U[k][l] * N[l] * A[i][l];
  const double ueq = trace / 3;
  EXPECT_NEAR(EquivalentU(o.ws.Cell, 0.02, 0.03, 0.04, 0.001, 0.002, 0.003), ueq, 1e-12);
  auto c10 = CardsOf(f.Atoms, "C10");
  ASSERT_EQ(c10.size(), 5u);
  EXPECT_EQ(c10[2], "   0.020000   0.030000   0.040000   0.003000   0.002000   0.001000" +
                        common::FormatFixed(TexsanEightPiSquared * ueq, 8, 4) + "   UIJ");
  EXPECT_EQ(c10[1].substr(11, 44), "   0.000000   0.000000   0.000000   0.000000");
  // An orthogonal cell: the mean of the diagonal.
  CellParams cubic;
  cubic.CellA = cubic.CellB = cubic.CellC = 7;
  cubic.CellAlpha = cubic.CellBeta = cubic.CellGamma = 90;
  EXPECT_NEAR(EquivalentU(cubic, 0.01, 0.02, 0.06, 0.005, 0.004, 0.003), 0.03, 1e-15);
}

TEST(TexsanExport, InstructionFileAndPeaks) {
  Opened o("tiny.res");
  TexsanFiles f = TexsanExport(o.ws, std::nullopt, "today");
  const std::vector<std::string> head{
      "TITL tiny in P2(1)/c",
      "CELL 0.71073  10.0000  12.0000  15.0000  90.000  105.000  90.000",
      "ZERR    4.00   0.0010   0.0010   0.0010   0.000   0.010   0.000",
      "LATT 1",
      "SYMM -X, 0.5+Y, 0.5-Z",
      "SFAC C  H  SI O  U",
      "UNIT 12 12 4 4 2",
      "L.S. 10",
      "EXTI    0.000000",
      "WGHT    0.100000    0.000000",
      "FMAP 2",
      "PLAN 5",
      "FVAR  0.512340",
      "",
      "C10     1   0.10000   0.20000   0.30000  11.00000   0.02000   0.03000 = ",
      "        0.04000   0.00100   0.00200   0.00300"};
  ASSERT_GE(f.Ins.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(f.Ins.begin(), f.Ins.begin() + 16), head);
  EXPECT_NE(std::find(f.Ins.begin(), f.Ins.end(),
                      "H1A     2   0.21000   0.31000   0.41000  11.00000   0.05000"),
            f.Ins.end());
  EXPECT_EQ(f.Ins[f.Ins.size() - 2], "HKLF 4");
  EXPECT_EQ(f.Ins.back(), "END");
  ASSERT_EQ(f.Peaks.size(), 3u);
  EXPECT_EQ(f.Peaks[0], "Fourier peaks" + std::string(64, ' ') + "TTL");
  EXPECT_EQ(f.Peaks[1],
            "   0.18020   0.04890   0.54960  1.0000   0.36000    1      111               PKS");
  EXPECT_EQ(f.Atoms[1], "          Generated by Orva" + std::string(50, ' ') + "TTL");
  EXPECT_EQ(f.Atoms[2].substr(0, 38), "Created by Orva/SHELXL-2019/2 on today");
  EXPECT_EQ(f.Atoms[3],
            "   0.512340   0.000000   0.000000   0.000000   0.000000     0.0000  100000   SCX");
  for (const auto &card : f.Atoms)
    EXPECT_EQ(card.size(), 80u) << card;
  for (const auto &card : f.Peaks)
    EXPECT_EQ(card.size(), 80u) << card;
}

TEST(TexsanExport, MissingLinesAreLeftOutAndEverySfacLineWritten) {
  Opened o("sparse.ins");
  TexsanFiles f =
      TexsanExport(o.ws, std::nullopt, "a date long enough to be cut at the end of its card");
  const std::string title = o.ws.Doc.HeaderLines[0];
  ASSERT_EQ(title.size(), 130u);
  EXPECT_EQ(std::count(f.Ins.begin(), f.Ins.end(), title.substr(0, 50)), 1);
  const std::vector<std::string> expected{
      title.substr(0, 50),
      "CELL 0.71073   8.0000   8.0000   8.0000  90.000  90.000  90.000",
      "ZERR    2.00   0.0010   0.0010   0.0010   0.000   0.000   0.000",
      "LATT -1",
      "SFAC C  H",
      "SFAC CL",
      "UNIT 4 4 1",
      "L.S. 4",
      "EXTI    0.000000",
      "WGHT    0.100000    0.000000",
      "FVAR  1.000000",
      ""};
  EXPECT_EQ(std::vector<std::string>(f.Ins.begin(), f.Ins.begin() + 12), expected);
  // A title too long for the second card is cut there; every card keeps 80 columns.
  EXPECT_EQ(f.Atoms[0], title.substr(0, 40) + std::string(37, ' ') + "TTL");
  EXPECT_EQ(f.Atoms[1], title.substr(40, 77) + "TTL");
  for (const auto &card : f.Atoms)
    EXPECT_EQ(card.size(), 80u) << card;
}

TEST(TexsanExport, ListingWordThatIsNoNumberStops) {
  Opened o("tiny.res");
  TexsanListing listing{"x.lst",
                        {{12, "C1 0.1 0.2 0.3 1.0 0.0a"}, {13, "0.001 0.002 0.003 0.004 0 0.005"}}};
  try {
    TexsanExport(o.ws, listing, "today");
    ADD_FAILURE() << "no error";
  } catch (const common::ConversionError &e) {
    EXPECT_STREQ(e.what(), "x.lst, line 12, atom C1: '0.0a' is not a valid floating point value");
  }
}

TEST(TexsanExport, AtomsOfResiduesTakeTheRowOfTheirOwnResidue) {
  Opened o("residues.res");
  TexsanFiles f = TexsanExport(o.ws, o.Listing("residues.lst"), "today");
  EXPECT_TRUE(f.Messages.empty()) << f.Messages.front();
  // The three atoms C1 (residue 2, residue 0, residue 1) in file order, each with its row.
  std::vector<size_t> atm;
  for (size_t i = 0; i < f.Atoms.size(); ++i)
    if (f.Atoms[i].substr(77) == "ATM")
      atm.push_back(i);
  ASSERT_EQ(atm.size(), 8u);
  struct Expected {
    const char *label;
    double xEsd, ueq, uEsd;
  };
  // Non-H atoms first in model order, then the two H atoms.
  const Expected rows[] = {{"C1", 0.00021, 0.02002, 0.00024},
                           {"C2", 0.00025, 0.02102, 0.00028},
                           {"C1", 0.00031, 0.02601, 0.00047},
                           {"O1", 0.00051, 0.035, 0.00054},
                           {"C1", 0.00061, 0.03001, 0.00064},
                           {"C2", 0.00065, 0.03101, 0.00068},
                           {"H2", 0, 0.02522, 0},
                           {"H2", 0, 0.03721, 0}};
  for (size_t k = 0; k < atm.size(); ++k) {
    SCOPED_TRACE(k);
    const size_t c = atm[k];
    EXPECT_EQ(common::TrimControl(f.Atoms[c].substr(0, 8)), rows[k].label);
    EXPECT_DOUBLE_EQ(Col(f.Atoms[c + 1], 11, 0), rows[k].xEsd);
    EXPECT_EQ(f.Atoms[c + 2].substr(66, 8),
              common::FormatFixed(TexsanEightPiSquared * rows[k].ueq, 8, 4));
    EXPECT_EQ(f.Atoms[c + 3].substr(66, 8),
              common::FormatFixed(TexsanEightPiSquared * rows[k].uEsd, 8, 4));
  }
}

TEST(TexsanExport, AtomsOfResiduesInsidePartsTakeTheRowsWithThePartLetter) {
  // O1 and C1 in the main part, in residue 1 under PART 1 21 and in residue 2 under PART 2 -21,
  // their sof fields 11.0: the listing names them O1_1a, C1_1a, O1_2b, C1_2b.
  Opened o("resi_parts.res");
  TexsanListing listing = o.Listing("resi_parts.lst");
  TexsanFiles f = TexsanExport(o.ws, listing, "today");
  EXPECT_TRUE(f.Messages.empty()) << f.Messages.front();
  std::vector<size_t> atm;
  for (size_t i = 0; i < f.Atoms.size(); ++i)
    if (f.Atoms[i].substr(77) == "ATM")
      atm.push_back(i);
  ASSERT_EQ(atm.size(), 6u);
  const double xEsd[] = {0.00011, 0.00015, 0.00021, 0.00025, 0.00031, 0.00035};
  const double sof[] = {1, 1, 0.6, 0.6, 0.4, 0.4};
  for (size_t k = 0; k < atm.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(Col(f.Atoms[atm[k]], 11, 3), sof[k]);
    EXPECT_DOUBLE_EQ(Col(f.Atoms[atm[k] + 1], 11, 0), xEsd[k]);
  }
  // An atom the table lacks is named with its residue.
  auto lacking = listing;
  lacking.Rows.erase(
      std::remove_if(lacking.Rows.begin(), lacking.Rows.end(),
                     [](const ListingRow &r) { return r.Text.rfind("C1_2b", 0) == 0; }),
      lacking.Rows.end());
  f = TexsanExport(o.ws, lacking, "today");
  ASSERT_EQ(f.Messages.size(), 1u);
  EXPECT_EQ(f.Messages[0], TexsanMissingAtomsMessage({"C1_2"}));
  // The listing's name of an atom: residue and PART letter.
  EXPECT_EQ(ListingKey("F9", 2, 2), "F9_2b");
  EXPECT_EQ(ListingKey("O1", 1, 0), "O1_1");
  EXPECT_EQ(ListingKey("O1", 0, 1), "O1");
}

TEST(TexsanExport, OccupanciesOfPartLinesGoIntoBothFiles) {
  // F1 to F3 at 11.0 under PART 1 21 (free variable 2 at 0.5), F7 under PART 3 41 (0.2).
  Opened o("cf3_parts.ins", "orva/exchange/");
  TexsanFiles f = TexsanExport(o.ws, std::nullopt, "today");
  EXPECT_DOUBLE_EQ(Col(CardsOf(f.Atoms, "F1")[0], 11, 3), 0.5);
  EXPECT_DOUBLE_EQ(Col(CardsOf(f.Atoms, "F7")[0], 11, 3), 0.2);
  EXPECT_DOUBLE_EQ(Col(CardsOf(f.Atoms, "C1")[0], 11, 3), 1);
  EXPECT_NE(std::find(f.Ins.begin(), f.Ins.end(),
                      "F1      3   0.10000   0.20000   0.20000  10.50000   0.04000"),
            f.Ins.end());
}

TEST(TexsanExport, AListingWithoutEsdLinesGivesZeroEsdsAndSaysSoOnce) {
  Opened o("tiny.res");
  TexsanFiles f;
  ASSERT_NO_THROW(f = TexsanExport(o.ws, o.Listing("ls0.lst"), "today"));
  ASSERT_EQ(f.Messages.size(), 1u);
  EXPECT_NE(f.Messages[0].find("zero"), std::string::npos) << f.Messages[0];
  // Every atom is written, with the listing's Ueq and no esd.
  int atoms = 0;
  for (size_t i = 0; i + 4 < f.Atoms.size(); ++i) {
    if (f.Atoms[i].substr(77) != "ATM")
      continue;
    ++atoms;
    EXPECT_EQ(f.Atoms[i + 1], std::string(11, ' ') +
                                  "   0.000000   0.000000   0.000000   0.000000" +
                                  std::string(22, ' ') + "AER");
    EXPECT_EQ(f.Atoms[i + 3].substr(66), "  0.0000   UER");
  }
  EXPECT_EQ(atoms, 9);
  auto c1 = CardsOf(f.Atoms, "C1");
  ASSERT_EQ(c1.size(), 5u);
  EXPECT_EQ(c1[2].substr(66, 8), common::FormatFixed(TexsanEightPiSquared * 0.02601, 8, 4));

  // Only some atoms without an esd line: those are named.
  TexsanListing mixed{"m.lst",
                      {{5, "C10 0.1 0.2 0.3 1 0.02 0.03 0.04 0.001 0.002 0.003 0.03"},
                       {6, "C1 0.15 0.25 0.35 1 0.025 0.026 0.027 0 0.005 0 0.026"},
                       {7, "0.002 0.0003 0.0003 0.0003 0 0.0004 0.0004 0.0004 0 0.0004 0 0.0004"}}};
  f = TexsanExport(o.ws, mixed, "today");
  ASSERT_GE(f.Messages.size(), 1u);
  EXPECT_EQ(f.Messages.back(), TexsanNoEsdMessage("m.lst", {"C10"}, false));
  EXPECT_NE(f.Messages.back().find(": C10"), std::string::npos) << f.Messages.back();
  EXPECT_DOUBLE_EQ(Col(CardsOf(f.Atoms, "C1")[1], 11, 0), 0.0003);
}
