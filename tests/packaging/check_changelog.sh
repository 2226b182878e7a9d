#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CHANGELOG.md says what this version brought: its newest heading is the project's version and
# release date, which the metainfo and the package also carry.
# Usage: check_changelog.sh CHANGELOG.md VERSION DATE
set -uo pipefail
newest="$(grep -m 1 -E '^## ' "$1")"
expected="## [$2] - $3"
if [ "$newest" != "$expected" ]; then
  echo "FAIL: the newest heading of $1 is '$newest', expected '$expected'"
  exit 1
fi
echo "$1 starts with $expected"
