# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files of every package before packing: removes from the already
# stripped programs and Python module the compiler's notes, which only take room, as Debian's
# own packaging does.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(programs ${staged})
list(FILTER programs INCLUDE REGEX "/usr/bin/[^/]+$")
if(NOT programs)
  message(FATAL_ERROR "no programs staged under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
set(modules ${staged})
list(FILTER modules INCLUDE REGEX "/dist-packages/[^/]+\\.so$")
foreach(binary IN LISTS programs modules)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${binary}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
