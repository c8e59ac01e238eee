// What the names of an instruction line mean: the atoms of the asymmetric unit that its names,
// ranges and leading atom count stand for, read as SHELXL reads the line in its place in the
// file. Deleting, renaming and naming atoms all ask here.
#pragma once
#include "orva/model/workspace.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orva {

// An atom of the asymmetric unit: its kind (NonH or Hydrogen) and index.
struct AtomRef {
  int kind = NonH, index = 0;
};

// Where a line stands: the residue whose atoms its plain names mean (the RESI in force, or a
// "_n" on its keyword), or a class of residues ("SADI_BEN") or every residue ("SADI_*").
struct LineScope {
  int residue = 0;
  std::string cls; // upper case; "*" for every residue; empty for one residue
};

bool IsResiLine(std::string_view line);
// The number of a RESI line as the reader takes it: class and number in either order, a
// number may carry a chain ("A:12"); 0 when it has none.
int ResidueNumberOf(std::string_view resiLine);
// The scope of an instruction whose keyword item is `keyword`, standing in residue `residue`.
LineScope ScopeOf(std::string_view keyword, int residue);

// An item that names an atom: not a number, a range sign, "=" or a "$" code.
bool IsAtomName(std::string_view item);
bool IsRangeSign(std::string_view item);

// The items of one instruction (its keyword row and continuation rows) without the "=" that
// carry it on; the items of a "!" comment apart.
struct InstructionText {
  std::vector<std::string> items, comment;
};
InstructionText ReadInstructionText(const std::vector<std::string> &rows);
// The first item of an instruction's atom list: after its numbers (and RTAB's code name).
size_t FirstListItem(const std::vector<std::string> &items);
// The atom count that leads "MPLA n ..." and "ANIS n"; -1 when the line has none.
int LeadingCount(const std::vector<std::string> &items);

class InstructionNames {
public:
  struct Atom {
    AtomRef ref;
    std::string label, key; // trimmed as held; upper case
    std::string cls;        // upper case
    int residue = 0;
    bool hydrogen() const { return ref.kind == Hydrogen; }
  };

  // The atoms of `ws` in file order: H atoms written ahead of all, each non-H atom with the
  // H atoms written after it, then the H atoms written at the end.
  explicit InstructionNames(const Workspace &ws);

  const std::vector<Atom> &Atoms() const { return atoms_; }
  // The place in file order of an atom; -1 when it is not in the asymmetric unit.
  int PositionOf(AtomRef a) const;
  // The place of the first atom after lines kept before atom `i` of `kind` (kind 0: the header,
  // before every atom; -1: the tail, after all).
  int PlaceOf(int kind, int i) const;
  // Reads the names as if the atom at `position` held `label` (a rename reads them as they
  // were before).
  void Relabel(int position, const std::string &label);

  // The residues a class runs over ("*": every residue), each once, in the file order of their
  // first atom.
  std::vector<int> ResiduesOfClass(const std::string &cls) const;

  // The atoms (places in file order) `name` means in `scope`. A plain name means the atom of
  // the line's residue, or of every residue of its class; "C1_n" that of residue n; "_+" and
  // "_-" the next and the previous residue; "_$n" (a symmetry equivalent) the line's own;
  // "_CLASS" or "_*" the atoms of every such residue. A name that finds no atom so falls back
  // to residue 0 and then to every atom of its label.
  std::vector<int> Resolve(std::string_view name, const LineScope &scope) const;

  // The atoms a range from place `a` to place `b` covers, from `a` on: its ends and the non-H
  // atoms between them in file order.
  std::vector<int> Covered(int a, int b) const;
  // The atoms an atom list means in order, read in one residue (a scope of no class): a name
  // its first atom, a range the atoms it covers.
  std::vector<int> ListedAtoms(const std::vector<std::string> &items, size_t first,
                               const LineScope &scope) const;
  // The atoms "ANIS n" covers: the n atoms written after the line (`place` as PlaceOf gives).
  std::vector<int> Following(int place, int n) const;

private:
  std::vector<Atom> atoms_;
  std::array<std::vector<int>, 3> position_; // [kind][atom]: the atom's place in atoms_
  std::unordered_map<std::string, std::vector<int>> byLabel_; // in file order
};

// A block of lines kept in the atom list: the lines before atom `index` of `kind`, or (kind
// -1) the lines after the last atom.
struct KeptBlock {
  int kind = -1, index = 0;
};
// The kept blocks in the order the file has them (the order of InstructionNames).
std::vector<KeptBlock> KeptBlocksInFileOrder(const Workspace &ws);
std::vector<std::string> *KeptLinesOf(Workspace &ws, const KeptBlock &b);
const std::vector<std::string> *KeptLinesOf(const Workspace &ws, const KeptBlock &b);

// Calls `f(row, count, residue)` for every instruction of `lines` from row `firstRow` whose
// keyword names atoms (its keyword row and the continuation rows that carry it on), following
// the RESI lines in `residue`.
void ForEachInstruction(const std::vector<std::string> &lines, size_t firstRow, int &residue,
                        const std::function<void(size_t, size_t, int)> &f);

// The instruction lines of the header and the atom list with a name (or range end) that means
// one of `atoms`, each shown by its first row.
std::vector<std::string> LinesNaming(const Workspace &ws, const std::vector<AtomRef> &atoms);

} // namespace orva
