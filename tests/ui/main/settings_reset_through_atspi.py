#!/usr/bin/python3
"""A damaged settings.json at start-up, seen in the real program through AT-SPI.

Usage: settings_reset_through_atspi.py <reelwarden program> [--shots FOLDER]

The program starts on a private desktop with a configuration whose settings.json is not JSON: the main
window must tell the user, in its banner, that the settings could not be read, were reset to the
defaults, and where the old file was kept; that file must hold the damaged bytes. With --shots the
window is photographed (to be looked at). Every process it starts is stopped again, also when a check
fails. Exits 77 (skipped) when a facility is missing.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, Processes, import_pyatspi,  # noqa: E402
                             photograph, require_desktop_facilities, start_desktop, wait_for)

DISPLAYS = range(370, 380)
DAMAGED = b'{"ingest": {"project": "Day 3"}, "cache": }'


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("--shots")
    options = arguments.parse_args()
    require_desktop_facilities()

    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix="reelwarden-reset-run-")
    home = tempfile.TemporaryDirectory(prefix="reelwarden-reset-home-")
    try:
        environment = start_desktop(processes, DISPLAYS, runtime.name)
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "REELWARDEN_LOG", "WAYLAND_DISPLAY"):
            environment.pop(name, None)
        config = os.path.join(home.name, "config")
        os.makedirs(config)
        with open(os.path.join(config, "settings.json"), "wb") as file:
            file.write(DAMAGED)
        environment.update(HOME=home.name, XDG_DATA_HOME=os.path.join(home.name, "data"))
        pyatspi = import_pyatspi()
        processes.start([options.program],
                        env=dict(environment, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                                 QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=home.name)
        return drive(AccessibleApplication(pyatspi, "Reelwarden"), environment, options, config)
    finally:
        processes.stop_all()
        runtime.cleanup()
        home.cleanup()


def notices(program):
    """The banner's texts that speak of the settings."""
    try:
        return [node.name for node in program.all_of("label") if (node.name or "").startswith("The settings")]
    except Exception:  # an object that went away during the walk: ask again
        return []


def drive(program, environment, options, config):
    checks = Checks()
    backup = os.path.join(config, "settings.json.bak")
    try:
        found = wait_for(lambda: notices(program), "the settings notice in the main window")
    except RuntimeError:
        found = []
    checks.expect(len(found) == 1, f"the main window shows one notice about the settings: {found}")
    if found:
        notice = found[0]
        checks.expect(notice.startswith("The settings could not be read ("), f"it says they could not be read: {notice}")
        checks.expect("were reset to the defaults" in notice, "and that they were reset to the defaults")
        checks.expect(notice.endswith(f"The old file was kept as {backup}."), "and where the old file was kept")
    kept = open(backup, "rb").read() if os.path.isfile(backup) else None
    checks.expect(kept == DAMAGED, "the old file holds the damaged settings as they were")
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, "settings-reset.png"))
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
