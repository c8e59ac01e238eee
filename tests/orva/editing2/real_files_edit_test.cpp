// Editing real SHELX files: a delete, renaming every non-H atom and back, and a renumbering
// onto a label that is taken keep everything else of the file as it was; deleting the first
// atom of a residue keeps every H atom in its residue, and deleting an atom a SAME line pairs
// leaves no SAME line pairing other atoms (a SAME for a class read in each of its residues), and
// deleting an atom a FLAT, CONF, MPLA or ANIS n line covers leaves it covering the rest.
#include "orva/editing/apply.h"
#include "orva/editing/selection.h"
#include "orva/shelx/deleted_names.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"
#include "orva/shelx/ins_writer.h"
#include "orva/shelx/label_renaming.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

using namespace orva;
namespace fs = std::filesystem;

namespace {

std::string Upper(const std::string &s) {
  return common::UpperAscii(common::TrimControl(s));
}

// Every instruction and kept line of the model, header first, in file order.
std::vector<std::string> InstructionLines(const Workspace &ws) {
  std::vector<std::string> out(ws.Doc.HeaderLines.begin() + 1,
                               ws.Doc.HeaderLines.begin() + ws.Doc.HeaderCount);
  for (int kind : {NonH, Hydrogen}) {
    const int n = kind == NonH ? ws.AsymAtomCount : ws.AsymHCount;
    for (int i = 1; i <= n; ++i)
      out.insert(out.end(), ws.LinesBefore[kind][i].begin(), ws.LinesBefore[kind][i].end());
  }
  out.insert(out.end(), ws.AtomListTail.begin(), ws.AtomListTail.end());
  return out;
}

// Items of a line with the label part (before "_") upper-cased.
std::vector<std::string> Items(const std::string &line) {
  return SplitCommandTokens(line);
}

// The test's own reading of where an instruction goes on: a row whose text before "!" ends in
// "=", and a next row that begins with a blank.
bool EndsInEqualsSign(const std::string &row) {
  std::string text = row.substr(0, row.find('!'));
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
    text.pop_back();
  return !text.empty() && text.back() == '=';
}
bool BeginsWithBlank(const std::string &row) {
  return !row.empty() && (row[0] == ' ' || row[0] == '\t');
}

// The lines with the continuation rows of each instruction joined to it (without the "="),
// as SHELXL reads them.
std::vector<std::string> JoinedInstructions(const std::vector<std::string> &lines) {
  std::vector<std::string> out;
  bool carried = false;
  for (const auto &l : lines) {
    const bool row = carried && BeginsWithBlank(l);
    std::string text = l;
    carried = EndsInEqualsSign(l);
    if (carried) {
      const size_t bang = text.find('!');
      std::string body = text.substr(0, bang);
      const size_t eq = body.find_last_of('=');
      text = body.substr(0, eq) + (bang == std::string::npos ? "" : text.substr(bang));
    }
    if (row && !out.empty())
      out.back() += " " + text;
    else
      out.push_back(text);
  }
  return out;
}

std::vector<std::string> UpperItems(const std::string &line) {
  std::vector<std::string> items = SplitCommandTokens(line);
  for (auto &it : items)
    it = Upper(it);
  return items;
}

// The names of `label` (with any "_" suffix) in the lines that name atoms.
int NamesOf(const std::vector<std::string> &lines, const std::string &label) {
  int n = 0;
  for (const auto &l : lines) {
    if (!IsRenamingKeywordLine(l))
      continue;
    const auto items = UpperItems(l);
    for (size_t j = 1; j < items.size(); ++j)
      n += items[j].substr(0, items[j].find('_')) == Upper(label);
  }
  return n;
}

bool HasResidues(const std::vector<std::string> &lines) {
  for (const auto &l : lines)
    if (Upper(l).rfind("RESI", 0) == 0)
      return true;
  return false;
}

bool HasRiders(const Workspace &ws, int i) {
  for (int h = 1; h <= ws.AsymHCount; ++h)
    if (ws.HAnchor[h] == i)
      return true;
  return false;
}

// True when every line of `want` (but the TITL line and those `skip` says) is in `have` in
// the same order; the first line missing otherwise.
std::string MissingInOrder(const std::vector<std::string> &want,
                           const std::vector<std::string> &have,
                           const std::function<bool(const std::string &)> &skip) {
  size_t j = 0;
  for (size_t i = 1; i < want.size(); ++i) {
    if (skip(want[i]))
      continue;
    while (j < have.size() && have[j] != want[i])
      ++j;
    if (j == have.size())
      return want[i];
    ++j;
  }
  return "";
}

struct Session {
  testsupport::TempDir tmp;
  Workspace start;
  fs::path copy;
  explicit Session(const fs::path &original) {
    testsupport::CopyProgramData(tmp / "program");
    copy = tmp / original.filename().string();
    fs::copy_file(original, copy);
    start.Paths.StartupDir = tmp / "program";
    start.Limits = ArrayLimits::Defaults();
    start.Set_Array_MaxClick();
  }
  Workspace Open(const fs::path &file) {
    ReaderEvents ev;
    Workspace ws = ReadInstructionFile(start, file, ev);
    ReAssignFV1Click(ws);
    return ws;
  }
};

std::vector<std::string> Save(Workspace &ws) {
  return common::ReadLines(SaveInstructionFile(ws, "2026/01/02 03:04:05").Written);
}

// Deletes one non-H atom that no line names and no H atom rides on; the file keeps the rest.
void DeleteOne(Session &s, std::vector<std::string> &skipped) {
  Workspace ws = s.Open(s.copy);
  int gone = 0;
  for (int i = ws.AsymAtomCount; i >= 1 && gone == 0; --i) {
    std::vector<std::string> classWide;
    if (HasRiders(ws, i) || !LinesNamingAtoms(ws, {{NonH, i}}, &classWide).empty() ||
        !classWide.empty())
      continue;
    gone = i;
  }
  if (gone == 0) {
    skipped.push_back("no atom to delete");
    return;
  }
  const std::string label = common::TrimControl(ws.AtomLabels[gone]);
  const std::vector<std::string> before = Save(ws);
  std::vector<std::string> labels;
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    if (i != gone)
      labels.push_back(ws.AtomLabels[i]);
  ws.PickCount = 0;
  Pick(ws, NonH, gone);
  ws.Mouse.Mode = MouseMode::Delete;
  ApplyControls c;
  c.confirmDelete = [](const std::string &q) -> bool {
    ADD_FAILURE() << "asked: " << q;
    return false;
  };
  ApplyButton(ws, c);
  ReAssignFV1Click(ws);
  const std::vector<std::string> after = Save(ws);
  // The atom's own lines (an anisotropic atom has two) are all that may be missing.
  bool inAtom = false;
  const std::string missing = MissingInOrder(before, after, [&](const std::string &l) {
    const bool own = l.rfind(label + " ", 0) == 0;
    const bool continued = inAtom && l.rfind("     ", 0) == 0;
    inAtom = own || continued;
    return own || continued;
  });
  EXPECT_EQ(missing, "") << "deleting " << label << " lost a line";
  Workspace back = s.Open(s.copy.parent_path() / (s.copy.stem().string() + ".ins"));
  ASSERT_EQ(back.AsymAtomCount, static_cast<int>(labels.size()));
  for (int i = 1; i <= back.AsymAtomCount; ++i)
    EXPECT_EQ(back.AtomLabels[i], labels[static_cast<size_t>(i - 1)]);
}

// The residue number of a RESI line (class and number in either order, "A:12" for a chain).
int ResidueOfResiLine(const std::string &line) {
  const auto items = Items(line.substr(0, line.find('!')));
  int number = 0;
  for (size_t k = 1; k < items.size() && k <= 2; ++k) {
    const std::string it = items[k].substr(items[k].find(':') + 1);
    if (!it.empty() && it.find_first_not_of("-0123456789") == std::string::npos)
      number = std::stoi(it);
  }
  return number;
}

// The lines of `saved` that still mean atom `label` of residue `residue`: a plain name in
// that residue's lines (or a line for it, "SADI_n"), or the name qualified with its number.
std::vector<std::string> StillNaming(const std::vector<std::string> &saved,
                                     const std::string &label, int residue) {
  std::vector<std::string> out;
  int current = 0, scope = 0;
  bool carried = false; // the row before is a line naming atoms that ends in "="
  for (const auto &l : saved) {
    const std::string t = Upper(l);
    if (t.rfind("RESI", 0) == 0)
      current = ResidueOfResiLine(t);
    const bool keyword = IsRenamingKeywordLine(l);
    const bool continued = carried && !l.empty() && (l[0] == ' ' || l[0] == '\t');
    const std::string text = common::TrimControl(l.substr(0, l.find('!')));
    carried = (keyword || continued) && !text.empty() && text.back() == '=';
    if (!keyword && !continued)
      continue;
    auto items = UpperItems(text);
    size_t from = 0;
    if (keyword) {
      from = 1;
      const size_t bar = items[0].find('_');
      const std::string rest = bar == std::string::npos ? "" : items[0].substr(bar + 1);
      scope = rest.empty()                                                ? current
              : rest.find_first_not_of("0123456789") == std::string::npos ? std::stoi(rest)
                                                                          : -1;
    }
    for (size_t j = from; j < items.size(); ++j)
      if ((items[j] == Upper(label) && scope == residue) ||
          items[j] == Upper(label) + "_" + std::to_string(residue))
        out.push_back(l);
  }
  return out;
}

// Rows that begin with a blank, hold text and do not follow a row ending in "=": continuation
// rows cut off from their line.
int OrphanRows(const std::vector<std::string> &lines) {
  int n = 0;
  bool carried = false;
  for (const auto &l : lines) {
    const std::string text = common::TrimControl(l.substr(0, l.find('!')));
    if (!l.empty() && (l[0] == ' ' || l[0] == '\t') && !text.empty() && !carried)
      ++n;
    carried = !text.empty() && text.back() == '=';
  }
  return n;
}

// Deletes atom `gone` (in a residue) with Yes to the question: no saved line means it any
// more, and every line the question did not list stays as it was, in order (but for the
// atom's own lines and, in its residue, those of the H atoms riding on it and AFIX lines).
void DeleteInItsResidue(Session &s, int gone) {
  Workspace ws = s.Open(s.copy);
  const std::vector<std::string> before = Save(ws);
  const std::string label = common::TrimControl(ws.AtomLabels[gone]);
  const int residue = ws.AtomResiNumber[gone];
  std::vector<std::string> own = {label + " "};
  for (int h = 1; h <= ws.AsymHCount; ++h)
    if (ws.HAnchor[h] == gone)
      own.push_back(common::TrimControl(ws.HLabels[h]) + " ");
  own.push_back("AFIX");
  SCOPED_TRACE(label + " of residue " + std::to_string(residue));

  ws.PickCount = 0;
  Pick(ws, NonH, gone);
  ws.Mouse.Mode = MouseMode::Delete;
  std::vector<std::string> listed;
  ApplyControls c;
  c.confirmDelete = [&](const std::string &q) {
    std::vector<std::string> lines;
    for (size_t b = 0, e; b <= q.size(); b = e + 1) {
      e = std::min(q.find('\n', b), q.size());
      lines.push_back(q.substr(b, e - b));
    }
    for (size_t k = 1; k < lines.size() && !lines[k].empty(); ++k)
      listed.push_back(lines[k]);
    return true;
  };
  ApplyButton(ws, c);
  ReAssignFV1Click(ws);
  ASSERT_FALSE(listed.empty());
  const std::vector<std::string> after = Save(ws);
  for (const auto &l : StillNaming(after, label, residue))
    ADD_FAILURE() << "still names " << label << "_" << residue << ": " << l;
  EXPECT_EQ(OrphanRows(after), OrphanRows(before)) << "a continuation row lost its line";
  // The listed lines are met in file order; they and their continuation rows may change.
  size_t next = 0;
  int current = 0;
  bool inSkipped = false;
  const std::string missing = MissingInOrder(before, after, [&](const std::string &l) {
    if (Upper(l).rfind("RESI", 0) == 0)
      current = ResidueOfResiLine(Upper(l));
    const bool continued = inSkipped && !l.empty() && l[0] == ' ';
    const bool mine = current == residue && std::any_of(own.begin(), own.end(), [&](auto &o) {
                        return l.rfind(o, 0) == 0;
                      });
    const bool named = next < listed.size() && common::TrimControl(l) == listed[next];
    if (named)
      ++next;
    inSkipped = mine || named || continued;
    return inSkipped;
  });
  EXPECT_EQ(next, listed.size()) << "the question's lines are not in file order";
  EXPECT_EQ(missing, "") << "deleting " << label << " lost a line it did not list";
}

// In a file with residues, the non-H atoms whose label another residue also holds and that
// lines of their own residue name (found by the test's own reading of the residues): the first of
// each residue, and the first named in a continuation row. Each is deleted in a fresh session.
void DeleteInResidues(const fs::path &original, std::vector<std::string> &skipped) {
  Session s(original);
  Workspace ws = s.Open(s.copy);
  const std::vector<std::string> saved = Save(ws);
  std::vector<int> chosen, residues;
  bool continuation = false;
  for (int i = 1; i <= ws.AsymAtomCount; ++i) {
    const int r = ws.AtomResiNumber[i];
    const bool newResidue = std::find(residues.begin(), residues.end(), r) == residues.end();
    if (r == 0 || (!newResidue && continuation))
      continue;
    bool shared = false;
    for (int j = 1; j <= ws.AsymAtomCount && !shared; ++j)
      shared = ws.AtomResiNumber[j] != r && Upper(ws.AtomLabels[j]) == Upper(ws.AtomLabels[i]);
    if (!shared)
      continue;
    const auto named = StillNaming(saved, common::TrimControl(ws.AtomLabels[i]), r);
    const bool inRow =
        std::any_of(named.begin(), named.end(), [](const std::string &l) { return l[0] == ' '; });
    if (named.empty() || !(newResidue || (inRow && !continuation)))
      continue;
    chosen.push_back(i);
    if (newResidue)
      residues.push_back(r);
    continuation = continuation || inRow;
  }
  if (chosen.empty())
    skipped.push_back("no atom of a residue whose label another residue holds is named");
  for (int i : chosen) {
    Session fresh(original);
    DeleteInItsResidue(fresh, i);
  }
}

// Renames every non-H atom to a label nobody holds and back.
void RenameEach(Session &s) {
  Workspace ws = s.Open(s.copy);
  const std::vector<std::string> original = JoinedInstructions(InstructionLines(ws));
  std::vector<std::string> taken;
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    taken.push_back(Upper(ws.AtomLabels[i]));
  for (int h = 1; h <= ws.AsymHCount; ++h)
    taken.push_back(Upper(ws.HLabels[h]));
  int failures = 0;
  for (int i = 1; i <= ws.AsymAtomCount && failures < 5; ++i) {
    const std::string old = common::TrimControl(ws.AtomLabels[i]);
    std::string fresh;
    for (int n = 1; fresh.empty(); ++n)
      if (std::find(taken.begin(), taken.end(), "ZQ" + std::to_string(n)) == taken.end())
        fresh = "ZQ" + std::to_string(n);
    const std::vector<std::string> before = JoinedInstructions(InstructionLines(ws));
    ws.RenameTable = {{old, fresh, ws.AtomResiNumber[i]}};
    RenameLabelsInModel(ws);
    const std::vector<std::string> renamed = JoinedInstructions(InstructionLines(ws));
    // Where a line changed, only names of the old label became the new one.
    bool ok = renamed.size() == before.size();
    for (size_t r = 0; ok && r < before.size(); ++r) {
      if (renamed[r] == before[r])
        continue;
      const auto a = Items(before[r]), b = Items(renamed[r]);
      ok = a.size() == b.size();
      for (size_t j = 0; ok && j < a.size(); ++j) {
        if (a[j] == b[j])
          continue;
        const size_t cut = a[j].find('_');
        ok = Upper(a[j].substr(0, cut)) == Upper(old) &&
             b[j] == fresh + (cut == std::string::npos ? "" : a[j].substr(cut));
      }
    }
    // Without residues every name of the old label names the new one now.
    if (!HasResidues(before) && NamesOf(renamed, fresh) != NamesOf(before, old))
      ok = false;
    ws.RenameTable = {{fresh, old, ws.AtomResiNumber[i]}};
    RenameLabelsInModel(ws);
    if (!ok) {
      ++failures;
      ADD_FAILURE() << "renaming " << old << " changed more than its names";
    }
  }
  const std::vector<std::string> back = JoinedInstructions(InstructionLines(ws));
  ASSERT_EQ(back.size(), original.size());
  for (size_t r = 0; r < back.size(); ++r)
    if (UpperItems(back[r]) != UpperItems(original[r])) // SHELXL reads names in any case
      ADD_FAILURE() << "after renaming back: " << back[r] << " was " << original[r];
}

// Renumbers one atom onto the label another atom of its residue holds: refused, file unchanged.
void RenumberOntoTaken(Session &s, std::vector<std::string> &skipped) {
  Workspace ws = s.Open(s.copy);
  int atom = 0, holder = 0;
  std::string prefix;
  int number = 0;
  for (int j = 1; j <= ws.AsymAtomCount && atom == 0; ++j) {
    const std::string l = common::TrimControl(ws.AtomLabels[j]);
    const size_t digits = l.find_first_of("0123456789");
    if (digits == 0 || digits == std::string::npos ||
        l.find_first_not_of("0123456789", digits) != std::string::npos)
      continue;
    // The renumbering must make the holder's exact text: I001 is not prefix I with number 1.
    int n = 0;
    if (!common::TryParseInt(l.substr(digits), n) || l.substr(0, digits) + std::to_string(n) != l)
      continue;
    for (int i = 1; i <= ws.AsymAtomCount && atom == 0; ++i)
      if (i != j && ws.AtomResiNumber[i] == ws.AtomResiNumber[j]) {
        atom = i, holder = j;
        prefix = l.substr(0, digits);
        number = std::stoi(l.substr(digits));
      }
  }
  if (atom == 0) {
    skipped.push_back("no label to renumber onto");
    return;
  }
  const std::vector<std::string> before = Save(ws);
  ws.PickCount = 0;
  Pick(ws, NonH, atom);
  ws.Mouse.Mode = MouseMode::Renumber;
  ApplyControls c;
  c.prefix = prefix;
  c.firstNumber = number;
  const ApplyResult r = ApplyButton(ws, c);
  EXPECT_EQ(r.messages.size(), 1u) << "renumbering onto " << ws.AtomLabels[holder];
  const std::vector<std::string> after = Save(ws);
  EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()),
            std::vector<std::string>(before.begin() + 1, before.end()));
}

