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
// Commit, so a failure never leaves a partial file under the name; a device, a pipe ("/dev/stdout")
// or a link is written in place, so a link keeps pointing where it did. Nothing is opened before
// the first block of bytes is written out, so whatever fails while the bytes are being made
// leaves even those untouched. Every failure raises OutputError "cannot write PATH: REASON".
// Destroyed without Commit, the file is abandoned.
class OutputFile : public ByteSink {
 public:
  explicit OutputFile(std::filesystem::path path);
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
  AtomicFile file_;
  int in_place_ = -1;  // a device, a pipe or a link, written in place
  bool opened_ = false;
  std::string buffer_;
  bool committed_ = false;
};

// Writes `bytes` to `path` through an OutputFile.
void WriteOutputFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace curvarium
