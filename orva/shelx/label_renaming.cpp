#include "orva/shelx/label_renaming.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/header_lines.h"
#include "orva/shelx/instruction_names.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace orva {
namespace {

constexpr std::array<std::string_view, 25> Keywords = {
    "HFIX", "DFIX", "SADI", "FLAT", "SAME", "DELU", "ANIS", "BIND", "SIMU",
    "BOND", "CONF", "MPLA", "RTAB", "EADP", "EXYZ", "BLOC", "ISOR", "CHIV",
    "CONN", "OMIT", "FREE", "DANG", "RIGU", "NCSY", "HTAB"};

constexpr size_t MaxLineLength = 80;
const std::string ContinuationIndent = "     ";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && common::UpperAscii(a) == common::UpperAscii(b);
}

std::string LeadingBlanks(std::string_view line) {
  size_t k = 0;
  while (k < line.size() && IsBlank(line[k]))
    ++k;
  return std::string(line.substr(0, k));
}

// The pairs looked up by their old label, upper-cased, in table order; and the new labels.
struct PairIndex {
  const std::vector<RenamePair> &pairs;
  std::unordered_map<std::string, std::vector<size_t>> byOld;
  std::unordered_set<std::string> newNames;
  explicit PairIndex(const std::vector<RenamePair> &p) : pairs(p) {
    for (size_t k = 0; k < p.size(); ++k) {
      if (p[k].OldName.empty() || p[k].NewName.empty())
        continue;
      byOld[common::UpperAscii(p[k].OldName)].push_back(k);
      newNames.insert(common::UpperAscii(common::TrimControl(p[k].NewName)));
    }
  }
};

// The model's names as they read before the renaming, and the atom each pair that knows its
// residue renames (its place in file order; -1 when the residue holds no such atom).
struct Reading {
  InstructionNames names;
  std::vector<int> atomOf;
};

// A residue suffix that names a class of residues ("_CLS", "_*") rather than one.
bool ForAClass(std::string_view rest) {
  int n = 0;
  return !rest.empty() && rest != "+" && rest != "-" && rest[0] != '$' &&
         !common::TryParseInt(rest.substr(0, rest.find('_')), n);
}

// The item with its label renamed by the first matching pair. A pair that knows its atom's
// residue renames a name only where the name means that atom alone; names for a class of
// residues ("_CLS", "_*", or any name in a line for a class) that mean it are left and
// reported in `classWide`. Without `reading` every name of the old label follows.
bool RenameItem(std::string &item, const PairIndex &index, const LineScope &scope,
                const Reading *reading, bool &classWide) {
  // The pairs whose old label is the item, or the item up to one of its "_".
  std::vector<size_t> candidates;
  auto add = [&](std::string_view key) {
    auto it = index.byOld.find(common::UpperAscii(key));
    if (it != index.byOld.end())
      candidates.insert(candidates.end(), it->second.begin(), it->second.end());
  };
  add(item);
  for (size_t q = item.find('_'); q != std::string::npos; q = item.find('_', q + 1))
    add(std::string_view(item).substr(0, q));
  if (candidates.empty())
    return false;
  std::sort(candidates.begin(), candidates.end());
  for (size_t k : candidates) {
    const RenamePair &p = index.pairs[k];
    const bool exact = EqualNoCase(item, p.OldName);
    const bool suffixed =
        !exact && item.size() > p.OldName.size() && item[p.OldName.size()] == '_' &&
        EqualNoCase(std::string_view(item).substr(0, p.OldName.size()), p.OldName);
    if (!exact && !suffixed)
      continue;
    if (p.Residue >= 0 && reading) {
      const int atom = reading->atomOf[k];
      const std::vector<int> meant = reading->names.Resolve(item, scope);
      if (atom < 0 || std::find(meant.begin(), meant.end(), atom) == meant.end())
        continue; // another residue's atom of that name
      if (!scope.cls.empty() ||
          (suffixed && ForAClass(std::string_view(item).substr(p.OldName.size() + 1)))) {
        classWide = true;
        continue;
      }
      if (meant.size() > 1)
        continue; // a name SHELXL cannot place: left as it stands
    }
    item = exact ? p.NewName : p.NewName + item.substr(p.OldName.size());
    return true;
  }
  return false;
}

bool NamesNewLabel(const std::vector<std::string> &items, size_t from, const PairIndex &index) {
  for (size_t j = from; j < items.size(); ++j)
    if (index.newNames.count(common::UpperAscii(items[j])))
      return true;
  return false;
}

} // namespace

std::string_view Uncommented(std::string_view row) {
  row = row.substr(0, row.find('!'));
  while (!row.empty() && static_cast<unsigned char>(row.back()) <= ' ')
    row.remove_suffix(1);
  return row;
}

