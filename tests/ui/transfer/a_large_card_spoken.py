#!/usr/bin/python3
"""A card of tens of thousands of files through the real program's transfer window, heard by the screen reader
Orca: each key during the run and after it is answered within two seconds, and so is the run's end.

Usage: a_large_card_spoken.py <reelwarden program> [--files N]

A fake home holds settings.json with a folder source of N photos (50,000 unless given; a few bytes each, in
folders of 1,000), one destination and no opening of the ingested folders, and an "exiftool" on the search
path that cannot start (capture dates are the files' own). With Orca listening, Space on "Start ingest" starts
the run and the transfer window is heard as it takes the keyboard. While the files go by thousands a second, a
tenth of the run done, Tab is pressed, and what it lands on must be spoken within 2 s of the key; the end,
"Transfer complete", must be spoken within 2 s of the window's status leaving "Copying"; then Shift+Tab, after
the run, within 2 s, and Tab on to the Files list is heard with every file, as a row of its table. The times are
read from Orca's own log, each utterance stamped as Orca spoke it. The run must also bring Orca far fewer objects
shown than it has files: the rows shown follow the run, not made anew for each file; and the rows, read as they
take the keyboard, tell a hundred changes at most, whatever the run's files. Every process it starts, Orca among
them, is stopped again, also when a check fails. Exits 77 (skipped) where Orca or another facility is missing.
"""
import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, heard, press_keys,  # noqa: E402
                             require_desktop_facilities, require_programs, run_in_fake_home, start_program, tab_until,
                             visible_windows, wait_for)
from orca_speech import Orca, require_orca, time_of_day  # noqa: E402
from a_large_card_heard import write_home  # noqa: E402

DISPLAYS = range(810, 820)
WITHIN = 2.0  # seconds from a key, or from the end, to Orca's words
UNDER_WAY = 10  # percent of the run done before the key during it
# The changes the Files list's rows may tell during a run, whatever its files: a row is read as it takes the
# keyboard, so the rows the view shows anew and their files' states turning to "Verified" tell nothing of their own.
ROWS_TOLD = 100


def showings(orca):
    """The objects Orca has been told came to show or went, in its log so far."""
    try:
        with open(orca.log, errors="replace") as file:
            return sum("state-changed:showing" in line for line in file)
    except OSError:
        return 0


def copied_share(status):
    """The share of the run done, as its status says it ("Copying · 56%"); 100 once it says otherwise."""
    try:
        found = re.search(r"(\d+)%", status.name or "")
    except Exception:  # the label went away: the outcome shows
        return 100
    return int(found.group(1)) if found and (status.name or "").startswith("Copying") else 100


def answered(checks, program, environment, orca, key, what):
    """`key` pressed with the keyboard in the transfer window: the control it lands on is spoken within WITHIN
    seconds of it, read from Orca's log."""
    before = program.focus_mark()
    pressed = time_of_day()
    press_keys(environment, key)
    came(lambda: program.focus_mark() not in (None, before), "the keyboard to move", seconds=30)
    landed = program.focused()
    delay = orca.heard_after(pressed, landed[1], seconds=60) if landed and landed[1] else None
    checks.expect(delay is not None and delay <= WITHIN,
                  f"{key} {what} lands on {landed} and is spoken within {WITHIN} s ("
                  + (f"{delay:.2f} s" if delay is not None else "not spoken") + ")")


def drive(pyatspi, processes, environment, program_environment, home, options):
    files = options.files
    checks = Checks()
    program_environment = dict(program_environment,
                               PATH=os.path.join(home, "bin") + os.pathsep + program_environment["PATH"])
    orca = Orca(processes, environment, home)
    running = start_program(processes, program_environment, [options.program, "--ingest"], cwd=home)
    wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    wait_for(lambda: program.labels_with(f"\u00b7 {files:,} files"), "the card scanned", seconds=180)
    start = wait_for(lambda: [node for node in program.showing("push button", "Start ingest")
                              if program.has_state(node, pyatspi.STATE_ENABLED)], "an enabled Start ingest",
                     seconds=120)[0]
    wait_for(lambda: start.queryComponent().grabFocus() and program.focused() == ("push button", "Start ingest"),
             "the keyboard on Start ingest")
    shown_before, heard_before = showings(orca), len(heard())
    pressed = time_of_day()
    press_keys(environment, "space")
    came(lambda: program.focused() == ("page tab", "Files"), "the transfer window with the keyboard", seconds=300)
    moved = orca.heard_after(pressed, "Files page tab", seconds=60)
    checks.expect(moved is not None, "the move to the transfer window is heard, \"Files page tab\""
                  + (f" ({moved:.2f} s after Space)" if moved is not None else ""))

    status = wait_for(lambda: program.labels_with("Copying \u00b7"), "the run's status", seconds=60)[0]
    # Tab once the files go by thousands a second, the run well under way, not as it sets out.
    wait_for(lambda: copied_share(status) >= UNDER_WAY, f"the run {UNDER_WAY}% through", seconds=300)
    answered(checks, program, environment, orca, "Tab", "during the run")
    still = (status.name or "").startswith("Copying")
    checks.expect(still, f"... while the run still copies ({status.name!r}; more files make a longer run)")

    def ended():
        try:
            return not (status.name or "").startswith("Copying")
        except Exception:  # the label went away: the outcome shows
            return True
    wait_for(ended, "the run's end", seconds=600)
    end = time_of_day()
    delay = orca.heard_after(end - WITHIN, "Transfer complete", seconds=60)
    delay = delay - WITHIN if delay is not None else None
    checks.expect(delay is not None and delay <= WITHIN,
                  f'the end is spoken, "Transfer complete", within {WITHIN} s of the status leaving "Copying" ('
                  + (f"{delay:.2f} s" if delay is not None else "not spoken") + ")")
    answered(checks, program, environment, orca, "shift+Tab", "after the run")
    mark = orca.mark()
    reached, passed = tab_until(program, environment,
                                lambda role, name: role == "list item" and name.startswith("IMG_"))
    size = f"table with {files} rows 1 column"
    checks.expect(reached and orca.heard(mark, size, 30),
                  f'Tab to the Files list after the run is heard with every file, "{size}" ({passed}, Orca said '
                  f"{orca.since(mark)[-4:]})")

    rows_told = [event for event in heard()[heard_before:] if event.get("role") == "list item"]
    checks.expect(len(rows_told) <= ROWS_TOLD,
                  f"the Files list's rows tell {len(rows_told)} changes during the run of {files} files, no more than "
                  f"{ROWS_TOLD}")
    shown = showings(orca) - shown_before
    checks.expect(shown < files // 10,
                  f"the run brings Orca {shown} objects shown or gone for {files} files: the rows shown follow it, "
                  f"not made anew for each file")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("--files", type=int, default=50000)
    options = arguments.parse_args()
    require_desktop_facilities()
    require_programs("xdotool")
    require_orca()
    return run_in_fake_home("reelwarden-large-card-spoken", DISPLAYS, lambda home: write_home(home, options.files),
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
