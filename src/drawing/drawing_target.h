// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "core/extended.h"
#include "drawing/colours.h"

namespace curvarium {

// A point of a picture in area units, in both forms a target may take it: the area pixel the
// picture type rounds it to by its own rule (64 bits, so that nothing wraps), and the same point
// before that rounding, which a view maps onto its own raster.
struct AreaPoint {
  std::int64_t x;
  std::int64_t y;
  Extended u;
  Extended v;
};

// The rows of a raster a target holds: columns 0 .. width - 1 and rows first_row .. first_row +
// rows - 1 of a raster `height` rows high.
struct RasterRows {
  int width;
  int height;
  int first_row;
  int rows;
};

// What every generator draws on: the 401 x 401 area, a view's raster or a band of it, or a
// recorder passing the drawing on. A generator reads its parameters, decides what to draw by
// them alone, and draws through these calls, so the same loop serves every target.
class DrawingTarget {
 public:
  virtual ~DrawingTarget() = default;

  // How many drawing calls (points, pixels, segments, path steps) pass between two polls.
  static constexpr std::uint32_t kPollInterval = 4096;

  // Called on the drawing's thread after every kPollInterval drawing calls, so that a front end
  // can stop a long generation at once by raising an exception of its own; the generation is
  // then cut off where it stands, and what it drew on is to be thrown away. Counting costs one
  // decrement per call, so every target counts whether a poll is set or not.
  void set_poll(std::function<void()> poll) { poll_ = std::move(poll); }
  // Runs the poll now and starts counting again: for a generator's long computation that
  // draws nothing meanwhile (the grid pictures' rows), on the drawing's thread.
  void Poll();

  // Point pictures: the point's pixel takes the colour where it lies on the target.
  virtual void PlotPoint(const AreaPoint& point, Colour colour) = 0;

  // Line pictures draw with the pen: its colour, a segment between two points (the end pixel
  // left out, the rest clipped to the target), and a path that goes through the points on the
  // target, skipping those off it (the path is then joined from the last point drawn).
  virtual void SetPenColour(Colour colour) = 0;
  virtual void DrawSegment(const AreaPoint& from, const AreaPoint& to) = 0;
  virtual void MoveToIfOn(const AreaPoint& point) = 0;
  virtual void LineToIfOn(const AreaPoint& point) = 0;
  // Where a generation finds the pen when it starts, wherever the point lies.
  virtual void MovePen(const AreaPoint& point) = 0;

  // Grid pictures compute one point for each pixel of the target's raster: pixel (x, y) shows
  // area point (PlaneX(x), PlaneY(y)), and SetPixel gives it its colour.
  virtual RasterRows Raster() const = 0;
  virtual Extended PlaneX(int x) const = 0;
  virtual Extended PlaneY(int y) const = 0;
  virtual void SetPixel(int x, int y, Colour colour) = 0;

  // What "Clear" leaves: the whole target white.
  virtual void Clear() = 0;

  // The target maps points by their unrounded form (a view); the others take the pixels alone,
  // so a generator whose unrounded points cost it work may leave them out for those.
  virtual bool MapsUnroundedPoints() const { return false; }

 protected:
  // Each drawing call of a target counts itself once, as its last step, so that the poll is a
  // tail call and the common path needs no stack frame of its own.
  void CountCall() {
    if (PollDue()) [[unlikely]] {
      Poll();
    }
  }
  // Counts a call and says whether the poll is due, for a call that hands the rare poll to
  // an out-of-line step (which calls Poll) where a call after its work would still cost the
  // common path: inlined into a generator's loop, that call makes the x87 values of the loop
  // live in memory instead of registers.
  bool PollDue() { return --calls_until_poll_ == 0; }

 private:
  std::uint32_t calls_until_poll_ = kPollInterval;
  std::function<void()> poll_;
};

}  // namespace curvarium
