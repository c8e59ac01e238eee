// The operators a Hall space-group symbol stands for ("-P 2ybc", "P 31 2c (0 0 1)").
#pragma once
#include "orva/shelx/symmetry_cards.h"

#include <optional>
#include <string>
#include <vector>

namespace orva {

// Every operator of the group the symbol generates, with its centring; nullopt when the text
// is not a Hall symbol.
std::optional<std::vector<CardOperator>> HallSymbolOperators(const std::string &symbol);

} // namespace orva
