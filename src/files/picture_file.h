// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "drawing/client_surface.h"
#include "params/parameter_set.h"

namespace curvarium {

inline constexpr int kLastPictureNumber = 999;

// "pic" + the number with three digits + ".bmp", for example "pic042.bmp".
std::string PictureFileName(int number);

// The three-digit number text ("001" to "999") of the first picture name for which nothing
// exists in `directory`, or nothing when all 999 names are taken.
std::optional<std::string> NextPictureName(const std::filesystem::path& directory = ".");

// Writes the 401 x 401 drawing area as `surface` shows it to the first free picture name in
// `directory`, as a 24-bit BMP, and returns that file name. The image goes to a temporary file
// in the same folder first and is moved to its name only when complete, never over an existing
// file, so no picture is replaced and no partial picture appears under a picture name.
// Failures raise RunError: "Cannot create file picNNN.bmp", "Stream write error", or
// kNoFreePictureNameText when every name is taken.
std::string SavePicture(const ClientSurface& surface, const std::filesystem::path& directory = ".");

inline constexpr const char* kNoFreePictureNameText =
    "No free picture name: pic001.bmp to pic999.bmp all exist";

// The confirmation shown after a save, "File pic001.bmp was saved!".
std::string SavedMessage(const std::string& file_name);

// "Save": appends the parameters to the examples log, then writes the picture; returns the
// confirmation to show. A log failure raises its RunError before any picture is written; a
// picture failure raises after the log line was written.
std::string SaveExample(const ParameterSet& params, const ClientSurface& surface,
                        const std::filesystem::path& directory = ".");

}  // namespace curvarium