// Deletes non-H atom `gone` with Yes to any question, saves and reads the saved file back.
Workspace DeletedAndReadBack(Session &s, int gone) {
  Workspace ws = s.Open(s.copy);
  ws.PickCount = 0;
  Pick(ws, NonH, gone);
  ws.Mouse.Mode = MouseMode::Delete;
  ApplyControls c;
  c.confirmDelete = [](const std::string &) { return true; };
  ApplyButton(ws, c);
  ReAssignFV1Click(ws);
  Save(ws);
  return s.Open(s.copy.parent_path() / (s.copy.stem().string() + ".ins"));
}

// Every H atom as its label and the residue it is read in.
std::vector<std::string> HResidues(const Workspace &ws) {
  std::vector<std::string> out;
  for (int h = 1; h <= ws.AsymHCount; ++h)
    out.push_back(Upper(ws.HLabels[h]) + "_" + std::to_string(ws.HResiNumber[h]));
  std::sort(out.begin(), out.end());
  return out;
}

// Deleting the first atom of each residue keeps every H atom in its own residue.
void DeleteFirstOfEachResidue(const fs::path &original) {
  Session s(original);
  const Workspace ws = s.Open(s.copy);
  std::vector<int> seen;
  for (int i = 1; i <= ws.AsymAtomCount; ++i) {
    const int r = ws.AtomResiNumber[i];
    if (r == 0 || std::find(seen.begin(), seen.end(), r) != seen.end())
      continue;
    seen.push_back(r);
    SCOPED_TRACE("deleting " + common::TrimControl(ws.AtomLabels[i]) + " of residue " +
                 std::to_string(r));
    Session fresh(original);
    EXPECT_EQ(HResidues(DeletedAndReadBack(fresh, i)), HResidues(ws));
  }
}

