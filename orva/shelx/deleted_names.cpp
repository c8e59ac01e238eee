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

std::string_view Uncommented(std::string_view s) {
  s = s.substr(0, s.find('!'));
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
    s.remove_suffix(1);
  return s;
}

bool CarriesOn(std::string_view line) {
  std::string_view s = Uncommented(line);
  return !s.empty() && s.back() == '=';
}

bool IsContinuation(std::string_view line) {
  return line.substr(0, 5) == "     ";
}

const std::string &LabelOf(const Workspace &ws, int kind, int i) {
  return kind == Hydrogen ? ws.HLabels[U(i)] : ws.AtomLabels[U(i)];
}

// Who the names of the lines refer to, and the atoms in the order of the file for ranges.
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
    std::unordered_map<std::string, bool> kept; // a label still held by an atom that stays
    for (const auto &[kind, i] : order) {
      std::string label = UpperAscii(common::TrimControl(LabelOf(ws, kind, i)));
      bool goes = false;
      for (const auto &g : going)
        goes = goes || (g.kind == kind && g.index == i);
      goes = goes || (gone.count(label) && marked(kind, i));
      position_.emplace(label, static_cast<int>(labels_.size()));
      labels_.push_back(common::TrimControl(LabelOf(ws, kind, i)));
      going_.push_back(goes);
      if (!goes)
        kept[label] = true;
    }
    for (const auto &label : gone)
      if (!kept.count(label))
        gone_.insert(label);
  }

  // True when the name (with any "_" residue or symmetry suffix) refers to an atom that goes.
  bool Goes(std::string_view name) const {
    return !gone_.empty() && gone_.count(UpperAscii(name.substr(0, name.find('_'))));
  }

  // The name that an end of the range from `end` toward `other` becomes: the nearest atom
  // that stays, walking toward the other end; empty when none stays up to it.
  std::string MovedEnd(std::string_view end, std::string_view other) const {
    const int a = Position(end), b = Position(other);
    if (a < 0 || b < 0)
      return "";
    const int step = b >= a ? 1 : -1;
    const std::string suffix(end.substr(std::min(end.size(), end.find('_'))));
    for (int p = a; p != b + step; p += step)
      if (!going_[U(p)])
        return labels_[U(p)] + suffix;
    return "";
  }

private:
  std::unordered_set<std::string> gone_;
  std::unordered_map<std::string, int> position_; // first atom of each label
  std::vector<std::string> labels_;
  std::vector<bool> going_;

  int Position(std::string_view name) const {
    auto it = position_.find(UpperAscii(name.substr(0, name.find('_'))));
    return it == position_.end() ? -1 : it->second;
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
  bool removed = false; // the whole instruction goes
  std::vector<std::string> rows;
};

