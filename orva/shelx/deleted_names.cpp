#include "orva/shelx/deleted_names.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/instruction_names.h"
#include "orva/shelx/label_renaming.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace orva {
namespace {

using common::UpperAscii;

size_t U(int i) {
  return static_cast<size_t>(i);
}

// Whether a name of a line refers to atoms that go: none, only atoms that go, or atoms that
// go and atoms that stay (a name for several residues of which some keep the atom).
enum class Named { None, Going, Mixed };

// The atoms that go among what the names of the lines mean.
class Names {
public:
  Names(const Workspace &ws, const std::vector<GoingAtom> &going) : index_(ws) {
    const auto &atoms = index_.Atoms();
    going_.assign(atoms.size(), false);
    std::unordered_set<std::string> gone;
    for (const auto &g : going)
      if (const int p = index_.PositionOf({g.kind, g.index}); p >= 0) {
        going_[U(p)] = true;
        gone.insert(atoms[U(p)].key);
      }
    auto marked = [&](int kind, int i) {
      const auto &m = ws.DeleteMarks[U(kind)];
      return U(i) < m.size() && m[U(i)] == 1;
    };
    for (size_t p = 0; p < atoms.size(); ++p) {
      const auto &a = atoms[p];
      going_[p] = going_[p] || (gone.count(a.key) && marked(a.ref.kind, a.ref.index));
      anyGoing_ = anyGoing_ || going_[p];
    }
  }

  const InstructionNames &Index() const { return index_; }
  bool GoingAt(int p) const { return going_[U(p)]; }

  Named Refers(std::string_view name, const LineScope &scope) const {
    if (!anyGoing_)
      return Named::None;
    int going = 0, staying = 0;
    for (int p : index_.Resolve(name, scope))
      ++(going_[U(p)] ? going : staying);
    return going == 0 ? Named::None : staying == 0 ? Named::Going : Named::Mixed;
  }
  bool Goes(std::string_view name, const LineScope &scope) const {
    return Refers(name, scope) == Named::Going;
  }

  // The name that an end of the range from `end` toward `other` becomes: the nearest atom
  // that stays, walking toward the other end, that the name (with the end's suffix) still
  // finds in the line's scope; empty when none stays up to it. An H atom becomes an end only
  // when `hydrogen` allows it (the instruction leaves H atoms out).
  std::string MovedEnd(std::string_view end, std::string_view other, const LineScope &scope,
                       bool hydrogen) const {
    const std::vector<int> from = index_.Resolve(end, scope), to = index_.Resolve(other, scope);
    if (from.empty() || to.empty())
      return "";
    const auto &atoms = index_.Atoms();
    const int a = from.front(), b = to.front();
    const int step = b >= a ? 1 : -1;
    const std::string suffix(end.substr(std::min(end.size(), end.find('_'))));
    for (int p = a; p != b + step; p += step) {
      if (going_[U(p)] || (atoms[U(p)].hydrogen() && !hydrogen && p != b))
        continue;
      const std::string name = atoms[U(p)].label + suffix;
      const std::vector<int> found = index_.Resolve(name, scope);
      if (Refers(name, scope) == Named::None &&
          std::find(found.begin(), found.end(), p) != found.end())
        return name;
    }
    return "";
  }

  // The atoms of a range that stay.
  int Staying(const std::vector<int> &covered) const {
    int n = 0;
    for (int p : covered)
      n += !going_[U(p)];
    return n;
  }
  // The atoms a range from `from` to `to` covers in the line's scope.
  std::vector<int> Range(std::string_view from, std::string_view to, const LineScope &scope) const {
    const std::vector<int> a = index_.Resolve(from, scope), b = index_.Resolve(to, scope);
    return a.empty() || b.empty() ? std::vector<int>{} : index_.Covered(a.front(), b.front());
  }