// A SAME line as the test reads it: its atom list (ranges over the non-H atoms in file order)
// paired, in file order, with the non-H atoms after the line. Atoms as "LABEL_residue".
struct SameReading {
  std::string text;
  std::vector<int> list, target; // non-H atom indices
  std::vector<std::string> pairs;
};

std::string AtomKey(const Workspace &ws, int i) {
  return Upper(ws.AtomLabels[i]) + "_" + std::to_string(ws.AtomResiNumber[i]);
}

// The non-H atom a SAME name means: "X_n" in residue n, "X_CLASS" in a residue of that class,
// a plain name in the line's residue (or class); else residue 0, else the first of that label.
int ResolveName(const Workspace &ws, const std::string &name, int residue, const std::string &cls) {
  const size_t bar = name.find('_');
  const std::string label = Upper(name.substr(0, bar));
  const std::string rest = bar == std::string::npos ? "" : Upper(name.substr(bar + 1));
  auto first = [&](auto keep) {
    for (int i = 1; i <= ws.AsymAtomCount; ++i)
      if (Upper(ws.AtomLabels[i]) == label && keep(i))
        return i;
    return 0;
  };
  int found = 0, number = 0;
  if (!rest.empty() && common::TryParseInt(rest, number))
    found = first([&](int i) { return ws.AtomResiNumber[i] == number; });
  else if (!rest.empty())
    found = first([&](int i) { return rest == "*" || Upper(ws.AtomResiClass[i]) == rest; });
  else if (!cls.empty())
    found = first([&](int i) { return cls == "*" || Upper(ws.AtomResiClass[i]) == cls; });
  else
    found = first([&](int i) { return ws.AtomResiNumber[i] == residue; });
  if (found == 0)
    found = first([&](int i) { return ws.AtomResiNumber[i] == 0; });
  if (found == 0)
    found = first([](int) { return true; });
  return found;
}

