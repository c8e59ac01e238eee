/*
 * Writes three fixed-format files from the workspace: texsan.ins (header lines and atoms as SHELX
 * instructions), atoms.dat (five cards per atom holding values, esds, U and a style line) and
 * atoms.pks (one card per peak). Esds come from an optional SHELXL listing. TexsanListingRows cuts
 * out its atom table, each atom's value line is found by its first word, and PairAt takes the next
 * line as esds when it holds only numbers. Atoms absent from the listing, or lacking esd lines,
 * are written with zero esds and named in the messages.
 */
#include "orva/exchange/texsan_export.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/ins_writer.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace orva {
namespace {

using common::FormatFixed;

// The table as the cards take it; the one-letter keys come first.
const std::array<TexsanStyleRow, 78> StyleRows{{
    {"B", "0.820000", "*H0Y*0i0"},  {"F", "0.720000", "*B0Y*0i0"},  {"O", "0.730000", "*A0**0i0"},
    {"N", "0.750000", "*C0Y*0i0"},  {"C", "0.770000", "*F0**0i0"},  {"P", "1.060000", "*H1Y*0i0"},
    {"S", "1.020000", "*E1Y*0i0"},  {"K", "2.030000", "*C1Y*1i0"},  {"V", "1.220000", "*D1Y*0i0"},
    {"I", "1.330000", "*E0Y*0i0"},  {"Y", "1.620000", "*G0Y*0i0"},  {"W", "1.300000", "*E0Y*0i0"},
    {"PO", "1.500000", "*E0Y*0i0"}, {"BI", "1.460000", "*H0Y*0i0"}, {"PB", "1.470000", "*D0Y*0i0"},
    {"TL", "1.480000", "*C0Y*0i0"}, {"HG", "1.490000", "*E0Y*0i0"}, {"AU", "1.340000", "*E0Y*0i0"},
    {"PT", "1.300000", "*E0**0i0"}, {"IR", "1.270000", "*E0Y*0i0"}, {"OS", "1.260000", "*E0Y*0i0"},
    {"RE", "1.280000", "*E0Y*0i0"}, {"TA", "1.340000", "*E0Y*0i0"}, {"HF", "1.440000", "*E0Y*0i0"},
    {"LU", "1.560000", "*C0Y*0i0"}, {"YB", "1.560000", "*C0Y*0i0"}, {"TM", "1.560000", "*C0Y*0i0"},
    {"ER", "1.570000", "*C0Y*0i0"}, {"HO", "1.580000", "*C0Y*0i0"}, {"DY", "1.590000", "*C0Y*0i0"},
    {"TB", "1.590000", "*C0Y*0i0"}, {"GD", "1.610000", "*C0Y*0i0"}, {"EU", "1.850000", "*C0Y*0i0"},
    {"SM", "1.620000", "*C0Y*0i0"}, {"PM", "1.630000", "*C0Y*0i0"}, {"ND", "1.640000", "*C0Y*0i0"},
    {"PR", "1.650000", "*C0Y*0i0"}, {"CE", "1.650000", "*C0Y*0i0"}, {"LA", "1.690000", "*C0Y*0i0"},
    {"BA", "1.980000", "*H0Y*1i0"}, {"CS", "2.350000", "*C0Y*1i0"}, {"TE", "1.360000", "*E0Y*0i0"},
    {"SB", "1.400000", "*H0Y*0i0"}, {"SN", "1.410000", "*D0Y*0i0"}, {"IN", "1.440000", "*C0Y*0i0"},
    {"CD", "1.480000", "*G0Y*0i0"}, {"AG", "1.340000", "*G0Y*0i0"}, {"PD", "1.280000", "*G0Y*0i0"},
    {"RH", "1.250000", "*G0Y*0i0"}, {"RU", "1.250000", "*G0Y*0i0"}, {"TC", "1.270000", "*G0Y*0i0"},
    {"MO", "1.300000", "*G0Y*0i0"}, {"NB", "1.340000", "*G0Y*0i0"}, {"ZR", "1.450000", "*G4Y*0i0"},
    {"SR", "1.910000", "*H0Y*1i0"}, {"RB", "2.160000", "*C0Y*1i0"}, {"BR", "1.140000", "*D0Y*0i0"},
    {"SE", "1.160000", "*E0Y*0i0"}, {"AS", "1.200000", "*H0Y*0i0"}, {"GE", "1.220000", "*D0Y*0i0"},
    {"GA", "1.260000", "*C0Y*0i0"}, {"ZN", "1.250000", "*D1**0i0"}, {"CU", "1.170000", "*D0**0i0"},
    {"NI", "1.150000", "*D0**0i0"}, {"CO", "1.160000", "*D0Y*0i0"}, {"FE", "1.170000", "*D0**0i0"},
    {"MN", "1.170000", "*D0Y*0i0"}, {"CR", "1.180000", "*D0**0i0"}, {"TI", "1.320000", "*D1Y*0i0"},
    {"SC", "1.440000", "*D1Y*0i0"}, {"CA", "1.740000", "*H1Y*1i0"}, {"CL", "0.990000", "*G1Y*0i0"},
    {"SI", "1.110000", "*D0Y*0i0"}, {"AL", "1.180000", "*C0Y*0i0"}, {"MG", "1.360000", "*B0Y*1i0"},
    {"NA", "1.540000", "*H0Y*1i0"}, {"BE", "0.900000", "*E0Y*0i0"}, {"LI", "1.230000", "*G0Y*0i0"},
}};

// This is the style line of every hydrogen. For other atoms, TexsanStyleText is followed by one of
// the two tails below, chosen by whether the atom is anisotropic.
const char *const HydrogenInf =
    "   0.320000   *B0Y*0i3 0000000000     ______   0.000  0                      INF";
const char *const AnisoInfTail = " 1111111110     ______   0.000  0                      INF";
const char *const IsoInfTail = " 1111000000     ______   0.000  0                      INF";

// The two spacings of SHELXL's atom-table heading.
const char *const TableHeadings[2] = {"ATOM           x         y         z          sof",
                                      "ATOM           x        y        z         sof"};
// This line ends the atom table; it is compared on its first 35 characters, trimmed.
const char *const FinalHeading = "Final Structure Factor Calculation";

// Splits at runs of spaces and TABs; a blank line gives no words.
std::vector<std::string> Words(const std::string &line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (true) {
    i = line.find_first_not_of(" \t", i);
    if (i == std::string::npos)
      break;
    size_t j = line.find_first_of(" \t", i);
    out.push_back(line.substr(i, j == std::string::npos ? std::string::npos : j - i));
    i = j;
  }
  return out;
}

// Needs at least one word, so a blank line is never taken for an esd line.
bool AllNumbers(const std::vector<std::string> &words) {
  double v = 0;
  for (const auto &w : words)
    if (!common::TryParseDouble(w, v))
      return false;
  return !words.empty();
}

// Takes the value words and line of row i. Row i+1 becomes the esds only when every word of it is
// a number, so a following atom line that starts with a non-numeric label stays a value line.
ListingPair PairAt(const std::vector<ListingRow> &rows, size_t i) {
  ListingPair p;
  p.Values = Words(rows[i].Text);
  p.ValueLine = rows[i].Line;
  if (i + 1 < rows.size()) {
    std::vector<std::string> next = Words(rows[i + 1].Text);
    if (AllNumbers(next)) {
      p.Esds = std::move(next);
      p.HasEsdLine = true;
    }
  }
  return p;
}

std::string Cut(const std::string &s, size_t width) {
  return s.size() > width ? s.substr(0, width) : s;
}

// Cuts to `width`, then pads with blanks to exactly that width.
std::string Padded(const std::string &s, size_t width) {
  std::string t = Cut(s, width);
  t.append(width - t.size(), ' ');
  return t;
}

// A card's fixed field. A value too large for it loses decimals, so the card keeps its 80
// columns.
std::string Field(double v, int width, int decimals) {
  // Each pass drops one decimal. Example: 12345.678 in width 8 with 4 decimals takes 10 characters
  // and with 3 takes 9, so 2 decimals ("12345.68", 8 characters) is returned.
  for (int d = decimals; d >= 0; --d) {
    std::string t = FormatFixed(v, width, d);
    if (static_cast<int>(t.size()) <= width)
      return t;
  }
  // When not even 0 decimals fit, the field is filled with asterisks.
  return std::string(static_cast<size_t>(width), '*');
}

// 77 columns of text plus TTL make an 80-column card.
std::string TitleCard(const std::string &text) {
  return Padded(text, 77) + "TTL";
}

// Parameter slots of an atom's values and esds.
enum Slot { X, Y, Z, Sof, U11, U22, U33, U23, U13, U12, Ueq, SlotCount };

// Holds one atom's values and esds in the slot order of a listing's 12-word line: after the label
// come x, y, z, sof, U11, U22, U33, U23, U13, U12 and Ueq.
struct CardAtom {
  std::string Label;
  double Value[SlotCount] = {};
  double Esd[SlotCount] = {};
  bool Aniso = false;
};

// The esd of value word k (1..n-1 of an n-word value line) is matched from the end of the esd
// line; a value the line does not reach has esd 0 (a riding H atom lists only sof and U).
double EsdOf(const ListingPair &p, size_t k) {
  // Esd word k+m-n pairs with value word k. Example: a riding H has n = 6 words (label, x, y, z,
  // sof, U) and m = 2 esds. Then k = 4 (sof) takes esd 0 and k = 5 (U) takes esd 1, while k = 1 to
  // 3 fail the test and give 0.
  const size_t n = p.Values.size(), m = p.Esds.size();
  if (k + m < n)
    return 0;
  return common::ParseDouble(p.Esds[k + m - n]);
}

void AtomCards(std::vector<std::string> &out, const CardAtom &a, const std::string &inf) {
  const double *v = a.Value, *e = a.Esd;
  // The ATM card is the label padded to 8, three blanks, then x, y, z and sof in 11.6 fields, 22
  // blanks and the tag: 80 columns. The AER card below puts their esds in the same columns.
  out.push_back(Padded(a.Label, 8) + "   " + Field(v[X], 11, 6) + Field(v[Y], 11, 6) +
                Field(v[Z], 11, 6) + Field(v[Sof], 11, 6) + std::string(22, ' ') + "ATM");
  out.push_back(std::string(11, ' ') + Field(e[X], 11, 6) + Field(e[Y], 11, 6) +
                Field(e[Z], 11, 6) + Field(e[Sof], 11, 6) + std::string(22, ' ') + "AER");
  // An anisotropic atom gets six U fields in the order U11, U22, U33, U12, U13, U23, which is not
  // the slot order. An isotropic atom gets Ueq followed by five zeros.
  auto six = [](const double *u, bool aniso) {
    std::string s;
    if (aniso) {
      for (int k : {U11, U22, U33, U12, U13, U23})
        s += Field(u[k], 11, 6);
    } else {
      s = Field(u[Ueq], 11, 6);
      for (int k = 0; k < 5; ++k)
        s += Field(0, 11, 6);
    }
    return s;
  };
  // The UIJ card ends with Ueq times TexsanEightPiSquared in an 8.4 field.
  out.push_back(six(v, a.Aniso) + Field(TexsanEightPiSquared * v[Ueq], 8, 4) + "   UIJ");
  std::string uer;
  if (a.Aniso) {
    uer = six(e, true);
  } else {
    // An isotropic atom's U esd is read from slot U11; the callers put the listing's U esd into
    // both U11 and Ueq.
    uer = Field(e[U11], 11, 6);
    for (int k = 0; k < 5; ++k)
      uer += Field(0, 11, 6);
  }
  out.push_back(uer + Field(TexsanEightPiSquared * e[Ueq], 8, 4) + "   UER");
  out.push_back(inf);
}

} // namespace

