// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/client_surface.h"
#include "files/image.h"

namespace curvarium {

// The 401 x 401 drawing area as `surface` shows it, read straight from the surface.
class AreaRows : public ImageRows {
 public:
  explicit AreaRows(const ClientSurface& surface) : surface_(surface) {}
  int width() const override;
  int height() const override;
  void ReadRow(int y, std::uint32_t* row) const override;

 private:
  const ClientSurface& surface_;
};

// The 401 x 401 drawing area as `surface` shows it.
RgbImage AreaImage(const ClientSurface& surface);

}  // namespace curvarium
