# SPDX-License-Identifier: GPL-3.0-or-later
# WebAssembly with Debian's emscripten. The renderer and the test runners run under Node.js and
# reach the host's files directly (NODERAWFS), so ctest and scripts/cross_run.sh run them as
# native programs are run; the web page's module overrides that for the browser. No threads:
# a page's module with threads would need a cross-origin-isolated server, and the library
# draws on one thread when no second one can be started. The picture-file libraries come from
# build/wasm-deps, built from Debian's sources by scripts/wasm_deps.sh.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(curvarium_wasm_deps ${CMAKE_CURRENT_LIST_DIR}/../build/wasm-deps)
if(NOT EXISTS ${curvarium_wasm_deps}/stamp)
  message(FATAL_ERROR "The wasm build needs its libraries: run scripts/wasm_deps.sh first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${curvarium_wasm_deps})

# Emscripten leaves C++ exceptions uncaught unless asked. Its libc++ lacks std::bit_cast, which
# the shim header supplies to every file.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -include ${CMAKE_CURRENT_LIST_DIR}/../src/core/portable_std.h")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fexceptions -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1")
# Node.js 20's fetch would be taken for the browser's by emscripten's loader.
set(CMAKE_CROSSCOMPILING_EMULATOR node;--no-experimental-fetch)
