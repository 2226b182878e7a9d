// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ordered_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace curvarium {
namespace {

// Later items finish first, so any consumer that took results as they came would see them out
// of order.
int SlowForEarlyItems(int i) {
  // Items 0, 4, 8 and so on take 3000 microseconds and the others 100, so with several workers
  // items 1 to 3 tend to be ready before item 0. The square ties each result to its index.
  std::this_thread::sleep_for(std::chrono::microseconds((i % 4 == 0) ? 3000 : 100));
  return i * i;
}

TEST(RunInOrderTest, ConsumesEveryResultInOrderForAnyWorkerCount) {
  for (const unsigned workers : {1u, 2u, 5u}) {
    std::vector<int> consumed;
    // The window grows with the workers: 2, 4 and 10 items.
    RunInOrder<int>(40, workers, 2 * static_cast<int>(workers), SlowForEarlyItems,
                    [&](int i, int& result) {
                      EXPECT_EQ(result, i * i);
                      consumed.push_back(i);
                      return true;
                    });
    std::vector<int> expected(40);
    for (int i = 0; i < 40; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(consumed, expected) << workers << " workers";
  }
}

// However slow the consumer, no more than `window` items are started ahead of it.
TEST(RunInOrderTest, WorkRunsAheadOfTheConsumerByAtMostTheWindow) {
  constexpr int kWindow = 3;
  // The workers count here while the consumer reads, so the counter must be atomic.
  std::atomic<int> started{0};
  std::atomic<int> furthest_ahead{0};
  RunInOrder<int>(
      30, 4, kWindow,
      [&](int i) {
        ++started;
        return i;
      },
      [&](int i, int&) {
        // The pause gives the workers time to run as far ahead as they are allowed.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Items started beyond the ones taken so far, this one included.
        furthest_ahead = std::max(furthest_ahead.load(), started.load() - (i + 1));
        return true;
      });
  EXPECT_EQ(started.load(), 30);
  // For example, while item 4 is consumed five items have been taken, so at most 8 may have
  // started: 8 - 5 = 3.
  EXPECT_LE(furthest_ahead.load(), kWindow);
}

TEST(RunInOrderTest, StoppingStartsNothingMoreAndErrorsArriveInTheirTurn) {
  for (const unsigned workers : {1u, 3u}) {
    std::atomic<int> started{0};
    std::vector<int> consumed;
    RunInOrder<int>(
        1000, workers, 6,
        [&](int i) {
          ++started;
          return i;
        },
        [&](int i, int&) {
          consumed.push_back(i);
          // Returning false stops the run after the current item, so item 4 is still consumed and
          // 5 never is.
          return i < 4;
        });
    EXPECT_EQ(consumed, (std::vector<int>{0, 1, 2, 3, 4}));
    // Five items consumed plus a window of six allow at most 11 starts out of 1000.
    EXPECT_LE(started.load(), 5 + 6);

    consumed.clear();
    // Items after 7 may already be done when it throws, but the exception must reach the caller
    // only after results 0 to 6 are consumed, and nothing after them.
    EXPECT_THROW(RunInOrder<int>(
                     100, workers, 6,
                     [](int i) {
                       if (i == 7) throw std::runtime_error("item 7");
                       return i;
                     },
                     [&](int i, int&) {
                       consumed.push_back(i);
                       return true;
                     }),
                 std::runtime_error);
    EXPECT_EQ(consumed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  }
}

// Threads that cannot be started (no memory for one, or the system refuses it) leave the work
// to the ones that could be, or to the calling thread.
TEST(RunInOrderTest, DrawsWithTheThreadsThatCouldBeStarted) {
  struct Case {
    int threads_to_be_had;
    bool refused_by_system;
  };
  for (const Case c : {Case{2, false}, Case{0, false}, Case{1, true}, Case{0, true}}) {
    std::atomic<int> asked{0};
    InFlight in_flight;
    in_flight.start_thread = [&](std::function<void()> work) {
      if (asked++ >= c.threads_to_be_had) {
        if (c.refused_by_system) throw std::system_error(EAGAIN, std::generic_category());
        throw std::bad_alloc();
      }
      return std::thread(std::move(work));
    };
    std::vector<int> consumed;
    RunInOrder<int>(
        30, 8, 16, SlowForEarlyItems,
        [&](int i, int& result) {
          EXPECT_EQ(result, i * i);
          consumed.push_back(i);
          return true;
        },
        in_flight);
    EXPECT_EQ(consumed.size(), 30u) << c.threads_to_be_had;
    EXPECT_TRUE(std::is_sorted(consumed.begin(), consumed.end()));
    EXPECT_EQ(asked.load(), c.threads_to_be_had + 1);
  }
}

// No more threads than items can be under way, and no more items under way than their
// memory allows, whatever the workers asked for.
TEST(RunInOrderTest, ItemsUnderWayStayWithinTheirMemory) {
  struct Case {
    std::size_t item_bytes;
    int most_at_once;
  };
  // Light items: the window's six ahead of the one being consumed.
  for (const Case c : {Case{100, 2}, Case{300, 1}, Case{1, 7}}) {
    std::atomic<int> under_way{0};
    std::atomic<int> most_under_way{0};
    std::atomic<int> threads{0};
    InFlight in_flight;
    in_flight.item_bytes = [&](int) { return c.item_bytes; };
    in_flight.most_bytes = 250;
    in_flight.start_thread = [&](std::function<void()> work) {
      ++threads;
      return std::thread(std::move(work));
    };
    RunInOrder<int>(
        40, 64, 6,
        [&](int i) {
          most_under_way = std::max(most_under_way.load(), ++under_way);
          std::this_thread::sleep_for(std::chrono::microseconds(300));
          return i;
        },
        [&](int, int&) {
          --under_way;
          return true;
        },
        in_flight);
    EXPECT_LE(most_under_way.load(), c.most_at_once) << c.item_bytes;
    // No more threads than items can be under way.
    EXPECT_LE(threads.load(), std::min(6, c.most_at_once)) << c.item_bytes;
  }
}

}  // namespace
}  // namespace curvarium
