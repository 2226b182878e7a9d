// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "drawing/drawing_area.h"

namespace curvarium {

namespace {

namespace fs = std::filesystem;

// Only `text` is folded to lower case, so `ending` must be given in lower case or it never
// matches.
bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  text.remove_prefix(text.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != ending[i]) return false;
  }
  return true;
}

// The CRC that closes every PNG chunk, over its type and data.
std::uint32_t PngCrc(std::string_view bytes) {
  // The remainder for each byte value, built once on the first call.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // Takes the byte bit by bit from the lowest, using the CRC-32 polynomial in its bit-reversed
      // form.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  // PNG's CRC starts with all bits set and is inverted at the end.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
  // Highest byte first, as PNG stores its numbers: 0x01020304 becomes the bytes 1, 2, 3, 4.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers the type and the data. With a four-letter
// type, a chunk is thus 12 bytes longer than its data.
std::string PngChunk(std::string_view type, std::string_view data) {
  std::string body(type);
  body += data;
  std::string chunk;
  AppendBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += body;
  AppendBigEndian(chunk, PngCrc(body));
  return chunk;
}

// The width x height image whose pixel (x, y) is pixel(x, y), with 8 bits per pixel and a
// colour table holding its colours in order of appearance; a null image when there are more
// than 256.
template <typename Pixel>
QImage IndexedImage(int width, int height, Pixel pixel) {
  QImage image(width, height, QImage::Format_Indexed8);
  QList<QRgb> table;
  QRgb last_colour = 0;
  // Below zero means that no pixel has been seen yet; last_colour alone could not tell, as 0 may
  // be a real colour.
  int last_index = -1;
  for (int y = 0; y < height; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      const QRgb colour = pixel(x, y);
      // The table is searched only when the colour changes from the pixel before, also across the
      // end of a line, so long runs of one colour cost no lookup.
      if (last_index < 0 || colour != last_colour) {
        last_index = static_cast<int>(table.indexOf(colour));
        if (last_index < 0) {
          // An 8-bit index reaches 256 entries, so the 257th colour ends the attempt and the
          // caller gets a null image.
          if (table.size() == 256) return {};
          last_index = static_cast<int>(table.size());
          table.push_back(colour);
        }
        last_colour = colour;
      }
      line[x] = static_cast<uchar>(last_index);
    }
  }
  image.setColorTable(table);
  return image;
}

std::string SystemErrorText(int error_number) {
  return std::strerror(error_number);
}

[[noreturn]] void ThrowWriteError(const fs::path& path, int error_number) {
  throw OutputError("cannot write " + path.string() + ": " + SystemErrorText(error_number));
}

// Writes everything to `fd`, resuming after short writes; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // Interrupted before any byte was written, so the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    // A write that takes nothing is reported as a full disk; going on could loop for ever.
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    // After a short write, say 600 of 1000 bytes, the remaining 400 go into the next round.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Opens, writes and closes; false with errno set on failure.
bool WriteFile(const fs::path& path, std::string_view bytes, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  // close may change errno, so the write's own error is kept and put back. When only close fails,
  // its errno stands, and that counts as a failure too, since some file systems report a lost
  // write only then.
  const int write_error = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) errno = write_error;
  return written && closed;
}

}  // namespace

std::optional<PictureFormat> FormatOfFileName(std::string_view file_name) {
  if (EndsWithNoCase(file_name, ".bmp")) return PictureFormat::kBmp;
  if (EndsWithNoCase(file_name, ".png")) return PictureFormat::kPng;
  if (EndsWithNoCase(file_name, ".svg")) return PictureFormat::kSvg;
  return std::nullopt;
}

QImage AreaImage(const ClientSurface& surface) {
  constexpr int kSize = DrawingArea::kSize;
  // Moves from the area's coordinates to the surface's, which lie kOffset further right and down,
  // and sets the alpha byte to opaque.
  const auto shown = [&surface](int x, int y) {
    return 0xFF000000u |
           ToRgb(surface.GetPixel(x + DrawingArea::kOffset, y + DrawingArea::kOffset));
  };
  QImage image = IndexedImage(kSize, kSize, shown);
  if (!image.isNull()) return image;
  // More than 256 colours: the pixels are read again into an image that holds each colour in full.
  image = QImage(kSize, kSize, QImage::Format_RGB32);
  for (int y = 0; y < kSize; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kSize; ++x) line[x] = shown(x, y);
  }
  return image;
}

QImage WithFewestColours(const QImage& image) {
  const QImage indexed = IndexedImage(image.width(), image.height(), [&image](int x, int y) {
    // Reads the line as 32-bit pixels without a check, so an image of another depth must not be
    // passed in.
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
  });
  return indexed.isNull() ? image : indexed;
}

std::string EncodePng(const QImage& image, std::string_view text) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw OutputError("cannot encode the picture as PNG");
  std::string png = encoded.toStdString();

  // The text chunk goes right after the header chunk, which follows the 8-byte signature.
  constexpr std::size_t kSignatureSize = 8;
  constexpr std::size_t kChunkFrameSize = 12;  // length, type and CRC
  // The header chunk's length is at bytes 8 to 11 and its type at 12 to 15. The size test comes
  // first, so that the reads below stay inside the string.
  if (png.size() < kSignatureSize + kChunkFrameSize || png.compare(12, 4, "IHDR") != 0) {
    throw OutputError("cannot encode the picture as PNG");
  }
  // The big-endian length of the header's data. For the usual 13 bytes the text chunk goes in at 8
  // + 12 + 13 = 33.
  const std::size_t header_length =
      (static_cast<std::uint8_t>(png[8]) << 24) | (static_cast<std::uint8_t>(png[9]) << 16) |
      (static_cast<std::uint8_t>(png[10]) << 8) | static_cast<std::uint8_t>(png[11]);
  // A tEXt chunk holds the key, one zero byte and the text, which has no zero at its end.
  std::string data(kPngTextKey);
  data += '\0';
  data += text;
  png.insert(kSignatureSize + kChunkFrameSize + header_length, PngChunk("tEXt", data));
  return png;
}

void WriteOutputFile(const fs::path& path, std::string_view bytes) {
  struct stat existing {};
  // lstat looks at a link itself and not at its target, so links count as special. A path that
  // does not exist yet is not special and takes the route through the partial file.
  const bool special = ::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode);
  if (special) {
    // A device, a pipe ("/dev/stdout") or a link is written in place, so a link keeps
    // pointing where it did.
    if (!WriteFile(path, bytes, O_CREAT | O_TRUNC)) ThrowWriteError(path, errno);
    return;
  }
  // In the same folder as the target, so the rename stays within one file system; the process
  // number keeps two runs from sharing a partial file. With process 123, "a.png" is written as
  // "a.png.part-123".
  fs::path partial = path;
  partial += ".part-" + std::to_string(::getpid());
  if (!WriteFile(partial, bytes, O_CREAT | O_TRUNC)) {
    // Kept before unlink, which may set errno itself and hide the real reason.
    const int error_number = errno;
    ::unlink(partial.c_str());
    ThrowWriteError(path, error_number);
  }
  // The rename replaces an old file in one step, so a reader finds either the old picture or the
  // whole new one.
  if (::rename(partial.c_str(), path.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(partial.c_str());
    ThrowWriteError(path, error_number);
  }
}

}  // namespace curvarium