// One instruction (its keyword row and continuation rows).
Edited EditInstruction(const std::vector<std::string> &rows, const Names &names) {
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
  size_t first = 1;
  while (first < items.size() && !IsAtomName(items[first]))
    ++first;
  if (key == "RTAB" && first < items.size())
    ++first; // the code name of the table
  for (size_t j = first; j < items.size(); ++j)
    e.names = e.names || (IsAtomName(items[j]) && names.Goes(items[j]));
  if (!e.names)
    return e;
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

// Walks the instructions of `lines` (from row `firstRow`): calls `f(first, count, edited)`
// for each that names an atom that goes.
template <class F>
void ForEachNaming(const std::vector<std::string> &lines, size_t firstRow, const Names &names,
                   F f) {
  for (size_t r = firstRow; r < lines.size();) {
    size_t end = r + 1;
    if (IsRenamingKeywordLine(lines[r]))
      while (end < lines.size() && CarriesOn(lines[end - 1]) && IsContinuation(lines[end]))
        ++end;
    else {
      ++r;
      continue;
    }
    std::vector<std::string> rows(lines.begin() + static_cast<long>(r),
                                  lines.begin() + static_cast<long>(end));
    Edited e = EditInstruction(rows, names);
    if (e.names)
      f(r, end - r, e);
    r = end;
  }
}

std::vector<std::string> HeaderOf(const Workspace &ws) {
  const auto &h = ws.Doc.HeaderLines;
  return {h.begin(), h.begin() + static_cast<long>(std::min<size_t>(
                                     h.size(), U(std::max(ws.Doc.HeaderCount, 0))))};
}

template <class F> void ForEachKept(Workspace &ws, F f) {
  for (int kind : {NonH, Hydrogen}) {
    const int count = kind == NonH ? ws.AsymAtomCount : ws.AsymHCount;
    for (int i = 1; i <= count && U(i) < ws.LinesBefore[U(kind)].size(); ++i)
      f(ws.LinesBefore[U(kind)][U(i)]);
  }
  f(ws.AtomListTail);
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

std::vector<std::string> LinesNamingAtoms(const Workspace &ws,
                                          const std::vector<GoingAtom> &going) {
  std::vector<std::string> out;
  if (going.empty())
    return out;
  const Names names(ws, going);
  auto collect = [&](const std::vector<std::string> &lines, size_t from) {
    ForEachNaming(lines, from, names, [&](size_t r, size_t, const Edited &) {
      out.push_back(common::TrimControl(lines[r]));
    });
  };
  collect(HeaderOf(ws), 1);
  ForEachKept(const_cast<Workspace &>(ws), [&](std::vector<std::string> &l) { collect(l, 0); });
  return out;
}

NamesTakenOut TakeNamesOut(Workspace &ws, const std::vector<GoingAtom> &going) {
  NamesTakenOut out;
  if (going.empty())
    return out;
  const Names names(ws, going);
  // The header first, on a copy, from the last instruction up so the rows ahead keep their
  // numbers; it alone can overflow.
  InsDocument doc = ws.Doc;
  struct Change {
    size_t row, count;
    Edited e;
  };
  std::vector<Change> changes;
  const std::vector<std::string> header = HeaderOf(ws);
  ForEachNaming(header, 1, names, [&](size_t r, size_t n, const Edited &e) {
    changes.push_back({r, n, e});
  });
  for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
    for (size_t k = c->count; k-- > 1;)
      RemoveHeaderLine(doc, static_cast<int>(c->row + k));
    if (c->e.removed)
      RemoveHeaderLine(doc, static_cast<int>(c->row));
    else
      ReplaceHeaderLine(doc, ws.Limits.CmdMax, static_cast<int>(c->row), c->e.rows);
  }
  for (const auto &c : changes) {
    if (c.e.removed)
      out.removed.push_back(common::TrimControl(header[c.row]));
    else
      out.changed.push_back(common::TrimControl(c.e.rows[0]));
  }
  ws.Doc = std::move(doc);
  ForEachKept(ws, [&](std::vector<std::string> &lines) {
    std::vector<std::string> result;
    size_t done = 0;
    ForEachNaming(lines, 0, names, [&](size_t r, size_t n, const Edited &e) {
      result.insert(result.end(), lines.begin() + static_cast<long>(done),
                    lines.begin() + static_cast<long>(r));
      if (e.removed) {
        out.removed.push_back(common::TrimControl(lines[r]));
      } else {
        result.insert(result.end(), e.rows.begin(), e.rows.end());
        out.changed.push_back(common::TrimControl(e.rows[0]));
      }
      done = r + n;
    });
    if (done == 0 && result.empty())
      return;
    result.insert(result.end(), lines.begin() + static_cast<long>(done), lines.end());
    lines = std::move(result);
  });
  return out;
}

std::string DeleteNamedLinesQuestion(const std::vector<std::string> &lines) {
  return "These instruction lines name atoms that are to be deleted:" + Joined(lines) +
         "\n\nTake the deleted atoms out of these lines?  (No: nothing is deleted.)";
}

std::string RemovedLinesMessage(const std::vector<std::string> &lines) {
  return "These instruction lines were left with too few atoms and were removed:" + Joined(lines);
}

} // namespace orva