const std::array<TexsanStyleRow, 78> &TexsanElementStyle() {
  return StyleRows;
}

// Every row whose key begins the upper-cased label matches, but a later match replaces an earlier
// one only when its key has two letters. Example: Cl1 matches C, then CL, and takes CL; C1 keeps
// C.
std::string TexsanStyleText(const std::string &label, double defaultRadius) {
  const std::string key = common::UpperAscii(label);
  const TexsanStyleRow *match = nullptr;
  for (const auto &r : StyleRows) {
    const size_t n = std::char_traits<char>::length(r.Key);
    if (key.size() >= n && key.compare(0, n, r.Key) == 0 && (!match || n >= 2))
      match = &r;
  }
  if (match)
    return std::string("   ") + match->Radius + "   " + match->Code;
  // A radius outside (0, 10) becomes 1.5; this covers NaN and the 0 the caller passes for an
  // element without a radius.
  if (!(defaultRadius > 0 && defaultRadius < 10))
    defaultRadius = 1.5;
  return "   " + FormatFixed(defaultRadius, 8, 6) + "   " + TexsanDefaultCode;
}

std::vector<ListingRow> TexsanListingRows(const std::vector<std::string> &listing) {
  // The table starts after the last heading of either spacing, compared on the first 50
  // characters, trimmed. Without a heading, `heading` stays at the end and no rows are returned.
  size_t heading = listing.size();
  for (size_t i = 0; i < listing.size(); ++i) {
    std::string head = common::TrimControl(Cut(listing[i], 50));
    if (head == TableHeadings[0] || head == TableHeadings[1])
      heading = i;
  }
  std::vector<ListingRow> rows;
  for (size_t i = heading + 1; i < listing.size(); ++i) {
    if (common::TrimControl(Cut(listing[i], 35)) == FinalHeading)
      break;
    // Blank lines are dropped. Each kept row remembers its listing line, counted from 1, for the
    // messages.
    std::string t = common::TrimControl(listing[i]);
    if (!t.empty())
      rows.push_back({static_cast<int>(i) + 1, std::move(t)});
  }
  return rows;
}