// The non-H atoms an atom list means in order, read in residue `residue` (or class `cls`):
// a name its atom, a range the non-H atoms from one end to the other in file order.
std::vector<int> ListOf(const Workspace &ws, const std::vector<std::string> &items, size_t j,
                        int residue, const std::string &cls) {
  std::vector<int> list;
  for (; j < items.size(); ++j) {
    if (j + 2 < items.size() && (items[j + 1] == ">" || items[j + 1] == "<")) {
      const int a = ResolveName(ws, items[j], residue, cls),
                b = ResolveName(ws, items[j + 2], residue, cls);
      for (int k = a; a > 0 && b > 0 && k != b + (b >= a ? 1 : -1); k += b >= a ? 1 : -1)
        list.push_back(k);
      j += 2;
    } else if (items[j] != "=") {
      list.push_back(ResolveName(ws, items[j], residue, cls));
    }
  }
  return list;
}

// The first list item of an instruction: after its numbers.
size_t FirstName(const std::vector<std::string> &items) {
  size_t j = 1;
  double v;
  while (j < items.size() && common::TryParseDouble(items[j], v))
    ++j;
  return j;
}

// The scope of an instruction's keyword in residue `residue`: the residue its plain names
// mean, or the class it is for ("" for none).
std::pair<int, std::string> KeywordScope(const std::string &keyword, int residue) {
  const size_t bar = keyword.find('_');
  const std::string suffix = bar == std::string::npos ? "" : Upper(keyword.substr(bar + 1));
  int scope = residue;
  if (suffix.empty() || common::TryParseInt(suffix, scope))
    return {scope, ""};
  return {residue, suffix};
}

