"""What the browser's runs of the real program share: a fake home with FFmpeg-made photos, the program's
environment on a private desktop, and the status labels looked up on the accessibility bus."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from desktop_session import (Processes, import_pyatspi, require_desktop_facilities, skip,  # noqa: E402
                             start_desktop)

PHOTOS = ("a_red.jpg", "b_green.jpg", "c_blue.jpg")
FIRST_CELL = (336, 221)  # the first cell of the grid, on a display without a window manager


def require_program_facilities():
    """Skips the run when the desktop, or a program the runs make photos, click or photograph with, is missing."""
    require_desktop_facilities()
    for program in ("xdotool", "ffmpeg", "import"):
        if not shutil.which(program):
            skip(f"{program} is not installed")


def make_photos(folder):
    """The three photos of PHOTOS, 640 × 480 in their colours, in a new folder."""
    os.makedirs(folder)
    for name, colour in zip(PHOTOS, ("red", "green", "blue")):
        subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", f"color=c={colour}:s=640x480",
                        "-frames:v", "1", os.path.join(folder, name)], check=True)


def label_with(program, text):
    """The labels whose text holds `text`; none while the tree changes under the walk (cells come and go)."""
    try:
        return [node for node in program.all_of("label") if text in (node.name or "")]
    except Exception:  # an object that went away meanwhile: ask again on the next round
        return []


def visible_windows(environment, pid):
    """The program's mapped X windows."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "."], env=environment,
                          capture_output=True, text=True).stdout.split()


def run_in_fake_home(prefix, displays, write_home, drive):
    """Starts a private desktop on one of `displays`, makes a fake home (`write_home(home)` fills it and
    answers its config folder) and calls `drive(pyatspi, processes, environment, program_environment, home)`;
    every process started is stopped again and the folders removed, also when a check fails."""
    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix=f"{prefix}-run-")
    home = tempfile.TemporaryDirectory(prefix=f"{prefix}-home-")
    try:
        environment = start_desktop(processes, displays, runtime.name)
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "REELWARDEN_LOG", "WAYLAND_DISPLAY"):
            environment.pop(name, None)
        environment.update(HOME=home.name, XDG_DATA_HOME=os.path.join(home.name, ".local", "share"))
        config = write_home(home.name)
        pyatspi = import_pyatspi()
        program_environment = dict(environment, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        return drive(pyatspi, processes, environment, program_environment, home.name)
    finally:
        processes.stop_all()
        runtime.cleanup()
        home.cleanup()


def program_options():
    """`<reelwarden program> [--scheme light|dark] [--shots FOLDER]`, as every such run takes them."""
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("--scheme", choices=("light", "dark"), default="light")
    arguments.add_argument("--shots")
    return arguments.parse_args()
