// SPDX-License-Identifier: GPL-3.0-or-later
// Compares two pictures pixel for pixel, whatever their file formats: exit status 0 when they
// have the same size and the same colour at every pixel, 1 with an account of the differences
// otherwise, 2 when a file cannot be read.

#include <QImage>
#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: compare_pictures EXPECTED ACTUAL\n");
    return 2;
  }
  const QImage expected(QString::fromLocal8Bit(argv[1]));
  const QImage actual(QString::fromLocal8Bit(argv[2]));
  for (const auto& [image, name] : {std::pair{&expected, argv[1]}, std::pair{&actual, argv[2]}}) {
    if (image->isNull()) {
      std::fprintf(stderr, "cannot read %s\n", name);
      return 2;
    }
  }
  if (expected.size() != actual.size()) {
    std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", expected.width(), expected.height(),
                 actual.width(), actual.height());
    return 1;
  }
  long differing = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const QRgb want = expected.pixel(x, y) & 0xFFFFFF;
      const QRgb got = actual.pixel(x, y) & 0xFFFFFF;
      if (want == got) continue;
      if (++differing <= 5) {
        std::fprintf(stderr, "pixel (%d, %d): %06X expected, %06X found\n", x, y, want, got);
      }
    }
  }
  if (differing > 0) {
    std::fprintf(stderr, "%ld pixels differ\n", differing);
    return 1;
  }
  return 0;
}
