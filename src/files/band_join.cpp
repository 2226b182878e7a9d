// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/band_join.h"

#include <png.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "files/image.h"
#include "files/png_file.h"
#include "params/input_limits.h"
#include "params/view.h"

namespace curvarium {

namespace {

namespace fs = std::filesystem;

std::optional<int> ReadCount(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc() ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

[[noreturn]] void Refuse(const std::string& why) {
  throw BandJoinError("--join: " + why);
}

struct ReadFailure {
  char text[256] = "";
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto& failure = *static_cast<ReadFailure*>(png_get_error_ptr(png));
  std::snprintf(failure.text, sizeof failure.text, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadFromFile(png_structp png, png_bytep data, size_t length) {
  if (std::fread(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) != length) {
    png_error(png, "truncated PNG file");
  }
}

// A PNG file read one row at a time as 0xRRGGBB pixels, its header and the texts ahead of its
// image data read when it is opened.
class PngFileRows {
 public:
  explicit PngFileRows(const fs::path& path) : path_(path) {
    handles_.file = file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) Refuse("cannot read " + path.string());
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file_) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
      Fail("not a PNG file");
    }
    handles_.png = png_ =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure_, OnError, OnWarning);
    if (png_ == nullptr || (handles_.info = info_ = png_create_info_struct(png_)) == nullptr) {
      Fail("");
    }
    if (!Start()) Fail(failure_.text);
    row_bytes_.resize(3 * static_cast<std::size_t>(width_));
  }
  PngFileRows(const PngFileRows&) = delete;
  PngFileRows& operator=(const PngFileRows&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool interlaced() const { return interlaced_; }
  const std::vector<PngText>& texts() const { return texts_; }
  // The pHYs chunk as written (0 0 0 when there is none).
  struct Resolution {
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    bool operator==(const Resolution&) const = default;
  };
  const Resolution& resolution() const { return resolution_; }

  // The next row.
  void ReadRow(std::uint32_t* row) {
    if (!NextRow()) Fail(failure_.text);
    for (int x = 0; x < width_; ++x) {
      const png_byte* rgb = &row_bytes_[3 * static_cast<std::size_t>(x)];
      row[x] = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    }
  }

 private:
  // Plain data only below: libpng leaves them by longjmp.
  bool Start() {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_read_fn(png_, file_, ReadFromFile);
    png_set_sig_bytes(png_, 8);
    png_set_user_limits(png_, kLargestViewSide, kLargestViewSide);
    png_set_chunk_malloc_max(png_, kMaxPngTextSize);
    png_read_info(png_, info_);
    interlaced_ = png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE;
    png_set_expand(png_);
    png_set_strip_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_strip_alpha(png_);
    png_read_update_info(png_, info_);
    width_ = static_cast<int>(png_get_image_width(png_, info_));
    height_ = static_cast<int>(png_get_image_height(png_, info_));
    png_textp chunks = nullptr;
    int count = 0;
    png_get_text(png_, info_, &chunks, &count);
    for (int i = 0; i < count; ++i) {
      texts_.push_back({chunks[i].key, chunks[i].text != nullptr ? chunks[i].text : ""});
    }
    png_get_pHYs(png_, info_, &resolution_.x, &resolution_.y, &resolution_.unit);
    return png_get_rowbytes(png_, info_) == 3 * static_cast<std::size_t>(width_);
  }

  bool NextRow() {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_read_row(png_, row_bytes_.data(), nullptr);
    return true;
  }

  [[noreturn]] void Fail(const std::string& why) {
    Refuse(path_.string() + ": " + (why.empty() ? "cannot be read as a PNG file" : why));
  }

  // Released however the constructor ends.
  struct Handles {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Handles() {
      if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
      if (file != nullptr) std::fclose(file);
    }
  };

  fs::path path_;
  Handles handles_;
  std::FILE* file_ = nullptr;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  ReadFailure failure_;
  int width_ = 0;
  int height_ = 0;
  bool interlaced_ = false;
  std::vector<PngText> texts_;
  Resolution resolution_;
  std::vector<png_byte> row_bytes_;
};

// A band file as it stands among the others.
struct Band {
  fs::path path;
  BandPlace place;
  std::vector<PngText> texts;  // without the band's own
  PngFileRows::Resolution resolution;
};

Band ReadBand(const fs::path& path) {
  const PngFileRows file(path);
  Band band{path, {}, {}, file.resolution()};
  std::optional<BandPlace> place;
  for (const PngText& text : file.texts()) {
    if (text.key == kPngBandKey) {
      place = ParseBandText(text.text);
    } else {
      band.texts.push_back(text);
    }
  }
  if (!place) Refuse(path.string() + " is not a band written with --rows");
  if (file.interlaced() || file.width() != place->width ||
      file.height() != place->end - place->first) {
    Refuse(path.string() + " does not hold the rows it says (" + BandText(*place) + ")");
  }
  band.place = *place;
  return band;
}

// The bands in order, checked to make one raster.
std::vector<Band> FittingBands(std::span<const fs::path> paths) {
  if (paths.empty()) Refuse("no band files given");
  std::vector<Band> bands;
  for (const fs::path& path : paths) bands.push_back(ReadBand(path));
  std::stable_sort(bands.begin(), bands.end(),
                   [](const Band& a, const Band& b) { return a.place.first < b.place.first; });
  const Band& top = bands.front();
  int covered = 0;
  for (const Band& band : bands) {
    if (band.place.width != top.place.width || band.place.height != top.place.height ||
        band.texts != top.texts || band.resolution != top.resolution) {
      Refuse(band.path.string() + " is a band of another picture than " + top.path.string());
    }
    if (band.place.first < covered) {
      Refuse(band.path.string() + " overlaps the rows before it (" + BandText(band.place) + ")");
    }
    if (band.place.first > covered) {
      Refuse("no band holds rows " + std::to_string(covered) + ":" +
             std::to_string(band.place.first) + " of the picture");
    }
    covered = band.place.end;
  }
  if (covered != top.place.height) {
    Refuse("no band holds rows " + std::to_string(covered) + ":" +
           std::to_string(top.place.height) + " of the picture");
  }
  return bands;
}

// The rows of the bands one after another, read in order from the top; a read of the top row
// starts again from the first band.
class JoinedRows : public ImageRows {
 public:
  explicit JoinedRows(const std::vector<Band>& bands) : bands_(bands) {}
  int width() const override { return bands_.front().place.width; }
  int height() const override { return bands_.front().place.height; }
  void ReadRow(int y, std::uint32_t* row) const override {
    if (y == 0) {
      band_ = 0;
      file_.reset();
    } else if (y != next_row_) {
      throw std::logic_error("band rows are read in order");
    }
    while (!file_ || y >= bands_[band_].place.end) {
      if (file_) ++band_;
      file_ = std::make_unique<PngFileRows>(bands_[band_].path);
    }
    file_->ReadRow(row);
    next_row_ = y + 1;
  }