// Residue 3 with part -2 turns C1 into C1_3b. A part beyond 26 either way adds no letter, and a
// residue of 0 or less gives the bare label.
std::string ListingKey(const std::string &label, int residue, int part) {
  std::string key = common::TrimControl(label);
  if (residue <= 0)
    return key;
  key += "_" + std::to_string(residue);
  const int n = std::abs(part);
  if (n >= 1 && n <= 26)
    key += static_cast<char>('a' + n - 1);
  return key;
}

std::optional<ListingPair> FindListingPair(const std::vector<ListingRow> &rows,
                                           const std::string &key) {
  const std::string k = common::UpperAscii(key);
  // The first row whose first word equals the key, ignoring case, is taken.
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string &t = rows[i].Text;
    const size_t end = t.find_first_of(" \t");
    if (common::UpperAscii(t.substr(0, end)) == k)
      return PairAt(rows, i);
  }
  return std::nullopt;
}

// Gets the equivalent isotropic U from the six Uij and the cell. Here ra, rb and rc are a*·a, b*·b
// and c*·c, each abc times the angle's sine over the volume.
double EquivalentU(const CellParams &c, double u11, double u22, double u33, double u23, double u13,
                   double u12) {
  const double rad = 3.14159265358979323846 / 180.0;
  const double ca = std::cos(c.CellAlpha * rad), cb = std::cos(c.CellBeta * rad),
               cg = std::cos(c.CellGamma * rad);
  const double w = 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg;
  const double v = c.CellA * c.CellB * c.CellC * std::sqrt(std::max(w, 0.0));
  // A cell whose volume is not positive or not finite gives the mean of U11, U22 and U33. With all
  // angles at 90 degrees, w is 1, V is abc, ra = rb = rc = 1 and every cosine is 0, so the formula
  // gives that same mean.
  if (!(v > 0) || !std::isfinite(v))
    return (u11 + u22 + u33) / 3;
  // a* a, b* b, c* c: the reciprocal lengths times the direct ones.
  const double sa = std::sin(c.CellAlpha * rad), sb = std::sin(c.CellBeta * rad),
               sg = std::sin(c.CellGamma * rad);
  const double abc = c.CellA * c.CellB * c.CellC;
  const double ra = abc * sa / v, rb = abc * sb / v, rc = abc * sg / v;
  return (u11 * ra * ra + u22 * rb * rb + u33 * rc * rc + 2 * u12 * ra * rb * cg +
          2 * u13 * ra * rc * cb + 2 * u23 * rb * rc * ca) /
         3;
}

