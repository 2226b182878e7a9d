// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/parallel_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace curvarium {
namespace {

TEST(ParallelRowsTest, EveryRowRunsExactlyOnce) {
  struct Case {
    int count;
    unsigned workers;
  };
  for (const Case c : {Case{321, 0}, Case{401, 1}, Case{401, 3}, Case{5, 16}, Case{0, 4}}) {
    std::vector<std::atomic<int>> calls(static_cast<std::size_t>(c.count));
    ForEachRowInParallel(
        c.count, [&](int row) { ++calls[static_cast<std::size_t>(row)]; }, c.workers);
    for (int row = 0; row < c.count; ++row) {
      EXPECT_EQ(calls[static_cast<std::size_t>(row)], 1)
          << "row " << row << " of " << c.count << ", " << c.workers << " workers";
    }
  }
}

// The failure comes back to the caller only after every thread has stopped touching the
// caller's data, and rows not yet started are skipped (each row takes 100 microseconds, so the
// other threads cannot have run them all while the exception was thrown).
TEST(ParallelRowsTest, AnExceptionInARowIsRaisedAgainAfterAllThreadsStopped) {
  std::atomic<int> running{0};
  std::atomic<int> started{0};
  try {
    ForEachRowInParallel(
        1000,
        [&](int row) {
          ++running;
          ++started;
          if (row == 10) {
            --running;
            throw std::runtime_error("row 10");
          }
          std::this_thread::sleep_for(std::chrono::microseconds(100));
          --running;
        },
        3);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "row 10");
  }
  EXPECT_EQ(running, 0);
  EXPECT_LT(started, 1000);
}

// The calling thread polls after each of its own rows, and only it; a poll that throws stops
// the rows as a row that throws does.
TEST(ParallelRowsTest, TheCallersPollRunsAfterEachOfItsRowsAndMayStopThem) {
  const std::thread::id caller = std::this_thread::get_id();
  int polls = 0;
  ForEachRowInParallel(
      401, [](int) {}, 1, [&] { ++polls; });
  EXPECT_EQ(polls, 401);

  polls = 0;
  std::atomic<int> started{0};
  try {
    ForEachRowInParallel(
        1000,
        [&](int) {
          ++started;
          std::this_thread::sleep_for(std::chrono::microseconds(100));
        },
        3,
        [&] {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          if (++polls == 5) throw std::runtime_error("stopped");
        });
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "stopped");
  }
  EXPECT_EQ(polls, 5);
  EXPECT_LT(started, 1000);
}

}  // namespace
}  // namespace curvarium
