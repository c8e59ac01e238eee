// A CIF read as CIF defines it: a stream of tokens over its lines (tags, values, text fields,
// "loop_" and "data_"), each with the lines it spans, and the check that a text reads back to
// the items it was written with.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

enum class CifTokenKind { Tag, Value, TextField, Loop, Data, Other };

struct CifToken {
  CifTokenKind kind = CifTokenKind::Value;
  int line = 0;       // where the token begins
  int column = 0;     // and in which column of that line
  int lastLine = 0;   // where it ends: a text field's closing ";" line
  std::string text;   // a tag, a value as written (quotes kept), "data_..." or "loop_"
  bool closed = true; // false for a text field or quote that the text never closes
};

// The tokens of the lines in order. A text field opens with ";" in the first column and ends
// at the next such line; a quote ends where a blank or the line end follows it; "#" at the
// start of a token comments out the rest of the line.
std::vector<CifToken> TokenizeCif(const std::vector<std::string> &lines);
// The same over `count` lines, line l being `line(l)`.
std::vector<CifToken> TokenizeCif(size_t count,
                                  const std::function<std::string_view(size_t)> &line);

// The first fault that keeps a CIF reader from reading the lines back to the items they were
// written with (a data name without a value or twice in a block, a loop whose value count is
// not a whole number of rows, a text field or quote left open, a value outside any item, a
// block or data name that CIF 1.1 does not allow), naming the data name and the line; empty
// when there is none. Line l is named as shownRows[l] + 1 (as l + 1 without shownRows).
std::string CifReadBackFault(const std::vector<std::string> &lines,
                             const std::vector<int> &shownRows = {});

} // namespace orva
