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

bool OpensField(const std::string &line) {
  return !line.empty() && line[0] == ';';
}

void LineTokens(std::string_view line, int lineNo, std::vector<CifToken> &out) {
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && IsBlank(line[i]))
      ++i;
    if (i >= n || line[i] == '#')
      return;
    CifToken t;
    t.line = t.lastLine = lineNo;
    const char c = line[i];
    size_t j = i + 1;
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

std::string OnLine(int line) {
  return fmt::format(" on line {}", line + 1);
}

} // namespace

std::vector<CifToken> TokenizeCif(const std::vector<std::string> &lines) {
  std::vector<CifToken> out;
  const int n = static_cast<int>(lines.size());
  for (int l = 0; l < n; ++l) {
    if (!OpensField(lines[l])) {
      LineTokens(lines[l], l, out);
      continue;
    }
    int e = l + 1;
    while (e < n && !OpensField(lines[e]))
      ++e;
    CifToken t;
    t.kind = CifTokenKind::TextField;
    t.line = l;
    t.closed = e < n;
    t.lastLine = t.closed ? e : n - 1;
    out.push_back(std::move(t));
    if (e < n) // what follows the closing ";" on its line is read on
      LineTokens(std::string_view(lines[e]).substr(1), e, out);
    l = e;
  }
  return out;
}

std::string CifReadBackFault(const std::vector<std::string> &lines) {
  std::vector<CifToken> tokens = TokenizeCif(lines);
  const size_t n = tokens.size();
  std::set<std::string> names; // of the current block, in lower case
  bool inBlock = false;
  auto isValue = [&](size_t i) {
    return i < n &&
           (tokens[i].kind == CifTokenKind::Value || tokens[i].kind == CifTokenKind::TextField);
  };
  auto open = [](const CifToken &t, const std::string &owner) -> std::string {
    if (t.closed)
      return {};
    std::string what = t.kind == CifTokenKind::TextField ? "the text field" : "the quoted value";
    return what + (owner.empty() ? "" : " of " + Quoted(owner)) + OnLine(t.line) + " is not closed";
  };
  auto named = [&](const CifToken &tag) -> std::string {
    if (!inBlock)
      return Quoted(tag.text) + OnLine(tag.line) + " stands before the first data_ line";
    if (!names.insert(common::LowerAscii(tag.text)).second)
      return Quoted(tag.text) + OnLine(tag.line) + " stands twice in its data block";
    return {};
  };
  for (size_t i = 0; i < n;) {
    const CifToken &t = tokens[i];
    if (t.kind == CifTokenKind::Data) {
      inBlock = true;
      names.clear();
      ++i;
    } else if (t.kind == CifTokenKind::Loop) {
      size_t first = ++i;
      for (; i < n && tokens[i].kind == CifTokenKind::Tag; ++i)
        if (std::string f = named(tokens[i]); !f.empty())
          return f;
      size_t width = i - first;
      if (width == 0)
        return "the loop_" + OnLine(t.line) + " has no data names";
      size_t values = 0;
      for (; isValue(i); ++i, ++values)
        if (std::string f = open(tokens[i], tokens[first].text); !f.empty())
          return f;
      if (values == 0 || values % width != 0)
        return "the loop of " + Quoted(tokens[first].text) + OnLine(t.line) +
               fmt::format(" holds {} values for {} data names", values, width);
    } else if (t.kind == CifTokenKind::Tag) {
      if (std::string f = named(t); !f.empty())
        return f;
      if (!isValue(++i))
        return Quoted(t.text) + OnLine(t.line) + " has no value";
      if (std::string f = open(tokens[i], t.text); !f.empty())
        return f;
      ++i;
    } else if (isValue(i)) {
      if (std::string f = open(t, ""); !f.empty())
        return f;
      return "the value " + (t.kind == CifTokenKind::TextField ? std::string("text") : t.text) +
             OnLine(t.line) + " belongs to no data name";
    } else {
      ++i;
    }
  }
  return {};
}

} // namespace orva
