// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/render.h"

#include "document/catalogue.h"

namespace curvarium {

PictureRequest RequestForRow(int row_number) {
  const GenerationChoice choice = RecommendedChoice(row_number);
  PictureRequest request;
  request.row = row_number;
  request.picture_type = choice.picture_type;
  request.color_scheme = choice.color_scheme;
  request.texts = choice.texts;
  return request;
}

DrawStep RequestStep(const PictureRequest& request) {
  // A type of -1 stands for none chosen.
  return GenerateStep({request.picture_type.value_or(-1), request.color_scheme, request.texts},
                      request.row);
}

}  // namespace curvarium
