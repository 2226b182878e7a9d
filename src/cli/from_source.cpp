// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/from_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "files/descriptor_source.h"

namespace curvarium {

namespace {

[[noreturn]] void ThrowSystemError(const std::string& name, int error_number) {
  throw SourceError(name + ": " + std::strerror(error_number));
}

// What the descriptor holds under `policy`; `shown` names it in messages.
LoadedSource Interpreted(int fd, const std::string& shown, SourcePolicy policy) {
  DescriptorSource source(fd);
  try {
    PictureSource picture = ReadPictureSource(source, policy);
    const bool from_log = std::holds_alternative<LoggedExample>(picture);
    return {std::move(picture), from_log};
  } catch (const SourceError& error) {
    // Puts the name the user gave in front, so a bad line reached as FILE:K is reported under
    // FILE:K although FILE was opened.
    throw SourceError(shown + ": " + error.what());
  } catch (const std::system_error& error) {
    // Turns the errno that ReadSome raised into a SourceError, so both kinds of failure leave here
    // as one type.
    ThrowSystemError(shown, error.code().value());
  }
}

// The file at `path` read under `policy`, or nothing when there is no such file.
std::optional<LoadedSource> LoadFile(const std::string& path, const std::string& shown,
                                     SourcePolicy policy) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Only a missing file gives nothing, which lets LoadSource go on to try FILE:K. Any other
    // failure, such as a refused permission, ends the search with an error.
    if (errno == ENOENT) return std::nullopt;
    ThrowSystemError(path, errno);
  }
  // Closes the descriptor on every way out, also when Interpreted throws.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  return Interpreted(fd, shown, policy);
}

// "examples.txt:12" as the file and the line number, when it has that shape.
std::optional<std::pair<std::string, std::size_t>> LogLineName(const std::string& name) {
  // The last colon counts, so "a:b.txt:12" gives "a:b.txt" and 12. A name that starts or ends with
  // its last colon has no such shape.
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == name.size()) return std::nullopt;
  const std::string_view digits = std::string_view(name).substr(colon + 1);
  std::size_t number = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole tail must be one number that fits: "12x" stops early, and "-1" or an overflowing
  // number sets the error.
  if (error != std::errc() || stop != digits.data() + digits.size()) return std::nullopt;
  return std::pair{name.substr(0, colon), number};
}

}  // namespace

LoadedSource LoadSource(const std::string& name) {
  if (name == "-") return Interpreted(STDIN_FILENO, "standard input", {});
  if (std::optional<LoadedSource> loaded = LoadFile(name, name, {})) return std::move(*loaded);
  if (const auto log_line = LogLineName(name)) {
    const auto& [file, number] = *log_line;
    // Opens `file` but passes the full name on for messages about its contents.
    if (std::optional<LoadedSource> loaded = LoadFile(file, name, SourcePolicy::LogLine(number))) {
      return std::move(*loaded);
    }
  }
  // Reached when neither reading of the name led to an existing file; the full name is reported as
  // missing.
  ThrowSystemError(name, ENOENT);
}

}  // namespace curvarium
