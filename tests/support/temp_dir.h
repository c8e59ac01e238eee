// A temporary folder per test, removed at the end; and access to the fixture folders.
#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Writes bytes as they stand (no line-end translation).
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const;

private:
  std::filesystem::path path_;
};

std::string ReadAll(const std::filesystem::path& path);

// Our own small fixtures (tests/fixtures).
std::filesystem::path FixturePath(const std::string& relative);
// The folder of real files named by `envVariable`, else `defaultDir`; empty when absent.
std::filesystem::path RealFilesDir(const char* envVariable, const std::filesystem::path& defaultDir);
// A program folder with copies of the shipped settings files (data/).
void CopyProgramData(const std::filesystem::path& to);

// Keeps the current folder and restores it at the end of a scope.
class CurrentDirGuard {
public:
  CurrentDirGuard();
  ~CurrentDirGuard();

private:
  std::filesystem::path saved_;
};

} // namespace testsupport
