// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "params/input_limits.h"

namespace curvarium {

namespace {

constexpr const char* kNotPngText = "not a PNG file";
constexpr const char* kTruncatedText = "truncated PNG file";
constexpr const char* kOutOfMemoryText = "out of memory";
constexpr std::size_t kLongestTextKey = 79;

// Fixed so that the same picture gives the same bytes on every run; zlib's default level.
constexpr int kCompressionLevel = 6;
// Images to be decoded may have sides up to this.
constexpr png_uint_32 kLargestDecodedSide = 1u << 15;
// The largest chunk read into memory (a text chunk, also after decompression). libpng only warns of
// a longer chunk and then asks for its memory all the same, so reading also refuses any single
// allocation beyond kLargestReadAllocation: a damaged length in a small file then costs nothing
// before the file is found too short.
constexpr png_alloc_size_t kLargestChunk = kMaxPngTextSize;
constexpr png_alloc_size_t kLargestReadAllocation = 64u << 20;

// What libpng's callbacks share with the functions that call libpng. libpng leaves its
// functions by longjmp on errors, so every function below that calls setjmp keeps only plain
// data of its own; anything with a destructor belongs to its caller.
struct PngSession {
  char error[256] = "";
  // Writing: where the file goes, and what the sink or the rows raised (libpng only learns
  // that writing failed).
  ByteSink* out = nullptr;
  std::exception_ptr failure;
  // Reading: the file's bytes and how many of them libpng has taken.
  const char* in = nullptr;
  std::size_t in_size = 0;
  std::size_t in_position = 0;
};

PngSession& SessionOf(png_structp png) {
  return *static_cast<PngSession*>(png_get_error_ptr(png));
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  PngSession& session = SessionOf(png);
  std::snprintf(session.error, sizeof session.error, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void WriteToSession(png_structp png, png_bytep data, size_t length) {
  PngSession& session = SessionOf(png);
  bool stored = true;
  try {
    session.out->Write({reinterpret_cast<const char*>(data), length});
  } catch (...) {
    session.failure = std::current_exception();
    stored = false;
  }
  // Only once the exception is finished with may libpng jump away.
  if (!stored) png_error(png, "the file could not be written");
}

void FlushNothing(png_structp) {}

png_voidp BoundedMalloc(png_structp, png_alloc_size_t size) {
  return size <= kLargestReadAllocation ? std::malloc(size) : nullptr;
}

void FreeMemory(png_structp, png_voidp memory) {
  std::free(memory);
}

void ReadFromSession(png_structp png, png_bytep data, size_t length) {
  PngSession& session = SessionOf(png);
  if (length > session.in_size - session.in_position) png_error(png, kTruncatedText);
  std::memcpy(data, session.in + session.in_position, length);
  session.in_position += length;
}

// Makes the bytes of each row as libpng takes them, its buffers set aside before writing starts.
// Reading a row may raise (the rows of a view are drawn as they are asked for); WritePng keeps
// the exception and stops libpng before it is raised again.
class PngRowMaker {
 public:
  virtual ~PngRowMaker() = default;
  virtual png_const_bytep MakeRow(int y) = 0;
};

// The rows of an image that has its palette indices already.
class IndexRowMaker : public PngRowMaker {
 public:
  explicit IndexRowMaker(const IndexedImage& image) : image_(image) {}
  png_const_bytep MakeRow(int y) override {
    return image_.indices.data() + static_cast<std::size_t>(y) * image_.width;
  }

 private:
  const IndexedImage& image_;
};

// Palette indices of rows read one at a time.
class PaletteRowMaker : public PngRowMaker {
 public:
  PaletteRowMaker(const ImageRows& rows, const std::vector<std::uint32_t>& palette)
      : rows_(rows), index_(palette), pixels_(Width(rows)), bytes_(Width(rows)) {}
  png_const_bytep MakeRow(int y) override {
    rows_.ReadRow(y, pixels_.data());
    for (std::size_t x = 0; x < pixels_.size(); ++x) bytes_[x] = index_(pixels_[x]);
    return bytes_.data();
  }

 private:
  static std::size_t Width(const ImageRows& rows) { return static_cast<std::size_t>(rows.width()); }

  const ImageRows& rows_;
  PaletteIndex index_;
  std::vector<std::uint32_t> pixels_;
  std::vector<png_byte> bytes_;
};

// Red, green and blue bytes of rows read one at a time.
class ColourRowMaker : public PngRowMaker {
 public:
  explicit ColourRowMaker(const ImageRows& rows)
      : rows_(rows),
        pixels_(static_cast<std::size_t>(rows.width())),
        bytes_(3 * static_cast<std::size_t>(rows.width())) {}
  png_const_bytep MakeRow(int y) override {
    rows_.ReadRow(y, pixels_.data());
    for (std::size_t x = 0; x < pixels_.size(); ++x) {
      bytes_[3 * x] = static_cast<png_byte>(pixels_[x] >> 16);
      bytes_[3 * x + 1] = static_cast<png_byte>(pixels_[x] >> 8);
      bytes_[3 * x + 2] = static_cast<png_byte>(pixels_[x]);
    }
    return bytes_.data();
  }

 private:
  const ImageRows& rows_;
  std::vector<std::uint32_t> pixels_;
  std::vector<png_byte> bytes_;
};

// An image as libpng takes it for writing.
struct PngLayout {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colour_type = PNG_COLOR_TYPE_RGB;
  std::vector<png_color> palette;
  PngRowMaker* rows = nullptr;
  std::vector<png_text> texts;
  png_uint_32 pixels_per_metre = 0;  // no pHYs chunk when 0
};

std::vector<png_color> PngPalette(const std::vector<std::uint32_t>& palette) {
  std::vector<png_color> colours;
  for (const std::uint32_t colour : palette) {
    colours.push_back({static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                       static_cast<png_byte>(colour)});
  }
  return colours;
}

// Encodes `layout` into session.out; false with session.error set when libpng fails.
bool WritePng(const PngLayout& layout, PngSession& session) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &session, WriteToSession, FlushNothing);
  png_set_IHDR(png, info, layout.width, layout.height, 8, layout.colour_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty()) {
    png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  }
  if (!layout.texts.empty()) {
    png_set_text(png, info, layout.texts.data(), static_cast<int>(layout.texts.size()));
  }
  if (layout.pixels_per_metre != 0) {
    png_set_pHYs(png, info, layout.pixels_per_metre, layout.pixels_per_metre, PNG_RESOLUTION_METER);
  }
  png_set_compression_level(png, kCompressionLevel);
  // Palette indices do not predict each other; colour rows do.
  png_set_filter(png, PNG_FILTER_TYPE_BASE,
                 layout.colour_type == PNG_COLOR_TYPE_PALETTE ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < layout.height; ++y) {
    png_const_bytep row = nullptr;
    try {
      row = layout.rows->MakeRow(static_cast<int>(y));
    } catch (...) {
      session.failure = std::current_exception();
    }
    // Only once the exception is finished with may libpng jump away.
    if (row == nullptr) png_error(png, "the rows could not be made");
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The PNG's texts as libpng takes them; refused as Encode refuses them.
std::vector<png_text> TextChunks(const std::vector<PngText>& texts) {
  std::vector<png_text> chunks;
  for (const PngText& text : texts) {
    // libpng would shorten a long key and end a text at a NUL byte without a word.
    if (text.key.empty() || text.key.size() > kLongestTextKey) {
      throw PngError("cannot encode the picture as PNG: a text key has 1 to 79 characters");
    }
    if (text.key.find('\0') != std::string::npos || text.text.find('\0') != std::string::npos) {
      throw PngError("cannot encode the picture as PNG: a text chunk holds no NUL byte");
    }
    png_text chunk{};
    chunk.compression = PNG_TEXT_COMPRESSION_NONE;
    chunk.key = const_cast<char*>(text.key.c_str());  // libpng copies both
    chunk.text = const_cast<char*>(text.text.c_str());
    chunk.text_length = text.text.size();
    chunks.push_back(chunk);
  }
  return chunks;
}

void Encode(PngLayout& layout, const std::vector<PngText>& texts, ByteSink& sink) {
  layout.texts = TextChunks(texts);
  PngSession session;
  session.out = &sink;
  if (!WritePng(layout, session)) {
    if (session.failure) std::rethrow_exception(session.failure);
    throw PngError(std::string("cannot encode the picture as PNG: ") +
                   (session.error[0] != '\0' ? session.error : kOutOfMemoryText));
  }
}

// libpng's read structures, released however reading ends.
struct PngReader {
  PngReader() = default;
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader() { png_destroy_read_struct(&png, &info, &end_info); }

  png_structp png = nullptr;
  png_infop info = nullptr;
  png_infop end_info = nullptr;
};

// The image as it comes out of libpng: 8-bit RGB rows of `row_bytes` bytes.
struct ReadShape {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::size_t row_bytes = 0;
};

// Reads everything up to the image data and sets libpng up to deliver 8-bit RGB rows.
bool StartReading(PngReader& reader, PngSession& session, png_uint_32 largest_side,
                  ReadShape& shape) {
  reader.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &session, OnError, OnWarning,
                                        nullptr, BoundedMalloc, FreeMemory);
  if (reader.png == nullptr) return false;
  reader.info = png_create_info_struct(reader.png);
  reader.end_info = png_create_info_struct(reader.png);
  if (reader.info == nullptr || reader.end_info == nullptr) return false;
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_set_read_fn(reader.png, &session, ReadFromSession);
  png_set_user_limits(reader.png, largest_side, largest_side);
  png_set_chunk_malloc_max(reader.png, kLargestChunk);
  png_read_info(reader.png, reader.info);
  png_set_expand(reader.png);
  png_set_strip_16(reader.png);
  png_set_gray_to_rgb(reader.png);
  png_set_strip_alpha(reader.png);
  png_set_interlace_handling(reader.png);
  png_read_update_info(reader.png, reader.info);
  shape.width = png_get_image_width(reader.png, reader.info);
  shape.height = png_get_image_height(reader.png, reader.info);
  shape.row_bytes = png_get_rowbytes(reader.png, reader.info);
  return true;
}

// Reads the image into `rows`, then everything after it.
bool ReadRest(PngReader& reader, png_bytepp rows) {
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_read_image(reader.png, rows);
  png_read_end(reader.png, reader.end_info);
  return true;
}

void AppendTexts(png_structp png, png_infop info, std::vector<PngText>& texts) {
  png_textp chunks = nullptr;
  int count = 0;
  png_get_text(png, info, &chunks, &count);
  for (int i = 0; i < count; ++i) {
    texts.push_back({chunks[i].key, chunks[i].text != nullptr ? chunks[i].text : ""});
  }
}

[[noreturn]] void ThrowReadError(const PngSession& session) {
  throw PngError(session.error[0] != '\0' ? session.error : kOutOfMemoryText);
}

DecodedPng ReadPng(std::string_view bytes) {
  constexpr std::size_t kSignatureSize = 8;
  if (bytes.size() < kSignatureSize ||
      png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, kSignatureSize) != 0) {
    throw PngError(kNotPngText);
  }
  PngSession session;
  session.in = bytes.data();
  session.in_size = bytes.size();
  PngReader reader;
  ReadShape shape;
  if (!StartReading(reader, session, kLargestDecodedSide, shape)) {
    ThrowReadError(session);
  }
  if (shape.row_bytes != static_cast<std::size_t>(shape.width) * 3) {
    throw PngError("unexpected PNG row layout");
  }

  DecodedPng decoded;
  std::vector<png_byte> data(shape.row_bytes * shape.height);
  std::vector<png_bytep> rows(shape.height);
  for (png_uint_32 y = 0; y < shape.height; ++y) rows[y] = data.data() + y * shape.row_bytes;
  if (!ReadRest(reader, rows.data())) ThrowReadError(session);
  decoded.image = RgbImage(static_cast<int>(shape.width), static_cast<int>(shape.height));
  for (std::size_t i = 0; i < decoded.image.pixels.size(); ++i) {
    decoded.image.pixels[i] = (std::uint32_t{data[3 * i]} << 16) |
                              (std::uint32_t{data[3 * i + 1]} << 8) | data[3 * i + 2];
  }
  AppendTexts(reader.png, reader.info, decoded.texts);
  AppendTexts(reader.png, reader.end_info, decoded.texts);
  return decoded;
}

}  // namespace

std::string EncodePng(const IndexedImage& image, const std::vector<PngText>& texts) {
  IndexRowMaker rows(image);
  PngLayout layout;
  layout.width = static_cast<png_uint_32>(image.width);
  layout.height = static_cast<png_uint_32>(image.height);
  layout.colour_type = PNG_COLOR_TYPE_PALETTE;
  layout.palette = PngPalette(image.palette);
  layout.rows = &rows;
  StringSink sink;
  Encode(layout, texts, sink);
  return sink.TakeBytes();
}

std::uint32_t PixelsPerMetre(int dots_per_inch) {
  // An inch is 0.0254 metres exactly.
  return static_cast<std::uint32_t>((dots_per_inch * 10000LL + 127) / 254);
}

void WritePng(const ImageRows& rows, const std::vector<PngText>& texts,
              std::optional<int> dots_per_inch, ByteSink& sink) {
  WritePngAtResolution(rows, texts, dots_per_inch ? PixelsPerMetre(*dots_per_inch) : 0, sink);
}

void WritePngAtResolution(const ImageRows& rows, const std::vector<PngText>& texts,
                          std::uint32_t pixels_per_metre, ByteSink& sink) {
  PngLayout layout;
  layout.pixels_per_metre = pixels_per_metre;
  layout.width = static_cast<png_uint_32>(rows.width());
  layout.height = static_cast<png_uint_32>(rows.height());
  const std::optional<std::vector<std::uint32_t>> palette = PaletteOf(rows);
  if (palette) {
    PaletteRowMaker indices(rows, *palette);
    layout.colour_type = PNG_COLOR_TYPE_PALETTE;
    layout.palette = PngPalette(*palette);
    layout.rows = &indices;
    Encode(layout, texts, sink);
    return;
  }
  ColourRowMaker colours(rows);
  layout.colour_type = PNG_COLOR_TYPE_RGB;
  layout.rows = &colours;
  Encode(layout, texts, sink);
}

std::string EncodePng(const ImageRows& rows, const std::vector<PngText>& texts,
                      std::optional<int> dots_per_inch) {
  StringSink sink;
  WritePng(rows, texts, dots_per_inch, sink);
  return sink.TakeBytes();
}

std::string EncodePng(const RgbImage& image, const std::vector<PngText>& texts) {
  return EncodePng(RgbImageRows(image), texts);
}

DecodedPng DecodePng(std::string_view bytes) {
  return ReadPng(bytes);
}

// Owns libpng's structures, so that a writer whose constructor fails frees them too.
struct PngRowWriter::State {
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() { png_destroy_write_struct(&png, &info); }

