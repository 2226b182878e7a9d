// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "files/picture_source.h"

namespace curvarium::python {

// The file system's own bytes of a path (a str, bytes or os.PathLike), as open() takes it:
// TypeError for anything else, ValueError("embedded null byte") for a name the system would cut
// short there.
std::string FileSystemName(pybind11::handle path);

// What a record line given as text, or the file at a path, records, read as the renderer reads
// --from: a file in pieces, so that an SVG picture larger than a text may be is parsed as it is
// read. Raises OSError as open() does for a file that cannot be opened or read, and RecordError
// for a source without a readable record. The interpreter's lock is released while reading.
PictureSource ReadSource(pybind11::handle record_or_path);

}  // namespace curvarium::python