// The residues of a class (every residue for "*") in the file order of their first atom.
std::vector<int> ResiduesOf(const Workspace &ws, const std::string &cls) {
  std::vector<int> out;
  for (int i = 1; i <= ws.AsymAtomCount; ++i)
    if ((cls == "*" || Upper(ws.AtomResiClass[i]) == cls) &&
        std::find(out.begin(), out.end(), ws.AtomResiNumber[i]) == out.end())
      out.push_back(ws.AtomResiNumber[i]);
  return out;
}

// Every atom, non-H and H, as "LABEL_residue" in the order of the file.
std::vector<std::string> AllInFileOrder(const Workspace &ws) {
  std::vector<std::string> out;
  const int n = ws.AsymAtomCount;
  auto h = [&](int anchor) {
    for (int k = 1; k <= ws.AsymHCount; ++k)
      if (ws.HAnchor[k] == anchor || (anchor == 0 && (ws.HAnchor[k] < -1 || ws.HAnchor[k] > n)))
        out.push_back(Upper(ws.HLabels[k]) + "_" + std::to_string(ws.HResiNumber[k]));
  };
  h(-1);
  for (int i = 1; i <= n; ++i) {
    out.push_back(AtomKey(ws, i));
    h(i);
  }
  h(0);
  return out;
}

