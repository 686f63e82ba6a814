#!/usr/bin/python3
"""The contact sheet, the menu bar, the drop-downs and the tiles' menus of the real program reached by
keys and over AT-SPI, with no pointer.

Usage: keyboard_reach_through_atspi.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program restores a folder of three FFmpeg-made photos on a virtual display without a window
manager; nothing is clicked.
- The contact sheet: Tab from it goes round the window's controls and comes back to it (the grid list
  "Contact sheet" has the keyboard again), and then Right moves its cursor (one photo selected) and
  Ctrl+A selects all three.
- The menu bar: a Press on the title View puts the keyboard on "Show All", which reports itself checked
  before any choice; Down and Return choose "Show Selected", which then reports itself checked and
  "Show All" not. F10 puts the keyboard on File's first entry "Ingest…", Up round to its last "Quit" and
  Down back, Right on Edit's "Select All", Left back on File and on round to View, heard on nothing but
  entries on the way, where Return chooses "Show All"; Escape closes the menu and the keys go back to
  the contact sheet; Alt on its own opens File and closes it again; F10, Right, Down, Return runs Edit's
  "Deselect All" and gives the keys back to the contact sheet, as does a second Press on File's title.
- The sort drop-down: Tab reaches it; Space opens its list on the current choice, Down and Return take
  the next one; Alt+Down opens it and Escape closes it without a change; Down on the closed field takes
  the next choice; Press on it opens the list and Press on the entry "Capture time" chooses that.
- The rating filter: Space opens it, Down, Down, Space switches "No rating", the list stays open and
  Escape closes it; the filter's caption then tells a filter.
- The Ingest window (Ctrl+I): the "Choose folder…" tile opens its menu with the Menu key and with
  Shift+F10, its first entry under the keyboard.
With --shots the focused grid, the open menu and the open drop-down are photographed. Every process it
starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "browser"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import PHOTOS, make_photos, require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, focus_events, photograph,  # noqa: E402
                             press_keys, program_options, run_in_fake_home, start_program, wait_for, write_config)

DISPLAYS = range(440, 450)
GRID = ("table", "Contact sheet")


def write_home(home, dark):
    shoot = os.path.join(home, "shoot")
    make_photos(shoot)
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light", "startup": "RestoreSession"},
                               "session": {"folders": [shoot], "active": shoot}})


def main():
    options = program_options()
    require_program_facilities()
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-reach", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


class Run:
    def __init__(self, pyatspi, environment, program, checks, options):
        self.pyatspi = pyatspi
        self.environment = environment
        self.program = program
        self.checks = checks
        self.options = options

    def keys(self, *keys):
        press_keys(self.environment, *keys)

    def focus_comes(self, role, name, seconds=10):
        return came(lambda: self.program.focused() == (role, name), f"the keyboard on {role} {name!r}", seconds)

    def on_grid(self):
        """Whether the contact sheet has the keyboard: the list, or the cell of its cursor."""
        now = self.program.focused()
        return now == GRID or (now is not None and now[0] == "list item" and now[1] in PHOTOS)

    def where(self):
        """Where the keyboard is and the last focus changes the screen reader heard, for a check's message."""
        return f"the keyboard on {self.program.focused()}, heard last {focus_events()[-3:]}"

    def grid_comes(self, seconds=10):
        return came(self.on_grid, "the keyboard on the contact sheet", seconds)

    def tab_to(self, role, name, limit=40):
        """Tab until (role, name) has the keyboard; whether it came."""
        return self.tab_until(lambda: self.program.focused() == (role, name), limit)

    def tab_until(self, arrived, limit=40):
        for _ in range(limit):
            if arrived():
                return True
            self.keys("Tab")
            came(lambda: self.program.focused() is not None, "the focus", seconds=2)
        return arrived()

    def checked(self, name):
        shown = self.program.showing("menu item", name)
        return bool(shown) and self.program.has_state(shown[0], self.pyatspi.STATE_CHECKED)

    def open_view(self):
        """Press on the menu title View; whether its first entry then has the keyboard."""
        views = self.program.showing("menu item", "View")
        if views:
            self.program.act(views[0], "Press")
        return self.focus_comes("menu item", "Show All")

    def view_choice(self):
        """The View entries that report themselves checked, read in the menu opened for it and closed again."""
        if not self.open_view():
            return None
        chosen = [name for name in ("Show All", "Show Selected", "Show Unselected") if self.checked(name)]
        self.keys("Escape")
        came(lambda: not self.program.showing("menu item", "Show All"), "View closed", seconds=5)
        return chosen

    def shot(self, what):
        if self.options.shots:
            photograph(self.environment, os.path.join(self.options.shots, f"{what}-{self.options.scheme}.png"))

    def selected(self, count):
        return came(lambda: self.program.labels_with(f"Selected: {count} of 3"), f"{count} selected", seconds=10)


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    running = start_program(processes, program_environment, [options.program])
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.labels_with("Selected: 0 of 3"), "the restored folder's three photos")
    run = Run(pyatspi, environment, program, checks, options)

    the_grid(run)
    the_menu_bar(run)
    the_sort_dropdown(run)
    the_rating_filter(run)
    the_tiles_menus(run)
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


