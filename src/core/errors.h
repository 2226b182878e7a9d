// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace curvarium {

// A run-time error with the exact text the user sees in the error box. Arithmetic faults and
// file faults are raised as this exception; handlers catch it at the event boundary.
class RunError : public std::runtime_error {
 public:
  enum class Kind { kInvalidOperation, kDivisionByZero, kOverflow, kFile };

  RunError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}

  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

inline constexpr const char* kInvalidOperationText = "Invalid floating point operation";
inline constexpr const char* kDivisionByZeroText = "Floating point division by zero";
inline constexpr const char* kOverflowText = "Floating point overflow";

[[noreturn]] void ThrowInvalidOperation();
[[noreturn]] void ThrowDivisionByZero();
[[noreturn]] void ThrowOverflow();
[[noreturn]] void ThrowFileError(const std::string& text);

// The file layer's text for a system error number (errno) met while writing the log.
std::string FileErrorText(int error_number);

}  // namespace curvarium
