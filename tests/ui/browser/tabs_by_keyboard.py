#!/usr/bin/python3
"""The main window's folder tabs used by keys alone in the real program, read back over AT-SPI.

Usage: tabs_by_keyboard.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program restores two folders, "shoot" (three FFmpeg-made photos, the active one) and "Shuttle A"
(one), on a virtual display without a window manager; nothing is clicked. By keys alone, and checked
after each step on the bus, where the listener must have heard each move of the keyboard:
- Shift+Tab from the contact sheet reaches the tab bar ("Folders", a page tab list) on the page tab
  "shoot", which says it is selected; the other tab is no Tab stop. Tab goes on to "Folder info shoot"
  and "Close shoot", then past the bar.
- On the tab, Right chooses "Shuttle A": its sheet shows, its tab is selected and has the keyboard;
  Left goes back; Shift+F10 opens the folder's popup with its path and the keyboard on its button, Escape
  closes it and gives the keyboard back to the tab.
- From the contact sheet, Ctrl+PageDown, Ctrl+PageUp, Ctrl+Tab and Ctrl+Shift+Tab go from tab to tab,
  round from the last to the first, and the keyboard stays on the contact sheet.
- "Close Shuttle A", reached by Tab from its tab, closes it by Space, and the keyboard goes to the tab
  that is left.
With --shots the focused tab is photographed. Every process it starts is stopped again, also when a
check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import make_photos, require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, focus_events, photograph,  # noqa: E402
                             press_keys, program_options, run_in_fake_home, start_program, tab_until, wait_for,
                             write_config)

DISPLAYS = range(520, 530)
SHOOT, SHUTTLE = "shoot", "Shuttle A"


def write_home(home, dark):
    make_photos(os.path.join(home, SHOOT))
    shuttle = os.path.join(home, SHUTTLE)
    make_photos(shuttle)
    for name in os.listdir(shuttle)[1:]:
        os.remove(os.path.join(shuttle, name))
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light", "startup": "RestoreSession",
                                               "on_mount": "Nothing"},
                               "session": {"folders": [os.path.join(home, SHOOT), shuttle],
                                           "active": os.path.join(home, SHOOT)}})


def main():
    options = program_options()
    require_program_facilities()
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-tabs", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    running = start_program(processes, program_environment, [options.program])
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.labels_with("Selected: 0 of 3"), "the restored folder's three photos")
    heard_before = 0

    def keys(*pressed):
        press_keys(environment, *pressed)

    def on(role, name, seconds=5):
        return came(lambda: program.focused() == (role, name), f"the keyboard on {role} {name!r}", seconds)

    def heard(role, name):
        """Whether the listener heard `role` `name` take the focus since the last step that asked."""
        nonlocal heard_before
        found = came(lambda: (role, name) in focus_events()[heard_before:], f"{name!r} heard taking the focus", 3)
        heard_before = len(focus_events())
        return found

    def where():
        return f"the keyboard on {program.focused()}, heard last {focus_events()[-3:]}"

    def selected(name):
        tabs = program.showing("page tab", name)
        return bool(tabs) and program.has_state(tabs[0], pyatspi.STATE_SELECTED)

    def on_grid():
        now = program.focused()
        return now is not None and (now == ("table", "Contact sheet") or now[0] == "list item")

    def sheet_of(count):
        return came(lambda: program.labels_with(f"Selected: 0 of {count}"), f"the sheet of {count}", 10)

    # The tab bar: one Tab stop, on the active tab.
    checks.expect(came(on_grid, "the contact sheet with the keyboard"), f"the contact sheet has the keyboard ({where()})")
    reached, passed = tab_until(program, environment, lambda *now: now == ("page tab", SHOOT), key="shift+Tab")
    checks.expect(reached and heard("page tab", SHOOT), f"Shift+Tab reaches the tab {SHOOT!r}, heard ({where()})")
    checks.expect(("page tab", SHUTTLE) not in passed, f"the other tab is no Tab stop (passed {passed})")
    bars = program.showing("page tab list", "Folders")
    checks.expect(bool(bars) and {bars[0].getChildAtIndex(i).name for i in range(bars[0].childCount)} >= {SHOOT, SHUTTLE},
                  "the tabs are the page tabs of the page tab list \"Folders\"")
    checks.expect(selected(SHOOT) and not selected(SHUTTLE), "the active tab says it is selected, the other not")
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"folder-tab-focused-{options.scheme}.png"))
    for name in (f"Folder info {SHOOT}", f"Close {SHOOT}"):
        keys("Tab")
        checks.expect(on("push button", name) and heard("push button", name), f"Tab goes on to {name!r} ({where()})")
    keys("Tab")
    in_bar = [("page tab", SHOOT), ("page tab", SHUTTLE), ("push button", f"Close {SHOOT}"),
              ("push button", f"Folder info {SHUTTLE}"), ("push button", f"Close {SHUTTLE}")]
    checks.expect(came(lambda: program.focused() not in [None, *in_bar], "past the bar", 5),
                  f"and then past the bar, not to the other tab's buttons ({where()})")
    tab_until(program, environment, lambda *now: now == ("page tab", SHOOT), key="shift+Tab")
    heard("page tab", SHOOT)

    # Its arrows choose a tab, and the keyboard goes with the choice.
    keys("Right")
    checks.expect(sheet_of(1) and on("page tab", SHUTTLE) and heard("page tab", SHUTTLE) and selected(SHUTTLE),
                  f"Right chooses {SHUTTLE!r}: its sheet shows, its tab is selected and has the keyboard ({where()})")
    keys("Left")
    checks.expect(sheet_of(3) and on("page tab", SHOOT) and heard("page tab", SHOOT) and selected(SHOOT),
                  f"Left goes back to {SHOOT!r} ({where()})")
    keys("shift+F10")
    path = os.path.join(home, SHOOT)
    checks.expect(came(lambda: program.labels_with(path), "the folder's popup", 5),
                  "Shift+F10 on the tab opens the folder's popup with its path")
    reveal = [node.name for node in program.showing("push button") if node.name and "File" in node.name]
    checks.expect(came(lambda: program.focused() is not None and program.focused()[1] in reveal, "its button", 5),
                  f"the popup opens with the keyboard on its one button, {reveal} ({where()})")
    keys("Escape")
    checks.expect(came(lambda: not program.labels_with(path), "the popup closed", 5), "Escape closes it")
    checks.expect(on("page tab", SHOOT), f"and gives the keyboard back to the tab ({where()})")

    # Ctrl+PageDown and the others from the contact sheet.
    tab_until(program, environment, lambda *now: on_grid())
    for key, count in (("ctrl+Next", 1), ("ctrl+Next", 3), ("ctrl+Prior", 1), ("ctrl+Tab", 3), ("ctrl+shift+Tab", 1)):
        keys(key)
        checks.expect(sheet_of(count) and came(on_grid, "the keyboard on the contact sheet", 5),
                      f"{key} shows the sheet of {count} and the contact sheet keeps the keyboard ({where()})")

    # Close by the keyboard.
    tab_until(program, environment, lambda *now: now == ("page tab", SHUTTLE), key="shift+Tab")
    reached, _ = tab_until(program, environment, lambda *now: now == ("push button", f"Close {SHUTTLE}"), limit=3)
    checks.expect(reached, f"Tab reaches \"Close {SHUTTLE}\" ({where()})")
    heard_before = len(focus_events())
    keys("space")
    checks.expect(came(lambda: not program.showing("page tab", SHUTTLE), "the tab closed", 5) and sheet_of(3)
                  and on("page tab", SHOOT) and heard("page tab", SHOOT),
                  f"Space closes it and the keyboard goes to the tab left ({where()})")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
