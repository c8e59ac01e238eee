/*
 * Parses CIF lines into blocks, loops and text fields in one pass. ReadCifStructure marks each
 * text field (from a ";" in column 1 to the next such line), passes the field's first non-empty
 * line on as one value, and splits all other lines into tokens with ReadLineTokens. Those tokens
 * go to Builder, a small state machine: "loop_" opens the Header state, where tags join the loop's
 * header. The first value switches to Values, where every value is added to that loop until a tag
 * or keyword ends it. Items outside loops are not recorded here.
 */
#include "crystaldata/cif_structure.h"

#include "common/text_file.h"

#include <algorithm>

namespace crystaldata {

int CifLoop::RowCount() const {
  if (tags.empty())
    return 0;
  const std::size_t w = tags.size();
  // Rows round up: 7 values under 3 tags give (7 + 2) / 3 = 3 rows, the last holding one value.
  return static_cast<int>((ends_.size() + w - 1) / w);
}

// CIF tags are not case-sensitive.
static bool SameTag(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

int CifLoop::Column(std::string_view tag) const {
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (SameTag(tags[i], tag))
      return static_cast<int>(i);
  return -1;
}

void CifLoop::AddValue(std::string_view value) {
  text_ += value;
  // Each end is cumulative, so a value runs from the previous end to its own; an empty value still
  // takes a cell.
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

std::string_view CifLoop::Value(int row, int column) const {
  if (row < 0 || column < 0 || column >= Width())
    return {};
  // The index counts row by row: with 3 tags, row 1 and column 2 give i = 5, which spans ends_[4]
  // to ends_[5].
  const std::size_t i =
      static_cast<std::size_t>(row) * tags.size() + static_cast<std::size_t>(column);
  // Cells past the last value, such as those of a short last row, read as empty.
  if (i >= ends_.size())
    return {};
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(text_).substr(begin, ends_[i] - begin);
}

const CifLoop *CifBlock::FindLoop(std::string_view tag) const {
  for (const CifLoop &loop : loops)
    if (loop.Has(tag))
      return &loop;
  return nullptr;
}

bool CifStructure::HasDataBlock() const {
  // The block Builder makes for lines before any "data_" has an empty name. A bare "data_" also
  // gives an empty name and does not count.
  return std::any_of(blocks.begin(), blocks.end(),
                     [](const CifBlock &b) { return !b.name.empty(); });
}

std::string NoDataBlockMessage(const std::string &fileName, std::string_view notDone) {
  return "\"" + fileName + "\" holds no CIF data block (no data_ line): " + std::string(notDone) +
         ".";
}

std::size_t CifStructure::DataBlock() const {
  for (std::size_t b = 0; b < blocks.size(); ++b)
    if (blocks[b].FindLoop("_atom_site_label"))
      return b;
  // ReadCifStructure always leaves at least one block, so 0 indexes a block in its output.
  return 0;
}

const CifTextField *CifStructure::TextFieldAt(std::size_t line) const {
  // The binary search needs textFields sorted by opening line, which holds because
  // ReadCifStructure appends them in line order.
  auto it = std::lower_bound(textFields.begin(), textFields.end(), line,
                             [](const CifTextField &f, std::size_t l) { return f.open < l; });
  return it != textFields.end() && it->open == line ? &*it : nullptr;
}

std::string FirstTextLine(const std::vector<std::string> &lines, const CifTextField &field) {
  // The closing ";" line is excluded, and the opening line counts only from its first ";" on.
  for (std::size_t l = field.open; l < field.close && l < lines.size(); ++l) {
    std::string_view text(lines[l]);
    if (l == field.open) {
      const std::size_t semi = text.find(';');
      text.remove_prefix(semi == std::string_view::npos ? text.size() : semi + 1);
    }
    std::string t = common::TrimControl(text);
    if (!t.empty())
      return t;
  }
  return std::string();
}

namespace {

bool IsBlank(char c) {
  // Bytes of 0x80 and above are not blanks, because the comparison is unsigned.
  return static_cast<unsigned char>(c) <= ' ';
}

// Only `s` is folded to lower case, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i])
      return false;
  }
  return true;
}

// Builds blocks and loops from the tokens in order.
class Builder {
public:
  explicit Builder(CifStructure &out) : out_(out) {}

  void StartBlock(std::string name, std::size_t line) {
    EndLoop();
    // The previous block ends where the new one starts.
    if (!out_.blocks.empty())
      out_.blocks.back().endLine = line;
    CifBlock block;
    block.name = std::move(name);
    block.firstLine = out_.blocks.empty() ? 0 : line;
    out_.blocks.push_back(std::move(block));
  }
  void StartLoop(std::size_t line) {
    EndLoop();
    CifLoop loop;
    loop.line = line;
    Block().loops.push_back(std::move(loop));
    state_ = State::Header;
  }
  void Tag(std::string_view tag) {
    if (state_ == State::Header) {
      Block().loops.back().tags.emplace_back(tag);
      return;
    }
    // A tag outside a loop header sets the state to None, so the value after it is ignored here.
    EndLoop(); // single items are read from the lines, not here
  }
  void Value(std::string_view value) {
    if (state_ == State::Header) {
      if (Block().loops.back().tags.empty()) {
        // The value that ends an empty header is dropped, and so are the values after it.
        state_ = State::None; // "loop_" without a header holds nothing
        return;
      }
      state_ = State::Values;
    }
    if (state_ == State::Values)
      Block().loops.back().AddValue(value);
  }
  // "save_", "global_", "stop_": a loop ends there.
  void Other() { EndLoop(); }
  // Makes sure there is at least one block, and ends the last one at the line count.
  void Finish(std::size_t lineCount) {
    EndLoop();
    if (out_.blocks.empty())
      StartBlock(std::string(), 0);
    out_.blocks.back().endLine = lineCount;
  }

private:
  enum class State { None, Header, Values };
  CifBlock &Block() {
    if (out_.blocks.empty())
      StartBlock(std::string(), 0);
    return out_.blocks.back();
  }
  void EndLoop() {
    // A loop whose header got no tag before it ended is removed.
    if (state_ == State::Header && !out_.blocks.empty() && !out_.blocks.back().loops.empty() &&
        out_.blocks.back().loops.back().tags.empty())
      out_.blocks.back().loops.pop_back();
    state_ = State::None;
  }

  CifStructure &out_;
  State state_ = State::None;
};

// Splits one line (outside text fields) into tokens and hands them to the builder.
void ReadLineTokens(std::string_view line, std::size_t lineNo, Builder &b) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    while (i < n && IsBlank(line[i]))
      ++i;
    if (i >= n)
      break;
    const char c = line[i];
    if (c == '#')
      return; // a comment runs to the end of the line
    if (c == '\'' || c == '"') {
      // A quote closes only where a blank or the line end follows it.
      std::size_t j = i + 1;
      // With 'it's ok' the inner quote is followed by "s", so it does not close and the value is
      // it's ok. An unclosed quote takes the rest of the line: j reaches n, and i = n + 1 ends the
      // loop.
      while (j < n && !(line[j] == c && (j + 1 == n || IsBlank(line[j + 1]))))
        ++j;
      b.Value(line.substr(i + 1, j - i - 1));
      i = j + 1;
      continue;
    }
    std::size_t j = i;
    while (j < n && !IsBlank(line[j]))
      ++j;
    std::string_view word = line.substr(i, j - i);
    i = j;
    // The word is never empty, since the blank-skipping loop stopped on a byte that is not blank.
    if (word[0] == '_')
      b.Tag(word);
    else if (StartsWithNoCase(word, "data_"))
      b.StartBlock(std::string(word.substr(5)), lineNo);
    else if (word.size() == 5 && StartsWithNoCase(word, "loop_"))
      b.StartLoop(lineNo);
    else if (StartsWithNoCase(word, "save_") ||
             (word.size() == 7 && StartsWithNoCase(word, "global_")) ||
             (word.size() == 5 && StartsWithNoCase(word, "stop_")))
      b.Other();
    else
      b.Value(word);
  }
}

} // namespace

CifStructure ReadCifStructure(const std::vector<std::string> &lines) {
  CifStructure out;
  out.inText.assign(lines.size(), false);
  Builder b(out);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::string &line = lines[l];
    // A ";" in column 1 opens a text field.
    if (!line.empty() && line[0] == ';') {
      std::size_t e = l + 1;
      // The field closes at the next line that starts with ";"; without one, e becomes the line
      // count and the field runs to the end.
      while (e < lines.size() && !(!lines[e].empty() && lines[e][0] == ';'))
        ++e;
      const CifTextField field{l, e};
      // k <= e marks both delimiter lines.
      for (std::size_t k = l; k <= e && k < lines.size(); ++k)
        out.inText[k] = true;
      b.Value(FirstTextLine(lines, field));
      out.textFields.push_back(field);
      // l = e, followed by the loop's ++l, resumes after the closing line.
      l = e;
      // What follows the closing ";" on its line is read as further tokens.
      if (e < lines.size())
        ReadLineTokens(std::string_view(lines[e]).substr(1), e, b);
      continue;
    }
    ReadLineTokens(line, l, b);
  }
  b.Finish(lines.size());
  return out;
}

} // namespace crystaldata