def the_grid(run):
    checks, program = run.checks, run.program
    checks.expect(run.grid_comes(), "the contact sheet has the keyboard once its folder opens")
    run.keys("Tab")
    checks.expect(came(lambda: program.focused() is not None and not run.on_grid(), "the focus moved on", seconds=5),
                  "Tab moves the keyboard out of the contact sheet")
    checks.expect(run.tab_until(run.on_grid), "Tab comes back round to the contact sheet")
    run.keys("Right")
    checks.expect(run.selected(1), "back in the contact sheet, Right moves its cursor onto a photo")
    run.shot("focused-grid")
    run.keys("ctrl+a")
    checks.expect(run.selected(3), "and Ctrl+A selects all three")


def the_menu_bar(run):
    checks, program = run.checks, run.program
    checks.expect(run.open_view(), 'a Press on View puts the keyboard on "Show All"')
    checks.expect(run.checked("Show All") and not run.checked("Show Selected"),
                  '"Show All" reports itself checked from the start, "Show Selected" not')
    run.shot("open-menu")
    run.keys("Down", "Return")
    checks.expect(run.grid_comes(), "a choice closes the menu and gives the keyboard back to the contact sheet")
    chosen = run.view_choice()
    checks.expect(chosen == ["Show Selected"], f'Down and Return chose "Show Selected", the one checked now ({chosen})')

    run.keys("F10")
    checks.expect(run.focus_comes("menu item", "Ingest…"), 'F10 opens File with the keyboard on "Ingest…"')
    since = len(focus_events())
    run.keys("Up")
    checks.expect(run.focus_comes("menu item", "Quit"), f'Up on "Ingest…" goes round to "Quit" ({run.where()})')
    run.keys("Down")
    checks.expect(run.focus_comes("menu item", "Ingest…"), 'and Down on "Quit" round to "Ingest…"')
    run.keys("Right")
    checks.expect(run.focus_comes("menu item", "Select All"), 'Right moves on to Edit, on "Select All"')
    run.keys("Left")
    checks.expect(run.focus_comes("menu item", "Ingest…"), "Left goes back to File")
    run.keys("Left", "Left", "Left", "Left")
    checks.expect(run.focus_comes("menu item", "Show All"), "Left from File goes round to View")
    between = [heard for heard in focus_events()[since:] if heard[0] != "menu item"]
    checks.expect(not between, f"the keyboard passes from entry to entry, heard nowhere else between ({between})")
    run.keys("Return")
    run.grid_comes()
    chosen = run.view_choice()
    checks.expect(chosen == ["Show All"], f'Return there chose "Show All" again ({chosen})')
    run.keys("F10")
    run.focus_comes("menu item", "Ingest…")
    run.keys("Escape")
    checks.expect(came(lambda: not program.showing("menu item", "Open Folder…"), "File closed", seconds=5),
                  "Escape closes the menu")
    checks.expect(run.grid_comes(), "and the keyboard is back on the contact sheet")
    run.keys("alt")
    checks.expect(run.focus_comes("menu item", "Ingest…"), "Alt on its own opens File too")
    run.keys("alt")
    checks.expect(came(lambda: not program.showing("menu item", "Open Folder…"), "File closed", seconds=5),
                  "and Alt again closes it")
    run.keys("F10", "Right", "Down", "Return")
    checks.expect(run.selected(0), 'F10, Right, Down and Return run Edit\'s "Deselect All"')
    checks.expect(run.grid_comes(), f"and the menu gives the keyboard back to the contact sheet ({run.where()})")
    # A second Press on an open menu's title closes it: the keyboard goes back, not to the title.
    title = program.showing("menu item", "File")
    if title:
        program.act(title[0], "Press")
        run.focus_comes("menu item", "Ingest…")
        program.act(title[0], "Press")
    checks.expect(came(lambda: not program.showing("menu item", "Open Folder…"), "File closed", seconds=5)
                  and run.grid_comes(), f"a second Press on File closes it, the keyboard back on the contact sheet "
                                        f"({run.where()})")


