// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace curvarium {

struct GifWriterState {
  explicit GifWriterState(ByteSink& sink) : sink(sink) {}
  ~GifWriterState() {
    if (gif == nullptr) return;
    abandoned = true;
    int ignored = 0;
    EGifCloseFile(gif, &ignored);
  }
  GifWriterState(const GifWriterState&) = delete;
  GifWriterState& operator=(const GifWriterState&) = delete;

  ByteSink& sink;
  // What the sink raised; giflib only learns that the write failed.
  std::exception_ptr sink_failure;
  // Set when the writer is destroyed unfinished: giflib's closing bytes go nowhere.
  bool abandoned = false;
  GifFileType* gif = nullptr;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> palette;
  std::vector<GifPixelType> row;
};

namespace {

constexpr int kColourResolution = 8;
constexpr int kLargestDelay = 65535;
constexpr std::size_t kLargestBlock = 255;

// Called by giflib, which takes a count below `length` as a failed write. Exceptions are caught
// because they must not unwind through C code.
int WriteToSink(GifFileType* gif, const GifByteType* data, int length) {
  auto& state = *static_cast<GifWriterState*>(gif->UserData);
  // Claims success, so that closing an unfinished file runs through without touching the sink.
  if (state.abandoned) return length;
  // After one failure the sink gets nothing more, so no bytes follow a gap and the first exception
  // is the one kept.
  if (state.sink_failure) return 0;
  try {
    state.sink.Write({reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)});
  } catch (...) {
    state.sink_failure = std::current_exception();
    return 0;
  }
  return length;
}

[[noreturn]] void ThrowGifError(int error_code) {
  const char* reason = GifErrorString(error_code);
  throw GifError(std::string("cannot encode the picture as GIF: ") +
                 (reason != nullptr ? reason : "unknown error"));
}

}  // namespace

GifWriter::GifWriter(ByteSink& sink, int width, int height,
                     const std::vector<std::uint32_t>& palette)
    : state_(std::make_unique<GifWriterState>(sink)) {
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
    throw GifError("cannot encode the picture as GIF: no room for its size");
  }
  if (palette.empty() || palette.size() > kMaxPaletteSize) {
    throw GifError("cannot encode the picture as GIF: a palette of 1 to 256 colours is needed");
  }
  state_->width = width;
  state_->height = height;
  state_->palette = palette;
  state_->row.resize(static_cast<std::size_t>(width));

  int error_code = 0;
  state_->gif = EGifOpen(state_.get(), WriteToSink, &error_code);
  if (state_->gif == nullptr) ThrowGifError(error_code);
  // Graphics control and application blocks need the 1989 version; one version for all files.
  EGifSetGifVersion(state_->gif, true);

  // The colour table of a GIF has a power of two entries; the unused ones are black.
  int table_size = 2;
  while (static_cast<std::size_t>(table_size) < palette.size()) table_size *= 2;
  std::vector<GifColorType> colours(static_cast<std::size_t>(table_size), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = {static_cast<GifByteType>(palette[i] >> 16),
                  static_cast<GifByteType>(palette[i] >> 8), static_cast<GifByteType>(palette[i])};
  }
  ColorMapObject* table = GifMakeMapObject(table_size, colours.data());
  if (table == nullptr) throw GifError("cannot encode the picture as GIF: out of memory");
  const int result =
      EGifPutScreenDesc(state_->gif, width, height, kColourResolution, 0, table);  // copies
  GifFreeMapObject(table);
  Check(result);
}

GifWriter::~GifWriter() = default;

void GifWriter::AddFrame(const std::vector<std::uint8_t>& indices, int delay_centiseconds) {
  const int width = state_->width;
  if (indices.size() !=
      static_cast<std::size_t>(width) * static_cast<std::size_t>(state_->height)) {
    throw GifError("cannot encode the picture as GIF: a frame must cover the screen");
  }
  // A graphics control block applies to the image after it, so it has to precede the descriptor.
  AddDelay(delay_centiseconds);
  Check(EGifPutImageDesc(Gif(), 0, 0, width, state_->height, false, nullptr));
  for (int y = 0; y < state_->height; ++y) {
    // giflib masks the line it is given in place, so it gets a copy.
    const auto first = indices.begin() + static_cast<std::ptrdiff_t>(y) * width;
    std::copy(first, first + width, state_->row.begin());
    Check(EGifPutLine(state_->gif, state_->row.data(), width));
  }
}

