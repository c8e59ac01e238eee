// A CIF read once by its tokens into entries that own their lines: the data items, the loops,
// the data_ lines and the lines between them. The merge finds a data name here and replaces
// that entry's lines; the sheet is the entries' lines in order.
#pragma once
#include "orva/cif/cif_sheet.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

enum class CifEntryKind { Item, Loop, Block, Lines };

struct CifEntry {
  CifEntryKind kind = CifEntryKind::Lines;
  std::vector<std::string> names; // an item's name, a loop's names
  CifSheet rows;
  int line = 0; // the row of the sheet read where the entry begins
  // An item's value as written (quotes kept, empty for a text field), the entry's row where
  // it begins (-1 for a name without value), and the values after it that no name owns. A
  // loop's first value row and count of values.
  std::string value;
  bool textField = false;
  int valueRow = -1;
  int valueCount = 0;
  int strays = 0;
  int nameColumn = 0; // of the name in the first row

  bool bare() const { return kind == CifEntryKind::Item && valueRow < 0; }
  // Whether it holds `name`, letter case ignored as CIF does.
  bool Holds(std::string_view name) const;
  // Whether every row is left out when saving.
  bool Omitted() const;
};

class CifDocument {
public:
  // Only the first data block when `firstBlock`; a line holding two entries is split in two
  // rows where the second begins.
  explicit CifDocument(const CifSheet &sheet, bool firstBlock = false);

  const std::vector<CifEntry> &Entries() const { return entries_; }
  const CifEntry &operator[](int i) const { return entries_[static_cast<size_t>(i)]; }
  int size() const { return static_cast<int>(entries_.size()); }

  // The first entry from `from` on that holds `name`; -1 when none.
  int Find(std::string_view name, int from = 0) const;
  // The same among the data items (not loops).
  int FindItem(std::string_view name, int from = 0) const;

  // Entries [first, last) become the entries of `rows`, or `entries`.
  void Replace(int first, int last, const CifSheet &rows);
  void Replace(int first, int last, std::vector<CifEntry> entries);
  void Mark(int entry, const std::string &mark);

  // Rows counted over the whole document, for the template's comment placeholders.
  int FirstRow(int entry) const;
  // The first row of the lines between entries that satisfies `test`; -1 when none.
  int FindCommentRow(const std::function<bool(const std::string &)> &test) const;
  // Rows [first, end) become `rows`; the entries they touch are read again.
  void ReplaceRows(int first, int end, const CifSheet &rows);
  void MarkRows(int first, int end, const std::string &mark);

  CifSheet Sheet() const &;
  CifSheet Sheet() &&; // the rows are moved out

private:
  CifDocument() = default;
  // The entry that holds row `row` and that entry's first row; size() past the end.
  std::pair<int, int> EntryAt(int row) const;
  std::vector<CifEntry> entries_;
};

// The first blank-separated word of a line.
std::string FirstWord(const std::string &line);
// Whether a line opens a text field (";" in its first column).
bool OpensTextField(const std::string &line);
// Older data names SHELXL wrote for the names the template uses; empty when there is none.
std::string OlderName(const std::string &name);

} // namespace orva
