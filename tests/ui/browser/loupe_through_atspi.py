#!/usr/bin/python3
"""The loupe opened from the grid with the keyboard, stepped through and put away, in the real program.

Usage: loupe_through_atspi.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program opens a folder of three FFmpeg-made photos with --open. A click on the first cell and
Return must bring up the loupe window on that photo (its information line ends "· 1 of 3"); Right
must show the second photo ("· 2 of 3"); Escape must put the loupe window away and leave the main window up.
With --shots the loupe is photographed (to be looked at) in the scheme asked for (light by default).
Every process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a
facility is missing.
"""
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import (FIRST_CELL, PHOTOS, label_with, make_photos, program_options,  # noqa: E402
                             require_program_facilities, run_in_fake_home, visible_windows)
from desktop_session import AccessibleApplication, Checks, click, photograph, wait_for  # noqa: E402

DISPLAYS = range(340, 350)


def write_home(home, dark):
    make_photos(os.path.join(home, "shoot"))
    config = os.path.join(home, "config")
    os.makedirs(config)
    with open(os.path.join(config, "settings.json"), "w") as file:
        json.dump({"preferences": {"appearance": "Dark" if dark else "Light"}}, file)
    return config


def main():
    options = program_options()
    require_program_facilities()

    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-loupe", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    shoot = os.path.join(home, "shoot")
    running = processes.start([options.program, "--open", shoot], env=program_environment,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: label_with(program, "Selected: 0 of 3"), "the folder's three photos")
    time.sleep(1.0)  # the cells draw their pictures
    windows_before = len(visible_windows(environment, running.pid))
    click(environment, FIRST_CELL)
    wait_for(lambda: label_with(program, "Selected: 1 of 3"), "the first photo selected")

    def loupe_says(text, what):
        try:
            wait_for(lambda: label_with(program, text), what)
            return True
        except RuntimeError:
            return False

    subprocess.run(["xdotool", "key", "Return"], env=environment, check=True)
    checks.expect(loupe_says("· 1 of 3", "the loupe on the first photo"),
                  'Return opens the loupe, its information line ending "· 1 of 3"')
    checks.expect(len(visible_windows(environment, running.pid)) == windows_before + 1,
                  "the loupe window is up beside the main window")
    checks.expect(bool(program.all_of("frame", PHOTOS[0])), f"the loupe window is titled {PHOTOS[0]}")
    subprocess.run(["xdotool", "key", "Right"], env=environment, check=True)
    checks.expect(loupe_says("· 2 of 3", "the loupe on the second photo"), 'Right shows "· 2 of 3"')
    if options.shots:
        time.sleep(1.0)  # the preview arrives
        photograph(environment, os.path.join(options.shots, f"loupe-second-photo-{options.scheme}.png"))

    subprocess.run(["xdotool", "key", "Escape"], env=environment, check=True)
    try:
        wait_for(lambda: len(visible_windows(environment, running.pid)) == windows_before, "the loupe put away")
        put_away = True
    except RuntimeError:
        put_away = False
    checks.expect(put_away, "Escape puts the loupe window away and leaves the main window")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
