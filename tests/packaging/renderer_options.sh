# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the documentation checks: the options that `curvarium-render --help` names, one a
# line, taken from its usage lines and option list, so the checks follow the program.
renderer_options() {
  "$1" --help | grep -oE '(^|[][ ,(|])--?[A-Za-z][-A-Za-z]*' | sed -E 's/^[][ ,(|]//' |
    sort -u
}
