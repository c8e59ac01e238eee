/*
 * Wraps each file operation with a counting step. Every call is logged and counted, the call
 * numbered failAt returns error instead of acting, and the call numbered stopAt throws
 * ProgramStopped. After that throw, every call returns EIO unlogged.
 */
#include "support/faulty_file_ops.h"

#include <unistd.h>

namespace testsupport {

int FaultyFileOps::Step(const char *name) {
  // After a stop, calls are neither counted nor logged, so calls and log show where the program
  // died.
  if (stopped)
    return EIO;
  ++calls;
  log.emplace_back(name);
  // Counting starts at 1, so a failAt or stopAt left at 0 never triggers.
  if (calls == stopAt) {
    stopped = true;
    throw ProgramStopped{};
  }
  return calls == failAt ? error : 0;
}

int FaultyFileOps::Create(const std::filesystem::path &path, int &fd) {
  if (int e = Step("create"))
    return e;
  return FileOps::Create(path, fd);
}

int FaultyFileOps::Write(int fd, std::string_view data) {
  if (int e = Step("write")) {
    // This is skipped once stopped; otherwise a failing write of 10 bytes still writes the first
    // 5.
    if (!stopped)
      FileOps::Write(fd, data.substr(0, data.size() / 2)); // a full disk takes part of it
    return e;
  }
  return FileOps::Write(fd, data);
}

int FaultyFileOps::Sync(int fd) {
  if (int e = Step("sync"))
    return e;
  return FileOps::Sync(fd);
}

int FaultyFileOps::Close(int fd) {
  if (int e = Step("close")) {
    // The descriptor is gone whatever close says, as on Linux.
    if (!stopped)
      ::close(fd);
    return e;
  }
  return FileOps::Close(fd);
}

int FaultyFileOps::Link(const std::filesystem::path &from, const std::filesystem::path &to) {
  if (int e = Step("link"))
    return e;
  return FileOps::Link(from, to);
}

int FaultyFileOps::Rename(const std::filesystem::path &from, const std::filesystem::path &to) {
  if (int e = Step("rename"))
    return e;
  return FileOps::Rename(from, to);
}

int FaultyFileOps::Remove(const std::filesystem::path &path) {
  if (int e = Step("remove"))
    return e;
  return FileOps::Remove(path);
}

int FaultyFileOps::SyncFolder(const std::filesystem::path &folder) {
  if (int e = Step("syncfolder"))
    return e;
  return FileOps::SyncFolder(folder);
}

} // namespace testsupport
