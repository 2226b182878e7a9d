// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/catalogue_json.h"

#include <string_view>

#include "document/catalogue.h"
#include "web/json_text.h"

namespace curvarium {

namespace {

// `items` joined by commas inside brackets, each written by `write`.
template <typename Write>
std::string JsonArray(int count, Write write) {
  std::string array = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) array += ',';
    array += write(i);
  }
  return array + ']';
}

std::string Member(std::string_view name, const std::string& value) {
  return JsonString(name) + ':' + value;
}

std::string Bool(bool value) {
  return value ? "true" : "false";
}

std::string PanelLetters(int type) {
  std::string letters;
  for (const BoxPresence presence : PanelOf(type).boxes) {
    letters += presence == BoxPresence::kShown ? 'S' : presence == BoxPresence::kHidden ? 'H' : 'X';
  }
  return letters;
}

std::string TypeJson(int type) {
  const std::string_view name = kPictureTypeNames[static_cast<std::size_t>(type)];
  return '{' + Member("name", JsonString(name)) + ',' +
         Member("command", JsonString(CommandName(name))) + ',' +
         Member("boxes", JsonString(PanelLetters(type))) + ',' +
         Member("autoscale", Bool(PanelOf(type).m_autoscaled)) + '}';
}

std::string SchemeJson(int scheme) {
  const std::string_view name = kColourSchemeNames[static_cast<std::size_t>(scheme)];
  return '{' + Member("name", JsonString(name)) + ',' +
         Member("command", JsonString(CommandName(name))) + '}';
}

std::string BoxJson(int box) {
  const auto index = static_cast<std::size_t>(box);
  return '{' + Member("name", JsonString(kBoxFields[index].name)) + ',' +
         Member("label", JsonString(kBoxLabels[index])) + '}';
}

std::string RecommendedJson(int index) {
  const int row = index + 1;
  const GenerationChoice choice = RecommendedChoice(row);
  std::string texts = "{";
  for (const BoxField& box : kBoxFields) {
    if (texts.size() > 1) texts += ',';
    texts += Member(box.name, JsonString(BoxText(choice.texts, box.field)));
  }
  texts += '}';
  return '{' + Member("row", std::to_string(row)) + ',' +
         Member("type", std::to_string(choice.picture_type)) + ',' +
         Member("scheme", std::to_string(choice.color_scheme)) + ',' + Member("texts", texts) + '}';
}

std::string FormatJson(int index) {
  const PictureFormatInfo& info = kPictureFormats[static_cast<std::size_t>(index)];
  return '{' + Member("name", JsonString(info.name)) + ',' +
         Member("extension", JsonString(info.extension)) + ',' +
         Member("title", JsonString(info.title)) + ',' +
         Member("record", Bool(info.carries_record)) + ',' + Member("view", Bool(info.holds_view)) +
         '}';
}

}  // namespace

std::string CatalogueJson() {
  const std::string limits = '{' + Member("area", std::to_string(kAreaUnits)) + ',' +
                             Member("largest_view_side", std::to_string(kLargestViewSide)) + ',' +
                             Member("most_frames", std::to_string(kMostFrames)) + ',' +
                             Member("box_text", std::to_string(kMaxBoxTextLength)) + ',' +
                             Member("batch_line", std::to_string(kMaxBatchLineLength)) + '}';
  return '{' + Member("types", JsonArray(kPictureTypeCount, TypeJson)) + ',' +
         Member("schemes", JsonArray(static_cast<int>(kColourSchemeNames.size()), SchemeJson)) +
         ',' + Member("boxes", JsonArray(static_cast<int>(kBoxFields.size()), BoxJson)) + ',' +
         Member("autoscale_caption", JsonString(kAutoscaleCaption)) + ',' +
         Member("recommended", JsonArray(kRecommendedRowCount, RecommendedJson)) + ',' +
         Member("formats", JsonArray(static_cast<int>(kPictureFormats.size()), FormatJson)) + ',' +
         Member("limits", limits) + '}';
}

}  // namespace curvarium
