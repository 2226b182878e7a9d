// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/picture_decoders.h"
#include "files/picture_format.h"
#include "files/png_file.h"
#include "params/scratch_directory.h"
#include "reference_picture.h"

namespace curvarium {

struct ProcessResult {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs the built curvarium-render with `args` in `directory`, capturing both outputs; standard
// input reads `input` (a file in `directory`) when one is named.
inline ProcessResult RunRender(const std::vector<std::string>& args,
                               const std::filesystem::path& directory,
                               const std::string& input = "") {
  const std::filesystem::path out_path = directory / ".stdout";
  const std::filesystem::path err_path = directory / ".stderr";
  std::vector<std::string> words{CURVARIUM_RENDER};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  const std::filesystem::path input_path = directory / input;
  if (!input.empty()) {
    posix_spawn_file_actions_addopen(&actions, 0, input_path.c_str(), O_RDONLY, 0);
  }
  ProcessResult result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0];
    return result;
  }
  int wait_status = 0;
  ::waitpid(pid, &wait_status, 0);
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  result.out = ReadBytes(out_path);
  result.err = ReadBytes(err_path);
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  return result;
}

// The picture of a BMP, PNG or GIF file (empty when it cannot be read).
inline AreaPicture DecodeArea(const std::filesystem::path& path) {
  const std::string bytes = ReadBytes(path);
  switch (FormatOfFileName(path.string()).value_or(PictureFormat::kSvg)) {
    case PictureFormat::kBmp:
      if (const std::optional<RgbImage> image = DecodeBmp(bytes)) return DecodeArea(*image);
      break;
    case PictureFormat::kPng:
      try {
        return DecodeArea(DecodePng(bytes).image);
      } catch (const PngError&) {
      }
      break;
    case PictureFormat::kGif:
      if (const std::optional<DecodedGif> gif = DecodeGif(bytes); gif && gif->frames.size() == 1) {
        return DecodeArea(gif->Colours(0));
      }
      break;
    case PictureFormat::kSvg:
    case PictureFormat::kPlotterSvg:
      break;
  }
  return {};
}

// The text a PNG file carries under `key` ("" when there is none or the file is damaged).
inline std::string PngTextUnder(const std::filesystem::path& path, const char* key) {
  try {
    for (const PngText& text : ReadPngTexts(ReadBytes(path))) {
      if (text.key == key) return text.text;
    }
  } catch (const PngError&) {
  }
  return "";
}

}  // namespace curvarium
