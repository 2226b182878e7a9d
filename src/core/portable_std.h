// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Standard-library calls that some toolchains this program is built with lack (the WebAssembly
// one's libc++ has no std::bit_cast and no floating-point std::to_chars; its C library has no
// renameat2), each with the same results there from what the toolchain does have. The
// WebAssembly toolchain file includes this header in every file, for std::bit_cast.

#include <fcntl.h>
#include <stdio.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>

#if !defined(__cpp_lib_bit_cast)
namespace std {

template <typename To, typename From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif

namespace curvarium {

// std::to_chars(first, last, value, format, precision) for a double in the scientific or fixed
// format, which the standard defines as printf's %.*e and %.*f in the C locale.
inline std::to_chars_result DoubleToChars(char* first, char* last, double value,
                                          std::chars_format format, int precision) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value, format, precision);
#else
  // Only C libraries without a locale-dependent decimal point get here (musl: always '.').
  const char* pattern = format == std::chars_format::fixed ? "%.*f" : "%.*e";
  const int length =
      std::snprintf(first, static_cast<std::size_t>(last - first), pattern, precision, value);
  if (length < 0 || length >= last - first) return {last, std::errc::value_too_large};
  return {first + length, std::errc{}};
#endif
}

// Renames `from` to `to` unless `to` exists (renameat2 with RENAME_NOREPLACE); where the system
// has no such call it fails with ENOSYS, as the call does on kernels without it.
inline int RenameNoReplace(const char* from, const char* to) {
#if defined(RENAME_NOREPLACE)
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
  (void)from;
  (void)to;
  errno = ENOSYS;
  return -1;
#endif
}

}  // namespace curvarium
