/*
 * Builds a one-paragraph crystal-data summary from one CIF's item values. JournalParagraph reads
 * trimmed values by 1-based row and joins them into labelled text. SpaceGroupNumber normalises the
 * space-group text and looks it up in a short fixed list. Markers such as "###" and "##Check!!##"
 * stay in the text to be replaced by hand.
 */
#include "sumsheet/journal_paragraph.h"

#include "common/number_text.h"
#include "common/text_file.h"

#include <cctype>
#include <utility>
#include <vector>

namespace sumsheet {

// Keeps every character of text that is not in drop, in its original order.
static std::string Without(std::string_view text, std::string_view drop) {
  std::string out;
  for (char c : text)
    if (drop.find(c) == std::string_view::npos)
      out += c;
  return out;
}

static std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string w;
  for (char c : text) {
    // Blanks, TABs and both quote marks separate words and are dropped. Runs of them give no empty
    // words.
    if (c == ' ' || c == '\t' || c == '\'' || c == '"') {
      if (!w.empty())
        words.push_back(std::move(w));
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty())
    words.push_back(std::move(w));
  return words;
}

// "P2(1)/c" as "P21/c": older SHELXL writes a screw order in parentheses.
static std::string WithoutScrewParentheses(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A single digit in parentheses is unwrapped only right after a digit. "P2(1)/c" becomes
    // "P21/c", while "P(1)" and "P2(12)" are left as they are.
    if (name[i] == '(' && i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1])) &&
        i + 2 < name.size() && std::isdigit(static_cast<unsigned char>(name[i + 1])) &&
        name[i + 2] == ')') {
      out += name[i + 1];
      i += 2;
    } else {
      out += name[i];
    }
  }
  return out;
}

std::string SpaceGroupNumber(std::string_view rawName) {
  const std::string unscrewed = WithoutScrewParentheses(rawName);
  const std::string_view name = unscrewed;
  static const std::pair<const char *, const char *> kNumbers[] = {
      {"P1", "#1"},    {"P1-", "#2"},    {"P-1", "#2"},    {"P2", "#3"},     {"P21", "#4"},
      {"C2", "#5"},    {"CM", "#8"},     {"CC", "#9"},     {"P2/M", "#10"},  {"C2/M", "#12"},
      {"P2/C", "#13"}, {"P21/C", "#14"}, {"P21/A", "#14"}, {"P21/N", "#14"}, {"C2/C", "#15"},
  };
  // A full monoclinic symbol ("P 1 21/c 1") names the same group as its unique axis alone.
  std::vector<std::string> words = Words(name);
  std::string symbol;
  // Example: "P 1 21/c 1" splits into P, 1, 21/c and 1. The only axis other than "1" is 21/c, so
  // the symbol is "P21/c". Two such axes leave the symbol empty and fall through to the fallback
  // below.
  if (words.size() == 4) {
    std::vector<std::string> axes;
    for (std::size_t i = 1; i < 4; ++i)
      if (words[i] != "1")
        axes.push_back(words[i]);
    if (axes.size() == 1)
      symbol = words[0] + axes[0];
  }
  if (symbol.empty())
    symbol = Without(name, " \t'\"");
  // Both sides are upper case, so matching ignores case: "P21/c" becomes "P21/C", which gives
  // "#14".
  symbol = common::UpperAscii(symbol);
  for (const auto &[text, number] : kNumbers)
    if (symbol == text)
      return number;
  return "#???";
}

// Text after the last "/" of data/restraints/params, when a "/" follows its first character.
static std::string Parameters(const std::string &drp) {
  // Example: "3000/0/150" gives "150", and "3000/" gives an empty text. With no slash, or a slash
  // in first place, the check marker is returned.
  const std::size_t slash = drp.rfind('/');
  if (slash == std::string::npos || slash == 0)
    return "##Check!!##";
  return common::TrimControl(drp.substr(slash + 1));
}

std::optional<std::string> JournalParagraph(const ItemValues &values) {
  // "row r" of the grid is item r - 1.
  auto row = [&](int r) { return common::TrimControl(values[static_cast<std::size_t>(r - 1)]); };
  // An empty formula in row 1 means no paragraph.
  if (row(1).empty())
    return std::nullopt;
  const std::string A(1, kAngstrom);
  const std::string deg(1, kDegree);
  // mu in cm-1 when the CIF gives a number; anything else ("?") stands as written.
  double mu = 0;
  // Example: "0.123" parses and is printed as 1.23 through FormatGeneral. "?" fails to parse and
  // is copied as written.
  const std::string muText =
      common::TryParseDouble(row(17), mu) ? common::FormatGeneral(mu * 10) : row(17);
  // Row 21 is used twice: to name the radiation here, and as the value printed after "radiation=".
  const std::string radiation = crystaldata::RadiationName(row(21));
  std::string p;
  // The formula is printed with its blanks and TABs removed.
  p += Without(row(1), " \t") + ", ";
  p += "M=" + row(2) + ", ";
  p += row(5) + ", ";
  p += "space group " + row(6) + " (" + SpaceGroupNumber(row(6)) + "), ";
  p += "a=" + row(7) + ", " + "b=" + row(8) + ", " + "c=" + row(9) + A + ", ";
  // The three angles reuse "a" and "b", then "g", each followed by the degree sign.
  p += "a=" + row(10) + deg + ", " + "b=" + row(11) + deg + ", " + "g=" + row(12) + deg + ", ";
  p += "V=" + row(13) + A + "3, ";
  p += "Z=" + row(14) + ", " + "F(000)=" + row(15) + ", " + "Dcalc=" + row(16) + " gcm-3, ";
  p += "m(" + radiation + ")=" + muText + " cm-1, ";
  p += "T=" + row(20) + " K, ";
  p += "radiation=" + row(21) + A + ", ";
  p += "R1=" + row(28) + " for I>2.0s(I), " + "wR2=" + row(29) + " for all data (" + row(25) +
       " reflections), ";
  // The parameter count is the last part of row 27, taken by Parameters.
  p += "GOF=" + row(30) + " (" + Parameters(row(27)) + " parameters), ";
  p += "crystal dimensions " + row(4) + " mm3. ";
  // Commas are removed from row 3 before it goes into the parentheses.
  p += "A quality single crystal of ### (" + Without(row(3), ",") +
       ") was mounted on a glass fiber. ";
  p += "Diffraction data were measured on a Bruker APEX CCD-Detector X-ray "
       "diffractometer with monochromated " +
       radiation +
       " radiation. "
       "The data reduction, structure solution and refinement, and all "
       "the necessary computational data processes were "
       "performed using SMART, SAINT, SHELXTL, ORVA, and TEXSAN programs. "
       "Data deposited at the Cambridge Crystallographic Data Center; "
       "deposition number CCDC ##########.";
  return p;
}

} // namespace sumsheet
