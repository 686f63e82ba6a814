#!/usr/bin/python3
"""Quitting the real program while an ingest copies: no crash, nothing half written, the run logged.

Usage: quit_during_a_transfer.py <reelwarden program> [--hang-up]

A fake home holds settings.json with a folder source of eight large clips (in /dev/shm, so the copy is
quick to set up and the files are gone with the test) and two destinations. The program starts with
--ingest on a virtual display; "Start ingest" is pressed over the accessibility bus, and the moment the
first ".part" file shows up on the Primary the program is asked to stop: by SIGTERM, the session's stop
request, or with --hang-up by closing the terminal it was started from (it runs on a pseudo-terminal of
its own, which the test closes, so the system sends it SIGHUP). It must end by itself with exit code 0
and no abort, leave no ".part" file, hold on both destinations only copies equal to their source, fewer
than all eight (the run stopped as cancelled, after the file it was copying), have written the run's CSV
in the config's logs folder and have saved its settings. Every process it starts is stopped again, also
when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import argparse
import fcntl
import hashlib
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, Processes, import_pyatspi,  # noqa: E402
                             require_desktop_facilities, start_desktop, wait_for)

DISPLAYS = range(260, 270)
CLIPS = [f"CLIP_000{number}.MP4" for number in range(1, 9)]
CLIP_SIZE = 48 * 1024 * 1024


def write_home(home, media):
    """The clips, both destinations and settings.json; the config folder and the clips' digests by name."""
    shoot = os.path.join(media, "Shoot")
    os.makedirs(shoot)
    generator = random.Random(11)
    contents = {}
    for name in CLIPS:
        data = generator.randbytes(CLIP_SIZE)
        contents[name] = hashlib.sha256(data).hexdigest()
        with open(os.path.join(shoot, name), "wb") as file:
            file.write(data)
    primary, backup = os.path.join(media, "Shuttle A"), os.path.join(media, "Shuttle B")
    os.makedirs(primary)
    os.makedirs(backup)
    config = os.path.join(home, "config")
    os.makedirs(config)
    settings = {"ingest": {"source_mode": "Folders", "last_folder_source": shoot, "dest_primary": primary,
                           "dest_backup": backup}}
    with open(os.path.join(config, "settings.json"), "w") as file:
        json.dump(settings, file)
    return config, (primary, backup), contents


def digest(path):
    with open(path, "rb") as file:
        return hashlib.file_digest(file, "sha256").hexdigest()


def files_under(folder):
    for root, _, names in os.walk(folder):
        for name in names:
            yield os.path.join(root, name)


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("--hang-up", action="store_true", help="close the program's terminal instead of SIGTERM")
    options = arguments.parse_args()
    require_desktop_facilities()

    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix="reelwarden-quit-run-")
    home = tempfile.TemporaryDirectory(prefix="reelwarden-quit-home-")
    media = tempfile.TemporaryDirectory(prefix="reelwarden-quit-media-", dir="/dev/shm")
    try:
        environment = start_desktop(processes, DISPLAYS, runtime.name)
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "REELWARDEN_LOG", "WAYLAND_DISPLAY"):
            environment.pop(name, None)
        environment.update(HOME=home.name, XDG_DATA_HOME=os.path.join(home.name, "data"))
        config, destinations, contents = write_home(home.name, media.name)
        pyatspi = import_pyatspi()
        errors_path = os.path.join(home.name, "stderr.txt")
        # The terminal the program is started from: the controlling terminal of its session, written to
        # by it, and closed to hang up.
        terminal, terminal_end = os.openpty() if options.hang_up else (None, None)
        with open(errors_path, "w") as errors:
            program = processes.start([options.program, "--ingest"],
                                      env=dict(environment, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                                               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                                      stdin=terminal_end if options.hang_up else subprocess.DEVNULL,
                                      stdout=terminal_end if options.hang_up else subprocess.DEVNULL, stderr=errors,
                                      preexec_fn=take_terminal if options.hang_up else None)
        if options.hang_up:
            os.close(terminal_end)

        def ask_to_stop():
            if options.hang_up:
                os.close(terminal)
            else:
                program.send_signal(signal.SIGTERM)
        return drive(pyatspi, program, ask_to_stop, config, destinations, contents, errors_path)
    finally:
        processes.stop_all()
        runtime.cleanup()
        home.cleanup()
        media.cleanup()


def take_terminal():
    """In the child, once it leads a session of its own: its standard input becomes its controlling terminal."""
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


def drive(pyatspi, program, ask_to_stop, config, destinations, contents, errors_path):
    from gi.repository import GLib

    checks = Checks()
    application = AccessibleApplication(pyatspi, "Reelwarden")

    def start_button():
        try:
            found = [n for n in application.all_of("push button", "Start ingest")
                     if application.has_state(n, pyatspi.STATE_SHOWING)
                     and application.has_state(n, pyatspi.STATE_ENABLED)]
        except GLib.GError:  # a node went away during the walk: the window is still being filled
            return None
        return found[0] if found else None

    application.act(wait_for(start_button, "an enabled Start ingest", seconds=60), "Press")

    def copying():
        return any(path.endswith(".part") for path in files_under(destinations[0]))

    deadline = time.monotonic() + 60
    while not copying() and time.monotonic() < deadline:
        time.sleep(0.005)
    if not copying():
        checks.expect(False, "a copy starts on the Primary within a minute")
        return checks.exit_code()
    settings_file = os.path.join(config, "settings.json")
    settings_before = os.stat(settings_file).st_ino
    ask_to_stop()
    started = time.monotonic()
    try:
        code = program.wait(timeout=120)
    except subprocess.TimeoutExpired:
        code = None
    checks.expect(code == 0, f"the program ends by itself with exit code 0 (got {code}, "
                             f"after {time.monotonic() - started:.1f} s)")
    with open(errors_path, errors="replace") as errors:
        written = errors.read()
    checks.expect("pure virtual" not in written and "terminate" not in written,
                  "nothing aborts on the way out" + (f": {written.strip()[-300:]}" if written.strip() else ""))

    for destination in destinations:
        name = os.path.basename(destination)
        found = list(files_under(destination))
        checks.expect(not [path for path in found if path.endswith(".part")], f"no .part file is left on {name}")
        copies = [path for path in found if os.path.basename(path) in contents]
        equal = True
        for path in copies:
            equal = equal and digest(path) == contents[os.path.basename(path)]
        checks.expect(bool(copies) and equal, f"{name} holds the finished file(s), each equal to its source "
                                              f"({len(copies)} found)")
        checks.expect(len(copies) < len(contents), f"the run stopped before every clip reached {name}")
    logs = os.path.join(config, "logs")
    checks.expect(os.path.isdir(logs) and any(name.endswith(".csv") for name in os.listdir(logs)),
                  "the stopped run's CSV is in the config's logs folder")
    checks.expect(os.stat(settings_file).st_ino != settings_before, "the settings were saved on the way out")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