std::vector<std::string> RebuildInstructionRows(const std::vector<std::string> &items,
                                                const std::string &indent) {
  std::string whole = indent;
  bool comment = false;
  for (size_t j = 0; j < items.size(); ++j) {
    whole += (j ? " " : "") + items[j];
    comment = comment || items[j].find('!') != std::string::npos;
  }
  if (whole.size() <= MaxLineLength || comment)
    return {whole};
  std::vector<std::string> out;
  std::string cur = indent;
  bool empty = true;
  for (size_t j = 0; j < items.size(); ++j) {
    bool last = j + 1 == items.size();
    // Room for the item and, unless it ends the instruction, the " =" after the next one.
    size_t need = cur.size() + (empty ? 0 : 1) + items[j].size() + (last ? 0 : 2);
    if (!empty && need > MaxLineLength) {
      out.push_back(cur + " =");
      cur = ContinuationIndent;
      empty = true;
    }
    cur += (empty ? "" : " ") + items[j];
    empty = false;
  }
  out.push_back(cur);
  return out;
}

std::vector<std::string> SplitCommandTokens(std::string_view line) {
  std::vector<std::string> items;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i]))
      ++i;
    size_t b = i;
    while (i < line.size() && !IsBlank(line[i]))
      ++i;
    if (i > b)
      items.emplace_back(line.substr(b, i - b));
  }
  return items;
}

bool IsRenamingKeywordLine(std::string_view line) {
  if (line.empty() || IsBlank(line[0]))
    return false;
  std::string key = common::UpperAscii(line.substr(0, 4));
  return std::find(Keywords.begin(), Keywords.end(), key) != Keywords.end();
}

namespace {

RenameLinesResult RenameLines(const std::vector<std::string> &lines, size_t firstRow,
                              const PairIndex &pairs,
                              std::vector<std::vector<std::string>> &rowsOut,
                              const std::vector<int> *residues, const Reading *reading) {
  RenameLinesResult result;
  rowsOut.assign(lines.size(), {});
  bool inKeywordLine = false; // the row before carries a keyword line on with "="
  LineScope scope;
  std::string shown; // the keyword row of the line
  for (size_t r = 0; r < lines.size(); ++r) {
    const std::string &line = lines[r];
    rowsOut[r] = {line};
    bool keyword = IsRenamingKeywordLine(line);
    bool continuation = !keyword && inKeywordLine && IsContinuationRow(line);
    inKeywordLine = (keyword || continuation) && CarriesOnToNextRow(line);
    if (r < firstRow || !(keyword || continuation))
      continue;
    std::vector<std::string> items = SplitCommandTokens(line);
    if (keyword) {
      // "SAME_2" stands for residue 2, "SADI_CCF3" or "DFIX_*" for a class of them.
      shown = common::TrimControl(line);
      scope = ScopeOf(items[0], residues && r < residues->size() ? (*residues)[r] : 0);
    }
    size_t from = keyword ? 1 : 0;
    bool changed = false, classWide = false;
    for (size_t j = from; j < items.size(); ++j)
      changed = RenameItem(items[j], pairs, scope, reading, classWide) || changed;
    if (classWide && (result.ClassWide.empty() || result.ClassWide.back() != shown))
      result.ClassWide.push_back(shown);
    result.Replaced = result.Replaced || changed;
    if (!changed && !NamesNewLabel(items, from, pairs))
      continue;
    rowsOut[r] = RebuildInstructionRows(items, continuation ? LeadingBlanks(line) : std::string());
    ++result.RowsRebuilt;
  }
  return result;
}

} // namespace

RenameLinesResult RenameLabelsInLines(const std::vector<std::string> &lines, size_t firstRow,
                                      const std::vector<RenamePair> &pairs,
                                      std::vector<std::vector<std::string>> &rowsOut) {
  return RenameLines(lines, firstRow, PairIndex(pairs), rowsOut, nullptr, nullptr);
}

namespace {

// The atom each pair renames: in the pair's residue, the one that holds the new label (the
// callers rename the atoms first) or else the old one, each atom once, in table order.
Reading ReadingOf(const Workspace &ws, const std::vector<RenamePair> &pairs) {
  Reading reading{InstructionNames(ws), {}};
  const auto &atoms = reading.names.Atoms();
  std::vector<bool> claimed(atoms.size(), false);
  for (const RenamePair &p : pairs) {
    int at = -1;
    for (const std::string &want : {p.NewName, p.OldName})
      for (size_t q = 0; q < atoms.size() && at < 0 && p.Residue >= 0 && !want.empty(); ++q)
        if (!claimed[q] && atoms[q].residue == p.Residue &&
            atoms[q].key == common::UpperAscii(common::TrimControl(want)))
          at = static_cast<int>(q);
    if (at >= 0)
      claimed[static_cast<size_t>(at)] = true;
    reading.atomOf.push_back(at);
  }
  for (size_t k = 0; k < pairs.size(); ++k)
    if (reading.atomOf[k] >= 0)
      reading.names.Relabel(reading.atomOf[k], pairs[k].OldName);
  return reading;
}

} // namespace

