/*
 * Provides file helpers for tests: unique temporary folders removed on destruction, binary
 * whole-file reads and writes, fixture and program-data paths from build-time folders, and a guard
 * that restores the current folder.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
  std::random_device rd;
  // create_directory returns false when the name already exists, so the loop draws another random
  // name.
  for (;;) {
    fs::path p = fs::temp_directory_path() / ("suite-test-" + std::to_string(rd()));
    if (fs::create_directory(p)) {
      path_ = p;
      break;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

fs::path TempDir::Write(const std::string& name, const std::string& bytes) const {
  fs::path p = path_ / name;
  // Names with subfolders, such as data/x.hkl, get their folders made first.
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  return p;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

fs::path FixturePath(const std::string& relative) { return fs::path(SUITE_FIXTURES_DIR) / relative; }

fs::path RealFilesDir(const char* envVariable, const fs::path& defaultDir) {
  const char* v = std::getenv(envVariable);
  // An empty variable counts as unset; the result is an empty path when the chosen folder does not
  // exist.
  fs::path dir = (v && *v) ? fs::path(v) : defaultDir;
  std::error_code ec;
  return fs::is_directory(dir, ec) ? dir : fs::path();
}

void CopyProgramData(const fs::path& to) {
  fs::create_directories(to);
  fs::copy(fs::path(SUITE_DATA_DIR), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

CurrentDirGuard::CurrentDirGuard() : saved_(fs::current_path()) {}
CurrentDirGuard::~CurrentDirGuard() {
  std::error_code ec;
  fs::current_path(saved_, ec);
}

} // namespace testsupport
