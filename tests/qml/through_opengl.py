#!/usr/bin/python3
"""A Qt Quick Test suite drawn through OpenGL, as on a machine with a graphics card, not the software
renderer the other suites use.

Usage: through_opengl.py <suite's runner> <runner's arguments...>

The runner draws its windows on a private virtual display through Mesa's OpenGL (llvmpipe where there is
no graphics card). The run fails when the scene graph did not draw through OpenGL, and otherwise gives the
runner's own result. The display is stopped again, also when the run fails. Exits 77 (skipped) when
Xvfb is missing.
"""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktop_session import Processes, skip, start_display  # noqa: E402

DISPLAYS = range(620, 630)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if not shutil.which("Xvfb"):
        skip("Xvfb is not installed (Debian: xvfb)")
    processes = Processes()
    try:
        display = start_display(processes, DISPLAYS)
        environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QSG_RHI_BACKEND="opengl",
                           QSG_INFO="1")
        environment.pop("QT_QUICK_BACKEND", None)
        environment.pop("WAYLAND_DISPLAY", None)
        runner = processes.start(sys.argv[1:], env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 text=True, errors="replace")
        output, _ = runner.communicate()
    finally:
        processes.stop_all()
    sys.stdout.write(output)
    if not re.search(r"backend:?\s+OpenGL", output, re.IGNORECASE):
        print("FAIL: the scene graph did not draw through OpenGL")
        sys.exit(1)
    sys.exit(runner.returncode)


if __name__ == "__main__":
    main()
