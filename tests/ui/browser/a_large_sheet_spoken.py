#!/usr/bin/python3
"""A contact sheet of 50,000 photos in the real program, heard by the screen reader Orca.

Usage: a_large_sheet_spoken.py <reelwarden program>

The program restores a folder of 50,000 photos (copies of one FFmpeg-made JPEG) while Orca
listens. The sheet tells the bus only the cells it has made, and its size as a table of rows and columns:
- a query of the sheet's children over the bus answers within 1 s, and they are the cells in view, not the
  folder's 50,000;
- the keyboard landing on the sheet (Tab from the toolbar) is heard within 2 s of the key, read from Orca's
  own log, with the sheet's rows and columns ("table with 7143 rows 7 columns" as wide as its window);
- a cell the arrow keys move to is heard by its name within 2 s, as on a small sheet.
Every process it starts, Orca among them, is stopped again, also when a check fails. Exits 77 (skipped)
where Orca or another facility is missing.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, press_keys, program_options,  # noqa: E402
                             run_in_fake_home, start_program, visible_windows, wait_for)
from orca_speech import Orca, calm, require_orca, time_of_day  # noqa: E402
from held_arrow_spoken import write_home  # noqa: E402

DISPLAYS = range(1240, 1250)
FOLDER, COUNT = "fifty thousand", 50000
WITHIN = 2.0  # seconds from a key to Orca's words
QUERY_WITHIN = 1.0  # seconds for the sheet's children over the bus


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    orca = Orca(processes, environment, home)
    running = start_program(processes, program_environment, [options.program])
    wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    wait_for(lambda: program.labels_with(f"Selected: 0 of {COUNT}"), f"the folder's {COUNT} photos", seconds=240)
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=environment, check=True)
    sheet = wait_for(lambda: program.showing("table", "Contact sheet"), "the contact sheet on the bus", seconds=30)[0]
    table = sheet.queryTable()
    rows, columns = table.nRows, table.nColumns
    checks.expect(columns > 0 and rows == -(-COUNT // columns),
                  f"the sheet tells {rows} rows of {columns} columns, as {COUNT} photos fill them")
    calm(orca)

    started = time.monotonic()
    children = [sheet.getChildAtIndex(at) for at in range(sheet.childCount)]
    cells = [child for child in children if child is not None and child.getRole() == pyatspi.ROLE_LIST_ITEM]
    took = time.monotonic() - started
    checks.expect(took <= QUERY_WITHIN and 0 < len(cells) <= 10 * columns,
                  f"a query of the sheet's children answers within {QUERY_WITHIN} s ({took:.2f} s) with the cells in "
                  f"view ({len(cells)} of {len(children)} children)")

    size = f"table with {rows} rows {columns} columns"
    press_keys(environment, "shift+Tab")
    wait_for(lambda: program.focused() not in (None, ("table", "Contact sheet")), "the keyboard off the sheet",
             seconds=30)
    calm(orca)
    press_keys(environment, "Tab")
    pressed = time_of_day()
    delay = orca.heard_after(pressed - 0.05, size, seconds=120)
    checks.expect(program.focused() == ("table", "Contact sheet") and delay is not None and delay <= WITHIN,
                  f'Tab onto the sheet is heard as "{size}" within {WITHIN} s of the key ('
                  + (f"{delay:.2f} s" if delay is not None else f"not heard: {orca.spoken()[-5:]}") + ")")
    calm(orca)

    for key, name in (("Right", "IMG_00001.JPG"), ("Right", "IMG_00002.JPG"), ("Down", f"IMG_{2 + columns:05}.JPG")):
        press_keys(environment, key)
        pressed = time_of_day()
        delay = orca.heard_after(pressed - 0.05, lambda said, name=name: said.startswith(name), seconds=60)
        checks.expect(delay is not None and delay <= WITHIN,
                      f"{key} to {name} is heard within {WITHIN} s ("
                      + (f"{delay:.2f} s" if delay is not None else f"not heard: {orca.spoken()[-5:]}") + ")")
        calm(orca)
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


def main():
    options = program_options()
    require_program_facilities()
    require_orca()
    return run_in_fake_home("reelwarden-large-sheet-spoken", DISPLAYS, lambda home: write_home(home, FOLDER, COUNT),
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
