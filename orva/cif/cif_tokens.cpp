/*
 * Splits CIF lines into tokens and checks that saved lines read back as the items they are meant
 * to be. TokenizeCif goes line by line: a line beginning with ';' opens a text field, and every
 * other line goes to LineTokens, which yields data names, values, data_, loop_ and reserved words
 * with their line, column and closed state. CifReadBackFault then walks the tokens once, tracking
 * the block's names and the last item, and returns the first fault with the row the editor shows,
 * or an empty string.
 */
#include "orva/cif/cif_tokens.h"

#include "common/text_file.h"

#include <fmt/format.h>

#include <set>
#include <string_view>

namespace orva {

namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && common::LowerAscii(s.substr(0, prefix.size())) == prefix;
}

// The tokens of a line from column `from` on.
void LineTokens(std::string_view line, int lineNo, std::vector<CifToken> &out, size_t from = 0) {
  size_t i = from;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && IsBlank(line[i]))
      ++i;
    // '#' starts a comment only where a token would begin; inside a word it stays part of the
    // word.
    if (i >= n || line[i] == '#')
      return;
    CifToken t;
    t.line = t.lastLine = lineNo;
    t.column = static_cast<int>(i);
    const char c = line[i];
    size_t j = i + 1;
    // A quote ends only at the same quote followed by a blank or the line end, so in 'O'Brien' the
    // inner quote belongs to the value. With no such quote the value runs to the line end and is
    // marked not closed.
    if (c == '\'' || c == '"') {
      while (j < n && !(line[j] == c && (j + 1 == n || IsBlank(line[j + 1]))))
        ++j;
      t.closed = j < n;
      j = t.closed ? j + 1 : n;
      t.kind = CifTokenKind::Value;
    } else {
      while (j < n && !IsBlank(line[j]))
        ++j;
      std::string_view word = line.substr(i, j - i);
      // data_ and save_ may begin a longer word, while loop_, global_ and stop_ count only as the
      // whole word, in any case.
      if (c == '_')
        t.kind = CifTokenKind::Tag;
      else if (StartsWithNoCase(word, "data_"))
        t.kind = CifTokenKind::Data;
      else if (word.size() == 5 && StartsWithNoCase(word, "loop_"))
        t.kind = CifTokenKind::Loop;
      else if (StartsWithNoCase(word, "save_") ||
               (word.size() == 7 && StartsWithNoCase(word, "global_")) ||
               (word.size() == 5 && StartsWithNoCase(word, "stop_")))
        t.kind = CifTokenKind::Other;
      else
        t.kind = CifTokenKind::Value;
    }
    t.text = std::string(line.substr(i, j - i));
    out.push_back(std::move(t));
    i = j;
  }
}

std::string Quoted(const std::string &tag) {
  return "\"" + tag + "\"";
}

// CIF 1.1 allows printable ASCII only in block and data names, at most 75 characters.
bool Cif11Name(const std::string &name) {
  if (name.size() > 75)
    return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) > 126)
      return false;
  return true;
}

// The first line inside a text field whose first word is a data name, -1 when none: a field
// left open runs on over the items after it.
int NameInsideField(const std::vector<std::string> &lines, const CifToken &field) {
  for (int l = field.line + 1; l < field.lastLine; ++l) {
    std::string_view t = common::TrimControlView(lines[static_cast<size_t>(l)]);
    if (!t.empty() && t[0] == '_')
      return l;
  }
  return -1;
}

} // namespace

std::vector<CifToken> TokenizeCif(const std::vector<std::string> &lines) {
  return TokenizeCif(lines.size(), [&lines](size_t l) { return std::string_view(lines[l]); });
}

std::vector<CifToken> TokenizeCif(size_t count,
                                  const std::function<std::string_view(size_t)> &line) {
  std::vector<CifToken> out;
  const int n = static_cast<int>(count);
  auto at = [&](int l) { return line(static_cast<size_t>(l)); };
  auto opensField = [](std::string_view s) { return !s.empty() && s[0] == ';'; };
  for (int l = 0; l < n; ++l) {
    std::string_view text = at(l);
    if (!opensField(text)) {
      LineTokens(text, l, out);
      continue;
    }
    // A field closes at the next line whose first character is ';'; left open, it ends at the last
    // line. Text after ';' on the opening line is field content and is not tokenized.
    int e = l + 1;
    while (e < n && !opensField(at(e)))
      ++e;
    CifToken t;
    t.kind = CifTokenKind::TextField;
    t.line = l;
    t.closed = e < n;
    t.lastLine = t.closed ? e : n - 1;
    out.push_back(std::move(t));
    if (e < n) // what follows the closing ";" on its line is read on
      LineTokens(at(e), e, out, 1);
    l = e;
  }
  return out;
}

