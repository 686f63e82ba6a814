#!/usr/bin/python3
"""Folder tabs switched in the real program, each sheet read back over AT-SPI with a listener on the bus.

Usage: tabs_keep_their_place.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program restores two folders, "fifty" (fifty copies of an FFmpeg-made photo, the active one) and
"nine" (nine), on a virtual display without a window manager. Checked on the bus:
- Down to the last cell of "fifty", then Ctrl+PageDown: the cells of "nine" show, the focused one among
  them, and Ctrl+PageUp shows "fifty" with its last cell again; the same after scrolling "fifty" with the
  mouse wheel: each tab shows its own rows at its own place, and the sheet's description names the folder
  it shows. The sheet's list tells as many items as its folder has cells (50, then 9), though only
  the cells in view are made: a screen reader counts a list's items to announce it.
- On the tab bar: Right on "Folder info fifty" leaves the keyboard there and "fifty" shown and selected;
  Space, Return and Escape on the tab give the keyboard to its contact sheet.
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
FIFTY, NINE = "fifty", "nine"


def photo_names(count):
    return [f"IMG_{n:04}.JPG" for n in range(1, count + 1)]


def write_home(home, dark):
    first = os.path.join(home, "first.jpg")
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=teal:s=320x240",
                    "-frames:v", "1", first], check=True)
    for folder, count in ((FIFTY, 50), (NINE, 9)):
        os.makedirs(os.path.join(home, folder))
        for name in photo_names(count):
            shutil.copyfile(first, os.path.join(home, folder, name))
    os.remove(first)
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light", "startup": "RestoreSession",
                                               "on_mount": "Nothing"},
                               "session": {"folders": [os.path.join(home, FIFTY), os.path.join(home, NINE)],
                                           "active": os.path.join(home, FIFTY)}})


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
    came(lambda: program.labels_with("Selected: 0 of 50"), "the restored folder's fifty photos", 30)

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
        return on_cell(names) or program.focused() == ("list", "Contact sheet")

    def sheet_of(count):
        return came(lambda: program.labels_with(f"of {count} ("), f"the sheet of {count}", 10)

    def told_items():
        """The list items the contact sheet tells on the bus, as a screen reader counts them."""
        grid = program.showing("list", "Contact sheet")
        return sum(1 for child in grid[0] if child is not None and child.getRole() == pyatspi.ROLE_LIST_ITEM) \
            if grid else None

    def tells_items(count, what):
        checks.expect(came(lambda: told_items() == count, f"{count} items told", 10),
                      f"the contact sheet of {what} tells {count} list items ({told_items()})")

    def shows(names, what):
        return came(lambda: shown_cells() and shown_cells() <= set(names) and on_sheet(names), what, 10)

    def selected(name):
        tabs = program.showing("page tab", name)
        return bool(tabs) and program.has_state(tabs[0], pyatspi.STATE_SELECTED)

    def shot(name):
        if options.shots:
            photograph(environment, os.path.join(options.shots, f"{name}-{options.scheme}.png"))

    # Keys: down to the last cell of fifty, across to nine and back.
    checks.expect(came(lambda: on_cell(photo_names(50)) or program.focused() == ("list", "Contact sheet"),
                       "the contact sheet with the keyboard"), f"the contact sheet has the keyboard ({where()})")
    keys("Right")
    keys(*["Down"] * 12)
    checks.expect(came(lambda: on_cell(photo_names(50)[-8:]), "the keyboard on a cell of the last row"),
                  f"Down reaches the last row of {FIFTY!r} ({where()})")
    last = program.focused()[1]
    tells_items(50, FIFTY)
    before = len(heard())
    keys("ctrl+Next")
    checks.expect(sheet_of(9) and shows(photo_names(9), f"the cells of {NINE!r}"),
                  f"Ctrl+PageDown shows the cells of {NINE!r}, the focused one among them "
                  f"(shown {sorted(shown_cells())}, {where()})")
    # Told as a change of the description, or by the sheet taking the keyboard with it: a change still
    # waiting when the focus comes is not sent again, as the focus reading carries it.
    def tells_nine(event):
        told = (event["type"] == "object:property-change:accessible-description"
                or (event["type"] == "object:state-changed:focused" and event["detail1"] == 1))
        return told and event.get("name") == "Contact sheet" and event.get("description") == NINE

    checks.expect(came(lambda: any(tells_nine(event) for event in heard()[before:]), "the sheet's new description", 5),
                  f"the contact sheet says, as its description, that it now shows {NINE!r}")
    tells_items(9, NINE)
    shot("tab-switched-by-keys")
    keys("ctrl+Prior")
    checks.expect(sheet_of(50) and came(lambda: program.focused() == ("list item", last) and last in shown_cells(),
                                        f"{last} shown with the keyboard", 10),
                  f"Ctrl+PageUp shows {FIFTY!r} at its last row again, {last} with the keyboard ({where()})")

    # The mouse wheel: fifty scrolled to its top, across and back.
    grid = program.showing("list", "Contact sheet")
    checks.expect(bool(grid), "the contact sheet shows")
    if grid:
        x, y = program.centre_on_screen(grid[0])
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=environment, check=True)
        subprocess.run(["xdotool", "click", "--repeat", "30", "--delay", "20", "4"], env=environment, check=True)
        checks.expect(came(lambda: photo_names(50)[0] in shown_cells(), "the top of the sheet", 10),
                      f"the wheel scrolls {FIFTY!r} to its top (shown {sorted(shown_cells())})")
        scrolled_to = shown_cells()
        keys("ctrl+Next")
        checks.expect(sheet_of(9) and came(lambda: shown_cells() and shown_cells() <= set(photo_names(9)),
                                           f"the cells of {NINE!r}", 10),
                      f"after the wheel, Ctrl+PageDown shows the cells of {NINE!r} (shown {sorted(shown_cells())})")
        keys("ctrl+Prior")
        checks.expect(sheet_of(50) and came(lambda: shown_cells() == scrolled_to, "the rows scrolled to", 10),
                      f"and Ctrl+PageUp shows {FIFTY!r} where the wheel left it (shown {sorted(shown_cells())})")
        shot("tab-back-after-the-wheel")

    # The tab bar's keys.
    reached, _ = tab_until(program, environment, lambda *now: now == ("page tab", FIFTY), key="shift+Tab")
    checks.expect(reached, f"Shift+Tab reaches the tab {FIFTY!r} ({where()})")
    info = ("push button", f"Folder info {FIFTY}")
    keys("Tab")
    checks.expect(came(lambda: program.focused() == info, "the keyboard on Folder info", 5), f"Tab reaches {info} ({where()})")
    keys("Right")
    came(lambda: program.focused() != info, "the keyboard to move", 2)
    checks.expect(program.focused() == info and selected(FIFTY) and program.labels_with("of 50 ("),
                  f"Right on {info[1]!r} leaves the keyboard there and {FIFTY!r} shown and selected ({where()})")
    for key in ("space", "Return", "Escape"):
        reached, _ = tab_until(program, environment, lambda *now: now == ("page tab", FIFTY), key="shift+Tab", limit=30)
        keys(key)
        checks.expect(reached and came(lambda: on_sheet(photo_names(50)), "the keyboard on the sheet", 5)
                      and selected(FIFTY),
                      f"{key} on the tab {FIFTY!r} gives the keyboard to its contact sheet ({where()})")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
