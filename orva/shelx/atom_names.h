// The name SHELXL reads at the start of an atom line: at most four characters, in any case,
// and only from a label that is no instruction and holds no blank, comment or continuation.
#pragma once
#include <string>
#include <string_view>

namespace orva {

// The name SHELXL reads of a label: its first four characters, in capitals. Two labels with
// the same name are one atom to SHELXL.
std::string ShelxAtomName(std::string_view label);

// Why SHELXL would not read `label` at the start of an atom line as the name of this atom,
// as a clause ("the label 'O1!' holds ..."); "" when it would.
std::string UnreadableAtomName(std::string_view label);

} // namespace orva
