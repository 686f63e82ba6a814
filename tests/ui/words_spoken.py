#!/usr/bin/python3
"""Controls whose words, states and counts the screen reader Orca speaks, in the real program, by keys alone.

Usage: words_spoken.py <reelwarden program>

The program restores a folder of 61 FFmpeg-made photos while Orca listens; after each key what Orca would
speak (its debug log) is read back:
- "Reverse" is heard as a check box and its state, "not checked", then "checked" after Space;
- the media-type filter is heard as its group, "Filter by media type", and its chosen segment; Right is
  heard as the next segment chosen;
- the loupe's strip is heard as "table with 1 row 61 columns", the folder's count, though it makes cards
  only for the items near its view;
- Preferences' Appearance segments are heard as their group, "Appearance", with the choice made; Right
  is heard as the next choice made;
- an entry of the Licences list is heard with its licence; Tab to the licence text is heard as read-only
  text with its first line, and Down as its next line.
Every process it starts, Orca among them, is stopped again, also when a check fails. Exits 77 (skipped)
where Orca or another facility is missing.
"""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "browser"))
from browser_program import require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, press_keys, program_options,  # noqa: E402
                             run_in_fake_home, start_program, tab_until, visible_windows, wait_for, write_config)
from orca_speech import Orca, require_orca  # noqa: E402

DISPLAYS = range(700, 710)
FOLDER, COUNT = "sixty-one", 61


def write_home(home):
    first = os.path.join(home, "first.jpg")
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=teal:s=320x240",
                    "-frames:v", "1", first], check=True)
    os.makedirs(os.path.join(home, FOLDER))
    for number in range(1, COUNT + 1):
        shutil.copyfile(first, os.path.join(home, FOLDER, f"IMG_{number:04}.JPG"))
    os.remove(first)
    folder = os.path.join(home, FOLDER)
    return write_config(home, {"preferences": {"appearance": "Light", "startup": "RestoreSession", "on_mount": "Nothing"},
                               "session": {"folders": [folder], "active": folder}})


class Speaking:
    """The keys a person presses, and what Orca says after them."""

    def __init__(self, checks, environment, program, orca):
        self.checks, self.environment, self.program, self.orca = checks, environment, program, orca
        self.mark = 0

    def keys(self, *keys):
        self.mark = self.orca.mark()
        press_keys(self.environment, *keys)

    def said(self):
        return self.orca.since(self.mark)

    def hears(self, wanted, what):
        """Checks that Orca said, since the keys, every one of `wanted` (texts, or tests of an utterance)."""
        heard = all(self.orca.heard(self.mark, one) for one in wanted)
        self.checks.expect(heard, f"{what} (Orca said {self.said()})")
        time.sleep(0.5)  # the rest of what the key brings is said
        return heard

    def tab_to(self, role, name, key="Tab"):
        """Tabs to the control; its utterances count from the key that reached it."""
        mark = self.orca.mark()
        reached, passed = tab_until(self.program, self.environment, lambda *now: now == (role, name), key=key,
                                    limit=60)
        self.mark = mark if reached else self.orca.mark()
        self.checks.expect(reached, f"{key} reaches {role} {name!r} ({self.program.focused()}, passed {passed})")
        return reached


def check_toolbar(speaking):
    if speaking.tab_to("check box", "Reverse", key="shift+Tab"):
        speaking.hears(["Reverse check box not checked"], '"Reverse" is heard as a check box, not checked')
        speaking.keys("space")
        speaking.hears([lambda said: said.rstrip(".") == "checked"], 'Space on "Reverse" is heard as "checked"')
        speaking.keys("space")
        came(lambda: False, "the order back", 1)
    if speaking.tab_to("radio button", f"All {COUNT}"):
        speaking.hears(["Filter by media type", f"All {COUNT}", "selected radio button"],
                       "the media-type filter is heard as its group and its chosen segment")
        speaking.keys("Right")
        speaking.hears([f"Photos {COUNT}", "selected radio button"], "Right is heard as the next segment chosen")
        speaking.keys("Left")
        came(lambda: False, "the filter back", 1)


