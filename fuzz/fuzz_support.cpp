#include "fuzz/fuzz_support.h"

#include "common/text_file.h"

#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

std::string_view Bytes(const std::uint8_t *data, std::size_t size) {
  return {reinterpret_cast<const char *>(data), size};
}

std::vector<std::string> Lines(const std::uint8_t *data, std::size_t size) {
  return common::SplitLines(Bytes(data, size)).lines;
}

const orva::Workspace &StartModel() {
  static const orva::Workspace start = [] {
    orva::Workspace ws;
    ws.Paths.StartupDir = SUITE_DATA_DIR;
    // Small limits, as array_max.inf may set them: a short input reaches every capacity
    // check.
    ws.Limits = {2000, 200, 30, 48, 6000, 500, 60};
    ws.Set_Array_MaxClick();
    return ws;
  }();
  return start;
}

namespace {

// Removed when the process ends normally; a crash leaves it for inspection.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    path = fs::temp_directory_path() / ("orva-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

} // namespace

fs::path ScratchFile(const std::string &name, std::string_view bytes) {
  static const ScratchDir dir;
  fs::path file = dir.path / name;
  common::WriteBytes(file, bytes);
  return file;
}

} // namespace fuzz
