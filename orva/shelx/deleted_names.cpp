#include "orva/shelx/deleted_names.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/label_renaming.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace orva {
namespace {

using common::UpperAscii;

size_t U(int i) {
  return static_cast<size_t>(i);
}

const std::string &LabelOf(const Workspace &ws, int kind, int i) {
  return kind == Hydrogen ? ws.HLabels[U(i)] : ws.AtomLabels[U(i)];
}

// Where a line stands: the residue whose atoms its plain names mean (the RESI in force, or a
// "_n" on its keyword), or a class of residues ("SADI_BEN") or every residue ("SADI_*").
struct Scope {
  int residue = 0;
  std::string cls; // upper case; "*" for every residue
};

// The number of a RESI line as the reader takes it: class and number in either order, a
// number may carry a chain ("A:12"); 0 when it has none.
int ResidueNumber(const std::string &line) {
  const std::vector<std::string> items = SplitCommandTokens(Uncommented(line));
  int number = 0;
  for (size_t k = 1; k < items.size() && k <= 2; ++k) {
    std::string_view it = items[k];
    const size_t colon = it.find(':');
    int n = 0;
    if (common::TryParseInt(colon == std::string_view::npos ? it : it.substr(colon + 1), n))
      number = n;
  }
  return number;
}

bool IsResiLine(const std::string &line) {
  return UpperAscii(std::string_view(line).substr(0, 4)) == "RESI";
}

// The scope of an instruction whose keyword item is `keyword`, inside residue `current`.
Scope ScopeOf(const std::string &keyword, int current) {
  Scope s{current, ""};
  const size_t bar = keyword.find('_');
  if (bar == std::string::npos)
    return s;
  const std::string rest = UpperAscii(std::string_view(keyword).substr(bar + 1));
  int n = 0;
  if (!rest.empty() && common::TryParseInt(rest, n))
    s.residue = n;
  else
    s.cls = rest.empty() ? "*" : rest;
  return s;
}

// Whether a name of a line refers to atoms that go: none, only atoms that go, or atoms that
// go and atoms that stay (a name for several residues of which some keep the atom).
enum class Named { None, Going, Mixed };

// Who the names of the lines refer to, and the atoms in the order of the file for ranges.
// A plain name means the atom of the line's residue; "C1_n" that of residue n; "_$n" (a
// symmetry equivalent) the line's own; "_CLASS" or "_*" the atoms of every such residue. A
// name that finds no atom so falls back to residue 0 and then to every atom of its label,
// so that no reading SHELXL might give it can still name an atom after the delete.
class Names {
public:
  Names(const Workspace &ws, const std::vector<GoingAtom> &going) {
    std::unordered_set<std::string> gone;
    for (const auto &g : going)
      gone.insert(UpperAscii(common::TrimControl(LabelOf(ws, g.kind, g.index))));
    // Atoms in file order: H atoms ahead of all, each non-H atom with the H atoms after it,
    // then the H atoms written at the end.
    const int n = ws.AsymAtomCount, nh = ws.AsymHCount;
    std::vector<std::vector<int>> after(U(n) + 2);
    for (int h = 1; h <= nh; ++h) {
      const int a = U(h) < ws.HAnchor.size() ? ws.HAnchor[U(h)] : 0;
      after[a == -1 ? 0 : (a >= 1 && a <= n ? U(a) : U(n) + 1)].push_back(h);
    }
    std::vector<std::array<int, 2>> order;
    for (int i = 0; i <= n + 1; ++i) {
      if (i >= 1 && i <= n)
        order.push_back({NonH, i});
      for (int h : after[U(i)])
        order.push_back({Hydrogen, h});
    }
    auto marked = [&](int kind, int i) {
      const auto &m = ws.DeleteMarks[U(kind)];
      return U(i) < m.size() && m[U(i)] == 1;
    };
    std::vector<std::vector<bool>> listed(3);
    listed[NonH].assign(U(n) + 1, false);
    listed[Hydrogen].assign(U(nh) + 1, false);
    for (const auto &g : going)
      if (g.index >= 1 && U(g.index) < listed[U(g.kind)].size())
        listed[U(g.kind)][U(g.index)] = true;
    position_[NonH].assign(U(n) + 1, 0);
    position_[Hydrogen].assign(U(nh) + 1, 0);
    for (const auto &[kind, i] : order) {
      position_[U(kind)][U(i)] = static_cast<int>(atoms_.size());
      const std::string label = UpperAscii(common::TrimControl(LabelOf(ws, kind, i)));
      const auto &numbers = kind == NonH ? ws.AtomResiNumber : ws.HResiNumber;
      const auto &classes = kind == NonH ? ws.AtomResiClass : ws.HResiClass;
      Atom a;
      a.hydrogen = kind == Hydrogen;
      a.label = common::TrimControl(LabelOf(ws, kind, i));
      a.residue = U(i) < numbers.size() ? numbers[U(i)] : 0;
      a.cls = U(i) < classes.size() ? UpperAscii(common::TrimControl(classes[U(i)])) : "";
      a.going = listed[U(kind)][U(i)] || (gone.count(label) && marked(kind, i));
      anyGoing_ = anyGoing_ || a.going;
      byLabel_[label].push_back(static_cast<int>(atoms_.size()));
      atoms_.push_back(std::move(a));
    }
  }

