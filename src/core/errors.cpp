// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors.h"

#include <cerrno>
#include <cstdio>

namespace curvarium {

// Raises each kind of RunError, with a fixed text for arithmetic faults and the caller's text for
// file faults, and words system error numbers.
void ThrowInvalidOperation() { throw RunError(RunError::Kind::kInvalidOperation, kInvalidOperationText); }

void ThrowDivisionByZero() { throw RunError(RunError::Kind::kDivisionByZero, kDivisionByZeroText); }

void ThrowOverflow() { throw RunError(RunError::Kind::kOverflow, kOverflowText); }

void ThrowFileError(const std::string& text) { throw RunError(RunError::Kind::kFile, text); }

// Several numbers share one text, so the exact cause is lost except in the default case, where 5
// becomes "I/O error 5".
std::string FileErrorText(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      return "File not found";
    case ENAMETOOLONG:
    case EINVAL:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return "File access denied";
    case ENOSPC:
    case EDQUOT:
      return "Disk full";
    default: {
      // Ten characters, at most eleven for a 32-bit int and the terminator fit.
      char text[32];
      std::snprintf(text, sizeof text, "I/O error %d", error_number);
      return text;
    }
  }
}

}  // namespace curvarium
