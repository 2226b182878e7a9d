// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace curvarium {

// The folder a batch writes its pictures into: made when missing and checked to take files
// before anything is drawn, and locked while the batch runs, so that a second batch into the
// same folder is refused at once instead of removing and replacing the first one's pictures.
// The lock is the system's advisory lock on the open folder, released when the batch ends in
// any way, also when the process is killed.
class BatchFolder {
 public:
  // Raises OutputError "cannot write into FOLDER: REASON".
  explicit BatchFolder(const std::filesystem::path& folder);
  ~BatchFolder();
  BatchFolder(const BatchFolder&) = delete;
  BatchFolder& operator=(const BatchFolder&) = delete;

  // The folder held something before the batch: pictures of an earlier batch may be there.
  bool held_files() const { return held_files_; }

 private:
  int fd_ = -1;
  bool held_files_ = false;
};

}  // namespace curvarium
