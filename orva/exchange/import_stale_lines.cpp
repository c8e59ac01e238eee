// Header lines of the previous structure that name atoms or free variables an imported model
// does not have: SHELXL would stop on them, so they become remarks.
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/exchange/import_model.h"
#include "orva/shelx/atom_names.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/instruction_names.h"
#include "orva/shelx/label_renaming.h"

#include <cmath>
#include <unordered_set>

namespace orva {
namespace {

using common::UpperAscii;

bool IsNumberText(const std::string &s) {
  double v = 0;
  return common::TryParseDouble(s, v);
}

// The names SHELXL reads of the model's atoms.
std::unordered_set<std::string> AtomNames(const Workspace &ws) {
  std::unordered_set<std::string> out;
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    out.insert(ShelxAtomName(common::TrimControl(ws.AtomLabels[static_cast<size_t>(i)])));
  for (int i = 1; i <= ws.AsymHCount; ++i)
    out.insert(ShelxAtomName(common::TrimControl(ws.HLabels[static_cast<size_t>(i)])));
  return out;
}

// Whether the residue number `n` of a suffix names the model's only residue, 0.
bool ResidueNumber(const std::string &text, int &n) {
  return common::TryParseInt(text, n);
}

// The residue whose atoms the plain names of an instruction mean: the RESI in force, or the
// keyword's "_n"; false for a class of residues ("SADI_BEN", "SAME_*"), which may mean none.
// `first` becomes the first item that can be a name.
bool KeywordScope(const std::vector<std::string> &items, int &residue, size_t &first) {
  first = 1;
  if (items.empty())
    return false;
  const std::string &k = items[0];
  const size_t bar = k.find('_');
  if (bar != std::string::npos) {
    int n = 0;
    if (!ResidueNumber(k.substr(bar + 1), n))
      return false;
    residue = n;
  }
  if (UpperAscii(std::string_view(k).substr(0, 4)) == "RTAB") {
    while (first < items.size() && IsNumberText(items[first]))
      ++first;
    ++first; // the code name of the table
  }
  return true;
}

// True when one of the items from `first` on names an atom the model lacks in `residue`
// (the imported atoms are all in residue 0).
bool NamesLackingAtom(const std::vector<std::string> &items, size_t first, int residue,
                      const std::unordered_set<std::string> &names) {
  for (size_t j = first; j < items.size(); ++j) {
    const std::string &it = items[j];
    if (it.empty() || it == "=" || it == ">" || it == "<" || it[0] == '$' || IsNumberText(it))
      continue;
    const size_t bar = it.find('_');
    const std::string base = it.substr(0, bar);
    int inResidue = residue;
    if (bar != std::string::npos) {
      const std::string rest = it.substr(bar + 1);
      int n = 0;
      if (!rest.empty() && rest[0] == '$') {
        // a symmetry equivalent of the atom of the line's residue
      } else if (ResidueNumber(rest, n)) {
        inResidue = n;
      } else if (rest == "+" || rest == "-") {
        inResidue = residue + (rest == "+" ? 1 : -1);
      } else {
        continue; // a class of residues ("C1_BEN", "C1_*")
      }
    }
    if (inResidue != 0 || !names.count(ShelxAtomName(base)))
      return true;
  }
  return false;
}

bool Rebuilt(const std::string &line) {
  static const char *keys[] = {"TITL", "CELL", "ZERR", "LATT", "SYMM", "SFAC", "UNIT", "REM "};
  const std::string k = UpperAscii(std::string_view(line).substr(0, 4));
  for (const char *key : keys)
    if (k == key)
      return true;
  return false;
}

// A DISP line gives f' and f'' of one element at one wavelength: stale for an element the SFAC
// line lacks, or when the wavelength changed.
bool StaleDisp(const Workspace &ws, const std::string &line, bool otherWavelength) {
  if (UpperAscii(std::string_view(line).substr(0, 4)) != "DISP")
    return false;
  if (otherWavelength)
    return true;
  const auto items = SplitCommandTokens(Uncommented(line));
  if (items.size() < 2)
    return false;
  const std::string element = UpperAscii(items[1].substr(items[1][0] == '$' ? 1 : 0));
  for (int k = 1; k <= ws.SfacCount; ++k)
    if (UpperAscii(ws.SfacSymbols[static_cast<size_t>(k)]) == element)
      return false;
  return true;
}

} // namespace

bool OtherWavelength(double previous, double now) {
  // Written to a different number of decimals, one line of radiation is still the same.
  return std::fabs(previous - now) > 1e-4;
}

std::vector<std::string> RemStaleHeaderLines(Workspace &ws, double previousWavelength) {
  const bool otherWavelength = OtherWavelength(previousWavelength, ws.Cell.Wavelength);
  std::vector<std::string> made;
  InsDocument &doc = ws.Doc;
  const int n = std::min(doc.HeaderCount, static_cast<int>(doc.HeaderLines.size()));
  const auto names = AtomNames(ws);
  int residue = 0;
  for (int r = 1; r < n;) {
    std::string &line = doc.HeaderLines[static_cast<size_t>(r)];
    int end = r + 1;
    while (end < n && CarriesOnToNextRow(doc.HeaderLines[static_cast<size_t>(end - 1)]) &&
           IsContinuationRow(doc.HeaderLines[static_cast<size_t>(end)]))
      ++end;
    if (line.empty() || IsContinuationRow(line) || Rebuilt(line)) {
      r = end;
      continue;
    }
    if (IsResiLine(line))
      residue = ResidueNumberOf(line);
    bool stale = LineRefersToFreeVariable(line) || StaleDisp(ws, line, otherWavelength);
    int scope = residue;
    size_t first = 1;
    if (!stale && IsRenamingKeywordLine(line) &&
        KeywordScope(SplitCommandTokens(Uncommented(line)), scope, first))
      for (int k = r; k < end && !stale; ++k)
        stale = NamesLackingAtom(
            SplitCommandTokens(Uncommented(doc.HeaderLines[static_cast<size_t>(k)])),
            k == r ? first : 0, scope, names);
    if (stale) {
      made.push_back(common::TrimControl(line));
      for (int k = r; k < end; ++k)
        doc.HeaderLines[static_cast<size_t>(k)] = "REM " + doc.HeaderLines[static_cast<size_t>(k)];
    }
    r = end;
  }
  if (!made.empty())
    DeriveHeaderRows(doc);
  return made;
}

} // namespace orva
