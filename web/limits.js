// SPDX-License-Identifier: GPL-3.0-or-later
// The library reads a source to at most 64 MiB and refuses one byte more as too large, so the
// page reads no more of a file than that, and nothing longer is copied into the module.
export const kMaxSourceBytes = 64 * 1024 * 1024;
