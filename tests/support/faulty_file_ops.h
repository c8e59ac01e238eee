// File operations that fail, or stop the program, at the Nth call.
#pragma once
#include "common/file_ops.h"

#include <cerrno>
#include <string>
#include <vector>

namespace testsupport {

// Thrown at the call where the program "dies"; every later call does nothing.
struct ProgramStopped {};

class FaultyFileOps : public common::FileOps {
public:
  int failAt = 0; // this call fails with `error` (a write writes half first)
  int error = ENOSPC;
  int stopAt = 0; // the program dies just before this call
  int calls = 0;
  bool stopped = false;
  std::vector<std::string> log; // "create", "write", ... in call order

  int Create(const std::filesystem::path &path, int &fd) override;
  int Write(int fd, std::string_view data) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int Link(const std::filesystem::path &from, const std::filesystem::path &to) override;
  int Rename(const std::filesystem::path &from, const std::filesystem::path &to) override;
  int Remove(const std::filesystem::path &path) override;
  int SyncFolder(const std::filesystem::path &folder) override;

private:
  // 0: go on; else the errno to return without doing anything. Throws ProgramStopped.
  int Step(const char *name);
};

} // namespace testsupport
