// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/video_libraries.h"

#if defined(CURVARIUM_WITH_VIDEO)

#include <dlfcn.h>

#include <mutex>

namespace curvarium {

namespace {

#define CURVARIUM_STRING(x) #x
#define CURVARIUM_SONAME(library, major) "lib" #library ".so." CURVARIUM_STRING(major)

struct Loaded {
  VideoLibraries calls;
  std::string error;
  bool ok = false;
};

Loaded Load() {
  Loaded loaded;
  struct Library {
    const char* soname;
    void* handle = nullptr;
  };
  // The major versions the headers describe, whose calls keep their form within a version.
  Library avutil{CURVARIUM_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR)};
  Library avcodec{CURVARIUM_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR)};
  Library avformat{CURVARIUM_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR)};
  Library swscale{CURVARIUM_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR)};
  for (Library* library : {&avutil, &avcodec, &avformat, &swscale}) {
    library->handle = ::dlopen(library->soname, RTLD_NOW | RTLD_LOCAL);
    if (library->handle == nullptr) {
      const char* reason = ::dlerror();
      loaded.error = std::string("cannot load ") + library->soname + ": " +
                     (reason != nullptr ? reason : "not found");
      return loaded;
    }
  }
#define CURVARIUM_VIDEO_CALL_LOAD(library, call)                                           \
  loaded.calls.call = reinterpret_cast<decltype(&::call)>(::dlsym(library.handle, #call)); \
  if (loaded.calls.call == nullptr) {                                                      \
    loaded.error = std::string(library.soname) + " has no " #call;                         \
    return loaded;                                                                         \
  }
  CURVARIUM_VIDEO_CALLS(CURVARIUM_VIDEO_CALL_LOAD)
#undef CURVARIUM_VIDEO_CALL_LOAD
  loaded.ok = true;
  return loaded;
}

}  // namespace

const VideoLibraries* LoadVideoLibraries(std::string* error) {
  // The libraries stay loaded for the program's life once they are.
  static const Loaded loaded = Load();
  if (!loaded.ok) {
    if (error != nullptr) *error = loaded.error;
    return nullptr;
  }
  return &loaded.calls;
}

}  // namespace curvarium

#endif
