/*
 * Splits a CIF sheet into an ordered list of entries that own its rows: data_ headers, loops, data
 * items, and the lines around them. Construction runs in two passes. First the tokens become
 * entries, each with a span of sheet lines. Then each span takes its rows, lines between spans
 * become Lines entries, and a line shared by two entries is cut at the column where the second
 * begins. Row edits gather the rows of the entries they touch, splice them and read them again
 * through the constructor, so kinds and names always follow the text. Global row numbers come from
 * summing the row counts of the entries in order.
 */
#include "orva/cif/cif_document.h"

#include "common/text_file.h"
#include "orva/cif/cif_tokens.h"

#include <algorithm>
#include <utility>

namespace orva {

namespace {

// CIF compares data names without letter case.
bool SameName(std::string_view a, std::string_view b) {
  // Lowercases ASCII A to Z only, so any other byte must match exactly.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The four-iterator std::equal is false when the lengths differ, so a name never matches a
  // prefix of itself.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// Drops every trailing byte at or below the space (blanks, tabs, control bytes). It is used only
// on the cut piece of a shared line.
std::string TrimEnd(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ')
    --n;
  return std::string(s.substr(0, n));
}

// Where an entry's tokens begin and end in the sheet read.
struct Span {
  // lastLine is the furthest line any token of the entry reaches, so a multi-line text field
  // stretches the span.
  int line = 0, column = 0, lastLine = 0;
};

} // namespace

bool CifEntry::Holds(std::string_view name) const {
  return std::any_of(names.begin(), names.end(),
                     [name](const std::string &n) { return SameName(n, name); });
}

// An entry with no rows is not omitted, even though all_of over an empty range would be true.
bool CifEntry::Omitted() const {
  return !rows.empty() && std::all_of(rows.begin(), rows.end(), IsOmitted);
}

CifDocument::CifDocument(const CifSheet &sheet, bool firstBlock) {
  // The tokenizer pulls each line by index through the callback rather than from a copied vector.
  const std::vector<CifToken> tokens =
      TokenizeCif(sheet.size(), [&sheet](size_t l) { return std::string_view(sheet[l].text); });
  std::vector<CifEntry> found;
  std::vector<Span> spans;
  // The entries the tokens make, in order.
  bool loopHeader = false, seenData = false;
  // By default the document ends after the last sheet line. With firstBlock, the second data_
  // token moves the end there, so that line's rows from its column on are left out.
  Span end{static_cast<int>(sheet.size()), 0, 0}; // where the document stops
  auto start = [&](CifEntryKind kind, const CifToken &t) {
    CifEntry e;
    e.kind = kind;
    e.line = t.line;
    found.push_back(std::move(e));
    spans.push_back({t.line, t.column, t.lastLine});
  };
  for (const CifToken &t : tokens) {
    if (t.kind == CifTokenKind::Data) {
      // A second data_ token under firstBlock ends the scan; nothing from it on becomes an entry.
      if (firstBlock && seenData) {
        end = {t.line, t.column, t.line};
        break;
      }
      seenData = true;
      start(CifEntryKind::Block, t);
      // A block's value keeps the whole token text, which MergeBlockNames later tests for
      // "data_global".
      found.back().value = t.text;
      loopHeader = false;
    } else if (t.kind == CifTokenKind::Loop) {
      start(CifEntryKind::Loop, t);
      loopHeader = true;
    } else if (t.kind == CifTokenKind::Tag) {
      // Inside a loop header a tag only adds a name to the loop. Any other tag starts a new item
      // and records the column of its name.
      if (!loopHeader) {
        start(CifEntryKind::Item, t);
        found.back().nameColumn = t.column;
      }
      // For a tag in a loop header, found.back() is the loop entry itself.
      found.back().names.push_back(t.text);
    } else if (t.kind == CifTokenKind::Other) {
      start(CifEntryKind::Lines, t);
      loopHeader = false;
    } else {
      // A value before any data name or loop gets a Lines entry to own it, so found.back() below
      // is always valid.
      if (found.empty())
        start(CifEntryKind::Lines, t);
      CifEntry &e = found.back();
      // Any value closes the loop header, so a later tag starts an item instead of extending the
      // loop.
      loopHeader = false;
      if (e.kind == CifEntryKind::Loop) {
        // Post-increment: only the first value sets valueRow, and every value is counted.
        if (e.valueCount++ == 0)
          e.valueRow = t.line;
      } else if (e.kind == CifEntryKind::Item && e.valueRow < 0) {
        e.valueRow = t.line;
        e.textField = t.kind == CifTokenKind::TextField;
        // A text field leaves value empty; its text stays only in the rows.
        e.value = e.textField ? std::string() : t.text;
      } else {
        ++e.strays;
      }
    }
    spans.back().lastLine = std::max(spans.back().lastLine, t.lastLine);
  }
  // Each entry takes its lines; the lines between entries are entries of their own, and a line
  // holding the end of one entry and the start of the next is cut where the next begins.
  auto lines = [&](int from, int to) {
    if (from >= to)
      return;
    CifEntry gap;
    gap.line = from;
    gap.rows.assign(sheet.begin() + from, sheet.begin() + to);
    entries_.push_back(std::move(gap));
  };
  int next = 0; // the first line no entry has taken
  for (size_t k = 0; k < found.size(); ++k) {
    const Span &s = spans[k];
    const Span &after = k + 1 < spans.size() ? spans[k + 1] : end;
    // On a shared line, this entry takes the text from its own token column, and the previous
    // entry took the part before it. Example: "_a 1 _b 2" gives "_a 1" (trimmed before column 5)
    // and "_b 2".
    bool sharedStart = k > 0 && spans[k - 1].lastLine == s.line;
    int startColumn = sharedStart ? s.column : 0;
    // The second test keeps the end-of-sheet position from counting as a following entry. A data_
    // token that stopped a firstBlock read does count, so that line is cut too.
    bool sharedEnd = after.line == s.lastLine && after.line < static_cast<int>(sheet.size());
    if (!sharedStart)
      lines(next, s.line);
    CifEntry &e = found[k];
    for (int l = s.line; l <= s.lastLine; ++l) {
      std::string_view text(sheet[static_cast<size_t>(l)].text);
      size_t from = l == s.line ? static_cast<size_t>(startColumn) : 0;
      size_t to = l == s.lastLine && sharedEnd ? static_cast<size_t>(after.column) : text.size();
      // Whole lines are copied byte for byte; only cut pieces lose their trailing blanks.
      std::string part = from == 0 && to == text.size() ? std::string(text)
                                                        : TrimEnd(text.substr(from, to - from));
      e.rows.push_back({sheet[static_cast<size_t>(l)].mark, std::move(part)});
    }
    // nameColumn becomes a column within the cut row text; ValueOf in the merge depends on this.
    if (e.kind == CifEntryKind::Item)
      e.nameColumn -= startColumn;
    // valueRow becomes an index into the entry's own rows, not a sheet line.
    if (e.valueRow >= 0)
      e.valueRow -= s.line;
    next = s.lastLine + 1;
    entries_.push_back(std::move(e));
  }
  // Lines after the last entry, up to the document's end, become a final Lines entry.
  lines(next, end.line);
}

// A negative `from` searches from 0. The search is a linear scan comparing names without letter
// case.
int CifDocument::Find(std::string_view name, int from) const {
  for (int i = std::max(from, 0); i < size(); ++i)
    if (entries_[static_cast<size_t>(i)].Holds(name))
      return i;
  return -1;
}

// Loops holding the name are passed over, and the search goes on after them.
int CifDocument::FindItem(std::string_view name, int from) const {
  for (int i = Find(name, from); i >= 0; i = Find(name, i + 1))
    if (entries_[static_cast<size_t>(i)].kind == CifEntryKind::Item)
      return i;
  return -1;
}

void CifDocument::Replace(int first, int last, const CifSheet &rows) {
  // The rows are read as a whole new document, with every block kept, so their entry kinds come
  // from their text.
  Replace(first, last, CifDocument(rows).entries_);
}

void CifDocument::Replace(int first, int last, std::vector<CifEntry> entries) {
  // Indices out of range are clamped. first == last inserts before first, and first == size()
  // appends.
  first = std::clamp(first, 0, size());
  last = std::clamp(last, first, size());
  entries_.erase(entries_.begin() + first, entries_.begin() + last);
  entries_.insert(entries_.begin() + first, std::make_move_iterator(entries.begin()),
                  std::make_move_iterator(entries.end()));
}

void CifDocument::Mark(int entry, const std::string &mark) {
  for (auto &row : entries_[static_cast<size_t>(entry)].rows)
    row.mark = mark;
}

// Sums the row counts of the entries before `entry`. An entry at or past the end gives the total
// row count, which works as an append position.
int CifDocument::FirstRow(int entry) const {
  int row = 0;
  for (int i = 0; i < entry && i < size(); ++i)
    row += static_cast<int>(entries_[static_cast<size_t>(i)].rows.size());
  return row;
}

// Example: with entries of 3 and 2 rows, row 4 gives {1, 3}. Any row past the total gives {size(),
// total}.
std::pair<int, int> CifDocument::EntryAt(int row) const {
  int first = 0;
  for (int i = 0; i < size(); ++i) {
    int n = static_cast<int>(entries_[static_cast<size_t>(i)].rows.size());
    if (row < first + n)
      return {i, first};
    first += n;
  }
  return {size(), first};
}

// Only rows of Lines entries are tested, but rows of every entry are counted, so the result is a
// global row number.
int CifDocument::FindCommentRow(const std::function<bool(const std::string &)> &test) const {
  int row = 0;
  for (const auto &e : entries_) {
    for (const auto &r : e.rows) {
      if (e.kind == CifEntryKind::Lines && test(r.text))
        return row;
      ++row;
    }
  }
  return -1;
}

void CifDocument::ReplaceRows(int first, int end, const CifSheet &rows) {
  auto [e0, base] = EntryAt(first);
  // An empty range exactly at an entry's first row inserts new entries and leaves the neighbours
  // as they are.
  if (first == end && first == base) {
    Replace(e0, e0, rows);
    return;
  }
  // max(end - 1, first) lets an empty range inside an entry still select that entry. The outer max
  // keeps e1 from falling below e0.
  int e1 = std::max(EntryAt(std::max(end - 1, first)).first, e0);
  CifSheet all;
  // When first lies past every row, e0 == size(), nothing is gathered, and the rows are appended.
  for (int i = e0; i <= e1 && i < size(); ++i) {
    const CifSheet &r = entries_[static_cast<size_t>(i)].rows;
    all.insert(all.end(), r.begin(), r.end());
  }
  // Offsets within the gathered rows, clamped so erase never runs past them.
  int from = std::min(first - base, static_cast<int>(all.size()));
  int to = std::clamp(end - base, from, static_cast<int>(all.size()));
  all.erase(all.begin() + from, all.begin() + to);
  all.insert(all.begin() + from, rows.begin(), rows.end());
  // Reading the spliced rows again may split one old entry into several or join several into one.
  Replace(e0, e1 + 1, all);
}

void CifDocument::MarkRows(int first, int end, const std::string &mark) {
  int row = 0;
  for (auto &e : entries_)
    for (auto &r : e.rows) {
      if (row >= first && row < end)
        r.mark = mark;
      ++row;
    }
}

CifSheet CifDocument::Sheet() const & {
  // Copies the document so the rvalue overload can move the copy's rows out.
  return CifDocument(*this).Sheet();
}

// Leaves every entry with its rows moved out; the document is only fit for destruction afterwards.
CifSheet CifDocument::Sheet() && {
  size_t n = 0;
  for (const auto &e : entries_)
    n += e.rows.size();
  CifSheet out;
  out.reserve(n);
  for (auto &e : entries_)
    out.insert(out.end(), std::make_move_iterator(e.rows.begin()),
               std::make_move_iterator(e.rows.end()));
  return out;
}

std::string FirstWord(const std::string &line) {
  std::string t = CifTrim(line);
  size_t end = 0;
  // Stops at the first byte at or below the space, after leading and trailing blanks are trimmed.
  while (end < t.size() && static_cast<unsigned char>(t[end]) > 32)
    ++end;
  return t.substr(0, end);
}

bool OpensTextField(const std::string &line) {
  return !line.empty() && line[0] == ';';
}

// Looks up the current name without letter case and returns the older spelling from the table.
std::string OlderName(const std::string &name) {
  static const std::pair<const char *, const char *> names[] = {
      {"_space_group_crystal_system", "_symmetry_cell_setting"},
      {"_space_group_name_H-M_alt", "_symmetry_space_group_name_H-M"},
      {"_space_group_name_Hall", "_symmetry_space_group_name_Hall"},
      {"_space_group_IT_number", "_symmetry_Int_Tables_number"},
      {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"},
      {"_diffrn_reflns_av_unetI/netI", "_diffrn_reflns_av_sigmaI/netI"},
      {"_diffrn_source", "_diffrn_radiation_source"}};
  for (auto [now, old] : names)
    if (SameName(name, now))
      return old;
  return "";
}

} // namespace orva
