#include "orva/shelx/model_checks.h"

#include "common/text_file.h"

namespace orva {

std::vector<std::string> DuplicateLabels(const Workspace &ws) {
  std::vector<std::string> rows;
  // SHELXL tells atoms apart by label and residue: the same label in two residues is fine.
  auto scan = [&](const Table<std::string> &labels, const Table<int> &residues, int count) {
    std::vector<std::string> up;
    std::vector<int> resi;
    for (int i = 1; i <= count; ++i) {
      size_t k = static_cast<size_t>(i);
      up.push_back(common::UpperAscii(common::TrimControl(labels[k])));
      resi.push_back(k < residues.size() ? residues[k] : 0);
    }
    for (size_t i = 0; i < up.size(); ++i)
      for (size_t j = i + 1; j < up.size(); ++j)
        if (resi[i] == resi[j] && up[i] == up[j])
          rows.push_back(up[i]);
  };
  scan(ws.AtomLabels, ws.AtomResiNumber, ws.AsymAtomCount);
  scan(ws.HLabels, ws.HResiNumber, ws.AsymHCount);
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
