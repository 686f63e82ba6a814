#!/usr/bin/python3
"""The loupe's side panel used from the keyboard in the real program, read back over AT-SPI.

Usage: loupe_panel_by_keyboard.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program opens a folder of three FFmpeg-made photos with --open; a click on the first cell and Return
bring up the loupe. Tab must reach the Info, Metadata and View tabs, "Next" and the zoom badge's "Zoom out"
and "Zoom in", and Space on a tab must choose it. On the Metadata tab the group headers ("Image content",
"Location", "Copyright", …) must be Tab stops reported expandable and expanded or collapsed, never
checkable, and Space must close and open them again. Every field Tab reaches must be scrolled into view
above the footer's commands. After a typed edit, Return on "More save options" opens its menu with
"Save" focused; Down and Up move between its choices, Escape closes it with nothing saved and the focus
back on the button, and Return on "Save" writes the edit into the photo's sidecar. With --shots the
loupe is photographed on its Metadata tab and with the menu open. Every process it starts is stopped
again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import (PHOTOS, make_photos, open_first_photo_in_loupe, open_photos,  # noqa: E402
                             require_program_facilities)
from desktop_session import (Checks, came, photograph, press_keys, program_options,  # noqa: E402
                             require_programs, run_in_fake_home, tab_until, type_text, wait_for, write_config)
from tab_sweep import focus_address  # noqa: E402

DISPLAYS = range(450, 460)
GROUPS = ("Image content", "Location", "Copyright")
EDITED = "Harbour at dawn"


def write_home(home, dark):
    make_photos(os.path.join(home, "shoot"))
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light"}})


def main():
    options = program_options()
    require_program_facilities()
    require_programs("exiftool")
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-loupe-keys", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


class Loupe:
    def __init__(self, pyatspi, environment, program):
        self.pyatspi, self.environment, self.program = pyatspi, environment, program

    def frame(self):
        return wait_for(lambda: self.program.showing("frame", PHOTOS[0]), "the loupe window")[0]

    def tab_to(self, role, name):
        """Tab until `role` `name` has the keyboard; whether it came, and the (role, name)s passed."""
        return tab_until(self.program, self.environment, lambda r, n: (r, n) == (role, name))

    def node(self, role, name):
        """The object `role` `name`, also while it is scrolled out of the panel's view."""
        found = self.program.all_of(role, name)
        return found[0] if found else None

    def states(self, role, name):
        node = self.node(role, name)
        if node is None:
            return set()
        pyatspi = self.pyatspi
        names = {pyatspi.STATE_EXPANDABLE: "expandable", pyatspi.STATE_EXPANDED: "expanded",
                 pyatspi.STATE_COLLAPSED: "collapsed", pyatspi.STATE_CHECKABLE: "checkable",
                 pyatspi.STATE_CHECKED: "checked", pyatspi.STATE_FOCUSED: "focused"}
        state = node.getState()
        return {word for which, word in names.items() if state.contains(which)}

    def box(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return extents.x, extents.y, extents.width, extents.height


def sidecar_says(path, text):
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8", errors="replace") as file:
        return text in file.read()


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    shoot = os.path.join(home, "shoot")
    _, program = open_photos(pyatspi, processes, program_environment, options.program, shoot)
    open_first_photo_in_loupe(environment, program)
    loupe = Loupe(pyatspi, environment, program)

    # The header's, the picture's and the side panel's buttons are Tab stops.
    for role, name in (("page tab", "Info"), ("page tab", "Metadata"), ("page tab", "View"), ("push button", "Next"),
                       ("push button", "Zoom out"), ("push button", "Zoom in")):
        reached, passed = loupe.tab_to(role, name)
        checks.expect(reached, f"Tab reaches {role} {name!r} in the loupe (passed {passed[-12:]})")
    reached, _ = loupe.tab_to("page tab", "Metadata")
    press_keys(environment, "space")
    checks.expect(came(lambda: program.has_state(program.showing("page tab", "Metadata")[0], pyatspi.STATE_SELECTED),
                       "the Metadata tab chosen"), "Space on the focused Metadata tab chooses it")

    # The group headers: Tab stops, expandable, opened and closed by Space.
    wait_for(lambda: loupe.node("push button", GROUPS[0]), "the Metadata tab's groups")
    for group in GROUPS:
        states = loupe.states("push button", group)
        checks.expect("expandable" in states and ("expanded" in states) != ("collapsed" in states)
                      and not states & {"checkable", "checked"},
                      f"the header {group!r} is expandable, expanded or collapsed, not checkable ({sorted(states)})")
    group = GROUPS[0]
    was_open = "expanded" in loupe.states("push button", group)
    reached, _ = loupe.tab_to("push button", group)
    checks.expect(reached, f"Tab reaches the group header {group!r}")
    press_keys(environment, "space")
    checks.expect(came(lambda: ("expanded" in loupe.states("push button", group)) != was_open, "the group flipped"),
                  f"Space on {group!r} {'closes' if was_open else 'opens'} it, and the bus says so")
    press_keys(environment, "space")
    checks.expect(came(lambda: ("expanded" in loupe.states("push button", group)) == was_open, "the group back"),
                  f"Space again {'opens' if was_open else 'closes'} it")
    if options.shots:
        time.sleep(0.3)
        photograph(environment, os.path.join(options.shots, f"loupe-metadata-keyboard-{options.scheme}.png"))

    # Every field Tab reaches shows above the footer's commands.
    frame = loupe.frame()
    save_top = loupe.box(wait_for(lambda: loupe.node("push button", "Save"), "the Save button"))[1]
    fields_seen, hidden = 0, []
    start = focus_address(program, frame)
    for _ in range(120):
        before = program.focus_mark()
        press_keys(environment, "Tab")
        if not came(lambda: program.focus_mark() not in (None, before), "the focus to move on", seconds=5):
            break
        mark = program.focus_mark()
        if mark[1] == "text":
            fields_seen += 1
            time.sleep(0.2)  # the panel scrolls
            focused = [n for n in program.showing("text") if program.has_state(n, pyatspi.STATE_FOCUSED)]
            if focused:
                _, y, _, height = loupe.box(focused[0])
                if y < 0 or y + height > save_top:
                    hidden.append((mark[2], y, height))
        if focus_address(program, frame) == start:
            break
    checks.expect(fields_seen > 3 and not hidden,
                  f"each of the {fields_seen} fields Tab reaches shows above the footer (not: {hidden})")

    # An edit, then "More save options" from the keyboard.
    reached, passed = loupe.tab_to("text", "Headline")
    checks.expect(reached, f'Tab reaches the "Headline" field (passed {passed})')
    type_text(environment, EDITED)
    reached, _ = loupe.tab_to("push button", "More save options")
    checks.expect(reached, 'Tab reaches "More save options" after an edit')
    sidecar = os.path.join(shoot, os.path.splitext(PHOTOS[0])[0] + ".xmp")
    press_keys(environment, "Return")
    checks.expect(came(lambda: program.focused() == ("menu item", "Save"), '"Save" focused in the menu'),
                  f'Return on "More save options" opens its menu with "Save" focused ({program.focused()})')
    if options.shots:
        time.sleep(0.3)
        photograph(environment, os.path.join(options.shots, f"loupe-save-options-{options.scheme}.png"))
    press_keys(environment, "Down")
    checks.expect(came(lambda: program.focused() == ("menu item", "Save to all selected"), "the second choice"),
                  f'Down moves to "Save to all selected" ({program.focused()})')
    press_keys(environment, "Up")
    checks.expect(came(lambda: program.focused() == ("menu item", "Save"), "the first choice"),
                  f'Up moves back to "Save" ({program.focused()})')
    press_keys(environment, "Escape")
    checks.expect(came(lambda: not program.showing("menu item", "Save to all selected"), "the menu closed")
                  and came(lambda: program.focused() == ("push button", "More save options"), "the focus back"),
                  f'Escape closes the menu and gives the focus back to its button ({program.focused()})')
    checks.expect(program.showing("frame", PHOTOS[0]) and not sidecar_says(sidecar, EDITED),
                  "Escape leaves the loupe up and saves nothing")
    press_keys(environment, "Return")
    came(lambda: program.focused() == ("menu item", "Save"), '"Save" focused in the menu')
    press_keys(environment, "Return")
    checks.expect(came(lambda: sidecar_says(sidecar, EDITED), "the sidecar written"),
                  f"Return on the menu's \"Save\" writes the edit into {os.path.basename(sidecar)}")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
