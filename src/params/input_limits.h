// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace curvarium {

// Every bound on what the program reads from outside: files, pasted or dropped texts, standard
// input, records and command-line texts. A source beyond a bound is refused with a message
// that names the bound; no reader holds more than these in memory or spends time beyond them.

// A record line, its generations and the reseeds of one generation. A generation with the
// longest texts fits in a line.
inline constexpr std::size_t kMaxRecordLineLength = 4 << 20;
inline constexpr std::size_t kMaxRecordGenerations = 10000;
inline constexpr std::size_t kMaxReseedsPerGeneration = 16;
// The longest line a batch reads: the longest record and its carriage return.
inline constexpr std::size_t kMaxBatchLineLength = kMaxRecordLineLength + 1;
// The most characters the window's edit boxes take.
inline constexpr std::size_t kMaxBoxTextLength = 32767;

// The most bytes a source is read to: a picture file, a record file, an examples log or a
// text. A reader hands over one byte more when there are more, and the source is refused. An
// SVG file is the exception: it is read in pieces up to kMaxSvgSourceSize.
inline constexpr std::size_t kMaxSourceSize = 64 << 20;

// An SVG is parsed as a stream, so that the program reads back its own large pictures; the
// record's character data is kept up to kMaxSvgRecordText bytes.
inline constexpr std::uint64_t kMaxSvgSourceSize = std::uint64_t{4} << 30;
inline constexpr std::size_t kMaxSvgRecordText = 2 * kMaxRecordLineLength;

// PNG text chunks: only the program's own keys are read, each inflated to at most
// kMaxPngTextSize bytes and all of them together to kMaxPngTextsTotal; the image data is never
// inflated to find them.
inline constexpr std::size_t kMaxPngTextSize = 2 * kMaxRecordLineLength;
inline constexpr std::size_t kMaxPngTextsTotal = 2 * kMaxPngTextSize;

// A message quotes at most this many characters of a bad input, then "...".
inline constexpr std::size_t kMaxQuotedInput = 80;

}  // namespace curvarium
