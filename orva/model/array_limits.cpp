#include "orva/model/array_limits.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"

namespace orva {

void ReadArrayLimits(const std::filesystem::path &file, ArrayLimits &limits) {
  auto lines = common::ReadLines(file);
  int *slots[7] = {&limits.ExpMax, &limits.AtmMax, &limits.ElemMax, &limits.SymMax,
                   &limits.ConMax, &limits.CmdMax, &limits.FrgMax};
  const ArrayLimits defaults = ArrayLimits::Defaults();
  const int *fallback[7] = {&defaults.ExpMax, &defaults.AtmMax, &defaults.ElemMax, &defaults.SymMax,
                            &defaults.ConMax, &defaults.CmdMax, &defaults.FrgMax};
  for (size_t i = 0; i < 7; ++i) {
    if (i >= lines.size()) {
      // A short file on the first read would leave tables of no size at all.
      if (*slots[i] == 0)
        *slots[i] = *fallback[i];
      continue;
    }
    std::string line = common::TrimControl(lines[i]);
    std::string text = line.size() >= 71 ? line.substr(70) : std::string();
    const std::string where = "array_max.inf, line " + std::to_string(i + 1) + ": ";
    int value = 0;
    try {
      value = common::ParseInt(text);
    } catch (const common::ConversionError &e) {
      throw common::ConversionError(where + e.what());
    }
    if (value < 1)
      throw common::ConversionError(where + "the limit must be at least 1 ('" + text + "')");
    *slots[i] = value;
  }
}

void WriteDefaultArrayLimits(const std::filesystem::path &file) {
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
