// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <set>
#include <vector>

namespace curvarium {

// The folders a run's files go into, made before anything is drawn, so that a run never stops
// half-way for want of a folder. The folders it made that are still empty when it ends (those
// of frames after an error) are removed again, deepest first.
class OutputFolders {
 public:
  OutputFolders() = default;
  ~OutputFolders();
  OutputFolders(const OutputFolders&) = delete;
  OutputFolders& operator=(const OutputFolders&) = delete;

  // Makes the folder of `file` and the folders above it that are missing. A folder that cannot
  // be made raises OutputError "cannot write FILE: REASON", as writing the file would.
  void MakeFolderOf(const std::filesystem::path& file);

 private:
  std::set<std::filesystem::path> known_;
  std::vector<std::filesystem::path> made_;  // in the order made, parents first
};

}  // namespace curvarium
