// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/pile_drawing.h"

namespace curvarium::python {

// Remembers the interpreter's main thread, where signal handlers run; called once when the
// module is imported.
void RememberMainThread();

// The check a document calls while it draws (between generations and bands, and every few
// thousand points, pixels or lines, or rows of a grid, within a generation): on the main
// thread, at most every few hundredths of a second, it takes the interpreter's lock and runs
// the signal handlers that are due, so Ctrl+C stops a long drawing at once with KeyboardInterrupt (raised as what
// the handler raised). Signals are handled only on the main thread, so only a drawing there
// takes the lock; other threads draw on undisturbed.
DrawingCheck PendingSignalCheck();

// While one lives, the checks on this thread do nothing: for drawing where Python cannot take
// an exception (the buffer protocol).
class UninterruptedDrawing {
 public:
  UninterruptedDrawing();
  ~UninterruptedDrawing();
  UninterruptedDrawing(const UninterruptedDrawing&) = delete;
  UninterruptedDrawing& operator=(const UninterruptedDrawing&) = delete;
};

}  // namespace curvarium::python
