/*
 * Checks a label before an atom takes it. Labels are trimmed, length-checked, and must be unique
 * among the non-H and H atoms of the same residue. LabelRefusal runs the checks in order: empty,
 * too long, then held by another atom. It returns the first message or "".
 */
#include "orva/editing/label_rules.h"

#include "common/text_file.h"
#include "orva/editing/atom_table.h"

namespace orva {

int ResidueOfAtom(const Workspace &ws, int kind, int i) {
  // Hydrogens read HResiNumber and every other kind reads AtomResiNumber. An index outside the
  // array gives residue 0, the same as an atom outside residues.
  const auto &numbers = kind == Hydrogen ? ws.HResiNumber : ws.AtomResiNumber;
  return i >= 0 && static_cast<size_t>(i) < numbers.size() ? numbers[static_cast<size_t>(i)] : 0;
}

bool LabelHeldInResidue(const Workspace &ws, int residue, const std::string &label, int kind,
                        int index) {
  const std::string want = common::UpperAscii(common::TrimControl(label));
  for (int k : {NonH, Hydrogen}) {
    const auto &labels = k == NonH ? ws.AtomLabels : ws.HLabels;
    const int n = k == NonH ? ws.AsymAtomCount : ws.AsymHCount;
    // The loop stops at the asymmetric count or the array size, whichever is smaller. Atom indices
    // start at 1, so index 0 excludes no atom.
    for (int i = 1; i <= n && static_cast<size_t>(i) < labels.size(); ++i)
      if (!(k == kind && i == index) && ResidueOfAtom(ws, k, i) == residue &&
          common::UpperAscii(common::TrimControl(labels[static_cast<size_t>(i)])) == want)
        return true;
  }
  return false;
}

std::string LongLabelRefusal(const std::string &label) {
  const std::string l = common::TrimControl(label);
  if (l.size() <= 4)
    return "";
  // Length is measured after trimming. "C12AB" has 5 characters and is refused, while "C12A"
  // passes.
  return "The label " + l + " is longer than the four characters SHELXL reads!";
}

std::string LabelRefusal(const Workspace &ws, int kind, int index, const std::string &label) {
  // An empty label is refused with the in-use message, not a separate one.
  if (common::TrimControl(label).empty())
    return kNameInUse;
  if (std::string tooLong = LongLabelRefusal(label); !tooLong.empty())
    return tooLong;
  if (LabelHeldInResidue(ws, ResidueOfAtom(ws, kind, index), label, kind, index))
    return kNameInUse;
  return "";
}

} // namespace orva
