/*
 * Checks the one-paragraph journal summary built from the values extracted from a CIF. It covers
 * the full text for the cmpd1 fixture and how mu, the parameter count, the wavelength and the
 * space group are rendered. It also checks that a blank formula gives no paragraph. Each case
 * edits one item of the extracted values by its index and looks for that item's piece in the
 * result.
 */
#include "sumsheet/journal_paragraph.h"

#include "common/errors.h"
#include "common/text_file.h"
#include "support/locale_guard.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace sumsheet;

namespace {

// Reads the cmpd1 fixture afresh on each call, so each case can change its own copy of the values.
ItemValues Cmpd1() {
  return crystaldata::ExtractCrystalData(
      common::ReadLines(testsupport::FixturePath("presslet/cmpd1.cif")));
}

} // namespace

TEST(JournalParagraph, FromOneCif) {
  testsupport::CommaLocale comma; // numbers stay with a point
  const auto p = JournalParagraph(Cmpd1());
  ASSERT_TRUE(p);
  // The sentences after the crystal dimensions take no CIF value except the radiation name; ###
  // and ########## stand as written.
  const std::string expected =
      "C2HOHg2, M=455.21, monoclinic, space group P 21/c (#14), a=10.1234(5), b=8.5000(4), "
      "c=12.3456(6)\xC5, a=90.00\xB0, b=101.234(2)\xB0, g=90.00\xB0, V=1041.8(1)\xC5"
      "3, Z=4, F(000)=808, Dcalc=2.902 gcm-3, m(Mo Ka)=12.34 cm-1, T=173(2) K, "
      "radiation=0.71073\xC5, R1=0.0321 for I>2.0s(I), wR2=0.0812 for all data (4321 "
      "reflections), GOF=1.045 (245 parameters), crystal dimensions 0.30x0.20x0.10 mm3. "
      "A quality single crystal of ### (pale yellow prism) was mounted on a glass fiber. "
      "Diffraction data were measured on a Bruker APEX CCD-Detector X-ray diffractometer with "
      "monochromated Mo Ka radiation. The data reduction, structure solution and refinement, "
      "and all the necessary computational data processes were performed using SMART, SAINT, "
      "SHELXTL, ORVA, and TEXSAN programs. Data deposited at the Cambridge Crystallographic "
      "Data Center; deposition number CCDC ##########.";
  EXPECT_EQ(*p, expected);
}

TEST(JournalParagraph, MuParametersAndEmptyFormula) {
  struct Case {
    const char *mu;
    const char *drp;
    const char *muText;
    const char *parameters;
  } cases[] = {{"1.234", "4321/0/245", "m(Mo Ka)=12.34 cm-1", "(245 parameters)"},
               {"0.092", "No Info", "m(Mo Ka)=0.92 cm-1", "(##Check!!## parameters)"},
               {" 2 ", "/245", "m(Mo Ka)=20 cm-1", "(##Check!!## parameters)"},
               {"0.5", "4321/0/ 17 ", "m(Mo Ka)=5 cm-1", "(17 parameters)"}};
  // Mu is multiplied by ten and shown in its shortest form: 1.234 gives 12.34, 0.092 gives 0.92,
  // the trimmed 2 gives 20 and 0.5 gives 5. The parameter count is the third slash-separated field
  // of v[26], trimmed. With fewer fields, or no number there, it becomes ##Check!!##.
  for (const Case &c : cases) {
    ItemValues v = Cmpd1();
    v[16] = c.mu;
    v[26] = c.drp;
    const std::string p = JournalParagraph(v).value();
    EXPECT_NE(p.find(c.muText), std::string::npos) << c.mu;
    EXPECT_NE(p.find(c.parameters), std::string::npos) << c.drp;
  }
  ItemValues v = Cmpd1();
  // A formula of blanks only counts as empty, and JournalParagraph then returns nothing.
  v[0] = "  ";
  EXPECT_FALSE(JournalParagraph(v));
}

TEST(JournalParagraph, AMuThatIsNoNumberStandsAsWritten) {
  // None of these reads wholly as a number, so mu is copied into the text unchanged, uncertainty
  // included, with no factor of ten.
  for (const char *mu : {"?", "No Info", "1.2(3)", "."}) {
    ItemValues v = Cmpd1();
    v[16] = mu;
    const auto p = JournalParagraph(v);
    ASSERT_TRUE(p) << mu;
    EXPECT_NE(p->find(std::string("m(Mo Ka)=") + mu + " cm-1, T=173(2) K"), std::string::npos)
        << *p;
  }
}