  Named Refers(std::string_view name, const Scope &scope) const {
    if (!anyGoing_)
      return Named::None;
    int going = 0, staying = 0;
    for (int p : Resolve(name, scope))
      ++(atoms_[U(p)].going ? going : staying);
    return going == 0 ? Named::None : staying == 0 ? Named::Going : Named::Mixed;
  }
  bool Goes(std::string_view name, const Scope &scope) const {
    return Refers(name, scope) == Named::Going;
  }

  // The name that an end of the range from `end` toward `other` becomes: the nearest atom
  // that stays, walking toward the other end, that the name (with the end's suffix) still
  // finds in the line's scope; empty when none stays up to it.
  std::string MovedEnd(std::string_view end, std::string_view other, const Scope &scope) const {
    const std::vector<int> from = Resolve(end, scope), to = Resolve(other, scope);
    if (from.empty() || to.empty())
      return "";
    const int a = from.front(), b = to.front();
    const int step = b >= a ? 1 : -1;
    const std::string suffix(end.substr(std::min(end.size(), end.find('_'))));
    for (int p = a; p != b + step; p += step) {
      if (atoms_[U(p)].going)
        continue;
      const std::string name = atoms_[U(p)].label + suffix;
      const std::vector<int> found = Resolve(name, scope);
      if (Refers(name, scope) == Named::None &&
          std::find(found.begin(), found.end(), p) != found.end())
        return name;
    }
    return "";
  }

  // The place in file order of the first atom after a line kept before atom `i` of `kind`
  // (kind 0: the header, before every atom; -1: the tail, after all).
  int PlaceOf(int kind, int i) const {
    if (kind == 0)
      return 0;
    if (kind < 0 || U(i) >= position_[U(kind)].size())
      return static_cast<int>(atoms_.size());
    return position_[U(kind)][U(i)];
  }

  // Whether the pairs of a SAME line shift: an atom of its list that goes, a non-H atom that
  // goes inside one of its ranges, or one among the non-H atoms after the line that SHELXL
  // pairs with the list in file order.
  bool SameShifts(const std::vector<std::string> &items, size_t first, const Scope &scope,
                  int place) const {
    if (!anyGoing_)
      return false;
    int count = 0;
    for (size_t j = first; j < items.size(); ++j) {
      const std::string &it = items[j];
      if (j + 2 < items.size() && (items[j + 1] == ">" || items[j + 1] == "<")) {
        const std::vector<int> a = Resolve(it, scope), b = Resolve(items[j + 2], scope);
        if (Goes(it, scope) || Goes(items[j + 2], scope))
          return true;
        if (!a.empty() && !b.empty()) {
          const int lo = std::min(a.front(), b.front()), hi = std::max(a.front(), b.front());
          for (int p = lo; p <= hi; ++p) {
            if (atoms_[U(p)].hydrogen && p != lo && p != hi)
              continue;
            if (atoms_[U(p)].going)
              return true;
            ++count;
          }
        }
        j += 2;
        continue;
      }
      if (!IsListedAtom(it))
        continue;
      if (Refers(it, scope) != Named::None)
        return true;
      ++count;
    }
    for (size_t p = U(place); p < atoms_.size() && count > 0; ++p) {
      if (atoms_[p].hydrogen)
        continue;
      if (atoms_[p].going)
        return true;
      --count;
    }
    return false;
  }

private:
  static bool IsListedAtom(const std::string &item) {
    double v;
    return !item.empty() && item != ">" && item != "<" && item != "=" && item[0] != '$' &&
           !common::TryParseDouble(item, v);
  }

