// What the fuzz entries share: the bytes as lines, a start model, a scratch file.
#pragma once
#include "orva/model/workspace.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

std::string_view Bytes(const std::uint8_t *data, std::size_t size);
// The lines as the programs read them from a file (LF, CR LF or CR).
std::vector<std::string> Lines(const std::uint8_t *data, std::size_t size);

// A fresh model as Orva starts with a small array_max.inf: tables sized by its limits, the
// program data folder (elems.inf and the other shipped files) as start folder.
const orva::Workspace &StartModel();

// Writes the bytes to a file of this process's scratch folder named `name` and returns it.
std::filesystem::path ScratchFile(const std::string &name, std::string_view bytes);

} // namespace fuzz
