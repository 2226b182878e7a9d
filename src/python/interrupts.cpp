// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/interrupts.h"

#include <pybind11/pybind11.h>

#include <chrono>

namespace py = pybind11;

namespace curvarium::python {

namespace {

// How often a drawing looks for a signal: often enough for a prompt stop, seldom enough that
// taking the lock costs nothing worth measuring. The lock is free while other threads draw; a
// thread running Python code hands it over within the interpreter's switch interval (5 ms by
// default), so even then the drawing waits at most a tenth of its time.
constexpr std::chrono::milliseconds kCheckInterval{50};

unsigned long main_thread = 0;
thread_local int uninterrupted = 0;

}  // namespace

void RememberMainThread() {
  main_thread =
      py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
}

DrawingCheck PendingSignalCheck() {
  return [] {
    if (uninterrupted > 0 || PyThread_get_thread_ident() != main_thread) return;
    // Only the main thread comes here.
    static std::chrono::steady_clock::time_point last_check;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_check < kCheckInterval) return;
    last_check = now;
    const py::gil_scoped_acquire locked;
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  };
}

UninterruptedDrawing::UninterruptedDrawing() {
  ++uninterrupted;
}

UninterruptedDrawing::~UninterruptedDrawing() {
  --uninterrupted;
}

}  // namespace curvarium::python
