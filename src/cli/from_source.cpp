// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/from_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace curvarium {

namespace {

// The bytes of the open descriptor, stopping one byte beyond kMaxSourceSize, which the source
// reader refuses; nothing (errno set) on a read error.
std::optional<std::string> ReadAll(int fd) {
  std::string bytes;
  char buffer[1 << 16];
  while (bytes.size() <= kMaxSourceSize) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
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
  const std::optional<std::string> bytes = ReadAll(fd);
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

LoadedSource Interpreted(const std::string& bytes, const std::string& name, SourcePolicy policy) {
  try {
    PictureSource source = ReadPictureSource(bytes, policy);
    const bool from_log = std::holds_alternative<LoggedExample>(source);
    return {std::move(source), from_log};
  } catch (const SourceError& error) {
    throw SourceError(name + ": " + error.what());
  }
}

}  // namespace

LoadedSource LoadSource(const std::string& name) {
  if (name == "-") {
    const std::string shown = "standard input";
    const std::optional<std::string> bytes = ReadAll(STDIN_FILENO);
    if (!bytes) ThrowSystemError(shown, errno);
    return Interpreted(*bytes, shown, {});
  }
  if (const std::optional<std::string> bytes = ReadFile(name, name)) {
    return Interpreted(*bytes, name, {});
  }
  if (const auto log_line = LogLineName(name)) {
    const auto& [file, number] = *log_line;
    if (const std::optional<std::string> bytes = ReadFile(file, file)) {
      return Interpreted(*bytes, name, SourcePolicy::LogLine(number));
    }
  }
  ThrowSystemError(name, ENOENT);
}

}  // namespace curvarium
