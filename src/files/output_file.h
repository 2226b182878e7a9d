// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/atomic_file.h"

namespace curvarium {

// Where an encoder puts its bytes as it makes them.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// Collects everything in memory.
class StringSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_ += bytes; }
  void Reserve(std::size_t size) { bytes_.reserve(size); }
  const std::string& bytes() const { return bytes_; }
  std::string TakeBytes() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// A file that could not be written; the text names the file and the reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file being written, replacing what was at `path` only once it is complete. A regular
// file (or a new one) is written beside its name first as an AtomicFile and renamed over it by
// Commit, so a failure never leaves a partial file under the name; a replaced file keeps its
// permissions. A device or a pipe ("/dev/stdout") is written in place. A symbolic link at the
// name is treated as `links` says: kFollow (a name the user gave) writes the file the link
// points to, through any chain of links, beside that file and renamed over it, so the link keeps
// pointing where it did and a failure leaves the old file whole; kReplace (a name the program
// chose in a folder of its own, such as a batch's) replaces the link itself and never touches
// what it points to. Nothing is opened before the first block of bytes is written out, so
// whatever fails while the bytes are being made leaves even those untouched. Every failure
// raises OutputError "cannot write PATH: REASON". Destroyed without Commit, the file is
// abandoned.
class OutputFile : public ByteSink {
 public:
  enum class Links { kFollow, kReplace };

  explicit OutputFile(std::filesystem::path path, Links links = Links::kFollow);
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes) override;
  void Commit();

 private:
  void Open();
  void Flush();
  void WriteOut(std::string_view bytes);
  [[noreturn]] void Fail(int error_number);

  std::filesystem::path path_;
  Links links_;
  std::filesystem::path target_;  // the name the file is renamed to: path_ or a link's file
  AtomicFile file_;
  int in_place_ = -1;  // a device or a pipe, written in place
  bool opened_ = false;
  std::string buffer_;
  bool committed_ = false;
};

// Raises the OutputError an OutputFile at `path` would raise for a folder that takes no files
// (missing, read-only, not a folder), so that a command can refuse before it draws anything.
void CheckOutputFolder(const std::filesystem::path& path);

// Writes `bytes` to `path` through an OutputFile.
void WriteOutputFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace curvarium
