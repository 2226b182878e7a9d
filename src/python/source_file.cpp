// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/source_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "files/descriptor_source.h"
#include "python/box_text.h"

namespace py = pybind11;

namespace curvarium::python {

namespace {

[[noreturn]] void RaiseOsError(int error_number, py::handle path) {
  errno = error_number;
  PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, path.ptr());
  throw py::error_already_set();
}

}  // namespace

std::string FileSystemName(py::handle path) {
  const py::object os = py::module_::import("os");
  const std::string name = py::bytes(os.attr("fsencode")(os.attr("fspath")(path)));
  if (name.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
  return name;
}

PictureSource ReadSource(py::handle record_or_path) {
  if (py::isinstance<py::str>(record_or_path)) {
    const std::string text = Utf8Of(record_or_path, "record_or_path");
    if (text.starts_with(kRecordTag)) {
      py::gil_scoped_release unlocked;
      return ReadPictureSource(text);
    }
  }
  const py::object path = py::module_::import("os").attr("fspath")(record_or_path);
  const std::string name = FileSystemName(path);
  int fd = -1;
  int error_number = 0;
  std::optional<PictureSource> source;
  {
    py::gil_scoped_release unlocked;
    do {
      fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      error_number = errno;
    } else {
      struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
      } closer{fd};
      DescriptorSource bytes(fd);
      try {
        source = ReadPictureSource(bytes);
      } catch (const std::system_error& error) {
        error_number = error.code().value();
      }
    }
  }
  if (error_number != 0) RaiseOsError(error_number, path);
  return std::move(*source);
}

}  // namespace curvarium::python
