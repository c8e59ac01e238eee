#include "common/file_ops.h"

#include "common/errors.h"
#include "common/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace fs = std::filesystem;

int FileOps::Create(const fs::path &path, int &fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return fd < 0 ? errno : 0;
}

int FileOps::Write(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    if (n == 0)
      return EIO;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

int FileOps::Sync(int fd) {
  return ::fsync(fd) != 0 ? errno : 0;
}

int FileOps::Close(int fd) {
  return ::close(fd) != 0 ? errno : 0;
}

int FileOps::Link(const fs::path &from, const fs::path &to) {
  return ::link(from.c_str(), to.c_str()) != 0 ? errno : 0;
}

int FileOps::Rename(const fs::path &from, const fs::path &to) {
  return ::rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
}

int FileOps::Remove(const fs::path &path) {
  return ::unlink(path.c_str()) != 0 ? errno : 0;
}

int FileOps::SyncFolder(const fs::path &folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  int e = ::fsync(fd) != 0 ? errno : 0;
  ::close(fd);
  return e;
}

namespace {

FileOps &SystemOps() {
  static FileOps ops;
  return ops;
}
FileOps *current = nullptr;
bool syncOnSave = true;

// The temporary files of a save of `base`: "<base>.tmp000000" upward, the first free one
// taken.
constexpr int TemporaryNames = 1000;
std::string TemporaryName(const std::string &base, int k) {
  return fmt::format("{}.tmp{:06d}", base, k);
}

fs::path FolderOf(const fs::path &p) {
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

std::string Quoted(const fs::path &p) {
  return "\"" + ShownPath(p) + "\"";
}

[[noreturn]] void Fail(const std::string &what, int error) {
  throw FileError(what + ". " + ErrorText(error));
}

// A save that stopped before its new file took the name: the message names the user's file,
// never the temporary one, and says that what stands under the name did not change.
[[noreturn]] void FailSave(const fs::path &target, int error) {
  std::error_code ec;
  const bool stands = fs::exists(target, ec);
  throw FileError("Cannot save " + Quoted(target) + ": " + ErrorText(error) + ". " +
                  (stands ? "The file on disk is unchanged." : "No file has been written."));
}

} // namespace

FileOps &CurrentFileOps() {
  return current ? *current : SystemOps();
}

ScopedFileOps::ScopedFileOps(FileOps &ops) : saved_(current) {
  current = &ops;
}
ScopedFileOps::~ScopedFileOps() {
  current = saved_;
}

void SetSyncOnSave(bool on) {
  syncOnSave = on;
}
bool SyncOnSave() {
  return syncOnSave;
}

std::string ErrorText(int error) {
  return std::strerror(error);
}

bool IsTemporaryName(const std::string &name) {
  const size_t n = name.size();
  if (n < 11 || name.compare(n - 10, 4, ".tmp") != 0)
    return false;
  for (size_t i = n - 6; i < n; ++i)
    if (name[i] < '0' || name[i] > '9')
      return false;
  return true;
}

PendingFile::PendingFile(const fs::path &target, std::string_view bytes) : target_(target) {
  FileOps &ops = CurrentFileOps();
  int fd = -1, e = EEXIST;
  const std::string base = target.string();
  for (int k = 0; k < TemporaryNames && e == EEXIST; ++k) {
    temporary_ = TemporaryName(base, k);
    e = ops.Create(temporary_, fd);
  }
  if (e != 0) {
    temporary_.clear();
    FailSave(target, e);
  }
  e = ops.Write(fd, bytes);
  if (e == 0 && SyncOnSave())
    e = ops.Sync(fd);
  if (e != 0) {
    ops.Close(fd);
    RemoveQuietly(temporary_);
    FailSave(target, e);
  }
  // A failed close can mean the data never reached the disk.
  e = ops.Close(fd);
  if (e != 0) {
    RemoveQuietly(temporary_);
    FailSave(target, e);
  }
}

PendingFile::~PendingFile() {
  if (!committed_ && !temporary_.empty())
    RemoveQuietly(temporary_);
}

void PendingFile::Commit() {
  FileOps &ops = CurrentFileOps();
  int e = ops.Rename(temporary_, target_);
  if (e != 0)
    FailSave(target_, e);
  committed_ = true;
  // The new file stands now; a folder that cannot be synced does not undo that.
  if (SyncOnSave())
    ops.SyncFolder(FolderOf(target_));
}

bool LinkNoReplace(const fs::path &from, const fs::path &to) {
  FileOps &ops = CurrentFileOps();
  int e = ops.Link(from, to);
  if (e == 0)
    return true;
  if (e == EEXIST)
    return false;
  if (e != EPERM && e != ENOTSUP && e != EOPNOTSUPP && e != EMLINK && e != ENOSYS)
    Fail("Cannot create file " + Quoted(to) + " as a copy of " + Quoted(from), e);
  // File systems without hard links: a copy under the new name, created only when free.
  std::ifstream in(from, std::ios::binary);
  if (!in)
    Fail("Cannot open file " + Quoted(from), errno ? errno : ENOENT);
  std::ostringstream ss;
  ss << in.rdbuf();
  int fd = -1;
  e = ops.Create(to, fd);
  if (e == EEXIST)
    return false;
  if (e != 0)
    Fail("Cannot create file " + Quoted(to), e);
  std::string bytes = ss.str();
  e = ops.Write(fd, bytes);
  if (e == 0 && SyncOnSave())
    e = ops.Sync(fd);
  int c = ops.Close(fd);
  if (e == 0)
    e = c;
  if (e != 0) {
    RemoveQuietly(to);
    Fail("Cannot write file " + Quoted(to), e);
  }
  return true;
}

void RemoveQuietly(const fs::path &path) {
  CurrentFileOps().Remove(path);
}

void RemoveStaleTemporaries(const fs::path &target) {
  RemoveStaleTemporaries(std::vector<fs::path>{target});
}

void RemoveStaleTemporaries(const std::vector<fs::path> &targets) {
  for (const auto &t : targets) {
    struct ::stat target {};
    if (::stat(t.c_str(), &target) != 0)
      continue;
    // Saves take the first free of their numbered names, so what stopped saves left behind
    // lies among the first names: a few free names in a row end the search, without
    // reading a folder that may hold a thousand backups.
    const std::string base = t.string();
    for (int k = 0, free = 0; k < TemporaryNames && free < 4; ++k) {
      const std::string name = TemporaryName(base, k);
      struct ::stat st {};
      if (::stat(name.c_str(), &st) != 0) {
        ++free;
        continue;
      }
      free = 0;
      if (S_ISREG(st.st_mode) &&
          (st.st_mtim.tv_sec < target.st_mtim.tv_sec ||
           (st.st_mtim.tv_sec == target.st_mtim.tv_sec &&
            st.st_mtim.tv_nsec <= target.st_mtim.tv_nsec)))
        RemoveQuietly(name);
    }
  }
}

std::optional<FileStamp> RegularFileStamp(const char *file) {
  struct ::stat st {};
  if (::stat(file, &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_dev),
                   static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::uint64_t>(st.st_size),
                   st.st_mtim.tv_sec,
                   st.st_mtim.tv_nsec,
                   st.st_ctim.tv_sec,
                   st.st_ctim.tv_nsec};
}

} // namespace common
