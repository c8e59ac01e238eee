/*
 * Finds the TITL line of an instruction or result file and moves it, with the comment lines before
 * it, to the top, keeping each line's number in the file; LoadFileBuffer then strips every line.
 */
#include "orva/model/file_buffer.h"

#include "common/text_file.h"

namespace orva {
namespace {

std::string_view Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) < 33)
    ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) < 33)
    --e;
  return s.substr(b, e - b);
}

// Case-insensitive prefix test against an upper-case key, so 'titl', 'TITLE' and 'REMARK' match
// too.
bool Begins(std::string_view t, std::string_view key) {
  return t.size() >= key.size() && common::UpperAscii(t.substr(0, key.size())) == key;
}

} // namespace

TitlHead FindTitlHead(const std::vector<std::string> &lines) {
  TitlHead head;
  for (size_t m = 0; m < lines.size(); ++m) {
    const std::string &line = lines[m];
    std::string_view t = Trimmed(line);
    if (Begins(t, "TITL")) { // an indented TITL is still the title
      head.Found = true;
      head.Row = m;
      return head;
    }
    if (t.empty())
      continue;
    // A non-empty line starting in column 1 that is not REM means no head; line[0] exists because
    // the trimmed text is not empty.
    if (line[0] != ' ' && line[0] != '\t' && !Begins(t, "REM"))
      break;
    head.Kept.push_back(m);
  }
  head.Kept.clear();
  return head;
}

std::vector<std::string> TitlFirst(std::vector<std::string> lines, const TitlHead &head,
                                   std::vector<int> *lineNumbers) {
  std::vector<int> numbers;
  if (!head.Found || head.Row == 0) {
    if (lineNumbers) {
      lineNumbers->resize(lines.size());
      for (size_t m = 0; m < lines.size(); ++m)
        (*lineNumbers)[m] = static_cast<int>(m) + 1;
    }
    return lines;
  }
  std::vector<std::string> out;
  out.reserve(lines.size());
  auto take = [&](size_t m) {
    out.push_back(std::move(lines[m]));
    numbers.push_back(static_cast<int>(m) + 1);
  };
  // Example: REM a, an empty line, TITL x, CELL give TITL x, REM a, CELL with numbers 3, 1, 4; the
  // empty line is dropped.
  take(head.Row);
  for (size_t m : head.Kept)
    take(m);
  for (size_t m = head.Row + 1; m < lines.size(); ++m)
    take(m);
  if (lineNumbers)
    *lineNumbers = std::move(numbers);
  return out;
}

std::vector<std::string> LoadFileBuffer(const std::filesystem::path &file) {
  auto lines = common::ReadLines(file);
  TitlHead head = FindTitlHead(lines);
  lines = TitlFirst(std::move(lines), head);
  // Trimmed after the reordering, so the head found on the raw lines decides the order.
  for (auto &line : lines)
    line = common::TrimControl(line);
  return lines;
}

bool HasTitlHead(const std::vector<std::string> &buffer) {
  return FindTitlHead(buffer).Found;
}

} // namespace orva
