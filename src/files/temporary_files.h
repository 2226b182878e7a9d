// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace curvarium {

// The temporary files of this process that are being written, in a table of fixed size that a
// signal handler may read: a run stopped by a signal removes them before it ends, so that no
// part of a picture is left behind. A file registered while the table is full is still written
// and removed as usual, only not by the signal handler.
inline constexpr int kMostRegisteredTemporaries = 64;

// Registers `path`; returns its slot, or -1 when the table is full or the path too long.
int RegisterTemporary(const std::filesystem::path& path);
// Forgets a slot that RegisterTemporary returned (nothing for -1).
void UnregisterTemporary(int slot);

// Removes every registered file. Only async-signal-safe calls: for a signal handler.
void RemoveRegisteredTemporaries();

// Makes SIGINT, SIGTERM and SIGHUP remove the registered files and then end the process as
// the signal would have (exit status 128 + the signal in a shell). A signal that is ignored
// stays ignored, as under nohup.
void RemoveTemporariesOnSignals();

}  // namespace curvarium