  // Whether the pairs of a SAME line shift. For a class (or every residue) its list is read
  // in each residue: an atom that goes from any of them shifts the pairs of that residue.
  // Otherwise: an atom of its list that goes, a non-H atom that goes inside one of its ranges,
  // or one among the non-H atoms after the line that SHELXL pairs with the list in file order.
  bool SameShifts(const std::vector<std::string> &items, size_t first, const LineScope &scope,
                  int place) const {
    if (!anyGoing_)
      return false;
    if (!scope.cls.empty()) {
      for (int r : index_.ResiduesOfClass(scope.cls))
        for (int p : index_.ListedAtoms(items, first, {r, ""}))
          if (going_[U(p)])
            return true;
      return false;
    }
    int count = 0;
    for (size_t j = first; j < items.size(); ++j) {
      const std::string &it = items[j];
      if (j + 2 < items.size() && IsRangeSign(items[j + 1])) {
        if (Goes(it, scope) || Goes(items[j + 2], scope))
          return true;
        for (int p : Range(it, items[j + 2], scope)) {
          if (going_[U(p)])
            return true;
          ++count;
        }
        j += 2;
        continue;
      }
      if (!IsAtomName(it))
        continue;
      if (Refers(it, scope) != Named::None)
        return true;
      ++count;
    }
    const auto &atoms = index_.Atoms();
    for (size_t p = U(place); p < atoms.size() && count > 0; ++p) {
      if (atoms[p].hydrogen())
        continue;
      if (going_[p])
        return true;
      --count;
    }
    return false;
  }

private:
  InstructionNames index_;
  std::vector<bool> going_; // by place in file order
  bool anyGoing_ = false;
};

struct Edited {
  bool names = false;   // the instruction names an atom that goes
  bool mixed = false;   // it names atoms that go and stay under one name: kept as it stands
  bool removed = false; // the whole instruction goes
  std::vector<std::string> rows;
};

// The fewest atoms an instruction needs: with fewer it means something else or nothing.
int AtomsNeeded(const std::string &key, bool pairs) {
  if (key == "SADI")
    return 4;
  if (pairs)
    return 2;
  if (key == "FLAT" || key == "CONF")
    return 4;
  if (key == "MPLA")
    return 3;
  if (key == "EADP" || key == "EXYZ" || key == "SAME")
    return 2;
  return 1;
}

// Restraints that leave H atoms out: a range of them may end on one.
bool LeavesHydrogenOut(const std::string &key) {
  return key == "DELU" || key == "SIMU" || key == "RIGU" || key == "ISOR";
}

// "ANIS n": the n atoms after the line, fewer by those that go.
Edited EditAnisCount(const InstructionText &t, int n, const Names &names, int place) {
  Edited e;
  int going = 0;
  for (int p : names.Index().Following(place, n))
    going += names.GoingAt(p);
  if (going == 0)
    return e;
  e.names = true;
  if (n - going < 1) {
    e.removed = true;
    return e;
  }
  std::vector<std::string> items = t.items;
  items[1] = std::to_string(n - going);
  items.insert(items.end(), t.comment.begin(), t.comment.end());
  e.rows = RebuildInstructionRows(items, "");
  return e;
}

// One instruction (its keyword row and continuation rows).
// `place`: where in file order the atoms after the instruction begin (InstructionNames::PlaceOf).
Edited EditInstruction(const std::vector<std::string> &rows, const Names &all, int residue,
                       int place) {
  Edited e;
  const InstructionText text = ReadInstructionText(rows);
  const std::vector<std::string> &items = text.items;
  const std::vector<std::string> &comment = text.comment;
  if (items.empty())
    return e;
  const std::string key = UpperAscii(std::string_view(items[0]).substr(0, 4));
  const LineScope scope = ScopeOf(items[0], residue);
  const size_t first = FirstListItem(items);
  if (key == "ANIS" && LeadingCount(items) >= 0 && first == items.size())
    return EditAnisCount(text, LeadingCount(items), all, place);
  const int count = key == "MPLA" ? LeadingCount(items) : -1;
  bool rangeLoses = false; // a range covers an atom that goes
  for (size_t j = first; j < items.size(); ++j) {
    if (j + 2 < items.size() && IsRangeSign(items[j + 1]))
      for (int p : all.Range(items[j], items[j + 2], scope))
        rangeLoses = rangeLoses || all.GoingAt(p);
    if (!IsAtomName(items[j]))
      continue;
    const Named n = all.Refers(items[j], scope);
    e.names = e.names || n == Named::Going;
    e.mixed = e.mixed || n == Named::Mixed;
  }
  if (key == "SAME" && all.SameShifts(items, first, scope, place)) {
    // SAME pairs its list with the atoms after it in file order: any gap shifts every pair,
    // and no range end may move onto another atom.
    e.names = e.removed = true;
    e.mixed = false;
    return e;
  }
  if (!e.names && !rangeLoses)
    return e;
  if (e.names && key == "RTAB") {
    // Its atoms define one distance, angle or torsion: one less would be another quantity.
    e.removed = true;
    return e;
  }
  if (e.names && (key == "SAME" || key == "HTAB" || key == "NCSY")) {
    // Lists of corresponding atoms (or one donor and acceptor): a gap shifts every pair.
    bool listed = false;
    for (size_t j = first; j < items.size(); ++j) {
      const bool range = (j > first && IsRangeSign(items[j - 1])) ||
                         (j + 1 < items.size() && IsRangeSign(items[j + 1]));
      listed = listed || (IsAtomName(items[j]) && all.Goes(items[j], scope) && !range);
    }
    if (listed || key == "HTAB") {
      e.removed = true;
      return e;
    }
  }
  std::vector<std::string> head(items.begin(), items.begin() + static_cast<long>(first));
  std::vector<std::string> kept;
  const bool pairs =
      key == "DFIX" || key == "DANG" || key == "SADI" || key == "BIND" || key == "FREE";
  // The atoms left; of MPLA's first `count` (its plane atoms), those that go.
  int atoms = 0, countLost = 0;
  if (pairs) {
    std::vector<std::string> rest(items.begin() + static_cast<long>(first), items.end());
    for (size_t j = 0; j + 1 < rest.size(); j += 2) {
      if (all.Goes(rest[j], scope) || all.Goes(rest[j + 1], scope))
        continue;
      kept.push_back(rest[j]);
      kept.push_back(rest[j + 1]);
      atoms += 2;
    }
    if (rest.size() % 2 == 1)
      kept.push_back(rest.back()); // an odd name, as it stood
  } else {
    int before = 0; // atoms of the list as it was
    auto pass = [&](bool goes) {
      countLost += goes && before < count;
      ++before;
    };
    for (size_t j = first; j < items.size(); ++j) {
      const std::string &it = items[j];
      if (j + 2 < items.size() && IsRangeSign(items[j + 1])) {
        // A range: each end that goes moves inward to the nearest atom that stays.
        const std::vector<int> covered = all.Range(it, items[j + 2], scope);
        for (int p : covered)
          pass(all.GoingAt(p));
        std::string from = it, to = items[j + 2];
        const bool hydrogen = LeavesHydrogenOut(key);
        if (all.Goes(from, scope))
          from = all.MovedEnd(from, to, scope, hydrogen);
        if (all.Goes(to, scope))
          to = from.empty() ? "" : all.MovedEnd(to, from, scope, hydrogen);
        if (!from.empty() && !to.empty()) {
          kept.insert(kept.end(), {from, items[j + 1], to});
          atoms += all.Staying(all.Range(from, to, scope));
        }
        j += 2;
        continue;
      }
      if (IsAtomName(it)) {
        const bool goes = all.Goes(it, scope);
        pass(goes);
        if (goes)
          continue;
        kept.push_back(it);
        ++atoms;
        continue;
      }
      kept.push_back(it);
    }
  }
  const int needed = AtomsNeeded(key, pairs);
  const int left = count >= 0 ? count - countLost : atoms;
  if (atoms < needed || left < needed) {
    e.names = e.removed = true;
    return e;
  }
  if (!e.names)
    return e; // the ranges still cover enough atoms: the line stands as it is
  if (count >= 0)
    head[1] = std::to_string(left);
  head.insert(head.end(), kept.begin(), kept.end());
  head.insert(head.end(), comment.begin(), comment.end());
  e.rows = RebuildInstructionRows(head, "");
  return e;
}

// Walks the instructions of `lines` (from row `firstRow`), following the RESI lines in
// `residue`: calls `f(first, count, edited)` for each that names an atom that goes.
template <class F>
void ForEachNaming(const std::vector<std::string> &lines, size_t firstRow, const Names &names,
                   int &residue, int place, F f) {
  ForEachInstruction(lines, firstRow, residue, [&](size_t r, size_t n, int in) {
    std::vector<std::string> rows(lines.begin() + static_cast<long>(r),
                                  lines.begin() + static_cast<long>(r + n));
    Edited e = EditInstruction(rows, names, in, place);
    if (e.names || e.mixed)
      f(r, n, e);
  });
}

std::vector<std::string> HeaderOf(const Workspace &ws) {
  const auto &h = ws.Doc.HeaderLines;
  return {h.begin(), h.begin() + static_cast<long>(std::min<size_t>(
                                     h.size(), U(std::max(ws.Doc.HeaderCount, 0))))};
}

std::string Joined(const std::vector<std::string> &lines) {
  std::string s;
  for (const auto &l : lines)
    s += "\n" + common::TrimControl(l);
  return s;
}

} // namespace