std::string TexsanMissingAtomsMessage(const std::vector<std::string> &labels) {
  std::string s = "These atoms are not in the atom table of the listing and are written "
                  "without esds:";
  for (size_t i = 0; i < labels.size(); ++i)
    s += (i ? ", " : " ") + labels[i];
  return s;
}

std::string TexsanNoEsdMessage(const std::string &listing, const std::vector<std::string> &labels,
                               bool all) {
  if (all)
    return "The atom table of " + listing +
           " has no esd lines (as after an L.S. 0 run): every esd in atoms.dat is zero.";
  std::string s = "These atoms have no esd line in the atom table of " + listing +
                  " and are written with zero esds:";
  for (size_t i = 0; i < labels.size(); ++i)
    s += (i ? ", " : " ") + labels[i];
  return s;
}

std::string TexsanNoListingMessage(const std::filesystem::path &listing) {
  return common::ShownPath(listing) +
         " does not exists! Errors of the parameters will not be included in the atoms.dat!!";
}

TexsanFiles TexsanExport(const Workspace &ws, const std::optional<TexsanListing> &listing,
                         const std::string &created) {
  TexsanFiles f;
  const InsDocument &doc = ws.Doc;
  const HeaderRows &rows = doc.Rows;
  auto header = [&](int r) -> const std::string & {
    return doc.HeaderLines[static_cast<size_t>(r)];
  };
  auto key = [&](int r) { return common::UpperAscii(Cut(header(r), 4)); };
  // A header line with the continuation lines that follow it. Row 0 is the TITL line, so a
  // marker of 0 means the line is missing and nothing is written for it.
  auto addRow = [&](int r) {
    if (r < 1 || r >= doc.HeaderCount)
      return;
    f.Ins.push_back(header(r));
    // Follows continuation lines. The text before '!', trimmed, must end in '=', and the next line
    // must begin with a blank.
    for (int k = r; k + 1 < doc.HeaderCount; ++k) {
      std::string t = header(k).substr(0, header(k).find('!'));
      t = common::TrimControl(t);
      if (t.empty() || t.back() != '=' || header(k + 1).empty() || header(k + 1)[0] != ' ')
        break;
      f.Ins.push_back(header(k + 1));
    }
  };
  // Writes every header line whose first four characters, upper-cased, are the keyword, each with
  // its continuation lines.
  auto addAll = [&](const char *keyword) {
    for (int r = 1; r < doc.HeaderCount; ++r)
      if (key(r) == keyword)
        addRow(r);
  };
  const std::string title = doc.HeaderCount > 0 ? header(0) : std::string();
  // This is the first free variable, or 0 when FvarValues has no index 1.
  const double fvar1 = ws.FvarValues.size() > 1 ? ws.FvarValues[1] : 0.0;

  // texsan.ins
  if (doc.HeaderCount > 0)
    f.Ins.push_back(Cut(title, 50));
  addRow(rows.CellRow);
  addRow(rows.ZerrRow);
  addAll("LATT");
  addAll("SYMM");
  addAll("SFAC");
  addRow(rows.UnitRow);
  addRow(rows.LsRow);
  // Without an EXTI line a zero one is written. The WGHT line is always written with the same
  // values.
  if (rows.ExtiRow >= 1)
    addRow(rows.ExtiRow);
  else
    f.Ins.push_back("EXTI    0.000000");
  f.Ins.push_back("WGHT    0.100000    0.000000");
  addRow(rows.FmapRow);
  addRow(rows.PlanRow);
  f.Ins.push_back("FVAR" + FormatFixed(fvar1, 10, 6));
  f.Ins.push_back("");
  const SiteOccupancies occ = OccupanciesAsRead(ws);
  auto occupancy = [&](int kind, int i) {
    return occ[static_cast<size_t>(kind)][static_cast<size_t>(i)].Value;
  };
  auto f105 = [](double v) { return FormatFixed(v, 10, 5); };
  auto insLabel = [](const std::string &l) { return Padded(l, 5); };
  for (int i = 1; i <= ws.AsymAtomCount; ++i) {
    const size_t s = static_cast<size_t>(i);
    // The line is the label padded to 5, the atom's SFAC number, x, y, z, and 10 plus the
    // occupancy as read, which SHELX takes as a value that is not refined.
    std::string line = insLabel(ws.AtomLabels[s]) + FormatFixed(ws.AtomElem[s], 4, 0) +
                       f105(ws.FracX[NonH][s]) + f105(ws.FracY[NonH][s]) + f105(ws.FracZ[NonH][s]) +
                       f105(10 + occupancy(NonH, i));
    // An anisotropic atom ends its first line with U11, U22 and " =". It carries on with U33, U23,
    // U13 and U12 on a line indented by five blanks.
    if (ws.AtomAniso[s]) {
      f.Ins.push_back(line + f105(ws.AtomU11[s]) + f105(ws.AtomU22[s]) + " = ");
      f.Ins.push_back("     " + f105(ws.AtomU33[s]) + f105(ws.AtomU23[s]) + f105(ws.AtomU13[s]) +
                      f105(ws.AtomU12[s]));
    } else {
      f.Ins.push_back(line + f105(ws.AtomU11[s]));
    }
  }
  // A negative H Uiso is written as 0.05.
  auto hU = [&](size_t h) { return ws.HUiso[h] < 0 ? 0.05 : ws.HUiso[h]; };
  for (int j = 1; j <= ws.AsymHCount; ++j) {
    const size_t h = static_cast<size_t>(j);
    f.Ins.push_back(insLabel(ws.HLabels[h]) + FormatFixed(ws.HElem[h], 4, 0) +
                    f105(ws.FracX[Hydrogen][h]) + f105(ws.FracY[Hydrogen][h]) +
                    f105(ws.FracZ[Hydrogen][h]) + f105(10 + occupancy(Hydrogen, j)) + f105(hU(h)));
  }
  if (!doc.TailLine.empty())
    f.Ins.push_back(doc.TailLine);
  f.Ins.push_back("END");

  // atoms.dat
  f.Atoms.push_back(TitleCard(Cut(title, 40)));
  // The title is split over two cards at column 40. A title shorter than 42 characters puts a
  // default text on the second card.
  f.Atoms.push_back(
      TitleCard(title.size() >= 42 ? title.substr(40) : "          Generated by Orva"));
  f.Atoms.push_back(TitleCard("Created by Orva/SHELXL-2019/2 on " + created));
  f.Atoms.push_back(Field(fvar1, 11, 6) + Field(0, 11, 6) + Field(0, 11, 6) + Field(0, 11, 6) +
                    Field(0, 11, 6) + Field(0, 11, 4) + "  100000   SCX");
  std::vector<std::string> missing, withoutEsds;
  int paired = 0;
  bool twoColumns = false, hProblem = false;
  // The first row of each first word, so a large table is searched once.
  std::unordered_map<std::string, size_t> firstRow;
  if (listing)
    for (size_t i = 0; i < listing->Rows.size(); ++i) {
      const std::string &t = listing->Rows[i].Text;
      // emplace keeps the earliest row of a word, the same row FindListingPair would pick.
      firstRow.emplace(common::UpperAscii(t.substr(0, t.find_first_of(" \t"))), i);
    }
  // The listing's name of an atom; the messages name it with its residue, as the instructions
  // do, without the part letter.
  auto nameOf = [&](int kind, int i, bool withPart) {
    const size_t s = static_cast<size_t>(i);
    const auto &residues = kind == NonH ? ws.AtomResiNumber : ws.HResiNumber;
    const auto &parts = kind == NonH ? ws.AtomPart : ws.HPart;
    return ListingKey((kind == NonH ? ws.AtomLabels : ws.HLabels)[s],
                      s < residues.size() ? residues[s] : 0,
                      withPart && s < parts.size() ? parts[s] : 0);
  };
  // Each atom found is counted in `paired`. Absent atoms go to `missing`, and found ones without
  // an esd line go to `withoutEsds`.
  auto pairOf = [&](int kind, int i) -> std::optional<ListingPair> {
    if (!listing)
      return std::nullopt;
    auto it = firstRow.find(common::UpperAscii(nameOf(kind, i, true)));
    if (it == firstRow.end()) {
      missing.push_back(nameOf(kind, i, false));
      return std::nullopt;
    }
    ListingPair p = PairAt(listing->Rows, it->second);
    ++paired;
    if (!p.HasEsdLine)
      withoutEsds.push_back(nameOf(kind, i, false));
    return p;
  };
  // A listing value the cards take: a word that is no number names the listing, line and atom.
  auto number = [&](const ListingPair &p, size_t k, const std::string &label) {
    // Rethrows with the listing's name. `listing` is set here, because only pairOf yields pairs
    // and it returns none without a listing.
    try {
      return common::ParseDouble(p.Values[k]);
    } catch (const common::ConversionError &e) {
      throw common::ConversionError(listing->Name + ", line " + std::to_string(p.ValueLine) +
                                    ", atom " + label + ": " + e.what());
    }
  };
  for (int i = 1; i <= ws.AsymAtomCount; ++i) {
    const size_t s = static_cast<size_t>(i);
    CardAtom a;
    a.Label = ws.AtomLabels[s];
    a.Aniso = ws.AtomAniso[s] != 0;
    double *v = a.Value;
    v[X] = ws.FracX[NonH][s], v[Y] = ws.FracY[NonH][s], v[Z] = ws.FracZ[NonH][s];
    v[Sof] = occupancy(NonH, i);
    v[U11] = ws.AtomU11[s], v[U22] = ws.AtomU22[s], v[U33] = ws.AtomU33[s];
    v[U23] = ws.AtomU23[s], v[U13] = ws.AtomU13[s], v[U12] = ws.AtomU12[s];
    // Starts from workspace values: an anisotropic atom's Ueq comes from the cell, any other takes
    // U11. These values stand when the listing has no row for the atom.
    v[Ueq] =
        a.Aniso ? EquivalentU(ws.Cell, v[U11], v[U22], v[U33], v[U23], v[U13], v[U12]) : v[U11];
    if (auto p = pairOf(NonH, i)) {
      const size_t n = p->Values.size();
      // With twelve words (the label plus 11 slots), only Ueq is taken from the value line; every
      // slot gets its esd from word k+1.
      if (n == 12) {
        v[Ueq] = number(*p, 11, nameOf(NonH, i, false));
        for (int k = X; k <= Ueq; ++k)
          a.Esd[k] = EsdOf(*p, static_cast<size_t>(k) + 1);
      } else if (n == 6) {
        // Six words (label, x, y, z, sof, U) form an isotropic row; its U esd serves as the esd of
        // both U11 and Ueq.
        v[Ueq] = number(*p, 5, nameOf(NonH, i, false));
        for (int k = X; k <= Sof; ++k)
          a.Esd[k] = EsdOf(*p, static_cast<size_t>(k) + 1);
        a.Esd[U11] = a.Esd[Ueq] = EsdOf(*p, 5);
      } else if (n == 2) {
        // With two words (label, U), the U esd is matched as usual. The sof esd is the
        // second-to-last esd word when there are at least two, and the two-column message is
        // added. Any other word count keeps zero esds and the workspace Ueq.
        v[Ueq] = number(*p, 1, nameOf(NonH, i, false));
        a.Esd[U11] = a.Esd[Ueq] = EsdOf(*p, 1);
        a.Esd[Sof] = p->Esds.size() >= 2 ? common::ParseDouble(p->Esds[p->Esds.size() - 2]) : 0;
        twoColumns = true;
      }
    }
    const size_t sfac = static_cast<size_t>(ws.AtomElem[s]);
    // An SFAC number beyond ElemRadii gives radius 0, which TexsanStyleText turns into 1.5 when no
    // key matches.
    const double radius = sfac < ws.ElemRadii.size() ? ws.ElemRadii[sfac] : 0;
    AtomCards(f.Atoms, a, TexsanStyleText(a.Label, radius) + (a.Aniso ? AnisoInfTail : IsoInfTail));
  }
  for (int j = 1; j <= ws.AsymHCount; ++j) {
    const size_t h = static_cast<size_t>(j);
    CardAtom a;
    a.Label = ws.HLabels[h];
    double *v = a.Value;
    v[X] = ws.FracX[Hydrogen][h], v[Y] = ws.FracY[Hydrogen][h], v[Z] = ws.FracZ[Hydrogen][h];
    v[Sof] = occupancy(Hydrogen, j);
    v[U11] = v[Ueq] = hU(h);
    if (auto p = pairOf(Hydrogen, j)) {
      // A hydrogen row needs six words; any other count keeps zero esds and raises the hydrogen
      // message.
      if (p->Values.size() == 6) {
        v[Ueq] = number(*p, 5, nameOf(Hydrogen, j, false));
        for (int k = X; k <= Sof; ++k)
          a.Esd[k] = EsdOf(*p, static_cast<size_t>(k) + 1);
        a.Esd[U11] = a.Esd[Ueq] = EsdOf(*p, 5);
      } else {
        hProblem = true;
      }
    }
    AtomCards(f.Atoms, a, HydrogenInf);
  }
  if (twoColumns)
    f.Messages.push_back(TexsanTwoColumnMessage);
  if (hProblem)
    f.Messages.push_back(TexsanHProblemMessage);
  if (!missing.empty())
    f.Messages.push_back(TexsanMissingAtomsMessage(missing));
  // `all` is true when every atom found in the listing lacked an esd line. `listing` is set
  // whenever withoutEsds has entries.
  if (!withoutEsds.empty())
    f.Messages.push_back(TexsanNoEsdMessage(listing->Name, withoutEsds,
                                            static_cast<int>(withoutEsds.size()) == paired));

  // atoms.pks
  f.Peaks.push_back(TitleCard("Fourier peaks"));
  for (int k = 1; k <= ws.AsymPeakCount; ++k) {
    const size_t s = static_cast<size_t>(k);
    // A peak without a height entry gets 0. Each card holds x, y, z, a constant 1.0000 and the
    // height.
    const double height = s < ws.PeakHeights.size() ? ws.PeakHeights[s] : 0;
    f.Peaks.push_back(Field(ws.FracX[Peak][s], 10, 5) + Field(ws.FracY[Peak][s], 10, 5) +
                      Field(ws.FracZ[Peak][s], 10, 5) + "  1.0000" + Field(height, 10, 5) +
                      "    1      111               PKS");
  }
  return f;
}

} // namespace orva