// Every instruction of the model in file order (continuation rows joined) with the RESI in
// force and where the atoms after it begin: the non-H atom, and the place among all atoms.
void WalkInstructions(const Workspace &ws,
                      const std::function<void(const std::string &, int, int, int)> &f) {
  int residue = 0, all = 0;
  auto read = [&](const std::vector<std::string> &lines, int place) {
    for (const auto &l : JoinedInstructions(lines)) {
      if (Upper(l).rfind("RESI", 0) == 0)
        residue = ResidueOfResiLine(Upper(l));
      f(l, residue, place, all);
    }
  };
  std::vector<std::string> header(ws.Doc.HeaderLines.begin() + 1,
                                  ws.Doc.HeaderLines.begin() + ws.Doc.HeaderCount);
  read(header, 1);
  const int n = ws.AsymAtomCount;
  std::vector<std::vector<int>> after(static_cast<size_t>(n) + 2);
  for (int h = 1; h <= ws.AsymHCount; ++h) {
    const int a = ws.HAnchor[h];
    after[a == -1 ? 0 : (a >= 1 && a <= n ? static_cast<size_t>(a) : static_cast<size_t>(n) + 1)]
        .push_back(h);
  }
  for (int i = 0; i <= n + 1; ++i) {
    if (i >= 1 && i <= n) {
      read(ws.LinesBefore[NonH][i], i);
      ++all;
    }
    for (int h : after[static_cast<size_t>(i)]) {
      read(ws.LinesBefore[Hydrogen][h], std::min(i + 1, n + 1));
      ++all;
    }
  }
  read(ws.AtomListTail, n + 1);
}