  struct Atom {
    std::string label, cls;
    int residue = 0;
    bool going = false, hydrogen = false;
  };
  std::vector<Atom> atoms_;
  std::array<std::vector<int>, 3> position_; // [kind][atom]: the atom's place in atoms_
  std::unordered_map<std::string, std::vector<int>> byLabel_; // in file order
  bool anyGoing_ = false;

  // The atoms (positions in file order) a name means in `scope`.
  std::vector<int> Resolve(std::string_view name, const Scope &scope) const {
    const size_t bar = name.find('_');
    auto it = byLabel_.find(UpperAscii(name.substr(0, bar)));
    if (it == byLabel_.end())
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
    } else if ((rest == "+" || rest == "-") && scope.cls.empty()) {
      found = inResidue(scope.residue + (rest == "+" ? 1 : -1));
    } else if (common::TryParseInt(rest, n)) {
      found = inResidue(n);
    } else if (rest != "+" && rest != "-") {
      found = inClass(rest);
    }
    return found.empty() ? all : found;
  }
};

// The names of one instruction, read in its scope.
struct ScopedNames {
  const Names &names;
  const Scope &scope;
  bool Goes(std::string_view name) const { return names.Goes(name, scope); }
  std::string MovedEnd(std::string_view end, std::string_view other) const {
    return names.MovedEnd(end, other, scope);
  }
};

bool IsAtomName(const std::string &item) {
  double v;
  if (item.empty() || item == ">" || item == "<" || item == "=" || item[0] == '$')
    return false;
  return !common::TryParseDouble(item, v);
}

struct Edited {
  bool names = false;   // the instruction names an atom that goes
  bool mixed = false;   // it names atoms that go and stay under one name: kept as it stands
  bool removed = false; // the whole instruction goes
  std::vector<std::string> rows;
};

