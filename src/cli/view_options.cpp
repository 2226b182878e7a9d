// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/view_options.h"

#include "core/rounding.h"
#include "params/number_conversion.h"

namespace curvarium {

namespace {

// The height that keeps the rectangle's shape at `width`, when the rectangle can be read;
// ReadView says what is wrong otherwise.
int HeightOfShape(const ViewTexts& rectangle, int width) {
  // ResolveView calls this only once ReadView has accepted the corners, so just the values are
  // used here.
  const Extended x0 = ConvertReal(rectangle.x0).value;
  const Extended y0 = ConvertReal(rectangle.y0).value;
  const Extended x1 = ConvertReal(rectangle.x1).value;
  const Extended y1 = ConvertReal(rectangle.y1).value;
  // Corners 0, 0, 200, 100 at width 400 give 400 * 100 / 200 = 200.
  const Extended height = (Extended(width) * (y1 - y0)) / (x1 - x0);
  if (!(height >= 1)) return 1;
  // One past the limit instead of the limit itself, so an oversized height is not quietly shrunk
  // and the final ReadView judges it.
  if (!(height <= kLargestViewSide + 1)) return kLargestViewSide + 1;
  return Round(height);
}

}  // namespace

ResolvedView ResolveView(const ViewOptions& options, const std::optional<ViewTexts>& recorded) {
  // Given() ignores dpi, so a resolution alone leaves the recorded view as it was.
  if (!options.Given()) return {recorded, ""};
  ViewTexts view = recorded.value_or(ViewTexts{});
  if (options.rectangle) {
    view = *options.rectangle;
    view.width = kAreaUnits;
    view.height = kAreaUnits;
  } else if (options.zoom) {
    std::string error;
    const std::optional<ViewTexts> zoomed =
        ZoomedView(*options.zoom, kAreaUnits, kAreaUnits, &error);
    if (!zoomed) return {std::nullopt, error};
    view = *zoomed;
  }
  const bool new_rectangle = options.rectangle || options.zoom;
  if (options.width || options.scale || new_rectangle) {
    // An explicit width goes before a scale; a scale of 2 gives 2 * 401 = 802.
    const int width = options.width   ? *options.width
                      : options.scale ? *options.scale * kAreaUnits
                      : new_rectangle ? kAreaUnits
                                      : view.width;
    view.width = width;
    if (options.height) {
      view.height = *options.height;
    } else if (options.width || options.scale || new_rectangle) {
      // The 1 by 1 size tests the corners alone. If they are refused, the width serves as a
      // placeholder height and the ReadView below supplies the error.
      const ViewReading shape = ReadView({view.x0, view.y0, view.x1, view.y1, 1, 1});
      view.height = shape.view ? HeightOfShape(view, width) : width;
    }
  }
  const ViewReading reading = ReadView(view);
  if (!reading.view) return {std::nullopt, reading.error};
  // The default view is also returned as nothing, so only the error text tells it from a refusal.
  if (reading.view->IsDefault()) return {std::nullopt, ""};
  return {view, ""};
}

}  // namespace curvarium