void GifWriter::AddFrame(const ImageRows& rows, int delay_centiseconds) {
  const int width = state_->width;
  if (rows.width() != width || rows.height() != state_->height) {
    throw GifError("cannot encode the picture as GIF: a frame must cover the screen");
  }
  AddDelay(delay_centiseconds);
  Check(EGifPutImageDesc(Gif(), 0, 0, width, state_->height, false, nullptr));
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width));
  const std::vector<std::uint32_t>& palette = state_->palette;
  std::uint32_t last_colour = 0;
  GifPixelType last_index = 0;
  bool have_last = false;
  for (int y = 0; y < state_->height; ++y) {
    rows.ReadRow(y, pixels.data());
    for (int x = 0; x < width; ++x) {
      // Pictures come in runs of one colour: the last one found is tried first.
      if (!have_last || pixels[x] != last_colour) {
        const auto found = std::find(palette.begin(), palette.end(), pixels[x]);
        if (found == palette.end()) {
          throw GifError("cannot encode the picture as GIF: a colour outside its colour table");
        }
        last_colour = pixels[x];
        last_index = static_cast<GifPixelType>(found - palette.begin());
        have_last = true;
      }
      state_->row[static_cast<std::size_t>(x)] = last_index;
    }
    Check(EGifPutLine(state_->gif, state_->row.data(), width));
  }
}

void GifWriter::AddFrame(const CompressedGifFrame& frame, int delay_centiseconds) {
  if (frame.width != state_->width || frame.height != state_->height) {
    throw GifError("cannot encode the picture as GIF: a frame must cover the screen");
  }
  if (frame.palette_size != state_->palette.size() || frame.blocks.empty()) {
    throw GifError("cannot encode the picture as GIF: a frame compressed for another palette");
  }
  AddDelay(delay_centiseconds);
  // The descriptor starts the compression with the code size of the screen's colour table,
  // the one the frame was compressed with; giflib then copies the compressed blocks as given.
  Check(EGifPutImageDesc(Gif(), 0, 0, frame.width, frame.height, false, nullptr));
  const auto block = [](const std::string& bytes) {
    return reinterpret_cast<const GifByteType*>(bytes.data());
  };
  Check(EGifPutCode(state_->gif, frame.code_size, block(frame.blocks.front())));
  for (std::size_t i = 1; i < frame.blocks.size(); ++i) {
    Check(EGifPutCodeNext(state_->gif, block(frame.blocks[i])));
  }
  Check(EGifPutCodeNext(state_->gif, nullptr));
}

void GifWriter::AddDelay(int delay_centiseconds) {
  // Zero or a negative delay writes no control block at all.
  if (delay_centiseconds > 0) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    // The field has 16 bits: 70000 is stored as 65535, where a plain cut would leave 4464.
    control.DelayTime = std::min(delay_centiseconds, kLargestDelay);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType block[4];
    const std::size_t size = EGifGCBToExtension(&control, block);
    Check(EGifPutExtension(Gif(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), block));
  }
}

void GifWriter::AddExtension(int code, const std::vector<std::string>& blocks) {
  // All blocks are checked before the leader goes out, so a refused one leaves no half-written
  // extension. An empty block would read as the end of the extension.
  for (const std::string& block : blocks) {
    if (block.empty() || block.size() > kLargestBlock) {
      throw GifError("cannot encode the picture as GIF: extension blocks hold 1 to 255 bytes");
    }
  }
  Check(EGifPutExtensionLeader(Gif(), code));
  for (const std::string& block : blocks) {
    Check(EGifPutExtensionBlock(state_->gif, static_cast<int>(block.size()), block.data()));
  }
  Check(EGifPutExtensionTrailer(state_->gif));
}

void GifWriter::AddComment(std::string_view text) {
  std::vector<std::string> blocks;
  // A text of 600 bytes becomes blocks of 255, 255 and 90; the cuts go by bytes, not characters.
  for (std::size_t at = 0; at < text.size(); at += kLargestBlock) {
    blocks.emplace_back(text.substr(at, kLargestBlock));
  }
  AddExtension(COMMENT_EXT_FUNC_CODE, blocks);
}

