// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/temporary_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace curvarium {

namespace {

// A slot is taken before its path is copied in and readable by the handler only once the path
// is whole.
enum SlotState : int { kFree, kFilling, kReadable };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

std::array<Slot, kMostRegisteredTemporaries> registered;

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");

extern "C" void RemoveTemporariesAndEnd(int signal_number) {
  const int saved_errno = errno;
  RemoveRegisteredTemporaries();
  errno = saved_errno;
  // The handler was installed to run once: the signal, raised again, now ends the process the
  // way it would have without the handler, once the handler returns.
  ::raise(signal_number);
}

}  // namespace

int RegisterTemporary(const std::filesystem::path& path) {
  const std::string& text = path.native();
  if (text.size() >= PATH_MAX) return -1;
  for (int index = 0; index < kMostRegisteredTemporaries; ++index) {
    Slot& slot = registered[static_cast<std::size_t>(index)];
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slot.path, text.c_str(), text.size() + 1);
    slot.state.store(kReadable);
    return index;
  }
  return -1;
}

void UnregisterTemporary(int slot) {
  if (slot >= 0) registered[static_cast<std::size_t>(slot)].state.store(kFree);
}

void RemoveRegisteredTemporaries() {
  for (Slot& slot : registered) {
    if (slot.state.load() == kReadable) ::unlink(slot.path);
  }
}

void RemoveTemporariesOnSignals() {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
    // The other two signals wait while the files are removed.
    ::sigemptyset(&action.sa_mask);
    ::sigaddset(&action.sa_mask, SIGINT);
    ::sigaddset(&action.sa_mask, SIGTERM);
    ::sigaddset(&action.sa_mask, SIGHUP);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace curvarium
