// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/output_file.h"

namespace curvarium {

namespace fs = std::filesystem;

OutputFolders::~OutputFolders() {
  // rmdir removes only an empty folder: one that received a file stays, with its parents.
  for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) ::rmdir(folder->c_str());
}

void OutputFolders::MakeFolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  if (folder.empty() || known_.contains(folder)) return;
  const auto refuse = [&file](int error_number) {
    throw OutputError("cannot write " + file.string() + ": " + std::strerror(error_number));
  };
  // The missing folders from the deepest up to the first that exists, which must be a folder.
  std::vector<fs::path> missing;
  for (fs::path path = folder; !path.empty() && !known_.contains(path); path = path.parent_path()) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
      if (!S_ISDIR(status.st_mode)) refuse(ENOTDIR);
      break;
    }
    if (errno != ENOENT) refuse(errno);
    missing.push_back(path);
    if (path == path.parent_path()) break;
  }
  for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
    if (::mkdir(path->c_str(), 0777) == 0) {
      made_.push_back(*path);
    } else if (errno != EEXIST) {
      refuse(errno);
    }
    known_.insert(*path);
  }
  // A folder that takes no files would stop the run at its first file there.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) refuse(errno);
  known_.insert(folder);
}

}  // namespace curvarium
