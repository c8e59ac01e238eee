/*
 * Picks the proposals of a SHELXL listing out of its lines: the last "Most Disagreeable
 * Reflections" section and every split proposal under the displacement heading. Rows are read by
 * blank-separated field position through Field, which serves reflection detection,
 * ReflectionRowFields and SplitProposalFields alike. Indices meant for an OMIT line are checked by
 * OmitIndexProblem. A split proposal becomes two new non-H atoms through AppendSplitAtoms, the
 * only function here that changes the workspace.
 */
#include "orva/shelx/listing_feedback.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"

#include <charconv>

namespace orva {
namespace {

// Both headings are matched as prefixes of a line, leading blank included, so a line indented
// differently is not recognised.
constexpr std::string_view DisagreeableHeading = " Most Disagreeable Reflections";
constexpr std::string_view DisplacementHeading = " Principal mean square atomic displacements U";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsEmptyLine(std::string_view line) {
  return common::TrimControl(line).empty();
}

// Start offsets of the blank-separated fields of `text`.
std::vector<size_t> FieldStarts(std::string_view text) {
  // A field starts at a non-blank character that opens the text or follows a blank or TAB; for "
  // 1 -2 3" the starts are 2, 4 and 7.
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i)
    if (!IsBlank(text[i]) && (i == 0 || IsBlank(text[i - 1])))
      starts.push_back(i);
  return starts;
}

// Field n (1-based), or with `rest` everything from it to the end; trimmed, empty if absent.
std::string Field(std::string_view text, size_t n, bool rest = false) {
  std::vector<size_t> s = FieldStarts(text);
  // A position beyond the last field gives an empty string rather than an error; with `rest` the
  // text runs from the field's start to the end of the line, so Field("a b c d", 2, true) is "b c
  // d".
  if (n < 1 || n > s.size())
    return "";
  size_t b = s[n - 1];
  size_t e = rest ? text.size() : text.find_first_of(" \t", b);
  return common::TrimControl(text.substr(b, e == std::string_view::npos ? text.npos : e - b));
}

bool IsInteger(std::string_view s) {
  if (s.empty())
    return false;
  // The sign is stripped before from_chars; the empty check after parsing rejects a lone "+" or
  // "-", and a value outside int fails through ec.
  if (s[0] == '-' || s[0] == '+')
    s.remove_prefix(1);
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

} // namespace

std::filesystem::path ListingFileName(const std::filesystem::path &current) {
  return common::SiblingPath(current, ".lst");
}

bool IsReflectionLine(std::string_view line) {
  return IsInteger(Field(line, 1)) && IsInteger(Field(line, 2)) && IsInteger(Field(line, 3));
}

DisagreeableSection ReadDisagreeableReflections(const std::vector<std::string> &lines) {
  DisagreeableSection section;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Every heading found replaces the section built so far, so the last section in the listing is
    // the one returned.
    if (lines[i].compare(0, DisagreeableHeading.size(), DisagreeableHeading) != 0)
      continue;
    DisagreeableSection s;
    s.Rows.push_back(lines[i]);
    size_t j = i + 1;
    // The notes and column headings up to the first reflection (at most a few lines).
    for (; j < lines.size() && j < i + 12 && !IsReflectionLine(lines[j]); ++j)
      s.Rows.push_back(lines[j]);
    // When no reflection appears within the eleven lines after the heading, FirstReflectionRow
    // stays 0 and Rows keeps only the heading and those lines.
    if (j < lines.size() && IsReflectionLine(lines[j])) {
      // Rows[0] is the heading, so a found first reflection always has an index of at least 1.
      s.FirstReflectionRow = static_cast<int>(s.Rows.size());
      for (; j < lines.size() && !IsEmptyLine(lines[j]); ++j)
        s.Rows.push_back(lines[j]);
    }
    section = std::move(s);
    // j is always above i here, so the scan resumes at the line that ended the section.
    i = j > i ? j - 1 : i;
  }
  return section;
}

ReflectionFields ReflectionRowFields(std::string_view row) {
  return {Field(row, 1), Field(row, 2), Field(row, 3), Field(row, 8, true)};
}

std::string OmitLine(const std::string &h, const std::string &k, const std::string &l) {
  return "OMIT " + h + " " + k + " " + l;
}

std::string OmitIndexProblem(const std::string &h, const std::string &k, const std::string &l) {
  // The boxes are checked in the order h, k, l and the first failing one is named; a leading "+"
  // is dropped before parsing, while the message quotes the trimmed text as typed.
  const std::pair<const char *, const std::string *> boxes[] = {{"h", &h}, {"k", &k}, {"l", &l}};
  for (auto [name, text] : boxes) {
    std::string t = common::TrimControl(*text);
    if (!t.empty() && t[0] == '+')
      t.erase(0, 1);
    int value = 0;
    if (!common::TryParseInt(t, value))
      return std::string("The box ") + name + " holds \"" + common::TrimControl(*text) +
             "\", which is not a whole number: no OMIT line was added.";
  }
  return "";
}

std::string SplitParentMissingMessage(const std::string &parent) {
  return "No atom is labelled \"" + common::TrimControl(parent) +
         "\": the split atoms were not added.";
}

