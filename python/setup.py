# SPDX-License-Identifier: MIT
"""Builds and installs the quorvant package through the project's CMake build.

    python3 -m venv --system-site-packages ENV
    ENV/bin/pip install --no-build-isolation ./python

The extension is built by CMake (the computation libraries and pybind11 from
Debian) with the interpreter that runs this script.
"""

import os
import pathlib
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE_DIR = pathlib.Path(__file__).resolve().parent.parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
        package_dir = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        subprocess.run(["cmake", "-S", str(SOURCE_DIR), "-B", str(build_dir), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DQUORVANT_BUILD_TESTS=OFF",
                        "-DPython3_EXECUTABLE=" + sys.executable], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        subprocess.run(["cmake", "--build", str(build_dir), "--target", "quorvant_python", "-j", jobs], check=True)
        built = build_dir / "python" / "quorvant"
        package_dir.mkdir(parents=True, exist_ok=True)
        for path in built.iterdir():
            (package_dir / path.name).write_bytes(path.read_bytes())


setup(
    name="quorvant",
    version="2.1",
    description="Grammatical complexity, algorithmic distances and trees of symbol sequences",
    packages=["quorvant"],
    package_data={"quorvant": ["__init__.pyi", "py.typed"]},
    ext_modules=[Extension("quorvant._quorvant", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
    install_requires=["numpy"],
    zip_safe=False,
)
