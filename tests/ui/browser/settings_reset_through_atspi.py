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
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, photograph, require_desktop_facilities,  # noqa: E402
                             run_in_fake_home, start_program, wait_for)

DISPLAYS = range(370, 380)
DAMAGED = b'{"ingest": {"project": "Day 3"}, "cache": }'


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("--shots")
    options = arguments.parse_args()
    require_desktop_facilities()
    return run_in_fake_home("reelwarden-reset", DISPLAYS, write_damaged_settings,
                            lambda *session: drive(*session, options))


def write_damaged_settings(home):
    """A config folder whose settings.json is not JSON; answers the folder."""
    config = os.path.join(home, "config")
    os.makedirs(config)
    with open(os.path.join(config, "settings.json"), "wb") as file:
        file.write(DAMAGED)
    return config


def notices(program):
    """The banner's texts that speak of the settings."""
    try:
        return [node.name for node in program.all_of("label") if (node.name or "").startswith("The settings")]
    except Exception:  # an object that went away during the walk: ask again
        return []


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    start_program(processes, program_environment, [options.program], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    config = program_environment["REELWARDEN_CONFIG_DIR"]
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
