/*
 * Finds the atoms that names in held instruction lines stand for. InstructionNames lists the atoms
 * in the order the atom list writes them, each H atom after the atom it follows, with its
 * upper-cased label, residue number and class; byLabel_ maps a label to its positions, kept in
 * ascending order so front() is the earliest in the file. Resolve turns one name, with an optional
 * "_" suffix, into positions, and ListedAtoms does so for a line's items, ranges included.
 * ForEachInstruction walks held lines, follows RESI numbers and joins continuation rows, and
 * LinesNaming uses both to pick the instructions that name given atoms.
 */
#include "orva/shelx/instruction_names.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/label_renaming.h"

#include <algorithm>

namespace orva {
namespace {

using common::UpperAscii;

size_t U(int i) {
  return static_cast<size_t>(i);
}

const std::string &LabelOf(const Workspace &ws, int kind, int i) {
  return kind == Hydrogen ? ws.HLabels[U(i)] : ws.AtomLabels[U(i)];
}

// The H atoms written after each non-H atom: [0] ahead of all, [n + 1] at the end.
std::vector<std::vector<int>> HAtomsAfter(const Workspace &ws) {
  // Slot 0 holds H atoms whose anchor is -1 and slot a holds those anchored on atom a in 1..n;
  // anchor 0, out of range or missing goes to slot n + 1. With n = 3, anchor 2 goes to after[2]
  // and anchor 0 to after[4].
  const int n = ws.AsymAtomCount, nh = ws.AsymHCount;
  std::vector<std::vector<int>> after(U(n) + 2);
  for (int h = 1; h <= nh; ++h) {
    const int a = U(h) < ws.HAnchor.size() ? ws.HAnchor[U(h)] : 0;
    after[a == -1 ? 0 : (a >= 1 && a <= n ? U(a) : U(n) + 1)].push_back(h);
  }
  return after;
}

// The atoms in file order, as (kind, index).
std::vector<AtomRef> FileOrder(const Workspace &ws) {
  const int n = ws.AsymAtomCount;
  const auto after = HAtomsAfter(ws);
  std::vector<AtomRef> order;
  // Slots 0 and n + 1 have no non-H atom of their own, only the H atoms placed there.
  for (int i = 0; i <= n + 1; ++i) {
    if (i >= 1 && i <= n)
      order.push_back({NonH, i});
    for (int h : after[U(i)])
      order.push_back({Hydrogen, h});
  }
  return order;
}

} // namespace

bool IsResiLine(std::string_view line) {
  return UpperAscii(line.substr(0, 4)) == "RESI";
}

// The result stays 0 when ParseResi leaves the number untouched.
int ResidueNumberOf(std::string_view line) {
  std::string cls, chain;
  int number = 0;
  ParseResi(InstructionItems(line), cls, number, chain);
  return number;
}

// A suffix after the first "_" that reads as an integer sets the residue, any other text sets the
// class, and an empty one gives "*", every class. "DFIX_3" gives residue 3, "DFIX_ABC" class
// "ABC", "DFIX_" class "*"; with no "_" the residue from the RESI context stands.
LineScope ScopeOf(std::string_view keyword, int residue) {
  LineScope s{residue, ""};
  const size_t bar = keyword.find('_');
  if (bar == std::string_view::npos)
    return s;
  const std::string rest = UpperAscii(keyword.substr(bar + 1));
  int n = 0;
  if (!rest.empty() && common::TryParseInt(rest, n))
    s.residue = n;
  else
    s.cls = rest.empty() ? "*" : rest;
  return s;
}

bool IsRangeSign(std::string_view item) {
  return item == ">" || item == "<";
}

// Anything that parses as a number is not a name, so "1.54" is a value while "C1" is a name.
bool IsAtomName(std::string_view item) {
  double v;
  if (item.empty() || IsRangeSign(item) || item == "=" || item[0] == '$')
    return false;
  return !common::TryParseDouble(item, v);
}

// Once a token starting with "!" appears, the rest of that row is comment; the next row starts
// outside the comment again. "=" tokens are dropped.
InstructionText ReadInstructionText(const std::vector<std::string> &rows) {
  InstructionText t;
  for (const auto &r : rows) {
    bool inComment = false;
    for (auto &it : SplitCommandTokens(r)) {
      inComment = inComment || it[0] == '!';
      if (inComment)
        t.comment.push_back(it);
      else if (it != "=")
        t.items.push_back(it);
    }
  }
  return t;
}

// Skips the numbers after the keyword: "DFIX 1.54 0.02 C1 C2" gives 3. For RTAB the first
// name-like item is the table's code, so "RTAB Tors C1 C2 C3 C4" gives 2.
size_t FirstListItem(const std::vector<std::string> &items) {
  size_t first = 1;
  while (first < items.size() && !IsAtomName(items[first]))
    ++first;
  if (!items.empty() && UpperAscii(std::string_view(items[0]).substr(0, 4)) == "RTAB" &&
      first < items.size())
    ++first; // the code name of the table
  return first;
}

// Only MPLA and ANIS with a non-negative integer second item give a count: "ANIS 4" gives 4, "ANIS
// C1" gives -1.
int LeadingCount(const std::vector<std::string> &items) {
  if (items.size() < 2)
    return -1;
  const std::string key = UpperAscii(std::string_view(items[0]).substr(0, 4));
  int n = 0;
  if ((key != "MPLA" && key != "ANIS") || !common::TryParseInt(items[1], n) || n < 0)
    return -1;
  return n;
}

// Entries start at -1, so index 0 and any atom left out of the file order have no position; an
// atom's position is its index in atoms_. Residue 0 and class "" fill in where the residue arrays
// are short.
InstructionNames::InstructionNames(const Workspace &ws) {
  position_[NonH].assign(U(ws.AsymAtomCount) + 1, -1);
  position_[Hydrogen].assign(U(ws.AsymHCount) + 1, -1);
  for (const AtomRef &r : FileOrder(ws)) {
    const int i = r.index;
    position_[U(r.kind)][U(i)] = static_cast<int>(atoms_.size());
    const auto &numbers = r.kind == NonH ? ws.AtomResiNumber : ws.HResiNumber;
    const auto &classes = r.kind == NonH ? ws.AtomResiClass : ws.HResiClass;
    Atom a;
    a.ref = r;
    a.label = common::TrimControl(LabelOf(ws, r.kind, i));
    a.key = UpperAscii(a.label);
    a.residue = U(i) < numbers.size() ? numbers[U(i)] : 0;
    a.cls = U(i) < classes.size() ? UpperAscii(common::TrimControl(classes[U(i)])) : "";
    byLabel_[a.key].push_back(static_cast<int>(atoms_.size()));
    atoms_.push_back(std::move(a));
  }
}

int InstructionNames::PositionOf(AtomRef a) const {
  if (a.kind < NonH || a.kind > Hydrogen || a.index < 0 ||
      U(a.index) >= position_[U(a.kind)].size())
    return -1;
  return position_[U(a.kind)][U(a.index)];
}

// Kind 0 means the start of the list (0); a negative kind or an atom without a position means the
// end (atoms_.size()).
int InstructionNames::PlaceOf(int kind, int i) const {
  if (kind == 0)
    return 0;
  const int p = kind < 0 ? -1 : PositionOf({kind, i});
  return p < 0 ? static_cast<int>(atoms_.size()) : p;
}

// Inserting at upper_bound keeps the new label's list sorted; the old key may be left with an
// empty list, which Resolve treats as unknown.
void InstructionNames::Relabel(int position, const std::string &label) {
  Atom &a = atoms_[U(position)];
  auto &from = byLabel_[a.key];
  from.erase(std::remove(from.begin(), from.end(), position), from.end());
  a.label = common::TrimControl(label);
  a.key = UpperAscii(a.label);
  auto &to = byLabel_[a.key];
  to.insert(std::upper_bound(to.begin(), to.end(), position), position);
}

// Distinct residue numbers in order of first appearance; "*" takes every atom's residue.
std::vector<int> InstructionNames::ResiduesOfClass(const std::string &cls) const {
  std::vector<int> out;
  for (const Atom &a : atoms_)
    if ((cls == "*" || a.cls == cls) && std::find(out.begin(), out.end(), a.residue) == out.end())
      out.push_back(a.residue);
  return out;
}

// The label before the first "_" is looked up case-insensitively. No suffix (or a "$" one) takes
// the line's scope, falling back to residue 0 when a non-default scope finds nothing; "+" or "-"
// take the next or previous residue, so "C1_+" in residue 3 means C1 of residue 4; an integer
// names a residue and other text a class. When nothing matches, every atom with the label is
// returned rather than none.
std::vector<int> InstructionNames::Resolve(std::string_view name, const LineScope &scope) const {
  const size_t bar = name.find('_');
  auto it = byLabel_.find(UpperAscii(name.substr(0, bar)));
  if (it == byLabel_.end() || it->second.empty())
    return {};
  const std::vector<int> &all = it->second;
  auto where = [&](auto keep) {
    std::vector<int> out;
    for (int p : all)
      if (keep(atoms_[U(p)]))
        out.push_back(p);
    return out;
  };
  auto inClass = [&](const std::string &cls) {
    return where([&](const Atom &a) { return cls == "*" || a.cls == cls; });
  };
  auto inResidue = [&](int r) { return where([&](const Atom &a) { return a.residue == r; }); };
  std::string rest = bar == std::string_view::npos
                         ? std::string()
                         : UpperAscii(name.substr(bar + 1, name.find('_', bar + 1) - bar - 1));
  if (!rest.empty() && rest[0] == '$')
    rest.clear(); // a symmetry equivalent of the atom the plain name means
  std::vector<int> found;
  int n = 0;
  if (rest.empty()) {
    found = scope.cls.empty() ? inResidue(scope.residue) : inClass(scope.cls);
    if (found.empty() && (scope.residue != 0 || !scope.cls.empty()))
      found = inResidue(0);
  } else if (rest == "+" || rest == "-") {
    const int step = rest == "+" ? 1 : -1;
    const std::vector<int> from =
        scope.cls.empty() ? std::vector<int>{scope.residue} : ResiduesOfClass(scope.cls);
    found = where([&](const Atom &a) {
      return std::find(from.begin(), from.end(), a.residue - step) != from.end();
    });
  } else if (common::TryParseInt(rest, n)) {
    found = inResidue(n);
  } else {
    found = inClass(rest);
  }
  return found.empty() ? all : found;
}

// Inclusive in either direction, keeping both ends and every non-H atom between: from 2 to 6 with
// an H atom at 3 gives 2, 4, 5, 6.
std::vector<int> InstructionNames::Covered(int a, int b) const {
  std::vector<int> out;
  const int step = b >= a ? 1 : -1;
  for (int p = a; p != b + step; p += step)
    if (p == a || p == b || !atoms_[U(p)].hydrogen())
      out.push_back(p);
  return out;
}

std::vector<int> InstructionNames::ListedAtoms(const std::vector<std::string> &items, size_t first,
                                               const LineScope &scope) const {
  std::vector<int> out;
  for (size_t j = first; j < items.size(); ++j) {
    // A range "A > B" or "A < B" covers the first match of each end and uses three items; an end
    // that resolves to nothing adds nothing.
    if (j + 2 < items.size() && IsRangeSign(items[j + 1])) {
      const std::vector<int> a = Resolve(items[j], scope), b = Resolve(items[j + 2], scope);
      if (!a.empty() && !b.empty())
        for (int p : Covered(a.front(), b.front()))
          out.push_back(p);
      j += 2;
      continue;
    }
    if (!IsAtomName(items[j]))
      continue;
    if (const std::vector<int> a = Resolve(items[j], scope); !a.empty())
      out.push_back(a.front());
  }
  return out;
}

// At most n positions from place, clamped to 0 and to the list's end: place 5, n 3 and seven atoms
// give 5, 6.
std::vector<int> InstructionNames::Following(int place, int n) const {
  std::vector<int> out;
  for (int p = std::max(place, 0);
       p < static_cast<int>(atoms_.size()) && static_cast<int>(out.size()) < n; ++p)
    out.push_back(p);
  return out;
}

// One block per atom, in file order, then {-1, 0} for the lines after the last atom.
std::vector<KeptBlock> KeptBlocksInFileOrder(const Workspace &ws) {
  std::vector<KeptBlock> out;
  for (const AtomRef &r : FileOrder(ws))
    out.push_back({r.kind, r.index});
  out.push_back({-1, 0});
  return out;
}

// A negative kind means the tail lines; an index past LinesBefore gives nullptr.
std::vector<std::string> *KeptLinesOf(Workspace &ws, const KeptBlock &b) {
  if (b.kind < 0)
    return &ws.AtomListTail;
  auto &blocks = ws.LinesBefore[U(b.kind)];
  return U(b.index) < blocks.size() ? &blocks[U(b.index)] : nullptr;
}

const std::vector<std::string> *KeptLinesOf(const Workspace &ws, const KeptBlock &b) {
  return KeptLinesOf(const_cast<Workspace &>(ws), b);
}

// residue is a reference, so a RESI seen in one call carries into the next. An instruction runs on
// while the row before carries on and the next row is a continuation; f gets the first row, the
// row count and the residue in force.
void ForEachInstruction(const std::vector<std::string> &lines, size_t firstRow, int &residue,
                        const std::function<void(size_t, size_t, int)> &f) {
  for (size_t r = firstRow; r < lines.size();) {
    if (!IsRenamingKeywordLine(lines[r])) {
      if (IsResiLine(lines[r]))
        residue = ResidueNumberOf(lines[r]);
      ++r;
      continue;
    }
    size_t end = r + 1;
    while (end < lines.size() && CarriesOnToNextRow(lines[end - 1]) && IsContinuationRow(lines[end]))
      ++end;
    f(r, end - r, residue);
    r = end;
  }
}

// Atoms without a position are dropped, and nothing is scanned when none remain.
std::vector<std::string> LinesNaming(const Workspace &ws, const std::vector<AtomRef> &atoms) {
  std::vector<std::string> out;
  const InstructionNames names(ws);
  std::vector<int> wanted;
  for (const AtomRef &a : atoms)
    if (const int p = names.PositionOf(a); p >= 0)
      wanted.push_back(p);
  if (wanted.empty())
    return out;
  int residue = 0;
  auto scan = [&](const std::vector<std::string> &lines, size_t from) {
    ForEachInstruction(lines, from, residue, [&](size_t r, size_t n, int in) {
      const std::vector<std::string> rows(lines.begin() + static_cast<long>(r),
                                          lines.begin() + static_cast<long>(r + n));
      const std::vector<std::string> items = ReadInstructionText(rows).items;
      const LineScope scope = ScopeOf(items[0], in);
      for (size_t j = FirstListItem(items); j < items.size(); ++j) {
        if (!IsAtomName(items[j]))
          continue;
        const std::vector<int> meant = names.Resolve(items[j], scope);
        if (std::any_of(meant.begin(), meant.end(), [&](int p) {
              return std::find(wanted.begin(), wanted.end(), p) != wanted.end();
            })) {
          // Only the instruction's first row is recorded, once; returning ends the scan of this
          // instruction.
          out.push_back(common::TrimControl(lines[r]));
          return;
        }
      }
    });
  };
  const auto &h = ws.Doc.HeaderLines;
  // Header rows from 1 up to HeaderCount, clamped to 0 and the header's size; residue then carries
  // on into the kept blocks.
  scan({h.begin(), h.begin() + static_cast<long>(
                                   std::min<size_t>(h.size(), U(std::max(ws.Doc.HeaderCount, 0))))},
       1);
  for (const KeptBlock &b : KeptBlocksInFileOrder(ws))
    if (const auto *lines = KeptLinesOf(ws, b))
      scan(*lines, 0);
  return out;
}

} // namespace orva
