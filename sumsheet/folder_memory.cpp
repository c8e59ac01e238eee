/*
 * Remembers where the open dialog should start. Until Chosen has run, each BeginOpen resets start_
 * to current. After that, the folder on dirinfo's first line is preferred when it exists, then the
 * last folder, then current. Chosen records the file's folder and rewrites dirinfo in start_.
 */
#include "sumsheet/folder_memory.h"

#include "common/errors.h"
#include "common/text_file.h"

namespace fs = std::filesystem;

namespace sumsheet {

fs::path FolderMemory::DirInfoPath() const {
  return start_ / "dirinfo";
}

fs::path FolderMemory::BeginOpen(const fs::path &current) {
  if (!last_)
    start_ = current;
  fs::path dir = last_ ? *last_ : current;
  std::error_code ec;
  if (fs::is_regular_file(DirInfoPath(), ec)) {
    try {
      auto lines = common::ReadLines(DirInfoPath());
      if (!lines.empty()) {
        fs::path remembered(common::TrimControl(lines.front()));
        if (!remembered.empty() && fs::is_directory(remembered, ec))
          dir = remembered;
      }
    } catch (const common::AppError &) {
    }
  }
  return dir;
}

void FolderMemory::Chosen(const fs::path &file) {
  last_ = file.parent_path();
  try {
    common::WriteLines(DirInfoPath(), {last_->string()});
  } catch (const common::AppError &) {
    // A start folder that cannot be written keeps no memory; the open goes on.
  }
}

fs::path FolderMemory::LastFolder() const {
  return last_ ? *last_ : start_;
}

} // namespace sumsheet