RenameResult RenameLabelsInModel(Workspace &ws) {
  RenameResult result;
  const PairIndex pairs(ws.RenameTable);
  const Reading reading = ReadingOf(ws, ws.RenameTable);
  InsDocument doc = ws.Doc;
  std::vector<std::string> header(
      doc.HeaderLines.begin(),
      doc.HeaderLines.begin() +
          std::min<size_t>(doc.HeaderLines.size(),
                           static_cast<size_t>(std::max(doc.HeaderCount, 0))));
  size_t width = 0;
  for (const auto &l : header) {
    result.WorkingGrid.push_back({""});
    for (auto &item : SplitCommandTokens(l))
      result.WorkingGrid.back().push_back(std::move(item));
    width = std::max(width, result.WorkingGrid.back().size());
  }
  for (auto &row : result.WorkingGrid)
    row.resize(width);

  // The residue in force at every row, in the order the file has the lines.
  int current = 0;
  auto follow = [&](const std::vector<std::string> &lines) {
    std::vector<int> out(lines.size(), 0);
    for (size_t r = 0; r < lines.size(); ++r) {
      if (IsResiLine(lines[r]))
        current = ResidueNumberOf(lines[r]);
      out[r] = current;
    }
    return out;
  };
  const std::vector<int> headerResidues = follow(header);
  std::vector<std::vector<std::string>> rows;
  RenameLinesResult headerResult = RenameLines(header, 1, pairs, rows, &headerResidues, &reading);
  result.Replaced = headerResult.Replaced;
  result.ClassWide = headerResult.ClassWide;
  // From the last row up, so the rows still to be replaced keep their numbers.
  for (size_t r = rows.size(); r-- > 1;)
    if (rows[r].size() != 1 || rows[r][0] != header[r])
      ReplaceHeaderLine(doc, ws.Limits.CmdMax, static_cast<int>(r), rows[r]);

  auto renameKept = [&](std::vector<std::string> &kept) {
    std::vector<std::vector<std::string>> out;
    const std::vector<int> residues = follow(kept);
    const RenameLinesResult k = RenameLines(kept, 0, pairs, out, &residues, &reading);
    if (k.Replaced)
      result.Replaced = true;
    result.ClassWide.insert(result.ClassWide.end(), k.ClassWide.begin(), k.ClassWide.end());
    std::vector<std::string> joined;
    for (auto &o : out)
      joined.insert(joined.end(), o.begin(), o.end());
    kept = std::move(joined);
  };
  auto linesBefore = ws.LinesBefore;
  auto tail = ws.AtomListTail;
  for (const KeptBlock &b : KeptBlocksInFileOrder(ws)) {
    if (b.kind < 0)
      continue; // the tail, after the blocks beyond the atom counts
    auto &blocks = linesBefore[static_cast<size_t>(b.kind)];
    if (static_cast<size_t>(b.index) < blocks.size())
      renameKept(blocks[static_cast<size_t>(b.index)]);
  }
  // Blocks beyond the atom counts, as they stand.
  for (int kind : {NonH, Hydrogen}) {
    auto &blocks = linesBefore[static_cast<size_t>(kind)];
    const int n = kind == NonH ? ws.AsymAtomCount : ws.AsymHCount;
    for (size_t i = static_cast<size_t>(n) + 1; i < blocks.size(); ++i)
      renameKept(blocks[i]);
  }
  renameKept(tail);

  ws.Doc = std::move(doc);
  ws.LinesBefore = std::move(linesBefore);
  ws.AtomListTail = std::move(tail);
  return result;
}

std::vector<RenamePair> RenamePairsFromSelection(const Workspace &ws, bool renumber,
                                                 const std::string &prefix, int start,
                                                 const std::vector<RenamePair> &current) {
  std::vector<RenamePair> pairs;
  // The PickList counts from 1.
  for (int i = 0; i < ws.PickCount && i + 1 < static_cast<int>(ws.PickList.size()); ++i) {
    auto [kind, index] = ws.PickList[static_cast<size_t>(i) + 1];
    const auto &labels = kind == Hydrogen ? ws.HLabels : ws.AtomLabels;
    RenamePair p;
    if (index >= 0 && static_cast<size_t>(index) < labels.size() && kind != Peak)
      p.OldName = common::TrimControl(labels[static_cast<size_t>(index)]);
    if (renumber)
      p.NewName = common::TrimControl(prefix + std::to_string(start + i));
    else if (static_cast<size_t>(i) < current.size())
      p.NewName = current[static_cast<size_t>(i)].NewName;
    pairs.push_back(std::move(p));
  }
  return pairs;
}

std::string ClassWideRenameWarning(const std::vector<std::string> &lines) {
  std::string list;
  for (const auto &l : lines)
    list += "\n" + l;
  return "These lines name the old label for a whole class of residues; they no longer apply to "
         "the renamed atom:" +
         list;
}

} // namespace orva
