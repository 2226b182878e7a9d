// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

namespace curvarium {

// The workers asked for with -j, or one per processor when `asked` is 0.
inline unsigned WorkerCount(unsigned asked) {
  if (asked != 0) return asked;
  return std::max(1u, std::thread::hardware_concurrency());
}

// The memory that the pictures under way and waiting may take in all: a few pictures of the
// largest size, whatever the number of workers.
inline constexpr std::size_t kPicturesInFlightBytes = std::size_t{640} << 20;

// Starts a thread running `work`; raises whatever starting it raises.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

inline std::thread StartThread(std::function<void()> work) {
  return std::thread(std::move(work));
}

// How RunInOrder bounds the work under way beyond the window.
struct InFlight {
  // The memory item i takes while it is made and until it is consumed (0: nothing to speak
  // of); none when items are not weighed.
  std::function<std::size_t(int)> item_bytes;
  // Items start while their bytes and those of the items under way or waiting stay within
  // this; one item starts whatever its size when nothing else is under way.
  std::size_t most_bytes = kPicturesInFlightBytes;
  ThreadStarter start_thread = StartThread;
};

// Runs produce(i) for i = 0 to count - 1 on `workers` threads and hands each result to
// consume(i, result) on the calling thread, strictly in the order of i, as soon as it and all
// before it are done. Work runs ahead of the consumer by at most `window` items, and by as
// many as fit in `in_flight.most_bytes`, so the memory of the results waiting at any moment is
// bounded whatever the count and the workers. consume returns false to stop: nothing further is
// started and the call returns once the items under way are done. An exception from produce
// reaches the caller when its item's turn comes; one from consume right away (after the workers
// stopped). With one worker everything runs on the calling thread, item by item. No more
// threads are started than items can be under way (`window`, `count`); where fewer can be
// started than asked for (no memory or address space left for another), the ones started share
// the work, and where none can be (a build without threads), everything runs on the calling
// thread too.
template <typename Result, typename Produce, typename Consume>
void RunInOrder(int count, unsigned workers, int window, Produce produce, Consume consume,
                const InFlight& in_flight = {}) {
  const auto run_here = [&] {
    for (int i = 0; i < count; ++i) {
      Result result = produce(i);
      if (!consume(i, result)) return;
    }
  };
  window = std::max(window, 1);
  workers = static_cast<unsigned>(
      std::min<long long>({static_cast<long long>(workers), window, std::max(count, 1)}));
  if (in_flight.item_bytes && count > 0) {
    // No more threads than the lightest items that fit in the memory at once: each thread
    // keeps memory of its own for what it made, so idle ones would hold it for nothing.
    std::size_t lightest = in_flight.item_bytes(0);
    for (int i = 1; i < count; ++i) lightest = std::min(lightest, in_flight.item_bytes(i));
    const std::size_t fitting = in_flight.most_bytes / std::max<std::size_t>(lightest, 1);
    workers = static_cast<unsigned>(std::clamp<std::size_t>(fitting, 1, workers));
  }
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
  std::vector<std::size_t> bytes_of(static_cast<std::size_t>(window), 0);
  std::size_t bytes_in_flight = 0;
  const auto fits = [&](int i) {
    if (!in_flight.item_bytes || bytes_in_flight == 0) return true;
    const std::size_t bytes = in_flight.item_bytes(i);
    return bytes <= in_flight.most_bytes && bytes_in_flight <= in_flight.most_bytes - bytes;
  };

  const auto work = [&] {
    std::unique_lock lock(mutex);
    while (true) {
      work_free.wait(lock, [&] {
        return stopping || next_to_start >= count ||
               (next_to_start < next_to_consume + window && fits(next_to_start));
      });
      if (stopping || next_to_start >= count) return;
      const int i = next_to_start++;
      const std::size_t bytes = in_flight.item_bytes ? in_flight.item_bytes(i) : 0;
      bytes_of[static_cast<std::size_t>(i % window)] = bytes;
      bytes_in_flight += bytes;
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
  try {
    threads.reserve(workers);
  } catch (const std::bad_alloc&) {
    return run_here();
  }
  for (unsigned t = 0; t < workers; ++t) {
    try {
      threads.push_back(in_flight.start_thread(work));
    } catch (...) {
      // No more threads to be had (std::system_error when the system refuses one, bad_alloc
      // when there is no memory for its state): the ones running share the work.
      break;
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
      const bool go_on = consume(i, *taken.result);
      taken = Slot();
      {
        // The item's memory is free once its result is consumed and let go of.
        std::lock_guard guard(mutex);
        bytes_in_flight -= bytes_of[static_cast<std::size_t>(i % window)];
      }
      work_free.notify_all();
      if (!go_on) break;
    }
  } catch (...) {
    stop();
    throw;
  }
  stop();
}

}  // namespace curvarium
