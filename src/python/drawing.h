// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "document/pile_drawing.h"
#include "document/texts.h"
#include "files/output_file.h"
#include "python/picture.h"

namespace curvarium::python {

// One press of "Generate!" as draw() and Picture.then() describe it.
struct Request {
  GenerationChoice choice;
  std::optional<std::uint32_t> seed;        // every reseed's value; the time of day without
  std::optional<std::uint32_t> start_seed;  // the random seed set first; kept without
  ViewOptions view;                         // the view options given, none for the default
};

// The request of draw()'s arguments, raising TypeError or ValueError for arguments of the wrong
// kind; the texts themselves are tested only when drawn.
Request RequestOf(pybind11::handle type, pybind11::handle scheme, pybind11::handle a,
                  pybind11::handle b, pybind11::handle c, pybind11::handle d, pybind11::handle m,
                  pybind11::handle n, pybind11::handle seed, pybind11::handle start_seed);

// What a picture is drawn from: steps on a fresh area seen through a view.
struct Drawing {
  std::optional<std::uint32_t> seed;  // every reseed's value; the time of day without
  std::vector<DrawStep> steps;
  std::optional<ViewTexts> view;
  std::optional<int> dots_per_inch;
};

// How a drawing that did not end as drawn is reported.
enum class Failures {
  kRaise,  // ParameterRefused, ArithmeticFault (with the picture) or RecordError
  // Only RecordError; a picture cut short by an arithmetic error is returned as it stands, as
  // when a picture that raised ArithmeticFault is drawn again from its record.
  kKeepPartial,
};

// The picture of `drawing`. The interpreter's lock is released while drawing.
pybind11::object DrawPicture(const Drawing& drawing, Failures failures = Failures::kRaise);

// The picture of `request` drawn on a fresh area, after `base`'s pile drawn again when given
// (whose view it keeps unless the request gives one).
pybind11::object DrawRequest(const Request& request, const Picture* base = nullptr);

// What a record line or a picture file records, drawn again through its view, or through the
// view `options` make of it as the renderer's view options do with --from.
pybind11::object Redraw(pybind11::handle record_or_path, const ViewOptions& options);

// The picture of `record` drawn again through `view` (the record's own when nothing).
pybind11::object RedrawRecord(const PictureRecord& record, const std::optional<ViewTexts>& view,
                              std::optional<int> dots_per_inch, Failures failures);

// The frame of an animation that an arithmetic error cut short: the message and its picture.
struct FrameFault {
  std::string text;
  pybind11::object picture;
};

// The frames of a sweep, each drawn when it is asked for: boxes running from one text to
// another, or a view zoomed steadily from one rectangle to another.
class SweepFrames {
 public:
  SweepFrames(Request request, std::vector<ParameterSweep> sweeps, std::optional<ViewTexts> view,
              std::optional<ViewSweep> zoom, int frames)
      : request_(std::move(request)),
        sweeps_(std::move(sweeps)),
        view_(std::move(view)),
        zoom_(std::move(zoom)),
        frames_(frames) {}

  // The next frame's picture; StopIteration after the last.
  pybind11::object Next();

  // Every frame, from the first, as the animation curvarium-render --sweep writes to the file
  // `file_name` (.gif, .webp, .webm or .mp4), each frame shown for `delay_ms`. A refused frame
  // raises ParameterRefused before anything is written, and a first frame cut short by an
  // arithmetic error ArithmeticFault. A later frame cut short ends the animation with the
  // frames before it and is returned, for the caller to raise once the file is kept. The
  // interpreter's lock is released while drawing.
  std::optional<FrameFault> WriteAnimation(const std::string& file_name, ByteSink& sink,
                                           int delay_ms) const;

 private:
  Request request_;
  std::vector<ParameterSweep> sweeps_;
  std::optional<ViewTexts> view_;
  std::optional<ViewSweep> zoom_;
  int frames_;
  int next_ = 0;

  Request FrameRequest(int frame) const;
  std::optional<ViewTexts> FrameView(int frame) const;
  std::string Label(int frame) const;
};

// Sweep.save(): the animation written to `path` whole or not at all (a later frame cut short
// keeps the frames before it and then raises ArithmeticFault); the name's ending (.gif, .webp,
// .webm, .mp4) gives the format.
void SaveAnimation(const SweepFrames& frames, pybind11::handle path, int delay_ms);
// The animated GIF (or WebP with `webp`) of every frame as bytes.
pybind11::bytes AnimationBytes(const SweepFrames& frames, bool webp, int delay_ms);

// sweep()'s frames: `name` one of a, b, c, d, M, N running from `start` to `stop`, or "view"
// running from the rectangle `start` (None: the view of `request`) to `stop`.
SweepFrames SweepOf(pybind11::handle name, pybind11::handle start, pybind11::handle stop,
                    int frames, Request request);

}  // namespace curvarium::python
