#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the hostile inputs that scripts/bench_inputs.sh reads into the folder it is given."""

import struct
import sys
import zlib
from pathlib import Path

RECORD_HEAD = "curvarium-record/1 "
GENERATION = ('type=hopalong scheme=groups a="1.0" b="1.0" c="1.0" d="1.0" M="1.0" N="100" '
              "start-seed=0 pen=400,401")
RECORD = RECORD_HEAD + GENERATION
MIB = 1 << 20


def chunk(kind: bytes, data: bytes) -> bytes:
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png(chunks: bytes, image_data: bytes = zlib.compress(b"\x00\x00")) -> bytes:
    header = struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0)  # 1 x 1, 8-bit grey
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunks +
            chunk(b"IDAT", image_data) + chunk(b"IEND", b""))


def zeros_compressed(size: int) -> bytes:
    compressor = zlib.compressobj(9)
    block = bytes(MIB)
    parts = [compressor.compress(block) for _ in range(size // MIB)]
    parts.append(compressor.flush())
    return b"".join(parts)


def main() -> None:
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)

    # Text chunks that inflate to 8 MiB each, under the program's key and under another.
    text = zeros_compressed(8 * MIB)
    for name, key in (("texts_own.png", b"Curvarium"), ("texts_foreign.png", b"Comment")):
        chunks = b"".join(chunk(b"zTXt", key + b"\x00\x00" + text) for _ in range(100))
        (folder / name).write_bytes(png(chunk(b"tEXt", b"Curvarium-Record\x00" + RECORD.encode())
                                        + chunks))

    # A 1 x 1 picture whose image data inflates to 2 GiB of zeros.
    (folder / "image_data.png").write_bytes(
        png(chunk(b"tEXt", b"Curvarium-Record\x00" + RECORD.encode()),
            zeros_compressed(2048 * MIB)))

    # 60 MiB of line ends after one examples-log line.
    (folder / "lines.txt").write_bytes(
        b"(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,     100,0),\n" +
        b"\n" * (60 * MIB))

    # Records of many small generations.
    for count in (1000, 5000, 10000):
        (folder / f"record{count}.txt").write_text(
            RECORD_HEAD + " ; ".join([GENERATION] * count) + "\n")

    # An SVG of this program's shape larger than the 64 MiB read to for other sources.
    rect = b'<rect x="1" y="2" width="1" height="1" fill="#000000"/>\n'
    with open(folder / "large.svg", "wb") as svg:
        svg.write(b'<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg">\n'
                  b'<metadata id="curvarium-record">' + RECORD.encode() + b"</metadata>\n")
        for _ in range(80):
            svg.write(rect * (MIB // len(rect)))
        svg.write(b"</svg>\n")

    # A record whose unknown key is 4 MiB long.
    (folder / "long_key.txt").write_text(RECORD + " " + "k" * (4 * MIB - 100) + "=1")


if __name__ == "__main__":
    main()
