// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace curvarium {

void ForEachRowInParallel(int count, const std::function<void(int)>& row, unsigned workers,
                          const std::function<void()>& after_own_row) {
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  workers = std::min(workers, static_cast<unsigned>(std::max(count, 1)));

  std::atomic<int> next{0};
  std::exception_ptr failure;
  std::mutex failure_mutex;
  const auto work = [&](const std::function<void()>* after_row) {
    try {
      for (int i = next++; i < count; i = next++) {
        row(i);
        if (after_row != nullptr) (*after_row)();
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failure_mutex);
      if (!failure) failure = std::current_exception();
      next = count;  // the other threads stop after their current row
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  for (unsigned t = 1; t < workers; ++t) {
    try {
      threads.emplace_back(work, nullptr);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running and this one share the rows
    }
  }
  work(after_own_row ? &after_own_row : nullptr);
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace curvarium
