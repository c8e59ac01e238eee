// The file operations of a save, behind one small interface, so that tests can make any one
// of them fail or stop the program there; and the safe save built on them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Each operation returns 0, or the errno value of its failure.
class FileOps {
public:
  virtual ~FileOps() = default;
  // Creates a new file for writing; never opens or replaces an existing one.
  virtual int Create(const std::filesystem::path &path, int &fd);
  // Writes all of `data`.
  virtual int Write(int fd, std::string_view data);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  // A second name for a file; fails with EEXIST rather than replace `to`.
  virtual int Link(const std::filesystem::path &from, const std::filesystem::path &to);
  // Replaces `to` atomically.
  virtual int Rename(const std::filesystem::path &from, const std::filesystem::path &to);
  virtual int Remove(const std::filesystem::path &path);
  virtual int SyncFolder(const std::filesystem::path &folder);
};

// The operations in use: the system's, unless a test put others in place.
FileOps &CurrentFileOps();

// Puts `ops` in place for a scope (tests).
class ScopedFileOps {
public:
  explicit ScopedFileOps(FileOps &ops);
  ~ScopedFileOps();
  ScopedFileOps(const ScopedFileOps &) = delete;
  ScopedFileOps &operator=(const ScopedFileOps &) = delete;

private:
  FileOps *saved_;
};

// Whether saves flush written files and their folder to the disk (on unless turned off, as
// a benchmark of the formatting does).
void SetSyncOnSave(bool on);
bool SyncOnSave();

// A new file written in full under a temporary name beside `target`, synced and closed;
// Commit() renames it over the target. Until then the target is untouched, and a pending
// file that is not committed removes its temporary file. Throws FileError naming the target
// (never the temporary file), the cause of the failing call, and that the target is
// unchanged; nothing is left behind then.
class PendingFile {
public:
  PendingFile(const std::filesystem::path &target, std::string_view bytes);
  ~PendingFile();
  PendingFile(const PendingFile &) = delete;
  PendingFile &operator=(const PendingFile &) = delete;

  // Puts the new file in place in one step, then syncs the folder. Throws FileError when
  // the rename fails; the target is then as it was.
  void Commit();
  const std::filesystem::path &Temporary() const { return temporary_; }

private:
  std::filesystem::path target_, temporary_;
  bool committed_ = false;
};

// A second name for `from` that never replaces a file: a hard link, or a copy where the file
// system has none. Returns false when `to` exists. Throws FileError with the cause.
bool LinkNoReplace(const std::filesystem::path &from, const std::filesystem::path &to);
// Removes a file; an error is ignored (cleaning up after a failure).
void RemoveQuietly(const std::filesystem::path &path);
// Removes the temporary files that saves of `target` itself make ("<its name>.tmp" and six
// digits, numbered from 000000) and that are not newer than `target`: what saves of it
// stopped half-way left behind. Other files of the folder stay, whatever their names.
void RemoveStaleTemporaries(const std::filesystem::path &target);
// The same for several files.
void RemoveStaleTemporaries(const std::vector<std::filesystem::path> &targets);
// True for a name of our temporary files: "<name>.tmp" and six digits.
bool IsTemporaryName(const std::string &fileName);

// What changes whenever a file is written or replaced: its identity, size and times, read in
// one call. Empty when `file` is no regular file or cannot be read.
struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t writeSec = 0, writeNsec = 0, changeSec = 0, changeNsec = 0;
  bool operator==(const FileStamp &) const = default;
};
std::optional<FileStamp> RegularFileStamp(const char *file);
inline std::optional<FileStamp> RegularFileStamp(const std::filesystem::path &file) {
  return RegularFileStamp(file.c_str());
}

// The text of an errno value.
std::string ErrorText(int error);

} // namespace common
