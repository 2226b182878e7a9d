// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "core/errors.h"
#include "files/area_image.h"
#include "files/atomic_file.h"
#include "files/bmp_file.h"
#include "files/example_log_file.h"

namespace curvarium {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStreamWriteErrorText = "Stream write error";

[[noreturn]] void ThrowCannotCreate(const std::string& file_name) {
  ThrowFileError("Cannot create file " + file_name);
}

std::string NumberText(int number) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", number);
  return text;
}

// Anything under the name counts as taken: a file, a folder, even a dangling link.
bool NameTaken(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The first number from `first` on whose picture name is free, or 0.
int FirstFreeNumber(const fs::path& directory, int first) {
  for (int number = first; number <= kLastPictureNumber; ++number) {
    if (!NameTaken(directory / PictureFileName(number))) return number;
  }
  return 0;
}

}  // namespace

std::string PictureFileName(int number) {
  return "pic" + NumberText(number) + ".bmp";
}

std::optional<std::string> NextPictureName(const fs::path& directory) {
  const int number = FirstFreeNumber(directory, 1);
  if (number == 0) return std::nullopt;
  return NumberText(number);
}

std::string SavePicture(const ClientSurface& surface, const fs::path& directory) {
  const std::string bytes = EncodeBmp(AreaRows(surface));
  int number = FirstFreeNumber(directory, 1);
  if (number == 0) ThrowFileError(kNoFreePictureNameText);

  AtomicFile file;
  if (file.Create(directory / PictureFileName(number)) != 0) {
    ThrowCannotCreate(PictureFileName(number));
  }
  if (file.Write(bytes) != 0 || file.Finish() != 0) ThrowFileError(kStreamWriteErrorText);
  // Another program may take the chosen name meanwhile; the picture then goes to the next free
  // one.
  while (const int error_number =
             file.Place(directory / PictureFileName(number), AtomicFile::Existing::kKeep)) {
    if (error_number != EEXIST) ThrowCannotCreate(PictureFileName(number));
    number = FirstFreeNumber(directory, number + 1);
    if (number == 0) ThrowFileError(kNoFreePictureNameText);
  }
  return PictureFileName(number);
}

std::string SavedMessage(const std::string& file_name) {
  return "File " + file_name + " was saved!";
}

std::string SaveExample(const ParameterSet& params, const ClientSurface& surface,
                        const fs::path& directory) {
  AppendExample(params, directory);
  return SavedMessage(SavePicture(surface, directory));
}

}  // namespace curvarium
