# SPDX-License-Identifier: GPL-3.0-or-later
# Writes CHANGELOG.md as the compressed Debian changelog of the package, one entry for each
# "## [VERSION] - YYYY-MM-DD" heading, newest first as in the source:
#   cmake -DSOURCE=CHANGELOG.md -DOUTPUT=changelog.gz -DPACKAGE=curvarium
#         -DMAINTAINER="Name <address>" -P debian_changelog.cmake
# Bullets become "*" items and free sentences items of their own, "###" headings become
# "[ heading ]", all wrapped at 78 columns; Markdown's code quotes are dropped.
cmake_minimum_required(VERSION 3.25)

set(kWidth 78)

# Appends `text` to `out` as an item starting with `first` and going on with `next`.
function(append_wrapped out first next text)
  string(REPLACE "`" "" text "${text}")
  string(STRIP "${text}" text)
  string(REGEX REPLACE "[ \t]+" " " text "${text}")
  # Words are a CMake list: keep the text's own semicolons out of the list separator's way.
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE " " ";" words "${text}")
  set(line "${first}")
  set(result "${${out}}")
  set(started FALSE)
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(started AND length GREATER kWidth)
      string(APPEND result "${line}\n")
      set(line "${next}${word}")
    elseif(started)
      string(APPEND line " ${word}")
    else()
      string(APPEND line "${word}")
      set(started TRUE)
    endif()
  endforeach()
  string(APPEND result "${line}\n")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(STRINGS "${SOURCE}" lines ENCODING UTF-8)
set(changelog "")
set(entry_open FALSE)
set(item "")
set(item_first "")

macro(flush_item)
  if(NOT item STREQUAL "")
    append_wrapped(changelog "${item_first}" "    " "${item}")
    set(item "")
  endif()
endmacro()

macro(close_entry)
  flush_item()
  if(entry_open)
    execute_process(COMMAND date -u -R -d "${entry_date}" OUTPUT_VARIABLE stamp
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND changelog "\n -- ${MAINTAINER}  ${stamp}\n\n")
    set(entry_open FALSE)
  endif()
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^## \\[([^]]+)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    close_entry()
    set(entry_date "${CMAKE_MATCH_2}")
    string(APPEND changelog "${PACKAGE} (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    set(entry_open TRUE)
  elseif(NOT entry_open)
    # The file's own title and introduction.
  elseif(line MATCHES "^### (.*)$")
    flush_item()
    string(APPEND changelog "\n")
    append_wrapped(changelog "  [ " "    " "${CMAKE_MATCH_1} ]")
  elseif(line MATCHES "^- (.*)$")
    flush_item()
    set(item_first "  * ")
    set(item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[ \t]*$")
    flush_item()
  elseif(line MATCHES "^[ \t]+(.*)$" AND NOT item STREQUAL "")
    string(APPEND item " ${CMAKE_MATCH_1}")
  elseif(item STREQUAL "")
    set(item_first "  * ")
    set(item "${line}")
  else()
    string(APPEND item " ${line}")
  endif()
endforeach()
close_entry()

if(changelog STREQUAL "")
  message(FATAL_ERROR "${SOURCE} has no heading \"## [VERSION] - YYYY-MM-DD\"")
endif()
string(REGEX REPLACE "\n+$" "\n" changelog "${changelog}")

get_filename_component(plain ${OUTPUT} NAME_WLE)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(WRITE "${folder}/${plain}" "${changelog}")
execute_process(COMMAND gzip -9nf "${folder}/${plain}" COMMAND_ERROR_IS_FATAL ANY)