void GifWriter::Finish() {
  GifFileType* gif = Gif();
  // Cleared before closing, so that neither a second Finish nor the state's destructor closes the
  // handle again.
  state_->gif = nullptr;
  int error_code = 0;
  const int result = EGifCloseFile(gif, &error_code);
  // giflib does not report every failed write of the trailer; the sink does.
  if (state_->sink_failure) std::rethrow_exception(state_->sink_failure);
  if (result == GIF_ERROR) ThrowGifError(error_code);
}

GifFileType* GifWriter::Gif() {
  if (state_->gif == nullptr) throw GifError("cannot encode the picture as GIF: already finished");
  return state_->gif;
}

void GifWriter::Check(int result) {
  if (result != GIF_ERROR) return;
  // The sink's own exception says more than giflib's general write error, so it goes first.
  if (state_->sink_failure) std::rethrow_exception(state_->sink_failure);
  // Reads the code from the open handle, which is why Finish, having given the handle up, does its
  // own checking.
  ThrowGifError(state_->gif->Error);
}

namespace {

// The compressed blocks of the one frame of `gif`, a file GifWriter made.
CompressedGifFrame FrameOfGif(const std::string& gif_bytes, int width, int height,
                              std::size_t palette_size);

}  // namespace

CompressedGifFrame CompressGifFrame(const IndexedImage& image) {
  // giflib compresses only on its way into a file: the frame goes into a GIF in memory, whose
  // compressed blocks giflib's reader then hands out as they are.
  StringSink sink;
  GifWriter writer(sink, image.width, image.height, image.palette);
  writer.AddFrame(image.indices);
  writer.Finish();
  return FrameOfGif(sink.bytes(), image.width, image.height, image.palette.size());
}

CompressedGifFrame CompressGifFrame(const ImageRows& rows,
                                    const std::vector<std::uint32_t>& palette) {
  StringSink sink;
  GifWriter writer(sink, rows.width(), rows.height(), palette);
  writer.AddFrame(rows);
  writer.Finish();
  return FrameOfGif(sink.bytes(), rows.width(), rows.height(), palette.size());
}

namespace {

CompressedGifFrame FrameOfGif(const std::string& gif_bytes, int width, int height,
                              std::size_t palette_size) {
  struct Input {
    std::string_view bytes;
    std::size_t position = 0;
  } input{gif_bytes};
  const InputFunc read = [](GifFileType* gif, GifByteType* out, int length) {
    auto& in = *static_cast<Input*>(gif->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(length), in.bytes.size() - in.position);
    std::memcpy(out, in.bytes.data() + in.position, count);
    in.position += count;
    return static_cast<int>(count);
  };
  int error_code = 0;
  GifFileType* gif = DGifOpen(&input, read, &error_code);
  if (gif == nullptr) ThrowGifError(error_code);
  const auto fail = [gif]() {
    const int reason = gif->Error;
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
    ThrowGifError(reason);
  };

  CompressedGifFrame frame{width, height, palette_size, 0, {}};
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  do {
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) fail();
  } while (record != IMAGE_DESC_RECORD_TYPE && record != TERMINATE_RECORD_TYPE);
  GifByteType* block = nullptr;
  if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR ||
      DGifGetCode(gif, &frame.code_size, &block) == GIF_ERROR) {
    fail();
  }
  while (block != nullptr) {
    frame.blocks.emplace_back(reinterpret_cast<const char*>(block), std::size_t{block[0]} + 1);
    if (DGifGetCodeNext(gif, &block) == GIF_ERROR) fail();
  }
  DGifCloseFile(gif, &error_code);
  return frame;
}

}  // namespace

void WriteGif(const ImageRows& rows, const std::vector<std::uint32_t>& palette,
              std::string_view comment, ByteSink& sink) {
  GifWriter writer(sink, rows.width(), rows.height(), palette);
  if (!comment.empty()) writer.AddComment(comment);
  writer.AddFrame(rows);
  writer.Finish();
}

std::string EncodeGif(const IndexedImage& image, std::string_view comment) {
  StringSink sink;
  GifWriter writer(sink, image.width, image.height, image.palette);
  // Added before the frame, so the comment stands ahead of the picture in the file.
  if (!comment.empty()) writer.AddComment(comment);
  writer.AddFrame(image.indices);
  // The trailer is written only on closing, so the bytes are complete only after this.
  writer.Finish();
  return sink.TakeBytes();
}

}  // namespace curvarium
