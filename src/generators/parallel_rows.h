// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace curvarium {

// Calls row(i) once for every i in 0 .. count - 1, spread over `workers` threads (0: one per
// core), and returns when all rows are done. Rows are handed out one at a time, so rows of
// uneven cost balance out. The calls must be independent of one another; an exception thrown
// by one of them is raised again here once every thread has stopped. `after_own_row`, when
// set, is called on the calling thread after each row that thread computed (a drawing's poll,
// which may stop the rows by throwing as a row may).
void ForEachRowInParallel(int count, const std::function<void(int)>& row, unsigned workers = 0,
                          const std::function<void()>& after_own_row = {});

}  // namespace curvarium
