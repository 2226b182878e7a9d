# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the Python module curvarium through the project's CMake, for the interpreter that runs
this file (the one pip runs), with only the targets the module needs: no window program, no
renderer, no tests or benchmarks. CMake's own environment variables are honoured, so
CMAKE_CXX_COMPILER_LAUNCHER=ccache and CMAKE_BUILD_PARALLEL_LEVEL work as for any build, and
CMAKE_ARGS adds options to the configuration."""

import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent


def project_version() -> str:
    text = (SOURCE / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(Curvarium VERSION ([0-9.]+)", text).group(1)


class CMakeExtension(Extension):
    """The module built by the CMake target curvarium_python."""

    def __init__(self):
        super().__init__("curvarium", sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, extension: Extension) -> None:
        build = Path(self.build_temp).resolve() / "cmake"
        build.mkdir(parents=True, exist_ok=True)
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(build), "-G", "Ninja",
            "-DCMAKE_BUILD_TYPE=Release",
            f"-DPython_EXECUTABLE={sys.executable}",
            "-DCURVARIUM_BUILD_PYTHON=ON",
            "-DCURVARIUM_BUILD_APP=OFF",
            "-DCURVARIUM_BUILD_TESTS=OFF",
            "-DCURVARIUM_BUILD_BENCHMARKS=OFF",
        ]
        # Further options for CMake, as other CMake-driven Python builds take them.
        configure += shlex.split(os.environ.get("CMAKE_ARGS", ""))
        if shutil.which("ninja") is None:
            configure.remove("-G")
            configure.remove("Ninja")
        subprocess.run(configure, check=True)
        parallel = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(["cmake", "--build", str(build), "--target", "curvarium_python",
                        "--parallel", parallel], check=True)
        target = Path(self.get_ext_fullpath(extension.name)).resolve()
        target.parent.mkdir(parents=True, exist_ok=True)
        built = build / "python" / target.name
        shutil.copyfile(built, target)
        # The type stub beside the module, as the Debian package installs it.
        shutil.copyfile(SOURCE / "src" / "python" / "curvarium.pyi", target.parent / "curvarium.pyi")


setup(version=project_version(), packages=[], ext_modules=[CMakeExtension()],
      cmdclass={"build_ext": CMakeBuild}, zip_safe=False)
