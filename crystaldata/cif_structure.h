// The data blocks and loops of a CIF as CIF defines them: a loop's header is the run of tags
// after "loop_", its values fill rows of the header's width in order, whatever the line
// breaks; quoted values with blanks and multi-line text fields are one value each.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace crystaldata {

struct CifLoop {
  std::size_t line = 0; // the line of "loop_"
  std::vector<std::string> tags;

  int Width() const { return static_cast<int>(tags.size()); }
  // Values in file order, `tags.size()` to a row.
  std::size_t ValueCount() const { return ends_.size(); }
  void AddValue(std::string_view value);
  // A last row cut short by the end of the loop counts, its missing values empty.
  int RowCount() const;
  // The column of a tag (in any case, as CIF compares tags), -1 when the header lacks it.
  int Column(std::string_view tag) const;
  bool Has(std::string_view tag) const { return Column(tag) >= 0; }
  // Quotes are gone; a text field gives its first line that is not empty, trimmed. Empty
  // for a column of -1 or beyond the values; valid while the loop is.
  std::string_view Value(int row, int column) const;

private:
  // All values end to end, with where each ends: one allocation per loop, not per value.
  std::string text_;
  std::vector<std::uint32_t> ends_;
};

// A multi-line text value: the lines of its opening and closing ";" and those between.
struct CifTextField {
  std::size_t open = 0;
  std::size_t close = 0; // the line of the closing ";"; the line count when it is missing
};

struct CifBlock {
  std::string name; // after "data_"
  std::size_t firstLine =
      0;                   // the block's "data_" line; the first block also takes what precedes it
  std::size_t endLine = 0; // one past the block's last line
  std::vector<CifLoop> loops;

  // The first loop whose header holds the tag.
  const CifLoop *FindLoop(std::string_view tag) const;
};

struct CifStructure {
  std::vector<CifBlock> blocks; // one block over all lines when no "data_" line exists
  std::vector<CifTextField> textFields;
  // Per line: true inside a text field, its delimiters included.
  std::vector<bool> inText;

  // Whether the lines are a CIF at all: only a "data_" line names a block.
  bool HasDataBlock() const;
  // The block that holds the atom-site loop (the first when several do), else the first.
  std::size_t DataBlock() const;
  bool InText(std::size_t line) const { return line < inText.size() && inText[line]; }
  // The text field that opens on this line, or nullptr.
  const CifTextField *TextFieldAt(std::size_t line) const;
};

// The lines as they stand in the file (a text field opens and closes with ";" in column 1).
CifStructure ReadCifStructure(const std::vector<std::string> &lines);

// The refusal of a file without a data block (a reflection file picked through "All
// files", say): its name, then what was not done, for example "no column was added".
std::string NoDataBlockMessage(const std::string &fileName, std::string_view notDone);

// The first line of a text field that is not empty, trimmed (the opening line's text after
// its ";" included); empty when every line is.
std::string FirstTextLine(const std::vector<std::string> &lines, const CifTextField &field);

} // namespace crystaldata
