#!/usr/bin/python3
"""Every change the keys make in the contact sheet and the loupe is spoken by the screen reader Orca, in the
real program.

Usage: changes_spoken.py <reelwarden program>

The program opens a folder of three FFmpeg-made photos and a clip while Orca listens; after each key what
Orca would speak (its debug log) is read back, and must hold the key's effect, not only the key's name:
- on the contact sheet's cell, "4" is spoken as "4 stars, no color label" and Ctrl+2 as "4 stars, Yellow
  label";
- the loupe opening on the photo speaks its picture with its marks once;
- on the loupe's picture, "2" and Ctrl+3 as the picture's new marks, Right, Left and End as the name of the
  item then shown, and none of them followed or preceded by other marks, such as those before the key;
- on the clip's picture, Space as its marks with ", playing" and again without;
- on "Loop", Space as its state turned on and off.
Every process it starts, Orca among them, is stopped again, also when a check fails. Exits 77 (skipped)
where Orca or another facility is missing.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import FIRST_CELL, PHOTOS, require_program_facilities  # noqa: E402
from changes_heard import CLIP, write_home  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, click, press_keys, program_options,  # noqa: E402
                             run_in_fake_home, start_program, tab_until, visible_windows, wait_for)
from orca_speech import Orca, require_orca  # noqa: E402

DISPLAYS = range(570, 580)


class Speaking:
    """The keys a person presses, and what Orca says after each."""

    def __init__(self, environment, program, orca):
        self.environment, self.program, self.orca = environment, program, orca
        self.mark = 0

    def keys(self, *keys):
        self.mark = self.orca.mark()
        press_keys(self.environment, *keys)

    def says(self, wanted, seconds=10):
        """Whether Orca said an utterance holding `wanted` (a text, or a test of the utterance) since the keys."""
        return self.orca.heard(self.mark, wanted, seconds)

    def said(self):
        return self.orca.since(self.mark)

    def on(self, role, name, seconds=10):
        return came(lambda: self.program.focused() == (role, name), f"the keyboard on {role} {name!r}", seconds)


def check(checks, speaking, keys, wanted, what):
    speaking.keys(*keys)
    checks.expect(speaking.says(wanted), f"{' '.join(keys)} {what} (Orca said {speaking.said()})")


def check_grid(checks, speaking):
    click(speaking.environment, FIRST_CELL)
    checks.expect(speaking.on("list item", PHOTOS[0]), f"a click gives {PHOTOS[0]}'s cell the keyboard")
    check(checks, speaking, ["4"], "4 stars, no color label", 'on a cell is spoken as its rating, "4 stars"')
    check(checks, speaking, ["ctrl+2"], "4 stars, Yellow label", 'on a cell is spoken as its label, "Yellow label"')


def check_loupe(checks, speaking):
    speaking.keys("Return")
    checks.expect(speaking.on("image", PHOTOS[0]), "Return opens the loupe with the keyboard on its picture")
    checks.expect(speaking.says(f"{PHOTOS[0]} image"), f"... which is spoken (Orca said {speaking.said()})")
    # Its marks come with it once: a change sent behind them would be heard after a key pressed at once.
    time.sleep(1.0)
    marks = [said for said in speaking.said() if is_marks(said)]
    checks.expect(marks == ["4 stars, Yellow label."], f"... with its marks once ({marks})")
    for keys, marks, what in ((["2"], "2 stars, Yellow label", "its new rating"),
                              (["ctrl+3"], "2 stars, Green label", "its new label")):
        check(checks, speaking, keys, marks, f"on the loupe's picture is spoken as {what}, \"{marks}\"")
        only_marks(checks, speaking, marks)
    # a_red.jpg holds 2 stars and the Green label; the others neither.
    # A step to an item marked as the one before still says its marks.
    for key, name, marks in (("Right", PHOTOS[1], "No rating, no color label"),
                             ("Right", PHOTOS[2], "No rating, no color label"),
                             ("Left", PHOTOS[1], "No rating, no color label"),
                             ("Left", PHOTOS[0], "2 stars, Green label"),
                             ("End", CLIP, "No rating, no color label")):
        check(checks, speaking, [key], lambda said, name=name: said.startswith(name),
              f"in the loupe is spoken as the item it steps to, {name}")
        checks.expect(speaking.says(marks), f"... with its marks, \"{marks}\" (Orca said {speaking.said()})")
        only_marks(checks, speaking, marks)


def only_marks(checks, speaking, marks):
    """Nothing since the keys spoke other marks than `marks`, such as the item's marks before the key."""
    time.sleep(1.0)  # all the key changed has been said
    stale = [said for said in speaking.said() if is_marks(said) and said.rstrip(".") != marks]
    checks.expect(not stale, f"... and no marks it does not hold ({stale})")


def is_marks(said):
    return " stars" in said or " label" in said


def check_clip(checks, speaking):
    picture = ("image", CLIP)
    checks.expect(speaking.on(*picture), f"the keyboard stays on the clip's picture ({speaking.program.focused()})")
    check(checks, speaking, ["space"], lambda said: "playing" in said, 'on the clip is spoken as ", playing"')
    time.sleep(1.0)  # a moment of play
    check(checks, speaking, ["space"],
          lambda said: said.startswith("No rating, no color label") and "playing" not in said,
          "again is spoken as the clip's marks without \"playing\"")
    program = speaking.program
    role = "check box"  # a toggle, as the desktop bridge can tell one
    reached, _ = tab_until(program, speaking.environment, lambda *now: now == (role, "Loop"), limit=40)
    checks.expect(reached, f"Tab reaches Loop ({program.focused()})")
    for state in ("checked", "not checked"):
        check(checks, speaking, ["space"], lambda said, state=state: said.rstrip(".") == state,
              f'on Loop is spoken as its state, "{state}"')


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    orca = Orca(processes, environment, home)
    program_environment = dict(program_environment, ALSA_CONFIG_PATH=os.path.join(home, "alsa.conf"))
    running = start_program(processes, program_environment, [options.program, "--open", os.path.join(home, "shoot")])
    # A busy machine (with Orca listening) may take a while to bring the program up.
    wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.labels_with("Selected: 0 of 4"), "the folder's four items", seconds=30)
    time.sleep(1.0)  # the cells draw their pictures
    speaking = Speaking(environment, program, orca)
    check_grid(checks, speaking)
    check_loupe(checks, speaking)
    check_clip(checks, speaking)
    return checks.exit_code()


def main():
    options = program_options()
    require_program_facilities()
    require_orca()
    return run_in_fake_home("reelwarden-changes-spoken", DISPLAYS, lambda home: write_home(home, False),
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
