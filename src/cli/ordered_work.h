// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace curvarium {

// The workers asked for with -j, or one per processor when `asked` is 0.
inline unsigned WorkerCount(unsigned asked) {
  if (asked != 0) return asked;
  return std::max(1u, std::thread::hardware_concurrency());
}

// Runs produce(i) for i = 0 to count - 1 on `workers` threads and hands each result to
// consume(i, result) on the calling thread, strictly in the order of i, as soon as it and all
// before it are done. Work runs ahead of the consumer by at most `window` items, so the results
// waiting at any moment are bounded whatever the count. consume returns false to stop: nothing
// further is started and the call returns once the items under way are done. An exception from
// produce reaches the caller when its item's turn comes; one from consume right away (after the
// workers stopped). With one worker everything runs on the calling thread, item by item.
// Where no thread can be started at all (a build without threads), everything runs that way too.
template <typename Result, typename Produce, typename Consume>
void RunInOrder(int count, unsigned workers, int window, Produce produce, Consume consume) {
  const auto run_here = [&] {
    for (int i = 0; i < count; ++i) {
      Result result = produce(i);
      if (!consume(i, result)) return;
    }
  };
  if (workers <= 1) return run_here();

  struct Slot {
    std::optional<Result> result;
    std::exception_ptr error;
    bool done = false;
  };
  std::vector<Slot> waiting(static_cast<std::size_t>(window));
  std::mutex mutex;
  std::condition_variable work_free;    // a slot was freed, or the run stops
  std::condition_variable result_done;  // a result came in
  int next_to_start = 0;
  int next_to_consume = 0;
  bool stopping = false;

  const auto work = [&] {
    std::unique_lock lock(mutex);
    while (true) {
      work_free.wait(lock, [&] {
        return stopping || next_to_start >= count || next_to_start < next_to_consume + window;
      });
      if (stopping || next_to_start >= count) return;
      const int i = next_to_start++;
      lock.unlock();
      std::optional<Result> result;
      std::exception_ptr error;
      try {
        result.emplace(produce(i));
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      Slot& slot = waiting[static_cast<std::size_t>(i % window)];
      slot.result = std::move(result);
      slot.error = error;
      slot.done = true;
      result_done.notify_one();
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (unsigned t = 0; t < workers; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running share the work
    }
  }
  if (threads.empty()) return run_here();
  const auto stop = [&] {
    {
      std::lock_guard guard(mutex);
      stopping = true;
    }
    work_free.notify_all();
    for (std::thread& thread : threads) thread.join();
  };

  try {
    for (int i = 0; i < count; ++i) {
      Slot taken;
      {
        std::unique_lock lock(mutex);
        Slot& slot = waiting[static_cast<std::size_t>(i % window)];
        result_done.wait(lock, [&slot] { return slot.done; });
        taken = std::move(slot);
        slot = Slot();
        next_to_consume = i + 1;
      }
      work_free.notify_all();
      if (taken.error) std::rethrow_exception(taken.error);
      if (!consume(i, *taken.result)) break;
    }
  } catch (...) {
    stop();
    throw;
  }
  stop();
}

}  // namespace curvarium