std::vector<std::string> ReadSplitProposals(const std::vector<std::string> &lines, bool &found) {
  std::vector<std::string> rows;
  found = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].compare(0, DisplacementHeading.size(), DisplacementHeading) != 0)
      continue;
    // Unlike the disagreeable section, the proposals of every displacement section are collected
    // together.
    found = true;
    size_t j = i + 2; // the line after the heading is passed over
    for (; j < lines.size() && !IsEmptyLine(lines[j]); ++j)
      // Other long lines, such as "** NON POSITIVE DEFINITE **", propose nothing.
      if (lines[j].size() > 50 && lines[j].find("may be split into") != std::string::npos)
        rows.push_back(lines[j].substr(29));
    // With i set to j, the loop's increment passes over the empty line that ended the section.
    i = j;
  }
  return rows;
}

SplitProposal SplitProposalFields(std::string_view text) {
  SplitProposal p;
  p.Label = Field(text, 1);
  p.NameA = p.Label + "A";
  p.NameB = p.Label + "B";
  // Field 9 between the two positions is skipped, and field 12 takes the rest of the text.
  p.Coordinates = {Field(text, 6),  Field(text, 7),  Field(text, 8),
                   Field(text, 10), Field(text, 11), Field(text, 12, true)};
  return p;
}

bool AppendSplitAtoms(Workspace &ws, const std::string &parent, const std::string &nameA,
                      const std::string &nameB, const std::array<std::string, 6> &coordinates) {
  std::string wanted = common::UpperAscii(common::TrimControl(parent));
  int p = 0;
  // A later atom with the same label overwrites p, so the last match in the asymmetric unit is the
  // parent; an empty label never matches and gives false.
  for (int i = 1; i <= ws.AsymAtomCount && static_cast<size_t>(i) < ws.AtomLabels.size(); ++i)
    if (!wanted.empty() &&
        common::UpperAscii(common::TrimControl(ws.AtomLabels[static_cast<size_t>(i)])) == wanted)
      p = i;
  if (p == 0)
    return false;
  double xyz[6];
  // All six coordinates are converted before the capacity check and before anything is written.
  for (size_t c = 0; c < 6; ++c)
    xyz[c] = common::ParseDouble(common::TrimControl(coordinates[c]));
  // Both new atoms must fit: with AtmMax 100, an asymmetric unit of 99 atoms is refused.
  if (ws.AsymAtomCount + 2 > ws.Limits.AtmMax)
    throw common::CapacityError("The number of nonH atoms exceeds the Maximum allowed (" +
                                std::to_string(ws.Limits.AtmMax) + ")!!");
  // The display counts fall back to the asymmetric unit, so the new atoms go directly behind its
  // last non-H atom.
  ws.AtomCount = ws.AsymAtomCount;
  ws.HCount = ws.AsymHCount;
  ws.PeakCount = ws.AsymPeakCount;
  const size_t pa = static_cast<size_t>(p);
  const std::string names[2] = {nameA.substr(0, 8), nameB.substr(0, 8)};
  for (int n = 0; n < 2; ++n) {
    // The first atom takes slot AsymAtomCount + 1 and xyz[0..2], the second the next slot and
    // xyz[3..5].
    size_t i = static_cast<size_t>(++ws.AsymAtomCount);
    ws.AtomCount = ws.AsymAtomCount;
    ws.AtomLabels[i] = names[n];
    ws.AtomElem[i] = ws.AtomElem[pa];
    ws.FracX[NonH][i] = xyz[3 * n];
    ws.FracY[NonH][i] = xyz[3 * n + 1];
    ws.FracZ[NonH][i] = xyz[3 * n + 2];
    // The occupation is half the parent's stored value, e.g. 1.0 gives 0.5.
    ws.AtomOcc[i] = ws.AtomOcc[pa] / 2;
    ws.AtomU11[i] = 0.05;
    // With AtomAniso 0 the atom is isotropic and U11 carries its Uiso.
    ws.AtomU22[i] = ws.AtomU33[i] = ws.AtomU23[i] = ws.AtomU13[i] = ws.AtomU12[i] = 0;
    ws.AtomAniso[i] = 0;
    ws.AtomPart[i] = 0;
    ws.AtomAfixGroup[i] = 0;
    // These tables can be shorter than the atom tables, so they are written only where the slot
    // exists.
    if (i < ws.AtomInGroup.size())
      ws.AtomInGroup[i] = 0;
    ws.DeleteMarks[NonH][i] = 0;
    if (i < ws.SelFlags[NonH].size())
      ws.SelFlags[NonH][i] = 0;
    if (ws.LinesBefore[NonH].size() > i)
      ws.LinesBefore[NonH][i].clear();
    if (ws.AtomComments[NonH].size() > i)
      ws.AtomComments[NonH][i].clear();
    auto &codes = ws.ParamCodes[NonH][i];
    codes.fill(0);
    codes[4] = 10; // the occupation stays fixed
    // Each new atom is isotropic, so the isotropic count grows by one per atom.
    ++ws.IsoCount;
  }
  ws.AtomListChanged(); // every H atom's row of the tables moves by two
  return true;
}

} // namespace orva
