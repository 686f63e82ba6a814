#!/usr/bin/python3
"""Two cards of a day ingested into one folder by the real program, left open between them, over AT-SPI.

Usage: a_day_in_one_window.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

A fake home holds settings.json with a folder source "card" (four photos in DCIM/100TEST) and a Primary; the
photo template of the settings' defaults puts every photo of the month into one folder, and the ingested folder
opens after each run.
A desktop portal of the test's own answers the folder dialog with the card. Started with --ingest, the first
run copies the four photos and their folder opens as a sheet ("Selected: 0 of 4"). Then the card changes on
disk as the next card of the day: its photos move into DCIM/101TEST and three more come. Closed and opened
again from the main window (Ctrl+I), the Ingest window must read the card anew (7 files, not the 4 from
before the ingest). Two more photos come in DCIM/102TEST, and the card is chosen again through "Choose
folder…" › "Choose source folder…": it must be read again (9 files). The second run copies the five new ones
into the folder whose sheet is open: that sheet must list them too ("Selected: 0 of 9") in its one tab. Every
process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, click, photograph, press_keys,  # noqa: E402
                             program_options, require_desktop_facilities, require_programs, run_in_fake_home,
                             start_program, wait_for, write_config)

DISPLAYS = range(760, 770)
FAKE_CHOOSER = os.path.join(HERE, "..", "..", "support", "fake_file_chooser.py")


def photo(path, colour):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", f"color=c={colour}:s=64x48",
                    "-frames:v", "1", path], check=True)


def write_home(home, scheme):
    """The card, the Primary and settings.json; the config folder."""
    card = os.path.join(home, "card")
    for number in range(1, 5):
        photo(os.path.join(card, "DCIM", "100TEST", f"IMG_{number:04}.JPG"), "gray")
    os.makedirs(os.path.join(home, "Primary"))
    return write_config(home, {"preferences": {"appearance": scheme.capitalize()},
                               "ingest": {"source_mode": "Folders", "last_folder_source": card,
                                          "dest_primary": os.path.join(home, "Primary")}})


def main():
    options = program_options()
    require_desktop_facilities()
    require_programs("ffmpeg", "xdotool")
    return run_in_fake_home("reelwarden-day", DISPLAYS, lambda home: write_home(home, options.scheme),
                            lambda *session: drive(*session, options))


def source_reads(program, files):
    """The source card's summary names `files` files."""
    return any(label.endswith(f"\u00b7 {files} files") for label in program.label_texts(f"{files} files"))


def start_ingest(program):
    start = wait_for(lambda: [node for node in program.showing("push button", "Start ingest")
                              if program.has_state(node, program.pyatspi.STATE_ENABLED)],
                     "an enabled Start ingest", seconds=60)[0]
    program.act(start, "Press")


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    card = os.path.join(home, "card")
    requests = os.path.join(home, "portal-requests.jsonl")
    chooser = processes.start([sys.executable, FAKE_CHOOSER, requests, f"file://{card}"], env=environment,
                              stdout=subprocess.PIPE, text=True)
    if chooser.stdout.readline().strip() != "ready":
        raise RuntimeError("the test's file chooser did not start")
    start_program(processes, program_environment, [options.program, "--ingest"], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    wait_for(lambda: source_reads(program, 4), "the card's four photos", seconds=60)

    start_ingest(program)
    checks.expect(came(lambda: program.label_showing("Transfer complete"), "the first run's end", seconds=90),
                  "the first run completes")
    checks.expect(came(lambda: program.labels_with("Selected: 0 of 4"), "the sheet of four", seconds=60),
                  f"the ingested folder opens as a sheet of four ({program.label_texts('Selected:')})")

    # The next card of the day, in the same slot: the photos in a new folder, and three more.
    shutil.move(os.path.join(card, "DCIM", "100TEST"), os.path.join(card, "DCIM", "101TEST"))
    for number in range(101, 104):
        photo(os.path.join(card, "DCIM", "101TEST", f"IMG_{number:04}.JPG"), "orange")
    close = wait_for(lambda: program.showing("push button", "Close"), "the transfer window's Close")[0]
    program.act(close, "Press")
    wait_for(lambda: program.active("Reelwarden"), "the main window with the keyboard", seconds=30)
    press_keys(environment, "ctrl+i")
    checks.expect(came(lambda: source_reads(program, 7), "the card read anew", seconds=30),
                  f"the Ingest window opened again reads the card anew, 7 files "
                  f"({program.label_texts(' files')})")

    for number in range(201, 203):
        photo(os.path.join(card, "DCIM", "102TEST", f"IMG_{number:04}.JPG"), "blue")
    tile = wait_for(lambda: program.showing("push button", "Choose folder\u2026"), "the Choose folder tile")[0]
    program.act(tile, "Press")
    entry = wait_for(lambda: program.showing("push button", "Choose source folder\u2026")
                     or program.showing("menu item", "Choose source folder\u2026"), "the menu's entry")[0]
    click(environment, program.centre_on_screen(entry))
    checks.expect(came(lambda: os.path.exists(requests), "the portal asked", seconds=20),
                  "Choose source folder… asks the desktop portal")
    checks.expect(came(lambda: source_reads(program, 9), "the card chosen again read again", seconds=30),
                  f"the card chosen again is read again, 9 files ({program.label_texts(' files')})")
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, f"day-source-again-{options.scheme}.png"))

    start_ingest(program)
    checks.expect(came(lambda: program.label_showing("Transfer complete"), "the second run's end", seconds=90),
                  "the second run completes")
    checks.expect(came(lambda: program.labels_with("Selected: 0 of 9"), "the sheet of nine", seconds=60),
                  f"the open sheet lists what the second run added, nine photos "
                  f"({program.label_texts('Selected:')})")
    month = time.strftime("%B")  # the photos' folder, by their files' dates: "{year4}/{month0} {monthname}"
    tabs = [node.name for node in program.all_of("page tab") if month in (node.name or "")]
    checks.expect(len(tabs) == 1, f"the folder is one tab ({tabs})")
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"day-sheet-{options.scheme}.png"))
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
