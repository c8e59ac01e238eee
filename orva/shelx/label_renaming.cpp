#include "orva/shelx/label_renaming.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/shelx/header_lines.h"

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

// Where a line stands: the residue whose names it uses, or a whole class of residues.
struct LineScope {
  int residue = 0;
  bool classWide = false;
};

bool IsNumber(std::string_view s, int &n) {
  return !s.empty() && common::TryParseInt(s, n);
}

// The item with its label renamed by the first matching pair. A pair that knows its atom's
// residue renames only names of that residue: a plain name in that residue's lines, a name
// with "_n" for residue n. Names for a whole class ("_CLS", "_*", or any name in a line for a
// class) are left and reported in `classWide`.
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

bool RenameItem(std::string &item, const PairIndex &index, const LineScope &scope,
                bool &classWide) {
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
    if (p.Residue >= 0) {
      int named = scope.residue;
      const std::string_view rest = std::string_view(item).substr(p.OldName.size());
      if (suffixed && rest.substr(0, 2) == "_$") {
        // A symmetry equivalent (EQIV) of the atom named in the line's own residue.
        if (scope.classWide) {
          classWide = true;
          continue;
        }
      } else if (suffixed) {
        if (!IsNumber(rest.substr(1), named)) {
          classWide = true;
          continue;
        }
      } else if (scope.classWide) {
        classWide = true;
        continue;
      }
      if (named != p.Residue)
        continue; // another residue's atom of that name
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

// The number of a RESI line: class and number in either order, a number may carry a chain
// ("A:12"); 0 when it has none.
int ResidueNumber(std::string_view line) {
  std::vector<std::string> items;
  for (size_t i = 0; i < line.size();) {
    while (i < line.size() && IsBlank(line[i]))
      ++i;
    size_t b = i;
    while (i < line.size() && !IsBlank(line[i]) && line[i] != '!')
      ++i;
    if (i > b)
      items.emplace_back(line.substr(b, i - b));
    if (i < line.size() && line[i] == '!')
      break;
  }
  for (size_t k = 1; k < items.size() && k <= 2; ++k) {
    std::string_view it = items[k];
    const size_t colon = it.find(':');
    int n = 0;
    if (common::TryParseInt(colon == std::string_view::npos ? it : it.substr(colon + 1), n))
      return n;
  }
  return 0;
}

} // namespace

std::string_view Uncommented(std::string_view row) {
  row = row.substr(0, row.find('!'));
  while (!row.empty() && static_cast<unsigned char>(row.back()) <= ' ')
    row.remove_suffix(1);
  return row;
}

bool CarriesOn(std::string_view row) {
  std::string_view s = Uncommented(row);
  return !s.empty() && s.back() == '=';
}

// Continuation rows keep the blanks they were read with.
bool IsContinuationRow(std::string_view row) {
  return !row.empty() && IsBlank(row[0]);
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
                              const std::vector<int> *residues) {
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
    inKeywordLine = (keyword || continuation) && CarriesOn(line);
    if (r < firstRow || !(keyword || continuation))
      continue;
    std::vector<std::string> items = SplitCommandTokens(line);
    if (keyword) {
      // "SAME_2" stands for residue 2, "SADI_CCF3" or "DFIX_*" for a class of them.
      shown = common::TrimControl(line);
      scope = {residues && r < residues->size() ? (*residues)[r] : 0, false};
      const size_t bar = items[0].find('_');
      if (bar != std::string::npos &&
          !IsNumber(std::string_view(items[0]).substr(bar + 1), scope.residue))
        scope.classWide = true;
    }
    size_t from = keyword ? 1 : 0;
    bool changed = false, classWide = false;
    for (size_t j = from; j < items.size(); ++j)
      changed = RenameItem(items[j], pairs, scope, classWide) || changed;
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
                                      std::vector<std::vector<std::string>> &rowsOut,
                                      const std::vector<int> *residues) {
  return RenameLines(lines, firstRow, PairIndex(pairs), rowsOut, residues);
}

RenameResult RenameLabelsInModel(Workspace &ws) {
  RenameResult result;
  const PairIndex pairs(ws.RenameTable);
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
      if (common::UpperAscii(std::string_view(lines[r]).substr(0, 4)) == "RESI")
        current = ResidueNumber(lines[r]);
      out[r] = current;
    }
    return out;
  };
  const std::vector<int> headerResidues = follow(header);
  std::vector<std::vector<std::string>> rows;
  RenameLinesResult headerResult = RenameLines(header, 1, pairs, rows, &headerResidues);
  result.Replaced = headerResult.Replaced;
  result.ClassWide = headerResult.ClassWide;
  // From the last row up, so the rows still to be replaced keep their numbers.
  for (size_t r = rows.size(); r-- > 1;)
    if (rows[r].size() != 1 || rows[r][0] != header[r])
      ReplaceHeaderLine(doc, ws.Limits.CmdMax, static_cast<int>(r), rows[r]);

  auto renameKept = [&](std::vector<std::string> &kept) {
    std::vector<std::vector<std::string>> out;
    const std::vector<int> residues = follow(kept);
    const RenameLinesResult k = RenameLines(kept, 0, pairs, out, &residues);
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
  // The kept lines in file order: H atoms ahead of all, each non-H atom with the H atoms
  // written after it, the H atoms at the end, then the tail.
  const int n = ws.AsymAtomCount, nh = ws.AsymHCount;
  std::vector<std::vector<int>> after(static_cast<size_t>(n) + 2);
  for (int h = 1; h <= nh; ++h) {
    const int a =
        static_cast<size_t>(h) < ws.HAnchor.size() ? ws.HAnchor[static_cast<size_t>(h)] : 0;
    after[a == -1 ? 0 : (a >= 1 && a <= n ? static_cast<size_t>(a) : static_cast<size_t>(n) + 1)]
        .push_back(h);
  }
  auto kept = [&](int kind, int i) -> std::vector<std::string> * {
    auto &blocks = linesBefore[static_cast<size_t>(kind)];
    return static_cast<size_t>(i) < blocks.size() ? &blocks[static_cast<size_t>(i)] : nullptr;
  };
  for (int i = 0; i <= n + 1; ++i) {
    if (i >= 1 && i <= n)
      if (auto *b = kept(NonH, i))
        renameKept(*b);
    for (int h : after[static_cast<size_t>(i)])
      if (auto *b = kept(Hydrogen, h))
        renameKept(*b);
  }
  // Blocks beyond the atom counts, as they stand.
  for (int kind : {NonH, Hydrogen}) {
    auto &blocks = linesBefore[static_cast<size_t>(kind)];
    for (size_t i = static_cast<size_t>(kind == NonH ? n : nh) + 1; i < blocks.size(); ++i)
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