std::string CifReadBackFault(const std::vector<std::string> &lines,
                             const std::vector<int> &shownRows) {
  std::vector<CifToken> tokens = TokenizeCif(lines);
  const size_t n = tokens.size();
  auto onLine = [&](int line) {
    size_t l = static_cast<size_t>(line);
    // shownRows maps a saved line to its sheet row; lines beyond it keep their own index, and one
    // is added so numbering starts at 1.
    return fmt::format(" on line {}", (l < shownRows.size() ? shownRows[l] : line) + 1);
  };
  std::set<std::string> names; // of the current block, in lower case
  bool inBlock = false;
  auto isValue = [&](size_t i) {
    return i < n &&
           (tokens[i].kind == CifTokenKind::Value || tokens[i].kind == CifTokenKind::TextField);
  };
  auto open = [&](const CifToken &t, const std::string &owner) -> std::string {
    if (t.closed)
      return {};
    std::string what = t.kind == CifTokenKind::TextField ? "the text field" : "the quoted value";
    return what + (owner.empty() ? "" : " of " + Quoted(owner)) + onLine(t.line) + " is not closed";
  };
  auto named = [&](const CifToken &tag) -> std::string {
    if (!Cif11Name(tag.text))
      return "the data name " + Quoted(tag.text) + onLine(tag.line) +
             " is not one CIF 1.1 allows (printable ASCII, at most 75 characters)";
    if (!inBlock)
      return Quoted(tag.text) + onLine(tag.line) + " stands before the first data_ line";
    // Names are compared in lower case, so _Cell_Length_A after _cell_length_a counts as the same
    // name.
    if (!names.insert(common::LowerAscii(tag.text)).second)
      return Quoted(tag.text) + onLine(tag.line) + " stands twice in its data block";
    return {};
  };
  // The item whose value came last, for a value after it that no data name owns.
  const CifToken *lastTag = nullptr, *lastValue = nullptr;
  auto stray = [&](const CifToken &t) -> std::string {
    std::string shown = t.kind == CifTokenKind::TextField ? std::string("text") : t.text;
    if (!lastTag || !lastValue)
      return "the value " + shown + onLine(t.line) + " belongs to no data name";
    // When the last value is a text field with a line inside beginning with '_', the stray value
    // is blamed on that field having run on over the items after it.
    if (lastValue->kind == CifTokenKind::TextField) {
      if (int l = NameInsideField(lines, *lastValue); l >= 0)
        return "the text field of " + Quoted(lastTag->text) + onLine(lastValue->line) +
               " is not closed before " +
               Quoted(std::string(common::TrimControlView(lines[static_cast<size_t>(l)]))) +
               onLine(l);
    }
    // "_title my value" gives the tag, "my" and "value" on one line, so "value" is stray and the
    // hint about quotes is added.
    bool words = t.kind == CifTokenKind::Value && lastValue->kind == CifTokenKind::Value &&
                 t.line == lastValue->line;
    return Quoted(lastTag->text) + onLine(lastTag->line) + " has more than one value: " + shown +
           onLine(t.line) + " follows its value" +
           (words ? " (a value of several words needs quotes)" : "");
  };
  for (size_t i = 0; i < n;) {
    const CifToken &t = tokens[i];
    if (t.kind == CifTokenKind::Data) {
      // A bare "data_" (size 5) is refused; each new block clears the names and the last item.
      if (t.text.size() <= 5 || !Cif11Name(t.text))
        return "the data block name " + t.text + onLine(t.line) +
               " is not one CIF 1.1 allows (printable ASCII, at most 75 characters)";
      inBlock = true;
      names.clear();
      lastTag = lastValue = nullptr;
      ++i;
    } else if (t.kind == CifTokenKind::Loop) {
      size_t first = ++i;
      for (; i < n && tokens[i].kind == CifTokenKind::Tag; ++i)
        if (std::string f = named(tokens[i]); !f.empty())
          return f;
      size_t width = i - first;
      if (width == 0)
        return "the loop_" + onLine(t.line) + " has no data names";
      size_t values = 0;
      for (; isValue(i); ++i, ++values)
        if (std::string f = open(tokens[i], tokens[first].text); !f.empty())
          return f;
      // Tags are counted up to the first non-tag and values up to the first non-value. Example:
      // loop_ _a _b 1 2 3 holds 3 values for 2 names and is refused, since 3 % 2 is 1.
      if (values == 0 || values % width != 0)
        return "the loop of " + Quoted(tokens[first].text) + onLine(t.line) +
               fmt::format(" holds {} values for {} data names", values, width);
      lastTag = lastValue = nullptr;
    } else if (t.kind == CifTokenKind::Tag) {
      if (std::string f = named(t); !f.empty())
        return f;
      // The token after the name must be a value or text field; lastValue points into tokens,
      // which is not changed after tokenizing.
      if (!isValue(++i))
        return Quoted(t.text) + onLine(t.line) + " has no value";
      if (std::string f = open(tokens[i], t.text); !f.empty())
        return f;
      lastTag = &t;
      lastValue = &tokens[i++];
    } else if (isValue(i)) {
      if (std::string f = open(t, lastTag ? lastTag->text : ""); !f.empty())
        return f;
      return stray(t);
    } else {
      lastTag = lastValue = nullptr;
      ++i;
    }
  }
  return {};
}

} // namespace orva
