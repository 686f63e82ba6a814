#!/usr/bin/python3
"""A card of tens of thousands of files through the real program with a screen reader listening, over AT-SPI.

Usage: a_large_card_heard.py <reelwarden program> [--files N]

A fake home holds settings.json with a folder source of N photos (20,000 unless given; a few bytes each, in
folders of 1,000), one destination and no opening of the ingested folders, and an "exiftool" on the search
path that cannot start (capture dates are the files' own). A listener registered for every event of the
accessibility bus, as a screen reader is, runs before the program starts. Started with --ingest, "Start
ingest" is pressed over the bus; once the run ended the Files list must hold on the bus only the rows made for
its view, not an item for each of the card's files. Close must then close the transfer window and File ›
"Ingest…" (Ctrl+I in the main window) bring the Ingest window back, each answering the bus while the listener
still listens; the seconds each took are printed (bench/transfer_window_screen.py --close measures them
against their target). Every process it starts is stopped again, also when a check fails. Exits 77 (skipped)
when a facility is missing.
"""
import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, press_keys, require_desktop_facilities,  # noqa: E402
                             require_programs, run_in_fake_home, stand_in_program, start_program,
                             start_screen_reader, wait_for, write_config)

DISPLAYS = range(800, 810)
# More rows than any window shows: what the list holds beyond them is more than it made.
MOST_ROWS_MADE = 200


def write_home(home, files):
    """The card, the destination, an ExifTool that cannot start and settings.json; the config folder."""
    card = os.path.join(home, "card")
    for number in range(files):
        folder = os.path.join(card, "DCIM", f"{100 + number // 1000}TEST")
        if number % 1000 == 0:
            os.makedirs(folder)
        with open(os.path.join(folder, f"IMG_{number:05}.JPG"), "wb") as photo:
            photo.write(b"\xff\xd8 photo %d" % number)
    stand_in_program(os.path.join(home, "bin"), "exiftool", "exit 1\n")
    os.makedirs(os.path.join(home, "Primary"))
    return write_config(home, {"ingest": {"source_mode": "Folders", "last_folder_source": card,
                                          "dest_primary": os.path.join(home, "Primary"), "open_mode": "DontOpen"},
                               "transfers": {"log_format": "Csv"}})


def list_items(program, name):
    """The list items the table `name` holds on the bus; None while it is not there."""
    shown = program.showing("table", name)
    if not shown:
        return None
    try:
        return sum(1 for index in range(shown[0].childCount)
                   if shown[0].getChildAtIndex(index).getRoleName() == "list item")
    except Exception:  # changed under the question
        return None


def timed(action):
    """`action` run; the seconds it took."""
    began = time.monotonic()
    action()
    return time.monotonic() - began


def drive(pyatspi, processes, environment, program_environment, home, options):
    files = options.files
    checks = Checks()
    program_environment = dict(program_environment,
                               PATH=os.path.join(home, "bin") + os.pathsep + program_environment["PATH"])
    start_screen_reader(processes, environment, os.path.join(tempfile.mkdtemp(dir=home), "heard.jsonl"))
    start_program(processes, program_environment, [options.program, "--ingest"], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    # The count's digits grouped, as every count of files on screen.
    wait_for(lambda: program.labels_with(f"\u00b7 {files:,} files"), "the card scanned", seconds=120)
    start = wait_for(lambda: [node for node in program.showing("push button", "Start ingest")
                              if program.has_state(node, pyatspi.STATE_ENABLED)], "an enabled Start ingest",
                     seconds=120)[0]
    program.act(start, "Press")
    checks.expect(came(lambda: program.label_showing("Transfer complete"), "the run's end", seconds=400),
                  "the run of the large card completes")

    held = list_items(program, "Files") if came(lambda: list_items(program, "Files") is not None,
                                                 "the Files list") else None
    checks.expect(held is not None and held <= MOST_ROWS_MADE,
                  f"the Files list holds on the bus only the rows made for its view ({held} items for {files} files)")
    shown = program.showing("table", "Files")
    size = (shown[0].queryTable().nRows, shown[0].queryTable().nColumns) if shown else None
    checks.expect(size == (files, 1), f"... and tells every file as a row of its table ({size})")

    close = wait_for(lambda: program.showing("push button", "Close"), "the transfer window's Close")[0]
    closing = timed(lambda: program.act(close, "Press"))
    checks.expect(came(lambda: program.active("Reelwarden"), "the main window after Close", seconds=30),
                  f"Close closes the transfer window, the main window has the keyboard (the press answered in "
                  f"{closing:.2f} s)")
    began = time.monotonic()
    press_keys(environment, "ctrl+i")
    came_back = came(lambda: program.showing("push button", "Start ingest"), "the Ingest window", seconds=30)
    print(f"Close answered in {closing:.2f} s; the Ingest window showed {time.monotonic() - began:.2f} s after "
          f"Ctrl+I")
    checks.expect(came_back, "Ctrl+I brings the Ingest window back, answering the bus")
    return checks.exit_code()


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("--files", type=int, default=20000)
    options = arguments.parse_args()
    require_desktop_facilities()
    require_programs("xdotool")
    return run_in_fake_home("reelwarden-large-card", DISPLAYS, lambda home: write_home(home, options.files),
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
