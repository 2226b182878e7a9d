// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>

#include "generators/recorded_generation.h"
#include "params/parameter_sweep.h"
#include "python/picture.h"

namespace curvarium::python {

// One press of "Generate!" as draw() and Picture.then() describe it.
struct Request {
  GenerationChoice choice;
  std::optional<std::uint32_t> seed;        // every reseed's value; the time of day without
  std::optional<std::uint32_t> start_seed;  // the random seed set first; kept without
};

// The request of draw()'s arguments, raising TypeError or ValueError for arguments of the wrong
// kind; the texts themselves are tested only when drawn.
Request RequestOf(pybind11::handle type, pybind11::handle scheme, pybind11::handle a,
                  pybind11::handle b, pybind11::handle c, pybind11::handle d, pybind11::handle m,
                  pybind11::handle n, pybind11::handle seed, pybind11::handle start_seed);

// The picture of `request` drawn on a fresh area, after `base`'s pile drawn again when given.
// Raises ParameterRefused or ArithmeticFault; the interpreter's lock is released while
// drawing.
pybind11::object DrawRequest(const Request& request, const Picture* base = nullptr);

// What a record line or a picture file records, drawn again.
pybind11::object Redraw(pybind11::handle record_or_path);

// The frames of a sweep, each drawn when it is asked for.
class SweepFrames {
 public:
  SweepFrames(Request request, ParameterSweep sweep, int frames)
      : request_(std::move(request)), sweep_(sweep), frames_(frames) {}

  // The next frame's picture; StopIteration after the last.
  pybind11::object Next();

 private:
  Request request_;
  ParameterSweep sweep_;
  int frames_;
  int next_ = 0;
};

// sweep()'s frames: `name` one of a, b, c, d, M, N running from `start` to `stop`.
SweepFrames SweepOf(const std::string& name, pybind11::handle start, pybind11::handle stop,
                    int frames, Request request);

}  // namespace curvarium::python
