// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/picture_format.h"

#include <cctype>
#include <vector>

namespace curvarium {

namespace {

bool EqualNoCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<PictureFormat> FormatOfFileName(std::string_view file_name) {
  const PictureFormatInfo* found = nullptr;
  for (const PictureFormatInfo& info : kPictureFormats) {
    if (file_name.size() >= info.extension.size() &&
        EqualNoCase(file_name.substr(file_name.size() - info.extension.size()), info.extension) &&
        (found == nullptr || info.extension.size() > found->extension.size())) {
      found = &info;
    }
  }
  if (found == nullptr) return std::nullopt;
  return found->format;
}

std::optional<PictureFormat> FormatOfName(std::string_view name) {
  for (const PictureFormatInfo& info : kPictureFormats) {
    if (EqualNoCase(name, info.name)) return info.format;
  }
  return std::nullopt;
}

std::string FormatList(FormatListing listing) {
  std::vector<std::string> items;
  for (const PictureFormatInfo& info : kPictureFormats) {
    if (listing == FormatListing::kViewNames) {
      if (!info.holds_view) continue;
      items.emplace_back(info.title);
    } else {
      items.emplace_back(listing == FormatListing::kNames ? info.name : info.extension);
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += i + 1 == items.size() ? " or " : ", ";
    joined += items[i];
  }
  return joined;
}

std::string NoViewInFormatText(PictureFormat format) {
  return "a view is written as " + FormatList(FormatListing::kViewNames) + ", not as " +
         std::string(FormatInfo(format).title);
}

}  // namespace curvarium
