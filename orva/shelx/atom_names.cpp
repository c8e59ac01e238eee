/*
 * Gives SHELXL's reading of an atom label: the four-character capitalised name it matches atoms
 * by, and, for a label SHELXL could not read as an atom, the reason.
 */
#include "orva/shelx/atom_names.h"

#include "common/text_file.h"
#include "orva/shelx/ins_reader.h"

namespace orva {

std::string ShelxAtomName(std::string_view label) {
  return common::UpperAscii(label.substr(0, 4));
}

std::string UnreadableAtomName(std::string_view label) {
  const std::string quoted = "the label '" + std::string(label) + "' ";
  // The checks run in order and the first match gives the reason, so a label holding both a blank
  // and '!' reports the blank.
  if (label.find_first_of(" \t") != std::string_view::npos)
    return quoted + "holds a blank, so SHELXL would read it as two items.";
  if (label.find('!') != std::string_view::npos)
    return quoted + "holds '!', where SHELXL's comments begin, so SHELXL would not read the atom.";
  if (label.find('=') != std::string_view::npos)
    return quoted +
           "holds '=', which SHELXL reads as the mark of a continued line, so SHELXL would not "
           "read the atom.";
  if (IsInstructionKeyword(label)) {
    std::string key = ShelxAtomName(label);
    // A REM or END key is cut to three characters: the label "remx" gives the key "REMX", which is
    // reported as REM.
    if (key.rfind("REM", 0) == 0 || key.rfind("END", 0) == 0)
      key.resize(3);
    return quoted + "begins with the instruction " + key +
           ", so SHELXL would read the line as that instruction, not as an atom.";
  }
  return "";
}

} // namespace orva