// One instruction (its keyword row and continuation rows).
// `place`: where in file order the atoms after the instruction begin (Names::PlaceOf).
Edited EditInstruction(const std::vector<std::string> &rows, const Names &all, int residue,
                       int place) {
  Edited e;
  std::vector<std::string> items, comment;
  for (const auto &r : rows) {
    bool inComment = false;
    for (auto &it : SplitCommandTokens(r)) {
      inComment = inComment || it[0] == '!';
      if (inComment)
        comment.push_back(it);
      else if (it != "=")
        items.push_back(it);
    }
  }
  if (items.empty())
    return e;
  const std::string key = UpperAscii(std::string_view(items[0]).substr(0, 4));
  const Scope scope = ScopeOf(items[0], residue);
  const ScopedNames names{all, scope};
  size_t first = 1;
  while (first < items.size() && !IsAtomName(items[first]))
    ++first;
  if (key == "RTAB" && first < items.size())
    ++first; // the code name of the table
  for (size_t j = first; j < items.size(); ++j) {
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
  if (!e.names)
    return e;
  if (key == "RTAB") {
    // Its atoms define one distance, angle or torsion: one less would be another quantity.
    e.removed = true;
    return e;
  }
  if (key == "SAME" || key == "HTAB" || key == "NCSY") {
    // Lists of corresponding atoms (or one donor and acceptor): a gap shifts every pair.
    bool listed = false;
    for (size_t j = first; j < items.size(); ++j) {
      const bool range = (j > first && (items[j - 1] == ">" || items[j - 1] == "<")) ||
                         (j + 1 < items.size() && (items[j + 1] == ">" || items[j + 1] == "<"));
      listed = listed || (IsAtomName(items[j]) && names.Goes(items[j]) && !range);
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
  int atoms = 0;
  if (pairs) {
    std::vector<std::string> rest(items.begin() + static_cast<long>(first), items.end());
    for (size_t j = 0; j + 1 < rest.size(); j += 2) {
      if (names.Goes(rest[j]) || names.Goes(rest[j + 1]))
        continue;
      kept.push_back(rest[j]);
      kept.push_back(rest[j + 1]);
      atoms += 2;
    }
    if (rest.size() % 2 == 1)
      kept.push_back(rest.back()); // an odd name, as it stood
  } else {
    for (size_t j = first; j < items.size(); ++j) {
      const std::string &it = items[j];
      if (j + 2 < items.size() && (items[j + 1] == ">" || items[j + 1] == "<")) {
        // A range: each end that goes moves inward to the nearest atom that stays.
        std::string from = it, to = items[j + 2];
        if (names.Goes(from))
          from = names.MovedEnd(from, to);
        if (names.Goes(to))
          to = from.empty() ? "" : names.MovedEnd(to, from);
        if (!from.empty() && !to.empty()) {
          kept.insert(kept.end(), {from, items[j + 1], to});
          atoms += 2;
        }
        j += 2;
        continue;
      }
      if (IsAtomName(it) && names.Goes(it))
        continue;
      kept.push_back(it);
      if (IsAtomName(it))
        ++atoms;
    }
  }
  int needed = 1;
  if (key == "SADI")
    needed = 4;
  else if (pairs)
    needed = 2;
  else if (key == "FLAT" || key == "CONF" || key == "MPLA")
    needed = 4;
  else if (key == "EADP" || key == "EXYZ" || key == "SAME")
    needed = 2;
  if (atoms < needed) {
    e.removed = true;
    return e;
  }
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
  for (size_t r = firstRow; r < lines.size();) {
    size_t end = r + 1;
    if (IsRenamingKeywordLine(lines[r])) {
      while (end < lines.size() && CarriesOn(lines[end - 1]) && IsContinuationRow(lines[end]))
        ++end;
    } else {
      if (IsResiLine(lines[r]))
        residue = ResidueNumber(lines[r]);
      ++r;
      continue;
    }
    std::vector<std::string> rows(lines.begin() + static_cast<long>(r),
                                  lines.begin() + static_cast<long>(end));
    Edited e = EditInstruction(rows, names, residue, place);
    if (e.names || e.mixed)
      f(r, end - r, e);
    r = end;
  }
}

std::vector<std::string> HeaderOf(const Workspace &ws) {
  const auto &h = ws.Doc.HeaderLines;
  return {h.begin(), h.begin() + static_cast<long>(std::min<size_t>(
                                     h.size(), U(std::max(ws.Doc.HeaderCount, 0))))};
}

// The kept lines of the atom list in the order the file has them: H atoms ahead of all, each
// non-H atom with the H atoms written after it, the H atoms at the end, then the tail. `f`
// gets the lines and the atom they stand before (kind -1 for the tail).
template <class F> void ForEachKept(Workspace &ws, F f) {
  const int n = ws.AsymAtomCount, nh = ws.AsymHCount;
  std::vector<std::vector<int>> after(U(n) + 2);
  for (int h = 1; h <= nh; ++h) {
    const int a = U(h) < ws.HAnchor.size() ? ws.HAnchor[U(h)] : 0;
    after[a == -1 ? 0 : (a >= 1 && a <= n ? U(a) : U(n) + 1)].push_back(h);
  }
  auto kept = [&](int kind, int i) {
    auto &blocks = ws.LinesBefore[U(kind)];
    if (U(i) < blocks.size())
      f(blocks[U(i)], kind, i);
  };
  for (int i = 0; i <= n + 1; ++i) {
    if (i >= 1 && i <= n)
      kept(NonH, i);
    for (int h : after[U(i)])
      kept(Hydrogen, h);
  }
  f(ws.AtomListTail, -1, 0);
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
  collect(HeaderOf(ws), 1, names.PlaceOf(0, 0));
  ForEachKept(const_cast<Workspace &>(ws), [&](std::vector<std::string> &l, int kind, int i) {
    collect(l, 0, names.PlaceOf(kind, i));
  });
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
  ForEachNaming(header, 1, names, residue, names.PlaceOf(0, 0),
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
  ForEachKept(ws, [&](std::vector<std::string> &lines, int kind, int i) {
    std::vector<std::string> result;
    size_t done = 0;
    bool edited = false;
    const int place = names.PlaceOf(kind, i);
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
      return;
    result.insert(result.end(), lines.begin() + static_cast<long>(done), lines.end());
    lines = std::move(result);
  });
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