// A SAME line for a class is read in every residue of the class: the list of the first
// residue paired with the list of each other one.
std::vector<SameReading> SameLines(const Workspace &ws) {
  std::vector<SameReading> out;
  WalkInstructions(ws, [&](const std::string &l, int residue, int place, int) {
    if (Upper(l).rfind("SAME", 0) != 0)
      return;
    std::vector<std::string> items = Items(l.substr(0, l.find('!')));
    const auto [scope, cls] = KeywordScope(items[0], residue);
    SameReading r;
    r.text = common::TrimControl(l);
    const size_t j = FirstName(items);
    if (cls.empty()) {
      r.list = ListOf(ws, items, j, scope, "");
      for (int k = place; k <= ws.AsymAtomCount && r.target.size() < r.list.size(); ++k)
        r.target.push_back(k);
      for (size_t k = 0; k < r.list.size(); ++k)
        r.pairs.push_back((r.list[k] > 0 ? AtomKey(ws, r.list[k]) : "?") + "~" +
                          (k < r.target.size() ? AtomKey(ws, r.target[k]) : "?"));
    } else {
      const std::vector<int> residues = ResiduesOf(ws, cls);
      for (size_t q = 0; q < residues.size(); ++q) {
        const std::vector<int> list = ListOf(ws, items, j, residues[q], "");
        if (q == 0)
          r.list = list;
        else if (q == 1)
          r.target = list;
        for (size_t k = 0; q > 0 && k < std::max(list.size(), r.list.size()); ++k)
          r.pairs.push_back((k < r.list.size() && r.list[k] > 0 ? AtomKey(ws, r.list[k]) : "?") +
                            "~" + (k < list.size() && list[k] > 0 ? AtomKey(ws, list[k]) : "?"));
      }
    }
    out.push_back(std::move(r));
  });
  return out;
}

// For each SAME line, deletes the first atom of its list and the first atom it is paired
// with (each in a fresh session): every SAME line kept pairs the atoms it paired before.
void DeleteFromEachSame(const fs::path &original, std::vector<std::string> &skipped) {
  Session s(original);
  const Workspace ws = s.Open(s.copy);
  const std::vector<SameReading> before = SameLines(ws);
  if (before.empty()) {
    skipped.push_back("SAME lines the test cannot place");
    return;
  }
  for (const auto &same : before) {
    for (const int gone :
         {same.list.empty() ? 0 : same.list[0], same.target.empty() ? 0 : same.target[0]}) {
      if (gone <= 0)
        continue;
      SCOPED_TRACE("deleting " + AtomKey(ws, gone) + " of " + same.text);
      Session fresh(original);
      const Workspace back = DeletedAndReadBack(fresh, gone);
      std::vector<bool> used(before.size(), false);
      for (const auto &kept : SameLines(back)) {
        // Lines of one text (one per disordered copy) are told apart by what they pair.
        size_t k = 0;
        while (k < before.size() &&
               (used[k] || before[k].text != kept.text || before[k].pairs != kept.pairs))
          ++k;
        if (k < before.size()) {
          used[k] = true;
          continue;
        }
        std::string was;
        for (const auto &b : before)
          if (b.text == kept.text && !b.pairs.empty())
            was += "\n  " + b.pairs.front() + " ... " + b.pairs.back();
        ADD_FAILURE() << kept.text << " pairs "
                      << (kept.pairs.empty() ? "nothing" : kept.pairs.front()) << " ... "
                      << (kept.pairs.empty() ? "" : kept.pairs.back())
                      << ", which no SAME line of that text paired before:" << was;
      }
    }
  }
}

// A line whose atoms count (FLAT, CONF, MPLA, and "ANIS n" before the atoms it makes
// anisotropic) as the test reads it: the atoms it covers, MPLA's first n (its plane) apart.
struct CountedReading {
  std::string text;
  std::vector<std::string> counted, rest; // "LABEL_residue", sorted
  std::vector<int> ends;                  // the first and last non-H atom it covers
  size_t needed = 1;
};

std::vector<CountedReading> CountedLines(const Workspace &ws) {
  const std::vector<std::string> order = AllInFileOrder(ws);
  std::vector<CountedReading> out;
  WalkInstructions(ws, [&](const std::string &l, int residue, int, int place) {
    const std::string key = Upper(l).substr(0, 4);
    if (key != "FLAT" && key != "CONF" && key != "MPLA" && key != "ANIS")
      return;
    const std::vector<std::string> items = Items(l.substr(0, l.find('!')));
    const size_t j = FirstName(items);
    int count = -1;
    if ((key == "MPLA" || key == "ANIS") && j > 1 && !common::TryParseInt(items[1], count))
      count = -1;
    CountedReading r;
    r.text = common::TrimControl(l);
    if (key == "ANIS") {
      if (count < 1 || j < items.size())
        return; // ANIS with names counts nothing
      for (size_t k = static_cast<size_t>(place);
           k < order.size() && r.counted.size() < size_t(count); ++k)
        r.counted.push_back(order[k]);
      for (int i = 1; i <= ws.AsymAtomCount; ++i)
        if (!r.counted.empty() &&
            (AtomKey(ws, i) == r.counted.front() || AtomKey(ws, i) == r.counted.back()))
          r.ends.push_back(i);
    } else {
      const auto [scope, cls] = KeywordScope(items[0], residue);
      if (!cls.empty())
        return; // a line for a class of residues is not judged here
      const std::vector<int> list = ListOf(ws, items, j, scope, "");
      if (list.empty() || std::count(list.begin(), list.end(), 0) > 0)
        return; // a name the test cannot place
      for (size_t k = 0; k < list.size(); ++k)
        (count >= 0 && k >= size_t(count) ? r.rest : r.counted).push_back(AtomKey(ws, list[k]));
      r.ends = {list.front(), list.back()};
      r.needed = key == "MPLA" ? 3 : 4;
    }
    std::sort(r.counted.begin(), r.counted.end());
    std::sort(r.rest.begin(), r.rest.end());
    out.push_back(std::move(r));
  });
  return out;
}