std::vector<GoingAtom> MarkedAtoms(const Workspace &ws) {
  std::vector<GoingAtom> out;
  for (int kind : {NonH, Hydrogen}) {
    const int count = kind == NonH ? ws.AsymAtomCount : ws.AsymHCount;
    const auto &m = ws.DeleteMarks[U(kind)];
    for (int i = 1; i <= count && U(i) < m.size(); ++i)
      if (m[U(i)] == 1)
        out.push_back({kind, i});
  }
  return out;
}

std::vector<std::string> LinesNamingAtoms(const Workspace &ws, const std::vector<GoingAtom> &going,
                                          std::vector<std::string> *classWide) {
  std::vector<std::string> out;
  if (going.empty())
    return out;
  const Names names(ws, going);
  int residue = 0;
  auto collect = [&](const std::vector<std::string> &lines, size_t from, int place) {
    ForEachNaming(lines, from, names, residue, place, [&](size_t r, size_t, const Edited &e) {
      if (e.names)
        out.push_back(common::TrimControl(lines[r]));
      if (e.mixed && classWide)
        classWide->push_back(common::TrimControl(lines[r]));
    });
  };
  collect(HeaderOf(ws), 1, names.Index().PlaceOf(0, 0));
  for (const KeptBlock &b : KeptBlocksInFileOrder(ws))
    if (const auto *lines = KeptLinesOf(ws, b))
      collect(*lines, 0, names.Index().PlaceOf(b.kind, b.index));
  return out;
}

