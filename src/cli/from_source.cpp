// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/from_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "params/picture_names.h"

namespace curvarium {

namespace {

// All bytes of the open descriptor, at most kMaxSourceSize of them; nothing (errno set) on a
// read error.
std::optional<std::string> ReadAll(int fd, const std::string& name) {
  std::string bytes;
  char buffer[1 << 16];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > kMaxSourceSize) {
      throw SourceError(name + ": too large for a Curvarium picture or record");
    }
  }
}

[[noreturn]] void ThrowSystemError(const std::string& name, int error_number) {
  throw SourceError(name + ": " + std::strerror(error_number));
}

std::optional<std::string> ReadFile(const std::string& path, const std::string& name) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowSystemError(name, errno);
  }
  std::optional<std::string> bytes;
  try {
    bytes = ReadAll(fd, name);
  } catch (...) {
    ::close(fd);
    throw;
  }
  const int error_number = errno;
  ::close(fd);
  if (!bytes) ThrowSystemError(name, error_number);
  return bytes;
}

// "examples.txt:12" as the file and the line number, when it has that shape.
std::optional<std::pair<std::string, std::size_t>> LogLineName(const std::string& name) {
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == name.size()) return std::nullopt;
  const std::string_view digits = std::string_view(name).substr(colon + 1);
  std::size_t number = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || stop != digits.data() + digits.size()) return std::nullopt;
  return std::pair{name.substr(0, colon), number};
}

// A logged line names a type and scheme of the lists, or it cannot be drawn.
LoggedExample Drawable(LoggedExample example) {
  if (example.picture_type < 0 || example.picture_type >= kPictureTypeCount) {
    throw SourceError("picture type " + std::to_string(example.picture_type) +
                      " is not one of 0 to 8");
  }
  if (example.color_scheme < 0 ||
      example.color_scheme >= static_cast<std::int32_t>(kColourSchemeNames.size())) {
    throw SourceError("colour scheme " + std::to_string(example.color_scheme) +
                      " is not one of 0 to 6");
  }
  return example;
}

LoadedSource Interpreted(const std::string& bytes, const std::string& name) {
  try {
    PictureSource source = ReadPictureSource(bytes);
    if (const auto* example = std::get_if<LoggedExample>(&source)) {
      return {Drawable(*example), true};
    }
    return {std::move(source), false};
  } catch (const SourceError& error) {
    throw SourceError(name + ": " + error.what());
  }
}

}  // namespace

LoadedSource LoadSource(const std::string& name) {
  if (name == "-") {
    const std::string shown = "standard input";
    const std::optional<std::string> bytes = ReadAll(STDIN_FILENO, shown);
    if (!bytes) ThrowSystemError(shown, errno);
    return Interpreted(*bytes, shown);
  }
  if (const std::optional<std::string> bytes = ReadFile(name, name)) {
    return Interpreted(*bytes, name);
  }
  if (const auto log_line = LogLineName(name)) {
    const auto& [file, number] = *log_line;
    if (const std::optional<std::string> bytes = ReadFile(file, file)) {
      try {
        return {Drawable(ReadExampleLogLineOf(*bytes, number)), true};
      } catch (const SourceError& error) {
        throw SourceError(name + ": " + error.what());
      }
    }
  }
  ThrowSystemError(name, ENOENT);
}

}  // namespace curvarium
