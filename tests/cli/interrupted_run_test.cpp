// SPDX-License-Identifier: GPL-3.0-or-later
// A run ended by SIGINT, SIGTERM or SIGHUP while it writes a file leaves nothing behind and
// ends as the signal ends a program.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "render_process.h"

namespace curvarium {
namespace {

namespace fs = std::filesystem;

// Starts the renderer on a long SVG, waits until its temporary file appears, sends a signal and
// checks how the process ended and that the output folder is empty. This is repeated for each
// signal in a new scratch folder. The temporary file's name prefix is the only sign that writing
// has begun, so it must match the one the renderer uses.
bool HoldsTemporaryFile(const fs::path& directory) {
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty range instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    if (entry.path().filename().string().starts_with(".curvarium-")) return true;
  }
  return false;
}

TEST(InterruptedRunTest, ASignalRemovesTheFileBeingWritten) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    ScratchDirectory directory;
    fs::create_directory(directory / "out");
    // A million points give an SVG of some 60 MB, written for long enough to be caught.
    std::vector<std::string> words{CURVARIUM_RENDER,
                                   "--type",
                                   "hopalong",
                                   "-a",
                                   "-1.23456789",
                                   "-b",
                                   "0.000000449",
                                   "-c",
                                   "3",
                                   "-d",
                                   "1.0",
                                   "-M",
                                   "20",
                                   "-N",
                                   "1000000",
                                   "--seed",
                                   "1",
                                   "-o",
                                   "out/big.svg"};
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must therefore stay unchanged until the
    // spawn. The list has to end with a null pointer.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child changes folder before the program starts, so out/big.svg lands in the scratch
    // folder while the test's own folder stays the same.
    posix_spawn_file_actions_addchdir_np(&actions, directory.path().c_str());
    // The program starts with the signals' default actions, whatever this runner inherited.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    // The still empty set means that no signal is blocked in the child. The same variable is
    // filled afterwards for the default actions, which works because the attributes keep their own
    // copy.
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (const int each : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, each);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    // Without these flags the mask and the default actions set above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);

    // The limit keeps a renderer that never writes from hanging the test. The signal is sent
    // either way, and the process number stays valid until waitpid collects the child.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HoldsTemporaryFile(directory / "out") && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid, signal_number);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The process must die of the signal itself. A normal exit, even with a status that hints at
    // the signal, fails here, as does a run that finished before the signal came.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_TRUE(fs::is_empty(directory / "out"));
  }
}

}  // namespace
}  // namespace curvarium