def check_loupe_strip(speaking):
    program = speaking.program
    tab_until(program, speaking.environment, lambda *now: now == ("table", "Contact sheet"), limit=30)
    speaking.keys("Right", "Return")
    if not came(lambda: program.active("IMG_0001.JPG") and (program.focused() or ("",))[0] == "image",
                "the loupe with the keyboard", 20):
        speaking.checks.expect(False, f"Return on a cell opens the loupe ({program.focused()})")
        return
    # The strip's current card holds its keyboard.
    mark = speaking.orca.mark()
    reached, passed = tab_until(program, speaking.environment,
                                lambda role, name: role == "list item" and program.focus_mark()[0] != "Reelwarden")
    speaking.mark = mark
    speaking.checks.expect(reached, f"Tab reaches the loupe's strip ({program.focused()}, passed {passed})")
    if reached:
        speaking.hears(["Items", f"table with 1 row {COUNT} columns"],
                       f"the loupe's strip is heard with the folder's {COUNT} items, a column each")
    speaking.keys("Escape")
    came(lambda: not program.showing("table", "Items"), "the loupe put away", 10)


def check_appearance(speaking):
    speaking.keys("ctrl+comma")
    if not came(lambda: speaking.program.active("General"), "Preferences on its General page", 20):
        speaking.checks.expect(False, "Ctrl+, brings up Preferences")
        return
    if speaking.tab_to("radio button", "Light"):
        speaking.hears(["Appearance", "Light", "selected radio button"],
                       'Appearance\'s segments are heard as their group, "Appearance", with the choice made')
        speaking.keys("Right")
        speaking.hears(["Dark", "selected radio button"], "Right is heard as the next choice made")
    speaking.keys("Escape")
    came(lambda: not speaking.program.active("General"), "Preferences closed", 10)


def check_licences(speaking):
    program = speaking.program
    program.act(wait_for(lambda: program.showing("menu item", "Help"), "the Help menu")[0], "Press")
    program.act(wait_for(lambda: program.showing("menu item", "About Reelwarden"), "its About entry")[0], "Press")
    wait_for(lambda: program.active("About Reelwarden"), "the About window with the keyboard")
    program.act(wait_for(lambda: [n for n in program.showing("push button") if n.name.startswith("Licences")],
                         "the Licences button")[0], "Press")
    wait_for(lambda: program.active("Licences"), "the Licences window with the keyboard")
    reached, _ = tab_until(program, speaking.environment, lambda role, name: role == "list item", limit=20)
    if not reached:
        speaking.checks.expect(False, f"Tab reaches the Licences list ({program.focused()})")
        return
    first_entry = program.focused()
    speaking.keys("Down")
    came(lambda: program.focused() not in (None, first_entry), "the next entry", 5)
    entry = program.focused()
    licence = [n.description for n in program.showing("list item") if entry and n.name == entry[1]]
    if licence and licence[0]:
        speaking.hears([entry[1], licence[0]], f"Down is heard as the next entry and its licence, {licence[0]!r}")
    else:
        speaking.checks.expect(False, f"Down reaches an entry that has a licence ({entry}, {licence})")
    if not speaking.tab_to("text", "Licence text"):
        return
    text = program.showing("text", "Licence text")[0].queryText()

    def line_at(offset):
        return text.getTextAtOffset(offset, speaking.program.pyatspi.TEXT_BOUNDARY_LINE_START)[0].strip()
    first = line_at(0)
    speaking.hears(["Licence text read only text", first],
                   f"Tab to the licence text is heard as read-only text with its first line, {first!r}")
    for _ in range(5):  # down to the next line that holds words
        caret = text.caretOffset
        speaking.keys("Down")
        came(lambda: text.caretOffset != caret, "the caret a line on", 5)
        if line_at(text.caretOffset):
            break
    line = line_at(text.caretOffset)
    speaking.hears([line], f"Down to the next line is heard as that line, {line!r}")


def sheet_size(program):
    """How Orca tells the contact sheet's size: its rows and columns, read from the bus."""
    table = wait_for(lambda: program.showing("table", "Contact sheet"), "the contact sheet")[0].queryTable()
    return f"table with {table.nRows} rows {table.nColumns} columns"


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    orca = Orca(processes, environment, home)
    running = start_program(processes, program_environment, [options.program])
    wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    wait_for(lambda: program.labels_with(f"Selected: 0 of {COUNT}"), f"the folder's {COUNT} photos", seconds=30)
    speaking = Speaking(checks, environment, program, orca)
    speaking.hears([sheet_size(program)], "the sheet is heard with its size as it takes the keyboard at start")
    time.sleep(1.0)  # what the start says is said
    check_toolbar(speaking)
    check_loupe_strip(speaking)
    check_appearance(speaking)
    check_licences(speaking)
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


def main():
    options = program_options()
    require_program_facilities()
    require_orca()
    return run_in_fake_home("reelwarden-words-spoken", DISPLAYS, write_home, lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