def the_sort_dropdown(run):
    checks, program = run.checks, run.program
    sort = ("combo box", "Sort by")

    def shows(choice):
        return came(lambda: program.focused_choice() == ("Sort by", choice), f"the keyboard on {choice!r}", seconds=10)

    checks.expect(run.tab_to(*sort), f"Tab reaches the sort drop-down, named by its purpose ({run.where()})")
    checks.expect(shows("Capture time"), f"it shows its choice as its value ({program.focused_choice()})")
    run.keys("space")
    checks.expect(run.focus_comes("list item", "Capture time"), "Space opens its list on the current choice")
    run.shot("open-dropdown")
    run.keys("Down", "Return")
    checks.expect(shows("Filename"), "Down and Return take the next choice, Filename")
    run.keys("alt+Down")
    checks.expect(run.focus_comes("list item", "Filename"), "Alt+Down opens the list")
    run.keys("Down", "Escape")
    checks.expect(shows("Filename"), "Escape closes it without a change")
    run.keys("Down")
    checks.expect(shows("File size"), "Down on the closed drop-down takes the next choice")
    combo = program.showing(*sort)
    if combo:
        program.act(combo[0], "Press")
    checks.expect(came(lambda: program.showing("list item", "Capture time"), "the open list", seconds=5),
                  "Press on the drop-down opens its list")
    if program.showing("list item", "Capture time"):
        program.act(program.showing("list item", "Capture time")[0], "Press")
    checks.expect(came(lambda: program.choice("Sort by") == "Capture time" and
                       not program.showing("list item", "Capture time"), "Capture time chosen", seconds=5),
                  'Press on the entry "Capture time" chooses it and closes the list')


def the_rating_filter(run):
    checks, program = run.checks, run.program
    checks.expect(run.tab_to("combo box", "Filter by rating"), f"Tab reaches the rating filter ({run.where()})")
    run.keys("space")
    checks.expect(run.focus_comes("check box", "Any"), 'Space opens the rating filter on "Any"')
    run.keys("Down", "Down", "space")
    checks.expect(came(lambda: program.showing("check box", "1 ★"), "the list still open", seconds=5) and
                  run.focus_comes("check box", "1 ★"),
                  'Down, Down, Space switches "1 ★" and the list stays open with the keyboard on it')
    run.keys("Escape")
    checks.expect(came(lambda: not program.showing("check box", "Any"), "the list closed", seconds=5),
                  "Escape closes the filter's list")
    checks.expect(came(lambda: (program.focused_choice() or ("", ""))[0] == "Filter by rating" and
                       program.focused_choice()[1] not in (None, "Rating"), "a new caption", seconds=5),
                  f"the filter's caption, its value, tells the filter now ({program.focused_choice()})")


def the_tiles_menus(run):
    checks, program = run.checks, run.program
    run.keys("ctrl+i")
    if not came(lambda: program.showing("push button", "Choose folder…"), "the Ingest window"):
        checks.expect(False, "Ctrl+I brings up the Ingest window")
        return
    checks.expect(run.tab_to("push button", "Choose folder…"), 'Tab reaches the "Choose folder…" tile')
    for key in ("Menu", "shift+F10"):
        run.keys(key)
        checks.expect(came(lambda: (program.focused() or ("", ""))[1] == "Choose source folder…", "the menu's first entry",
                           seconds=10),
                      f'{key} on the tile opens its menu with the keyboard on its first entry')
        run.keys("Escape")
        came(lambda: not program.showing("menu item", "Choose source folder…"), "the menu closed", seconds=5)
        run.focus_comes("push button", "Choose folder…")


if __name__ == "__main__":
    sys.exit(main())