NamesTakenOut TakeNamesOut(Workspace &ws, const std::vector<GoingAtom> &going) {
  NamesTakenOut out;
  if (going.empty())
    return out;
  const Names names(ws, going);
  int residue = 0;
  // The header first, on a copy, from the last instruction up so the rows ahead keep their
  // numbers; it alone can overflow.
  InsDocument doc = ws.Doc;
  struct Change {
    size_t row, count;
    Edited e;
  };
  std::vector<Change> changes;
  const std::vector<std::string> header = HeaderOf(ws);
  ForEachNaming(header, 1, names, residue, names.Index().PlaceOf(0, 0),
                [&](size_t r, size_t n, const Edited &e) {
                  changes.push_back({r, n, e});
                });
  for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
    if (!c->e.names)
      continue;
    for (size_t k = c->count; k-- > 1;)
      RemoveHeaderLine(doc, static_cast<int>(c->row + k));
    if (c->e.removed)
      RemoveHeaderLine(doc, static_cast<int>(c->row));
    else
      ReplaceHeaderLine(doc, ws.Limits.CmdMax, static_cast<int>(c->row), c->e.rows);
  }
  auto report = [&out](const std::string &was, const Edited &e) {
    if (e.removed)
      out.removed.push_back(common::TrimControl(was));
    else if (e.names)
      out.changed.push_back(common::TrimControl(e.rows[0]));
    if (e.mixed && !e.removed)
      out.classWide.push_back(common::TrimControl(e.names ? e.rows[0] : was));
  };
  for (const auto &c : changes)
    report(header[c.row], c.e);
  ws.Doc = std::move(doc);
  for (const KeptBlock &b : KeptBlocksInFileOrder(ws)) {
    std::vector<std::string> *kept = KeptLinesOf(ws, b);
    if (!kept)
      continue;
    std::vector<std::string> &lines = *kept;
    std::vector<std::string> result;
    size_t done = 0;
    bool edited = false;
    const int place = names.Index().PlaceOf(b.kind, b.index);
    ForEachNaming(lines, 0, names, residue, place, [&](size_t r, size_t n, const Edited &e) {
      report(lines[r], e);
      if (!e.names)
        return;
      result.insert(result.end(), lines.begin() + static_cast<long>(done),
                    lines.begin() + static_cast<long>(r));
      if (!e.removed)
        result.insert(result.end(), e.rows.begin(), e.rows.end());
      done = r + n;
      edited = true;
    });
    if (!edited)
      continue;
    result.insert(result.end(), lines.begin() + static_cast<long>(done), lines.end());
    lines = std::move(result);
  }
  return out;
}

std::string DeleteNamedLinesQuestion(const std::vector<std::string> &lines,
                                     const std::vector<std::string> &classWide,
                                     const std::string &note) {
  std::string q;
  if (!lines.empty())
    q = "These instruction lines name atoms that are to be deleted:" + Joined(lines) + "\n\n";
  if (!classWide.empty())
    q += "These instruction lines name the label of an atom to be deleted for several "
         "residues, of which some keep an atom of that label; they stay as they stand:" +
         Joined(classWide) + "\n\n";
  if (!note.empty())
    q += note + "\n\n";
  return q + (lines.empty() ? "Delete the atoms?  (No: nothing is deleted.)"
                            : "Take the deleted atoms out of these lines?  (No: nothing is "
                              "deleted.)");
}

std::string RemovedLinesMessage(const std::vector<std::string> &lines) {
  return "These instruction lines were left with too few atoms and were removed:" + Joined(lines);
}

std::string ClassWideKeptMessage(const std::vector<std::string> &lines) {
  return "These instruction lines name a deleted atom's label for several residues, of which "
         "some keep an atom of that label; they were kept as they stand and should be "
         "checked:" +
         Joined(lines);
}

} // namespace orva