  PngSession session;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int width = 0;
  int height = 0;
  int written = 0;
  bool failed = false;
  std::vector<png_byte> row;
};

namespace {

// Each call into libpng while writing rows: false with the session's error set when libpng
// jumps out, and the writer then takes nothing more.
bool WriteInfo(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_info(png, info);
  return true;
}

bool WriteRow(png_structp png, png_const_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, row);
  return true;
}

bool WriteEnd(png_structp png) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, nullptr);
  return true;
}

[[noreturn]] void RaiseWriteFailure(PngSession& session) {
  if (session.failure) std::rethrow_exception(session.failure);
  throw PngError(std::string("cannot encode the picture as PNG: ") +
                 (session.error[0] != '\0' ? session.error : kOutOfMemoryText));
}

bool SetUpColourRows(png_structp png, png_infop info, int width, int height,
                     const std::vector<png_text>& texts) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!texts.empty()) png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  return true;
}

}  // namespace

PngRowWriter::PngRowWriter(int width, int height, const std::vector<PngText>& texts, ByteSink& sink)
    : state_(std::make_unique<State>()) {
  if (width < 1 || height < 1 || width > static_cast<int>(kLargestDecodedSide) ||
      height > static_cast<int>(kLargestDecodedSide)) {
    throw PngError("cannot encode the picture as PNG: its sides are 1 to 32768 pixels");
  }
  const std::vector<png_text> chunks = TextChunks(texts);
  State& state = *state_;
  state.width = width;
  state.height = height;
  state.row.resize(3 * static_cast<std::size_t>(width));
  state.session.out = &sink;
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state.session, OnError, OnWarning);
  if (state.png != nullptr) state.info = png_create_info_struct(state.png);
  if (state.info == nullptr) {
    png_destroy_write_struct(&state.png, nullptr);
    throw PngError(std::string("cannot encode the picture as PNG: ") + kOutOfMemoryText);
  }
  png_set_write_fn(state.png, &state.session, WriteToSession, FlushNothing);
  if (!SetUpColourRows(state.png, state.info, width, height, chunks) ||
      !WriteInfo(state.png, state.info)) {
    state.failed = true;
    RaiseWriteFailure(state.session);
  }
}