std::vector<std::string> Without(std::vector<std::string> keys, const std::string &gone) {
  keys.erase(std::remove(keys.begin(), keys.end(), gone), keys.end());
  return keys;
}

// For each counted line, deletes the first and the last non-H atom it covers (each in a fresh
// session): every counted line kept covers what one line covered before less the deleted
// atom, and a line goes only when that leaves it too few atoms.
void DeleteFromEachCounted(const fs::path &original, std::vector<std::string> &skipped) {
  Session s(original);
  const Workspace ws = s.Open(s.copy);
  const std::vector<CountedReading> before = CountedLines(ws);
  if (before.empty()) {
    skipped.push_back("counted lines the test cannot place");
    return;
  }
  std::vector<int> gone;
  for (const auto &c : before)
    for (int i : c.ends)
      if (std::find(gone.begin(), gone.end(), i) == gone.end())
        gone.push_back(i);
  for (int i : gone) {
    const std::string x = AtomKey(ws, i);
    SCOPED_TRACE("deleting " + x);
    Session fresh(original);
    const Workspace back = DeletedAndReadBack(fresh, i);
    std::vector<bool> used(before.size(), false);
    for (const auto &kept : CountedLines(back)) {
      size_t k = 0;
      while (k < before.size() && (used[k] || Without(before[k].counted, x) != kept.counted ||
                                   Without(before[k].rest, x) != kept.rest))
        ++k;
      if (k < before.size())
        used[k] = true;
      else
        ADD_FAILURE() << kept.text << " covers atoms no line covered before";
    }
    for (size_t k = 0; k < before.size(); ++k)
      if (!used[k] && Without(before[k].counted, x).size() >= before[k].needed)
        ADD_FAILURE() << before[k].text << " went, though it kept enough atoms";
  }
}

} // namespace

TEST(RealFiles, EditsKeepTheFile) {
  const fs::path dir =
      testsupport::RealFilesDir("ORVA_FIXTURES", fs::path(SUITE_SHARED_DIR) / "fixtures" / "shelx");
  if (dir.empty())
    GTEST_SKIP() << "no folder of real SHELX files (set ORVA_FIXTURES)";
  std::vector<fs::path> files;
  for (const auto &e : fs::directory_iterator(dir)) {
    const std::string ext = common::LowerAscii(e.path().extension().string());
    if (e.is_regular_file() && (ext == ".ins" || ext == ".res"))
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  int edited = 0;
  for (const auto &original : files) {
    SCOPED_TRACE(original.filename().string());
    Session s(original);
    try {
      s.Open(s.copy);
    } catch (const common::AppError &e) {
      std::cout << "refused " << original.filename().string() << ": " << e.what() << "\n";
      continue;
    }
    std::vector<std::string> skipped;
    DeleteOne(s, skipped);
    Session fresh(original);
    RenameEach(fresh);
    Session third(original);
    RenumberOntoTaken(third, skipped);
    const std::vector<std::string> raw = common::ReadLines(original);
    if (HasResidues(raw)) {
      DeleteInResidues(original, skipped);
      DeleteFirstOfEachResidue(original);
    }
    if (std::any_of(raw.begin(), raw.end(),
                    [](const std::string &l) { return Upper(l).rfind("SAME", 0) == 0; }))
      DeleteFromEachSame(original, skipped);
    if (std::any_of(raw.begin(), raw.end(), [](const std::string &l) {
          const std::string k = Upper(l).substr(0, 4);
          return k == "FLAT" || k == "CONF" || k == "MPLA" || k == "ANIS";
        }))
      DeleteFromEachCounted(original, skipped);
    for (const auto &why : skipped)
      std::cout << original.filename().string() << ": " << why << "\n";
    ++edited;
  }
  std::cout << edited << " of " << files.size() << " files edited\n";
}
