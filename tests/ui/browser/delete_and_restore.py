#!/usr/bin/python3
"""Two photos deleted into the Trash of a fake home, then the session restored, in the real program.

Usage: delete_and_restore.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program opens a folder of three FFmpeg-made photos (the first two with sidecars) with --open. A
click on the first cell, Shift+Right and Ctrl+Delete must move both photos and both sidecars into
the Trash of the fake home, and the status row must say "Moved 2 photos to the Trash". The program
is closed as a window manager closes it; started again with the start-up action "restore the
session", the folder's tab must come back with the photo that is left. With --shots both screens
are photographed (to be looked at) in the scheme asked for (light by default). Every process it starts is
stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, Processes, click, import_pyatspi,  # noqa: E402
                             photograph, require_desktop_facilities, skip, start_desktop, wait_for)

DISPLAYS = range(330, 340)
PHOTOS = ("a_red.jpg", "b_green.jpg", "c_blue.jpg")
FIRST_CELL = (336, 221)  # the first cell of the grid, on a display without a window manager


def require_facilities():
    require_desktop_facilities()
    for program in ("xdotool", "ffmpeg", "import"):
        if not shutil.which(program):
            skip(f"{program} is not installed")
    try:
        import Xlib  # noqa: F401  (close_window.py needs it)
    except ImportError:
        skip("python3-xlib is not installed")


def write_home(home, dark):
    shoot = os.path.join(home, "shoot")
    os.makedirs(shoot)
    for name, colour in zip(PHOTOS, ("red", "green", "blue")):
        subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", f"color=c={colour}:s=640x480",
                        "-frames:v", "1", os.path.join(shoot, name)], check=True)
    for name in PHOTOS[:2]:
        with open(os.path.join(shoot, os.path.splitext(name)[0] + ".xmp"), "w") as file:
            file.write('<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/"/>'
                       '<?xpacket end="w"?>')
    config = os.path.join(home, "config")
    os.makedirs(config)
    settings = {"preferences": {"appearance": "Dark" if dark else "Light", "startup": "RestoreSession",
                                "delete_to_bin": True},
                "session": {"folders": [os.path.join(home, "gone")], "active": None}}
    with open(os.path.join(config, "settings.json"), "w") as file:
        json.dump(settings, file)
    return shoot, config


def label_with(program, text):
    """The labels whose text holds `text`; none while the tree changes under the walk (cells come and go)."""
    try:
        return [node for node in program.all_of("label") if text in (node.name or "")]
    except Exception:  # an object that went away meanwhile: ask again on the next round
        return []


def close_main_window(environment, pid):
    windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "."], env=environment,
                             capture_output=True, text=True).stdout.split()
    for window in windows:
        subprocess.run([sys.executable, os.path.join(HERE, "..", "..", "support", "close_window.py"), window],
                       env=environment, capture_output=True)


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("--scheme", choices=("light", "dark"), default="light")
    arguments.add_argument("--shots")
    options = arguments.parse_args()
    require_facilities()

    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix="reelwarden-delete-run-")
    home = tempfile.TemporaryDirectory(prefix="reelwarden-delete-home-")
    try:
        environment = start_desktop(processes, DISPLAYS, runtime.name)
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "REELWARDEN_LOG", "WAYLAND_DISPLAY"):
            environment.pop(name, None)
        environment.update(HOME=home.name, XDG_DATA_HOME=os.path.join(home.name, ".local", "share"))
        shoot, config = write_home(home.name, options.scheme == "dark")
        pyatspi = import_pyatspi()
        program_environment = dict(environment, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        return drive(pyatspi, processes, options, environment, program_environment, home.name, shoot, config)
    finally:
        processes.stop_all()
        runtime.cleanup()
        home.cleanup()


def drive(pyatspi, processes, options, environment, program_environment, home, shoot, config):
    checks = Checks()
    scheme = options.scheme
    first = processes.start([options.program, "--open", shoot], env=program_environment,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: label_with(program, "Selected: 0 of 3"), "the folder's three photos")
    time.sleep(1.0)  # the cells draw their pictures
    click(environment, FIRST_CELL)
    wait_for(lambda: label_with(program, "Selected: 1 of 3"), "the first photo selected")
    subprocess.run(["xdotool", "key", "shift+Right"], env=environment, check=True)
    wait_for(lambda: label_with(program, "Selected: 2 of 3"), "two photos selected")
    subprocess.run(["xdotool", "key", "ctrl+Delete"], env=environment, check=True)
    try:
        wait_for(lambda: label_with(program, "Moved 2 photos to the Trash"), "the note of the move")
        moved_note = True
    except RuntimeError:
        moved_note = False
    checks.expect(moved_note, 'the status row says "Moved 2 photos to the Trash"')
    trash = os.path.join(home, ".local", "share", "Trash")
    for name in ("a_red.jpg", "a_red.xmp", "b_green.jpg", "b_green.xmp"):
        checks.expect(os.path.isfile(os.path.join(trash, "files", name)), f"{name} is in the Trash")
        checks.expect(os.path.isfile(os.path.join(trash, "info", name + ".trashinfo")), f"{name} has its .trashinfo")
        checks.expect(not os.path.exists(os.path.join(shoot, name)), f"{name} left the folder")
    checks.expect(os.path.isfile(os.path.join(shoot, "c_blue.jpg")), "the third photo stays")
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"browser-deleted-{scheme}.png"))

    close_main_window(environment, first.pid)
    try:
        first.wait(timeout=20)
        ended = first.returncode == 0
    except subprocess.TimeoutExpired:
        ended = False
    checks.expect(ended, "closing the main window ends the program")
    with open(os.path.join(config, "settings.json")) as file:
        session = json.load(file).get("session", {})
    checks.expect(session.get("folders") == [shoot] and session.get("active") == shoot,
                  f"the session holds the opened folder alone ({session})")

    processes.start([options.program], env=program_environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    try:
        wait_for(lambda: label_with(program, "Selected: 0 of 1"), "the restored folder with its one photo")
        restored = True
    except RuntimeError:
        restored = False
    checks.expect(restored, "the restored tab shows the photo that is left")
    checks.expect(bool(label_with(program, "shoot")), "the folder's tab is back")
    if options.shots:
        time.sleep(1.0)
        photograph(environment, os.path.join(options.shots, f"browser-restored-{scheme}.png"))
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
