/*
 * Runs two read-only checks over the asymmetric unit of a workspace: labels repeated within one
 * residue, and anisotropic non-H atoms whose displacement matrix fails the positive-definite test.
 * Each check returns its findings, and the matching message function turns their count into the
 * text shown, empty for zero.
 */
#include "orva/shelx/model_checks.h"

#include "common/text_file.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace orva {

std::vector<std::string> DuplicateLabels(const Workspace &ws) {
  std::vector<std::string> rows;
  // SHELXL tells atoms apart by label and residue: the same label in two residues is fine.
  // Sorted by residue and label, equal atoms stand together; each pair i < j still gives one
  // row, listed in the order of i and then j.
  auto scan = [&](const Table<std::string> &labels, const Table<int> &residues,
                  const Table<std::string> &chains, int count) {
    struct Atom {
      int residue;
      std::string_view chain;
      std::string label;
      int index;
    };
    std::vector<Atom> atoms;
    atoms.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 1; i <= count; ++i) {
      size_t k = static_cast<size_t>(i);
      // A residue table shorter than the labels gives residue 0 for the remaining atoms.
      const int residue = k < residues.size() ? residues[k] : 0;
      // The chain counts only for atoms in a residue; the view points into the chain table, which
      // outlives the scan.
      std::string_view chain = residue != 0 && k < chains.size() ? chains[k] : std::string_view();
      atoms.push_back({residue, chain, common::UpperAscii(common::TrimControl(labels[k])), i});
    }
    // Index as the last key keeps the atoms of one group in index order and makes the sort
    // deterministic.
    auto key = [](const Atom &a) { return std::tie(a.residue, a.chain, a.label, a.index); };
    std::sort(atoms.begin(), atoms.end(),
              [&](const Atom &a, const Atom &b) { return key(a) < key(b); });
    // later[i] is the number of equal atoms after atom i in its group: for a group at indices 2, 5
    // and 9 it is 2, 1 and 0, giving three rows, one per pair.
    std::vector<int> later(static_cast<size_t>(std::max(count, 0)) + 1, 0);
    for (size_t g = 0; g < atoms.size();) {
      size_t e = g + 1;
      while (e < atoms.size() && atoms[e].residue == atoms[g].residue &&
             atoms[e].chain == atoms[g].chain && atoms[e].label == atoms[g].label)
        ++e;
      for (size_t t = g; t < e; ++t)
        later[static_cast<size_t>(atoms[t].index)] = static_cast<int>(e - t - 1);
      g = e;
    }
    std::vector<const std::string *> byIndex(later.size(), nullptr);
    for (const Atom &a : atoms)
      byIndex[static_cast<size_t>(a.index)] = &a.label;
    for (size_t i = 1; i < later.size(); ++i)
      for (int n = 0; n < later[i]; ++n)
        rows.push_back(*byIndex[i]);
  };
  scan(ws.AtomLabels, ws.AtomResiNumber, ws.AtomResiChain, ws.AsymAtomCount);
  // H atoms are scanned apart from non-H atoms, and their rows follow all non-H rows.
  scan(ws.HLabels, ws.HResiNumber, ws.HResiChain, ws.AsymHCount);
  return rows;
}

std::string DuplicateMessage(int pairs) {
  if (pairs <= 0)
    return "";
  return std::to_string(pairs) + " duplicated atom labels exist!  Check them by F10!";
}

std::vector<NonPositiveAtom> NonPositiveAtoms(const Workspace &ws) {
  std::vector<NonPositiveAtom> out;
  for (int i = 1; i <= ws.AsymAtomCount; ++i) {
    size_t k = static_cast<size_t>(i);
    if (ws.AtomAniso[k] != 1)
      continue;
    double u11 = ws.AtomU11[k], u22 = ws.AtomU22[k], u33 = ws.AtomU33[k];
    double u23 = ws.AtomU23[k], u13 = ws.AtomU13[k], u12 = ws.AtomU12[k];
    // d2 is the leading 2x2 minor and d3 the determinant of the symmetric matrix.
    double d2 = u11 * u22 - u12 * u12;
    double d3 =
        2 * u12 * u23 * u13 + u11 * u22 * u33 - u11 * u23 * u23 - u33 * u12 * u12 - u22 * u13 * u13;
    // All three leading minors: U11 alone must be positive too.
    if (!(u11 > 0) || !(d2 > 0) || !(d3 > 0))
      out.push_back({i, common::TrimControl(ws.AtomLabels[k])});
  }
  return out;
}

std::string NonPositiveMessage(int count) {
  if (count <= 0)
    return "";
  return "Warning!: " + std::to_string(count) +
         " Non-Positive Definite Atoms Exist!  Check them by F10!";
}

} // namespace orva