PngRowWriter::~PngRowWriter() = default;

int PngRowWriter::width() const {
  return state_->width;
}

int PngRowWriter::height() const {
  return state_->height;
}

int PngRowWriter::rows_written() const {
  return state_->written;
}

void PngRowWriter::WriteRows(std::span<const std::uint32_t> pixels) {
  State& state = *state_;
  const std::size_t width = static_cast<std::size_t>(state.width);
  if (state.failed || pixels.size() % width != 0 ||
      pixels.size() / width > static_cast<std::size_t>(state.height - state.written)) {
    throw PngError("cannot encode the picture as PNG: rows beyond the picture's");
  }
  for (std::size_t at = 0; at < pixels.size(); at += width) {
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t colour = pixels[at + x];
      state.row[3 * x] = static_cast<png_byte>(colour >> 16);
      state.row[3 * x + 1] = static_cast<png_byte>(colour >> 8);
      state.row[3 * x + 2] = static_cast<png_byte>(colour);
    }
    if (!WriteRow(state.png, state.row.data())) {
      state.failed = true;
      RaiseWriteFailure(state.session);
    }
    ++state.written;
  }
}

void PngRowWriter::Finish() {
  State& state = *state_;
  if (state.failed || state.written != state.height) {
    throw PngError("cannot encode the picture as PNG: not every row was written");
  }
  state.failed = true;  // nothing more after the end
  if (!WriteEnd(state.png)) RaiseWriteFailure(state.session);
}

}  // namespace curvarium
