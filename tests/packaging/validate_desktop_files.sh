#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry and the AppStream metainfo pass their validators with no error and no
# warning (hints and infos are only advice).
# Usage: validate_desktop_files.sh DESKTOP-ENTRY METAINFO
set -uo pipefail
desktop="$1"
metainfo="$2"
failures=0

report="$(desktop-file-validate "$desktop" 2>&1)"
status=$?
echo "desktop-file-validate: ${report:-no output}"
if [ $status -ne 0 ] || grep -qE ': (error|warning): ' <<<"$report"; then
  echo "FAIL: the desktop entry has errors or warnings"
  failures=$((failures + 1))
fi

report="$(appstreamcli validate --no-net "$metainfo" 2>&1)"
status=$?
echo "appstreamcli validate: $report"
if [ $status -ne 0 ] || grep -qE '^[EW]: ' <<<"$report"; then
  echo "FAIL: the metainfo has errors or warnings"
  failures=$((failures + 1))
fi

if ((failures)); then exit 1; fi