 private:
  const std::vector<Band>& bands_;
  mutable std::size_t band_ = 0;
  mutable std::unique_ptr<PngFileRows> file_;
  mutable int next_row_ = 0;
};

}  // namespace

std::string BandText(const BandPlace& band) {
  return "rows " + std::to_string(band.first) + ":" + std::to_string(band.end) + " of " +
         std::to_string(band.width) + "x" + std::to_string(band.height);
}

std::optional<BandPlace> ParseBandText(std::string_view text) {
  constexpr std::string_view kRows = "rows ";
  constexpr std::string_view kOf = " of ";
  if (!text.starts_with(kRows)) return std::nullopt;
  text.remove_prefix(kRows.size());
  const std::size_t of = text.find(kOf);
  if (of == std::string_view::npos) return std::nullopt;
  const std::string_view rows = text.substr(0, of);
  const std::string_view size = text.substr(of + kOf.size());
  const std::size_t colon = rows.find(':');
  const std::size_t cross = size.find('x');
  if (colon == std::string_view::npos || cross == std::string_view::npos) return std::nullopt;
  const std::optional<int> first = ReadCount(rows.substr(0, colon));
  const std::optional<int> end = ReadCount(rows.substr(colon + 1));
  const std::optional<int> width = ReadCount(size.substr(0, cross));
  const std::optional<int> height = ReadCount(size.substr(cross + 1));
  if (!first || !end || !width || !height || *first >= *end || *end > *height || *width < 1) {
    return std::nullopt;
  }
  return BandPlace{*first, *end, *width, *height};
}

void JoinPngBands(std::span<const fs::path> bands, ByteSink& sink) {
  const std::vector<Band> fitting = FittingBands(bands);
  const Band& top = fitting.front();
  if (top.resolution.unit != PNG_RESOLUTION_METER && top.resolution.x != 0) {
    Refuse(top.path.string() + ": a resolution in other units than the renderer writes");
  }
  if (top.resolution.x != top.resolution.y) {
    Refuse(top.path.string() + ": a resolution that differs across and down");
  }
  WritePngAtResolution(JoinedRows(fitting), top.texts, top.resolution.x, sink);
}

}  // namespace curvarium
