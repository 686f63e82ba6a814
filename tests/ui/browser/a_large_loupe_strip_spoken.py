#!/usr/bin/python3
"""The loupe of a folder of 50,000 photos in the real program, heard by the screen reader Orca.

Usage: a_large_loupe_strip_spoken.py <reelwarden program>

The program restores a folder of 50,000 photos (copies of one FFmpeg-made JPEG) while Orca listens; Return
on the sheet's first cell opens the loupe. Its strip of cards tells the bus only the cards it has made, and
its size cheaply:
- Right and Left in the loupe are heard by the photo they step to within 2 s of the key, read from Orca's
  own log;
- Tab onto the strip is heard within 2 s with the card and the folder's 50,000 items ("table with 1 row
  50000 columns", an item a column);
- a query of the strip's children over the bus answers within 1 s, and they are the cards near the view,
  not the folder's 50,000.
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
                             run_in_fake_home, start_program, tab_until, visible_windows, wait_for)
from orca_speech import Orca, calm, require_orca, time_of_day  # noqa: E402
from held_arrow_spoken import write_home  # noqa: E402

DISPLAYS = range(1250, 1260)
FOLDER, COUNT = "fifty thousand", 50000
WITHIN = 2.0  # seconds from a key to Orca's words
QUERY_WITHIN = 1.0  # seconds for the strip's children over the bus


def strip_of(pyatspi, program):
    """The loupe's strip on the bus, found without asking for its children; None while it is not there."""
    def walk(node):
        try:
            if not node.getState().contains(pyatspi.STATE_SHOWING):
                return None
            if node.getRoleName() in ("list", "table") and node.name == "Items":
                return node
            children = [node.getChildAtIndex(index) for index in range(node.childCount)]
        except Exception:  # gone meanwhile
            return None
        for child in children:
            if child is not None and (found := walk(child)) is not None:
                return found
        return None
    return walk(program.root)


def heard_within(checks, orca, pressed, wanted, what):
    delay = orca.heard_after(pressed - 0.05, wanted, seconds=120)
    checks.expect(delay is not None and delay <= WITHIN,
                  f"{what} within {WITHIN} s of the key ("
                  + (f"{delay:.2f} s" if delay is not None else f"not heard: {orca.spoken()[-5:]}") + ")")
    calm(orca)


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    orca = Orca(processes, environment, home)
    running = start_program(processes, program_environment, [options.program])
    wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    wait_for(lambda: program.labels_with(f"Selected: 0 of {COUNT}"), f"the folder's {COUNT} photos", seconds=240)
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=environment, check=True)
    reached, passed = tab_until(program, environment, lambda *now: now == ("table", "Contact sheet"), limit=30)
    checks.expect(reached, f"Tab reaches the contact sheet ({passed})")
    press_keys(environment, "Right")
    wait_for(lambda: program.focused() == ("list item", "IMG_00001.JPG"), "the keyboard on the first cell")
    calm(orca)

    press_keys(environment, "Return")
    pressed = time_of_day()
    heard_within(checks, orca, pressed, "IMG_00001.JPG", "Return on the first cell opens the loupe, heard by its photo")
    for key, name in (("Right", "IMG_00002.JPG"), ("Right", "IMG_00003.JPG"), ("Left", "IMG_00002.JPG")):
        press_keys(environment, key)
        pressed = time_of_day()
        heard_within(checks, orca, pressed, lambda said, name=name: said.startswith(name),
                     f"{key} in the loupe is heard by the photo it steps to, {name},")

    strip = wait_for(lambda: strip_of(pyatspi, program), "the loupe's strip on the bus", seconds=30)
    size = (strip.queryTable().nRows, strip.queryTable().nColumns) if strip.getRoleName() == "table" else None
    checks.expect(size == (1, COUNT), f"the strip is a table of one row, a column for each of the {COUNT} items "
                                      f"({strip.getRoleName()}, {size})")
    started = time.monotonic()
    children = [strip.getChildAtIndex(at) for at in range(strip.childCount)]
    cards = [child for child in children
             if child is not None and child.getState().contains(pyatspi.STATE_SHOWING)]
    took = time.monotonic() - started
    checks.expect(took <= QUERY_WITHIN and 0 < len(cards) and len(children) <= 200,
                  f"a query of the strip's children answers within {QUERY_WITHIN} s ({took:.2f} s) with the cards "
                  f"near the view ({len(cards)} shown of {len(children)} children)")

    # Tab from the picture comes to the strip past the controls before it, each heard before the next Tab; the
    # Tab onto the strip is heard by its current card and the folder's count, and Right there by the next card.
    on_strip = None
    for _ in range(12):
        mark = orca.mark()
        press_keys(environment, "Tab")
        pressed = time_of_day()
        orca.heard(mark, lambda said: said.strip() not in ("", "tab"), seconds=120)
        calm(orca)
        if any("IMG_00002.JPG" in said for said in orca.since(mark)):
            on_strip = pressed
            break
    checks.expect(on_strip is not None, f"Tab comes to the strip ({orca.spoken()[-8:]})")
    if on_strip is not None:
        heard_within(checks, orca, on_strip, "IMG_00002.JPG", "Tab onto the strip is heard by its card")
        heard_within(checks, orca, on_strip, f"table with 1 row {COUNT} columns",
                     f"... and the strip's {COUNT} items, a column each,")
        press_keys(environment, "Right")
        pressed = time_of_day()
        heard_within(checks, orca, pressed, lambda said: said.startswith("IMG_00003.JPG"),
                     "Right on the strip is heard by the next card")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


def main():
    options = program_options()
    require_program_facilities()
    require_orca()
    return run_in_fake_home("reelwarden-large-loupe-spoken", DISPLAYS, lambda home: write_home(home, FOLDER, COUNT),
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
