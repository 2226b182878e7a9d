// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture type over the extremes of what the parameter reading accepts: each generation
// ends normally or with one of the three arithmetic errors, never crashes or hangs, draws only
// inside the area, and needs no more memory for a larger N. Under the sanitizer build the same
// runs also prove that nothing is written outside the surface or the store.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "core/real6.h"
#include "drawing/indicator.h"
#include "generators/driver.h"
#include "params/parameter_sweep.h"
#include "params/read_parameters.h"
#include "reference_picture.h"

namespace curvarium {
namespace {

// A text the parameter reading stores as exactly the value, with either arithmetic.
std::string Text(Extended value) {
  return ExactRealText(Real6(value));
}

const std::string kLargest = Text(Real6::Largest());
const std::string kSmallest = Text(Real6::Smallest());
const std::string kMinusLargest = Text(-Real6::Largest());

struct StressCase {
  std::int32_t type;
  EditTexts texts;
  std::int32_t scheme;
};

std::string Describe(const StressCase& c) {
  const EditTexts& t = c.texts;
  return "type " + std::to_string(c.type) + " scheme " + std::to_string(c.scheme) + " a=" + t.a +
         " b=" + t.b + " c=" + t.c + " d=" + t.d + " M=" + t.m + " N=" + t.n;
}

// Ends the whole run with the case's description when a generation outlives its deadline: a
// hang must fail, not stall the test command. A child process under watch is killed first.
class Watchdog {
 public:
  Watchdog(std::string what, std::chrono::seconds limit, pid_t child = 0)
      : thread_([this, what = std::move(what), limit, child] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_condition_.wait_for(lock, limit, [this] { return done_; })) {
            if (child > 0) ::kill(child, SIGKILL);
            std::fprintf(stderr, "no end after %lld s: %s\n", static_cast<long long>(limit.count()),
                         what.c_str());
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_condition_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_condition_;
  bool done_ = false;
  std::thread thread_;
};

// Generous even for the sanitizer build, where the largest runs take a few seconds.
constexpr std::chrono::seconds kDeadline{300};

// Reads the texts as "Generate!" does, asserting that the reading accepts them, then runs the
// generation. True when it ended normally; an arithmetic error is checked and gives false.
bool Generate(ProgramState& state, const StressCase& c) {
  const ReadOutcome read = ReadParameters(c.texts, c.type, state.params);
  EXPECT_TRUE(read.accepted) << Describe(c) << ": " << read.warning;
  if (!read.accepted) return false;
  try {
    RunGeneration(state, c.type, c.scheme);
    return true;
  } catch (const RunError& error) {
    const std::string text = error.what();
    EXPECT_TRUE(text == kOverflowText || text == kInvalidOperationText ||
                text == kDivisionByZeroText)
        << Describe(c) << ": " << text;
    EXPECT_NE(error.kind(), RunError::Kind::kFile) << Describe(c);
    return false;
  }
}

bool InArea(int x, int y) {
  return x >= 10 && x <= 410 && y >= 10 && y <= 410;
}

struct Tally {
  int finished = 0;
  int stopped = 0;
};

// Runs one case from a fresh program and checks its ending and that outside the area only the
// busy and idle figures changed.
void Stress(const StressCase& c, Tally& tally) {
  FreshProgram program(7);
  ProgramState& state = program.state;
  ClientSurface expected_outside = state.surface;

  bool finished;
  {
    const Watchdog watchdog(Describe(c), kDeadline);
    finished = Generate(state, c);
  }
  ++(finished ? tally.finished : tally.stopped);
  EXPECT_EQ(state.Generating, !finished) << Describe(c);

  DrawIndicator(expected_outside, kRed);
  if (finished) DrawIndicator(expected_outside, kGreen);
  int changed = 0;
  for (int y = 0; y < ClientSurface::kHeight; ++y) {
    for (int x = 0; x < ClientSurface::kWidth; ++x) {
      if (!InArea(x, y) && state.surface.GetPixel(x, y) != expected_outside.GetPixel(x, y)) {
        ++changed;
      }
    }
  }
  EXPECT_EQ(changed, 0) << Describe(c) << ": pixels outside the area changed";
}

void StressAll(const std::vector<StressCase>& cases, const char* what) {
  Tally tally;
  for (const StressCase& c : cases) Stress(c, tally);
  std::printf("%s: %zu pictures, %d finished, %d stopped by an arithmetic error\n", what,
              cases.size(), tally.finished, tally.stopped);
}

TEST(GeneratorStressTest, HopalongOverTheWholeRealRange) {
  const std::string values[] = {kMinusLargest, "-1", "0", kSmallest, kLargest};
  const std::string scales[] = {kSmallest, "1", kLargest};
  std::vector<StressCase> cases;
  for (const std::string& a : values) {
    for (const std::string& b : values) {
      for (const std::string& c : values) {
        for (const std::string& m : scales) {
          const auto scheme = static_cast<std::int32_t>(cases.size() % 7);
          cases.push_back({kHopalong, {a, b, c, kMinusLargest, m, "100"}, scheme});
        }
      }
    }
  }
  // The longest orbits: one that stays on the centre, one that wanders.
  cases.push_back({kHopalong, {"0", "0", "0", "0", kSmallest, "1000000"}, 2});
  cases.push_back({kHopalong, {"-1", kSmallest, kLargest, "0", kSmallest, "1000000"}, 0});
  StressAll(cases, "Hopalong");
}

TEST(GeneratorStressTest, AreaFillingTypesAtTheirLimits) {
  std::vector<StressCase> cases;
  for (std::int32_t scheme = 0; scheme < 7; ++scheme) {
    for (const std::string& m : {kSmallest, std::string("1"), kLargest}) {
      cases.push_back({kCircleSquare, {"", "", "", "", m, ""}, scheme});
    }
    for (const char* n : {"7", "100"}) {
      cases.push_back({kMandelbrot, {"", "", "", "", "", n}, scheme});
    }
  }
  StressAll(cases, "CircleSquare and Mandelbrot");
}

TEST(GeneratorStressTest, RandomPointTypesAtTheirLimits) {
  std::vector<StressCase> cases;
  for (const char* a : {"1", "2"}) {
    for (const char* n : {"1000", "1000000"}) {
      cases.push_back({kGraphtals, {a, "", "", "", "", n}, 2});
    }
  }
  for (const char* n : {"1", "1000000"}) {
    for (std::int32_t scheme : {0, 2}) {
      cases.push_back({kDragonCurve, {"", "", "", "", "", n}, scheme});
    }
  }
  StressAll(cases, "Graphtals and dragon curve");
}

TEST(GeneratorStressTest, RouletteCurvesOverTheRadiiRange) {
  const std::string radii[] = {kSmallest, "1", kLargest};
  std::vector<StressCase> cases;
  for (std::int32_t type : {kEpicycloid, kHypocycloid}) {
    for (const std::string& a : radii) {
      for (const std::string& b : radii) {
        for (const std::string& c : radii) {
          for (const char* d : {"3", "200"}) {
            const auto scheme = static_cast<std::int32_t>(cases.size() % 7);
            cases.push_back({type, {a, b, c, d, "", "1"}, scheme});
          }
          cases.push_back({type, {a, b, c, "3.999999", "", "5000"}, 1});
        }
      }
    }
    // The most points one press can draw.
    cases.push_back({type, {"5", "3", "1", "200", "", "5000"}, 0});
    // A rolling circle far larger than the fixed one: the hypocycloid's reach leaves the 32-bit
    // range after scaling.
    for (const char* b : {"1e7", "3e9"}) cases.push_back({type, {"1", b, "1", "7", "", "50"}, 2});
  }
  StressAll(cases, "Epicycloid and hypocycloid");
}

TEST(GeneratorStressTest, LineFiguresAtTheirLimits) {
  std::vector<StressCase> cases;
  for (const char* a : {"1", "200"}) {
    for (const char* b : {"1", "200"}) {
      for (const char* n : {"1", "2000"}) {
        const auto scheme = static_cast<std::int32_t>(cases.size() % 7);
        cases.push_back({kCorners, {a, b, "", "", "", n}, scheme});
      }
    }
  }
  for (const char* a : {"3", "6", "20"}) {
    for (const char* c : {"0.5", "0.601"}) {
      for (const char* n : {"1", "8"}) {
        const auto scheme = static_cast<std::int32_t>(cases.size() % 7);
        cases.push_back({kKochSnowflake, {a, "", c, "", "", n}, scheme});
      }
    }
  }
  cases.push_back({-1, {}, 0});
  cases.push_back({9, {}, 0});
  StressAll(cases, "Corners and Koch snowflake");
}

// The resident memory one generation adds at its peak, in kB, measured in a child process so
// that nothing the runner holds already counts.
long PeakGrowthKb(const StressCase& c) {
  const auto status_kb = [](const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    }
    return -1L;
  };
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    FreshProgram program(7);
    const ReadOutcome read = ReadParameters(c.texts, c.type, program.state.params);
    long growth = -1;
    if (read.accepted) {
      // Start the peak afresh from what is resident now.
      std::ofstream("/proc/self/clear_refs") << "5";
      const long before = status_kb("VmRSS");
      try {
        RunGeneration(program.state, c.type, c.scheme);
      } catch (const RunError&) {
      }
      growth = status_kb("VmHWM") - before;
    }
    const ssize_t written = ::write(pipe_ends[1], &growth, sizeof growth);
    ::_exit(written == sizeof growth ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  long growth = -1;
  {
    const Watchdog watchdog(Describe(c), kDeadline, child);
    if (::read(pipe_ends[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Describe(c);
  }
  ::close(pipe_ends[0]);
  return growth;
}

TEST(GeneratorStressTest, MemoryStaysFlatAsNGrows) {
  struct Case {
    StressCase fewest;
    const char* most;
  };
  const Case cases[] = {
      {{kHopalong, {"-1", "0.3", "0.5", "0", "10", "100"}, 0}, "1000000"},
      {{kMandelbrot, {"", "", "", "", "", "7"}, 0}, "100"},
      {{kGraphtals, {"2", "", "", "", "", "1000"}, 0}, "1000000"},
      {{kEpicycloid, {"5", "3", "1", "20", "", "1"}, 0}, "5000"},
      {{kCorners, {"3", "20", "", "", "", "1"}, 0}, "2000"},
      {{kKochSnowflake, {"3", "", "0.55", "", "", "1"}, 0}, "8"},
      {{kDragonCurve, {"", "", "", "", "", "1"}, 0}, "1000000"},
  };
  constexpr long kToleranceKb = 1024;
  for (const Case& c : cases) {
    StressCase most = c.fewest;
    most.texts.n = c.most;
    const long fewest_kb = PeakGrowthKb(c.fewest);
    const long most_kb = PeakGrowthKb(most);
    ASSERT_GE(fewest_kb, 0) << Describe(c.fewest);
    ASSERT_GE(most_kb, 0) << Describe(most);
    EXPECT_LE(most_kb, fewest_kb + kToleranceKb)
        << Describe(most) << " needs " << most_kb << " kB at its peak, N=" << c.fewest.texts.n
        << " needs " << fewest_kb << " kB";
    std::printf("type %d: peak growth %ld kB at N=%s, %ld kB at N=%s\n", c.fewest.type, fewest_kb,
                c.fewest.texts.n.c_str(), most_kb, c.most);
  }
}

}  // namespace
}  // namespace curvarium