TEST(JournalParagraph, RadiationFromTheWavelength) {
  std::pair<const char *, const char *> cases[] = {
      {"0.71073", "Mo Ka"},
      {"0.7107", "Mo Ka"},
      {"0.71073(1)", "Mo Ka"},
      {"0.7097", "Mo Ka"}, // 0.001 off still counts
      {"0.70930", "lambda = 0.70930 A"},
      {"1.54184", "Cu Ka"},
      {"1.5418", "Cu Ka"},
      {"1.54056", "lambda = 1.54056 A"},
      {"0.56087", "Ag Ka"},
      {"1.3414", "Ga Ka"},
      {"1.34139", "Ga Ka"},
      {"1.39222", "lambda = 1.39222 A"},
      {" 0.40 ", "lambda = 0.40 A"},
      {"No Info", "Mo Ka"},
      {"?", "Mo Ka"},
  };
  // A value near a known line takes its name: 0.7097 is 0.00103 from 0.71073 and counts as Mo Ka.
  // 0.70930 (0.00143 off) and 1.54056 (0.00128 from 1.54184) do not, and fall back to the lambda
  // form. Text that is no number names Mo Ka.
  for (auto [wavelength, name] : cases) {
    EXPECT_EQ(crystaldata::RadiationName(wavelength), name) << wavelength;
    ItemValues v = Cmpd1();
    v[20] = wavelength;
    const std::string p = JournalParagraph(v).value();
    EXPECT_NE(p.find(std::string("m(") + name + ")=12.34 cm-1"), std::string::npos) << p;
    EXPECT_NE(p.find(std::string("with monochromated ") + name + " radiation. "), std::string::npos)
        << p;
    // The paragraph has no fixed Mo Ka wording; Mo Ka appears only where the wavelength names it.
    EXPECT_EQ(p.find("Mo Ka") == std::string::npos, std::string(name) != "Mo Ka") << p;
  }
}

TEST(JournalParagraph, FromACifWithCommentsAndNoMu) {
  const auto values = crystaldata::ExtractCrystalData(
      common::ReadLines(testsupport::FixturePath("sumsheet/comments.cif")));
  const auto p = JournalParagraph(values);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->substr(0, 50), "C6H6, M=78.11, orthorhombic, space group P b c a (");
  // Mu shows as ? here, and the unmatched wavelength names the radiation both in the mu label and
  // in the experimental sentence.
  EXPECT_NE(p->find("m(lambda = 1.39222 A)=? cm-1, T=100(2) K, radiation=1.39222\xC5, "),
            std::string::npos)
      << *p;
  EXPECT_NE(p->find("monochromated lambda = 1.39222 A radiation. "), std::string::npos);
}

TEST(JournalParagraph, AWavelengthInALoopNamesItsRadiation) {
  const auto values = crystaldata::ExtractCrystalData(
      common::ReadLines(testsupport::FixturePath("sumsheet/wavelength_loop.cif")));
  const auto p = JournalParagraph(values);
  ASSERT_TRUE(p);
  // A wavelength given inside a loop_ is found and names Cu Ka.
  EXPECT_NE(p->find("m(Cu Ka)=5.12 cm-1, T=100(2) K, radiation=1.54184\xC5, "), std::string::npos)
      << *p;
  EXPECT_NE(p->find("monochromated Cu Ka radiation. "), std::string::npos);
  EXPECT_EQ(p->find("Mo Ka"), std::string::npos);
}

TEST(JournalParagraph, SpaceGroupNumbers) {
  std::pair<const char *, const char *> cases[] = {
      {"P21/n", "#14"},
      {"p21/c", "#14"},
      {"P 21/c", "#14"},
      {"'P 21/c'", "#14"},
      {"P 1 21/c 1", "#14"},
      {"P 1 21/n 1", "#14"},
      {"C 1 2/m 1", "#12"},
      {"P 1 1 21", "#4"},
      {"P1-", "#2"},
      {"P-1", "#2"},
      {"P -1", "#2"},
      {"P 1", "#1"},
      {"CM", "#8"},
      {"C 1 c 1", "#9"},
      {"P 21 21 21", "#???"},
      {"F m -3 m", "#???"},
      {"No Info", "#???"},
      {"", "#???"},
      // Older SHELXL writes the screw order in parentheses.
      {"P2(1)/c", "#14"},
      {"P2(1)/n", "#14"},
      {"P2(1)", "#4"},
      {"P 1 2(1)/c 1", "#14"},
      {"P2(1)2(1)2(1)", "#???"},
      {"P2(1", "#???"},
      {"P(2)1/c", "#???"}};
  for (auto [name, number] : cases)
    EXPECT_EQ(SpaceGroupNumber(name), number) << name;
}
