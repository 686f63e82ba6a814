#!/usr/bin/python3
"""The loupe opened from the grid, stepped through, put away and opened again on its side tabs, in the
real program; its histogram's choice survives a restart.

Usage: loupe_through_atspi.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program opens a folder of three FFmpeg-made photos with --open. A click on the first cell and
Return must bring up the loupe window on that photo (its information line ends "· 1 of 3"); Right
must show the second photo ("· 2 of 3"); Escape must put the loupe window away and leave the main window up.
With the loupe's "View" tab chosen, the cell's "Loupe" button must open it again on "View" and the
cell's "Info" button on "Info". "RGB" chosen in the histogram's switch must be chosen again after the
program was closed and started anew. With --shots the loupe is photographed (to be looked at) in the
scheme asked for (light by default). Every process it starts is stopped again, also when a check fails.
Exits 77 (skipped) when a facility is missing.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import FIRST_CELL, PHOTOS, make_photos, require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, click, photograph, press_keys,  # noqa: E402
                             program_options, quit_program, run_in_fake_home, skip, start_program, visible_windows,
                             wait_for, write_config)

DISPLAYS = range(340, 350)


def write_home(home, dark):
    make_photos(os.path.join(home, "shoot"))
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light"}})


def main():
    options = program_options()
    require_program_facilities()
    try:
        import Xlib  # noqa: F401  (closing the program's windows needs it)
    except ImportError:
        skip("python3-xlib is not installed")

    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-loupe", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


class Loupe:
    """The program's main window and loupe, as a person uses them."""

    def __init__(self, pyatspi, processes, environment, program_environment, options, folder):
        self.pyatspi, self.environment = pyatspi, environment
        self.running = start_program(processes, program_environment, [options.program, "--open", folder])
        self.program = AccessibleApplication(pyatspi, "Reelwarden")
        wait_for(lambda: self.program.labels_with("Selected: 0 of 3"), "the folder's three photos")
        time.sleep(1.0)  # the cells draw their pictures
        self.windows_alone = len(visible_windows(environment, self.running.pid))

    def says(self, text, what):
        return came(lambda: self.program.labels_with(text), what)

    def is_up(self):
        return len(visible_windows(self.environment, self.running.pid)) == self.windows_alone + 1

    def opened(self):
        """Waits for the loupe window to come up; its texts stay in the tree while it is away."""
        return came(self.is_up, "the loupe window up")

    def open_on_first_photo(self):
        click(self.environment, FIRST_CELL)
        press_keys(self.environment, "Return")
        return self.opened()

    def put_away(self):
        press_keys(self.environment, "Escape")
        return came(lambda: len(visible_windows(self.environment, self.running.pid)) == self.windows_alone,
                    "the loupe put away")

    def tab(self, name):
        """The side panel's tab, or the histogram switch's segment, of that name."""
        return wait_for(lambda: self.program.all_of("page tab", name), f"the {name!r} tab")[0]

    def chosen_tab(self):
        selected = [n for n in self.program.all_of("page tab") if n.name in ("Info", "Metadata", "View")
                    and self.program.has_state(n, self.pyatspi.STATE_SELECTED)]
        return selected[0].name if len(selected) == 1 else None

    def choose(self, name):
        self.program.act(self.tab(name), "Press")
        return came(lambda: self.program.has_state(self.tab(name), self.pyatspi.STATE_SELECTED), f"{name!r} chosen")

    def press_cell_button(self, name):
        """Points at the first cell, whose buttons show while the pointer is over it, and clicks one. The
        pointer leaves the main window first: coming back onto the cell is what shows its buttons (a
        pointer left there while the loupe was up gives no hover)."""
        for x, y in ((0, 0), FIRST_CELL):
            subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=self.environment, check=True)
        button = wait_for(lambda: self.program.showing("push button", name), f"the cell's {name!r} button")[0]
        click(self.environment, self.program.centre_on_screen(button))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    shoot = os.path.join(home, "shoot")
    loupe = Loupe(pyatspi, processes, environment, program_environment, options, shoot)
    click(environment, FIRST_CELL)
    wait_for(lambda: loupe.program.labels_with("Selected: 1 of 3"), "the first photo selected")

    press_keys(environment, "Return")
    checks.expect(loupe.says("· 1 of 3", "the loupe on the first photo"),
                  'Return opens the loupe, its information line ending "· 1 of 3"')
    checks.expect(loupe.is_up(), "the loupe window is up beside the main window")
    checks.expect(bool(loupe.program.all_of("frame", PHOTOS[0])), f"the loupe window is titled {PHOTOS[0]}")
    press_keys(environment, "Right")
    checks.expect(loupe.says("· 2 of 3", "the loupe on the second photo"), 'Right shows "· 2 of 3"')
    if options.shots:
        time.sleep(1.0)  # the preview arrives
        photograph(environment, os.path.join(options.shots, f"loupe-second-photo-{options.scheme}.png"))
    checks.expect(loupe.put_away(), "Escape puts the loupe window away and leaves the main window")
    checks.expect(loupe.running.poll() is None, "the program goes on")

    # The side tab the user chose stays; only a cell's Info button turns the loupe to Info.
    for button, tab in (("Loupe", "View"), ("Info", "Info")):
        loupe.open_on_first_photo()
        checks.expect(loupe.choose("View"), 'the loupe\'s "View" tab can be chosen')
        loupe.put_away()
        loupe.press_cell_button(button)
        checks.expect(loupe.opened(), f'the cell\'s "{button}" button opens the loupe')
        checks.expect(loupe.chosen_tab() == tab, f'... on its "{tab}" tab (it shows {loupe.chosen_tab()!r})')
        loupe.put_away()

    # The histogram's choice is stored, and chosen again at the next start.
    loupe.open_on_first_photo()
    loupe.choose("View")
    checks.expect(loupe.choose("RGB"), 'the histogram\'s "RGB" can be chosen')
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, f"loupe-histogram-rgb-{options.scheme}.png"))
    checks.expect(quit_program(environment, loupe.running), "closing the windows ends the program")
    loupe = Loupe(pyatspi, processes, environment, program_environment, options, shoot)
    loupe.open_on_first_photo()
    loupe.choose("View")
    checks.expect(loupe.program.has_state(loupe.tab("RGB"), pyatspi.STATE_SELECTED),
                  'after a restart the histogram shows "RGB" again')
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
