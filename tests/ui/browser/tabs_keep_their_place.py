#!/usr/bin/python3
"""Folder tabs switched in the real program, each sheet read back over AT-SPI with a listener on the bus.

Usage: tabs_keep_their_place.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program restores two folders, "three hundred" (a day's card: three hundred FFmpeg-made photos of
600 × 400, the active one) and "nine" (nine), on a virtual display without a window manager. Checked on
the bus:
- "three hundred" brought to its end, by keys (a click on its first cell, then Down to its last row) or
  by the mouse wheel, then "nine" chosen, by Ctrl+PageDown or by a click on its tab: the cells of "nine"
  show, the keyboard on the sheet, and going back the same way shows "three hundred" at its end again,
  its last cell with the keyboard after the keys; each tab shows its own rows at its own place, and the
  sheet's description names the folder it shows. The sheet, a table, tells as many rows and columns as its
  folder's cells fill (300, then 9), though only the cells in view are made: a screen reader announces a
  table by its size.
- On the tab bar: Right on "Folder info three hundred" leaves the keyboard there and "three hundred"
  shown and selected; Space, Return and Escape on the tab give the keyboard to its contact sheet.
With --shots the sheets after the switches are photographed. Every process it starts is stopped again,
also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, focus_events, heard, photograph,  # noqa: E402
                             press_keys, program_options, run_in_fake_home, start_program, tab_until, write_config)

DISPLAYS = range(530, 540)
LARGE, NINE = "three hundred", "nine"
LARGE_COUNT = 300


def photo_names(count):
    return [f"IMG_{n:04}.JPG" for n in range(1, count + 1)]


def write_home(home, dark):
    first = os.path.join(home, "first.jpg")
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=teal:s=600x400",
                    "-frames:v", "1", first], check=True)
    for folder, count in ((LARGE, LARGE_COUNT), (NINE, 9)):
        os.makedirs(os.path.join(home, folder))
        for name in photo_names(count):
            shutil.copyfile(first, os.path.join(home, folder, name))
    os.remove(first)
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light", "startup": "RestoreSession",
                                               "on_mount": "Nothing"},
                               "session": {"folders": [os.path.join(home, LARGE), os.path.join(home, NINE)],
                                           "active": os.path.join(home, LARGE)}})


def main():
    options = program_options()
    require_program_facilities()
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-tab-place", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    running = start_program(processes, program_environment, [options.program])
    program = AccessibleApplication(pyatspi, "Reelwarden")
    came(lambda: program.labels_with(f"Selected: 0 of {LARGE_COUNT}"), f"the restored folder's {LARGE_COUNT} photos", 30)
    large, nine = photo_names(LARGE_COUNT), photo_names(9)

    def keys(*pressed):
        press_keys(environment, *pressed)

    def where():
        return f"the keyboard on {program.focused()}, heard last {focus_events()[-3:]}"

    def shown_cells():
        return {node.name for node in program.showing("list item")}

    def on_cell(names):
        now = program.focused()
        return now is not None and now[0] == "list item" and now[1] in names and now[1] in shown_cells()

    def on_sheet(names):
        """The keyboard on a cell of `names` in view, or on the sheet itself with no cursor in view."""
        return on_cell(names) or program.focused() == ("table", "Contact sheet")

    def sheet_of(count):
        return came(lambda: program.labels_with(f"of {count} ("), f"the sheet of {count}", 10)

    def told_size():
        """The rows and columns the contact sheet tells on the bus, as a screen reader reads a table's size."""
        grid = program.showing("table", "Contact sheet")
        if not grid:
            return None
        table = grid[0].queryTable()
        return table.nRows, table.nColumns

    def tells_items(count, what):
        def fits():
            size = told_size()
            return size is not None and size[1] > 0 and size[0] == -(-count // size[1])
        checks.expect(came(fits, f"{count} items told", 10),
                      f"the contact sheet of {what} tells rows and columns for {count} cells ({told_size()})")

    def shows(names, what):
        return came(lambda: shown_cells() and shown_cells() <= set(names) and on_sheet(names), what, 10)

    def selected(name):
        tabs = program.showing("page tab", name)
        return bool(tabs) and program.has_state(tabs[0], pyatspi.STATE_SELECTED)

    def shot(name):
        if options.shots:
            photograph(environment, os.path.join(options.shots, f"{name}-{options.scheme}.png"))

    def point_at(role, name):
        """The pointer over the object `role` `name` shown; whether it shows."""
        nodes = program.showing(role, name)
        if nodes:
            x, y = program.centre_on_screen(nodes[0])
            subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=environment, check=True)
        return bool(nodes)

    def wheel(button, until, what):
        """Turns the wheel over the sheet (4 up, 5 down) until `until()`; whether it came."""
        if not point_at("table", "Contact sheet"):
            return False
        for _ in range(10):
            subprocess.run(["xdotool", "click", "--repeat", "40", "--delay", "10", button], env=environment, check=True)
            if came(until, what, 2):
                return True
        return False

    # The ways to the end of the large sheet, and the ways to the other tab and back.
    def end_by_keys():
        if point_at("list item", large[0]):
            subprocess.run(["xdotool", "click", "1"], env=environment, check=True)
        came(lambda: program.focused() == ("list item", large[0]), "the keyboard on the first cell", 5)
        keys(*["Down"] * 45)  # past the last row: the cursor stops on the last cell
        return came(lambda: on_cell([large[-1]]), "the keyboard on the last cell", 10)

    def end_by_wheel():
        return wheel("5", lambda: large[-1] in shown_cells(), "the last cell in view")

    def switch_by_keys(to):
        keys("ctrl+Next" if to == NINE else "ctrl+Prior")

    def switch_by_click(to):
        if point_at("page tab", to):
            subprocess.run(["xdotool", "click", "1"], env=environment, check=True)

    checks.expect(came(lambda: on_sheet(large), "the contact sheet with the keyboard"),
                  f"the contact sheet has the keyboard ({where()})")
    tells_items(LARGE_COUNT, LARGE)
    told_nine = False
    for (to_end, by_end), (switch, by_switch) in (((end_by_keys, "keys"), (switch_by_keys, "Ctrl+PageDown")),
                                                  ((end_by_wheel, "the wheel"), (switch_by_click, "a click on its tab"))):
        case = f"after {by_end} to the end of {LARGE!r}, {by_switch}"
        wheel("4", lambda: large[0] in shown_cells(), "the top of the sheet")
        reached = to_end()
        checks.expect(reached, f"{by_end} bring {LARGE!r} to its end ({where()}, shown {sorted(shown_cells())[-3:]})")
        at_end, focused = shown_cells(), program.focused()
        before = len(heard())
        switch(NINE)
        checks.expect(sheet_of(9) and shows(nine, f"the cells of {NINE!r}"),
                      f"{case} shows the cells of {NINE!r}, the keyboard on its sheet "
                      f"(shown {sorted(shown_cells())}, {where()})")
        tells_items(9, NINE)
        # Told as a change of the description, or by the sheet taking the keyboard with it: a change still
        # waiting when the focus comes is not sent again, as the focus reading carries it.
        told_nine = told_nine or came(lambda: any(tells_nine(event) for event in heard()[before:]),
                                      "the sheet's new description", 5)
        shot(f"tab-switched-{by_end.replace(' ', '-')}-{by_switch.split()[-1]}")
        switch(LARGE)
        checks.expect(sheet_of(LARGE_COUNT) and came(lambda: shown_cells() == at_end, "the rows left", 10)
                      and came(lambda: program.focused() == focused, "the keyboard as left", 5),
                      f"and back the same way {LARGE!r} shows at its end again, {focused} with the keyboard "
                      f"(shown {sorted(shown_cells())[-3:]}, {where()})")
    checks.expect(told_nine, f"the contact sheet says, as its description, that it now shows {NINE!r}")

    # The tab bar's keys.
    reached, _ = tab_until(program, environment, lambda *now: now == ("page tab", LARGE), key="shift+Tab")
    checks.expect(reached, f"Shift+Tab reaches the tab {LARGE!r} ({where()})")
    info = ("push button", f"Folder info {LARGE}")
    keys("Tab")
    checks.expect(came(lambda: program.focused() == info, "the keyboard on Folder info", 5), f"Tab reaches {info} ({where()})")
    keys("Right")
    came(lambda: program.focused() != info, "the keyboard to move", 2)
    checks.expect(program.focused() == info and selected(LARGE) and program.labels_with(f"of {LARGE_COUNT} ("),
                  f"Right on {info[1]!r} leaves the keyboard there and {LARGE!r} shown and selected ({where()})")
    for key in ("space", "Return", "Escape"):
        reached, _ = tab_until(program, environment, lambda *now: now == ("page tab", LARGE), key="shift+Tab", limit=30)
        keys(key)
        checks.expect(reached and came(lambda: on_sheet(large), "the keyboard on the sheet", 5) and selected(LARGE),
                      f"{key} on the tab {LARGE!r} gives the keyboard to its contact sheet ({where()})")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


def tells_nine(event):
    told = (event["type"] == "object:property-change:accessible-description"
            or (event["type"] == "object:state-changed:focused" and event["detail1"] == 1))
    return told and event.get("name") == "Contact sheet" and event.get("description") == NINE


if __name__ == "__main__":
    sys.exit(main())
