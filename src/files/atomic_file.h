// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string_view>

namespace curvarium {

// Writes all of `bytes` to `fd`, resuming after short writes and interruptions; false with
// errno set on failure (ENOSPC when the system takes nothing).
bool WriteAll(int fd, std::string_view bytes);

// A file made whole under a temporary name in the folder of its target and only then given the
// target's name, so that the name never shows a part of it, not even after a crash: the bytes
// reach the disk before the rename. The temporary name is short and hidden,
// ".curvarium-PID-N.part" with N counting the process's temporary files, so that it fits in the
// folder whatever the length of the target's name and is never taken for a picture; an existing
// file of that name, left by an earlier run, is never touched. The temporary file is removed on
// every path unless it was placed, also when a signal ends the process (temporary_files.h).
// Each step returns 0 or the errno value of its failure.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file beside `target`.
  int Create(const std::filesystem::path& target);
  // Gives the temporary file the permission bits `mode`, as those of a file it replaces.
  int SetMode(unsigned mode);
  int Write(std::string_view bytes);
  // Syncs the bytes to the disk and closes the file.
  int Finish();

  enum class Existing { kReplace, kKeep };
  // Gives the finished file the name `target`, replacing what is there, or with kKeep failing
  // with EEXIST when anything has that name.
  int Place(const std::filesystem::path& target, Existing existing);

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool placed_ = false;
  int registration_ = -1;
};

}  // namespace curvarium
