#!/usr/bin/python3
"""Folder tabs switched by keys in the real program while the screen reader Orca listens (its debug log).

Usage: tabs_spoken.py <reelwarden program>

The program restores two folders, "three hundred" (a day's card of photos, the active one) and "nine"
(nine). Checked with what Orca would speak:
- the sheet of "three hundred" taking the keyboard at start is heard as a table of the rows and columns
  its 300 cells fill, though only the cells in view are made; Ctrl+PageDown and Ctrl+PageUp are heard as the
  folder then shown;
- a key pressed at once after a switch is heard too: Right after Ctrl+PageDown speaks the cell it moves to;
- with the keyboard on a cell of each sheet, Ctrl+PageDown and Ctrl+PageUp are heard as the cell they come
  to and as the folder then shown;
- with "three hundred" at its end, by the keys to its last cell, Ctrl+PageDown and Ctrl+PageUp back are heard
  as the folder as a switch at its top is, and bring Orca no more of the sheet's objects shown: the rows a
  switch shows are made once, none made for another place of the sheet and dropped.
Every process it starts, Orca among them, is stopped again, also when a check fails. Exits 77 (skipped)
where Orca or another facility is missing.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, press_keys, program_options,  # noqa: E402
                             run_in_fake_home, start_program, visible_windows, wait_for)
from orca_speech import Orca, require_orca  # noqa: E402
from tabs_keep_their_place import LARGE, LARGE_COUNT, NINE, photo_names, write_home  # noqa: E402

DISPLAYS = range(660, 670)


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    orca = Orca(processes, environment, home)
    start = orca.mark()
    running = start_program(processes, program_environment, [options.program])
    wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.labels_with(f"Selected: 0 of {LARGE_COUNT}"), f"the restored folder's {LARGE_COUNT} photos",
             seconds=30)
    table = wait_for(lambda: program.showing("table", "Contact sheet"), "the contact sheet")[0].queryTable()
    items = f"table with {table.nRows} rows {table.nColumns} columns"
    checks.expect(orca.heard(start, items, 30),
                  f'the sheet of {LARGE!r} is heard at start as "{items}" (Orca said {orca.since(start)})')
    time.sleep(1.0)  # what the start says is said

    def after(keys, wanted, what, settle=0.0):
        mark = orca.mark()
        press_keys(environment, *keys)
        checks.expect(orca.heard(mark, wanted), f"{' '.join(keys)} {what} (Orca said {orca.since(mark)})")
        time.sleep(settle)

    after(["ctrl+Next"], NINE, f"is heard as the folder {NINE}", settle=1.0)
    after(["ctrl+Prior"], LARGE, f"is heard as the folder {LARGE}", settle=1.0)
    # No pause between the switch and the key: the switch's events must leave the key's speech standing.
    after(["ctrl+Next", "Right"], lambda said: said.startswith(tuple(photo_names(9))),
          "is heard to its end: the cell Right moves to is spoken", settle=1.0)
    after(["ctrl+Prior"], LARGE, f"is heard as the folder {LARGE}", settle=1.0)
    after(["Right"], lambda said: said.startswith(tuple(photo_names(LARGE_COUNT))), "puts the keyboard on a cell",
          settle=1.0)
    # With the keyboard on a cell of each sheet a switch is heard as the cell it comes to, and as the folder.
    for keys, folder, count in ((["ctrl+Next"], NINE, 9), (["ctrl+Prior"], LARGE, LARGE_COUNT)):
        mark = orca.mark()
        press_keys(environment, *keys)
        cell = orca.heard(mark, lambda said: said.startswith(tuple(photo_names(count))))
        checks.expect(cell and orca.heard(mark, folder),
                      f"{keys[0]} with the keyboard on a cell is heard as the cell it comes to and as the folder "
                      f"{folder} (Orca said {orca.since(mark)})")
        time.sleep(1.0)
    # From the top of the sheet and from its end: each switch there and back is heard as the folder shown,
    # and as many objects come to be shown (in Orca's log) either way.
    def showings():
        try:
            with open(orca.log, errors="replace") as file:
                return sum("state-changed:showing" in line for line in file)
        except OSError:
            return 0

    def there_and_back(where):
        before = showings()
        after(["ctrl+Next"], NINE, f"from the {where} of {LARGE!r} is heard as the folder {NINE}", settle=1.0)
        mark = orca.mark()
        press_keys(environment, "ctrl+Prior")
        checks.expect(orca.heard(mark, LARGE, 10),
                      f"ctrl+Prior back to the {where} of {LARGE!r} is heard as the folder (Orca said "
                      f"{orca.since(mark)})")
        calm()
        return showings() - before

    def calm():
        """Until Orca has taken every event sent so far: its log stops growing."""
        def still():
            size = os.path.getsize(orca.log)
            time.sleep(1.0)
            return os.path.getsize(orca.log) == size
        wait_for(still, "Orca to have taken the sheet's events", seconds=60)

    press_keys(environment, "Home")
    calm()
    from_top = there_and_back("top")
    mark = orca.mark()
    press_keys(environment, *["Down"] * 45)  # past the last row: the cursor stops on the last cell
    last = photo_names(LARGE_COUNT)[-1]
    wait_for(lambda: program.focused() == ("list item", last), "the keyboard on the last cell", seconds=20)
    orca.heard(mark, last, 30)
    calm()
    from_end = there_and_back("end")
    checks.expect(from_end <= 2 * from_top + 200,
                  f"a switch from the end of {LARGE!r} shows Orca no more objects than one from its top "
                  f"({from_end} against {from_top} shown)")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


def main():
    options = program_options()
    require_program_facilities()
    require_orca()
    return run_in_fake_home("reelwarden-tabs-spoken", DISPLAYS, lambda home: write_home(home, False),
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
