/*
 * Reads the seven capacity limits from array_max.inf, where each line holds its number from
 * character 71 on, and writes that file with the defaults when it is missing. Slot gives the limit
 * at a line's index in the order of Keys, so one loop treats each limit, its default and its bound
 * alike. A limit above its bound, or too long for an int, takes its default and is reported; any
 * other bad text throws.
 */
#include "orva/model/array_limits.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"

#include <fmt/format.h>
#include <string_view>

namespace orva {

namespace {

// The limits in the order of the file's lines, with the names the file gives them.
constexpr const char *Keys[7] = {"exp_max", "atm_max", "elem_max", "sym_max",
                                 "con_max", "cmd_max", "frg_max"};

// i must be 0 to 6, the order of Keys and of the file's lines.
int *Slot(ArrayLimits &l, size_t i) {
  int *slots[7] = {&l.ExpMax, &l.AtmMax, &l.ElemMax, &l.SymMax, &l.ConMax, &l.CmdMax, &l.FrgMax};
  return slots[i];
}

// Digits alone, however many: an integer too large for any table, not a wrong text.
bool AllDigits(std::string_view text) {
  // Leading characters up to the space and one '+' are skipped, but anything after the digits,
  // even a blank, makes the text not all digits, so only a bare run of digits gets the default
  // instead of an error.
  std::string_view s = text;
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
    s.remove_prefix(1);
  if (!s.empty() && s.front() == '+')
    s.remove_prefix(1);
  if (s.empty())
    return false;
  for (char c : s)
    if (c < '0' || c > '9')
      return false;
  return true;
}

} // namespace

std::vector<std::string> ReadArrayLimits(const std::filesystem::path &file, ArrayLimits &limits) {
  auto lines = common::ReadLines(file);
  ArrayLimits defaults = ArrayLimits::Defaults(), bounds = ArrayLimits::Bounds();
  std::vector<std::string> refused;
  for (size_t i = 0; i < 7; ++i) {
    int &limit = *Slot(limits, i);
    const int fallback = *Slot(defaults, i), bound = *Slot(bounds, i);
    if (i >= lines.size()) {
      // A short file on the first read would leave tables of no size at all.
      if (limit == 0)
        limit = fallback;
      continue;
    }
    std::string line = common::TrimControl(lines[i]);
    // Index 70 is the 71st character; a line of 70 characters or fewer gives an empty text.
    std::string text = line.size() >= 71 ? line.substr(70) : std::string();
    const std::string where = fmt::format("array_max.inf, line {}: ", i + 1);
    int value = 0;
    const bool isInt = common::TryParseInt(text, value);
    // Example: exp_max 20000000 is above 10,000,000 and gets 10000 with a message; 99999999999
    // fails TryParseInt but is all digits, so it is refused the same way instead of throwing.
    if ((isInt && value > bound) || (!isInt && AllDigits(text))) {
      refused.push_back(where +
                        fmt::format("{} {} is above its largest value {}; the default {} is used.",
                                    Keys[i], common::TrimControl(text), bound, fallback));
      limit = fallback;
      continue;
    }
    try {
      // Parsed again for the conversion's own message: text that TryParseInt rejected and that is
      // not all digits throws here, with the file and line put before it.
      value = common::ParseInt(text);
    } catch (const common::ConversionError &e) {
      throw common::ConversionError(where + e.what());
    }
    // Zero and negative numbers pass the bound test above, so they are stopped here.
    if (value < 1)
      throw common::ConversionError(where + "the limit must be at least 1 ('" + text + "')");
    limit = value;
  }
  return refused;
}

void WriteDefaultArrayLimits(const std::filesystem::path &file) {
  // The values stand past character 71, inside the text ReadArrayLimits takes; the two lines after
  // the seventh are never read as limits.
  common::WriteLines(
      file, {"Maximum number of all atoms including expanded atoms (exp_max):           10000",
             "Maximum number of non-H atoms = Maximum number of H atoms (atm_max):      1000",
             "Maximum number of elements to be handled (elem_max):                       30",
             "Maximum number of symmetry operations (sym_max):                           200",
             "Maximum number of bond connections to be handled (con_max):               30000",
             "Maximum number of command lines in ins/res files (cmd_max):                500",
             "Maximum number of atoms for the locating fragments (frg_max):              300", "",
             "Note!: the value given in the end of each line should start, at least, after 71st "
             "letter of the line. The example starts at 76th character."});
}

std::string NewArrayLimitsMessage(const std::filesystem::path &startupDir) {
  return "number of maximum numbers of atoms will be set in a newly created file: " +
         common::ShownPath(startupDir) + "/array_max.inf";
}

} // namespace orva
