// The crystal-data paragraph of one CIF, ready to be edited into a manuscript.
#pragma once
#include "sumsheet/sumsheet_table.h"

#include <optional>
#include <string>
#include <string_view>

namespace sumsheet {

// The angstrom and degree signs as single bytes of the 8-bit text.
inline constexpr char kAngstrom = '\xC5';
inline constexpr char kDegree = '\xB0';

// "#14" for P21/c and its other settings, "#???" for a group outside the short list. Blanks
// and quotes are ignored, and a full monoclinic symbol counts as its short form.
std::string SpaceGroupNumber(std::string_view name);

// The paragraph from one CIF's values; nothing when the formula is empty. A mu that is not
// a number stands as written; the radiation is named from the wavelength
// (crystaldata::RadiationName).
std::optional<std::string> JournalParagraph(const ItemValues &values);

inline constexpr const char *kParagraphSavedMessage =
    "The same text has also been saved as ##crystal.txt##!";

} // namespace sumsheet
