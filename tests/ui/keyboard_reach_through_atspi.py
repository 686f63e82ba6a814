#!/usr/bin/python3
"""One run of the real program over AT-SPI that walks the keyboard's reach through its windows.

Usage: keyboard_reach_through_atspi.py <reelwarden program>

The program opens a folder of three FFmpeg-made photos with --open, with an account and two uploads left
from the last run. For each part in turn (the main window with the folder, the Ingest window, the loupe on
each of its three side tabs, the cloud-backup bar,
every page of Preferences, the About and Licences windows, the folder dialog) Tab is pressed until the
focus comes round again, and every control the part shows that takes a press, a toggle or a value (or
edits text) must have been reached, and must have a name. So too inside what opens: each menu of the
menu bar (F10, then Right from menu to menu), the list of every drop-down of the main window, the Ingest
window and the Preferences pages (Space), and the menu of the Ingest window's "Choose folder…" tile (the
Menu key), each walked with Down. The transfer window is swept in the keyboard-only session, where a
card's ingest brings it up. Every process it starts is stopped again, also
when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "browser"))
from browser_program import FIRST_CELL, PHOTOS, make_photos, require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, click, press_keys, program_options,  # noqa: E402
                             run_in_fake_home, start_program, tab_until, wait_for)
from panels_by_keyboard import write_home as write_uploads_home  # noqa: E402
from tab_sweep import sweep, sweep_drop_downs, sweep_menu_bar, sweep_open_list  # noqa: E402

DISPLAYS = range(480, 490)
PAGES = ["General", "Templates", "Transfers", "Cloud", "Metadata", "Contact sheet", "Files & cache", "Color Profiles"]
PAGE_TITLES = {"Files & cache": "Files and cache"}


def write_home(home):
    make_photos(os.path.join(home, "shoot"))
    return write_uploads_home(home, dark=False)


def main():
    options = program_options()
    require_program_facilities()
    return run_in_fake_home("reelwarden-reach", DISPLAYS, write_home, lambda *session: drive(*session, options))


def close_window(environment, title):
    """Asks the window titled `title` to close, as a window manager does."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=environment,
                           capture_output=True, text=True).stdout.split()
    for window in found:
        subprocess.run([sys.executable, os.path.join(HERE, "..", "support", "close_window.py"), window],
                       env=environment, capture_output=True)


def frame(program, title):
    return wait_for(lambda: program.showing("frame", title), f"the window {title!r}")[0]


def press(program, role, name):
    program.act(wait_for(lambda: program.showing(role, name), f"{role} {name!r}")[0], "Press")


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    start_program(processes, program_environment, [options.program, "--open", os.path.join(home, "shoot")], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.labels_with("Selected: 0 of 3"), "the folder's three photos")
    time.sleep(1.0)

    # The main window with the folder, and the Ingest window.
    main = frame(program, "Reelwarden")
    sweep(program, environment, checks, main, "the main window with a folder")
    sweep_menu_bar(program, environment, checks, main)
    sweep_drop_downs(program, environment, checks, main, "the main window")
    press(program, "menu item", "File")
    press(program, "menu item", "Ingest…")
    wait_for(lambda: program.active("Ingest"), "the Ingest window with the keyboard")
    ingest = frame(program, "Ingest")
    sweep(program, environment, checks, ingest, "the Ingest window")
    sweep_drop_downs(program, environment, checks, ingest, "the Ingest window")
    # A tile's context menu, opened by the Menu key.
    if tab_until(program, environment, lambda role, name: (role, name) == ("push button", "Choose folder…"))[0]:
        press_keys(environment, "Menu")
        checks.expect(came(lambda: (program.focused() or ("",))[0] == "menu item", "the tile's menu", seconds=5),
                      '"Choose folder…" opens its menu by the Menu key')
        sweep_open_list(program, environment, checks, ingest, 'the menu of "Choose folder…"')
        press_keys(environment, "Escape")
    else:
        checks.expect(False, 'Tab reaches "Choose folder…"')
    close_window(environment, "Ingest")
    came(lambda: program.active("Reelwarden"), "the main window back")

    # The loupe, on each side tab.
    click(environment, FIRST_CELL)
    wait_for(lambda: program.labels_with("Selected: 1 of 3"), "the first photo selected")
    press_keys(environment, "Return")
    wait_for(lambda: program.active(PHOTOS[0]), "the loupe with the keyboard")
    for tab in ("Info", "Metadata", "View"):
        press(program, "page tab", tab)
        came(lambda: program.has_state(program.showing("page tab", tab)[0], pyatspi.STATE_SELECTED), f"{tab} chosen")
        time.sleep(0.3)
        sweep(program, environment, checks, frame(program, PHOTOS[0]), f"the loupe on its {tab} tab")
    press_keys(environment, "Escape")
    came(lambda: program.active("Reelwarden"), "the main window back")

    # The cloud-backup bar.
    chip = wait_for(lambda: [n for n in program.showing("push button") if n.name.startswith("Resume cloud backup")],
                    "the chip offering to resume the uploads")[0]
    program.act(chip, "Press")
    bar = wait_for(lambda: program.showing("panel", "Cloud backup"), "the cloud-backup bar")[0]
    press(program, "push button", "Close")
    program.act(chip, "Press")
    bar = wait_for(lambda: program.showing("panel", "Cloud backup"), "the cloud-backup bar")[0]
    sweep(program, environment, checks, bar, "the cloud-backup bar")

    # The folder dialog.
    press_keys(environment, "ctrl+o")
    dialog = wait_for(lambda: program.showing("dialog", "Open folder"), "the folder dialog")[0]
    sweep(program, environment, checks, dialog, "the folder dialog")
    press(program, "push button", "Cancel")
    wait_for(lambda: not program.showing("dialog", "Open folder"), "the folder dialog closed")

    # Preferences, page by page.
    press(program, "menu item", "Tools")
    press(program, "menu item", "Options…")
    wait_for(lambda: program.active("General"), "Preferences with the keyboard")
    for page in PAGES:
        title = PAGE_TITLES.get(page, page)
        press(program, "page tab", page)
        window = frame(program, title)
        time.sleep(0.3)
        sweep(program, environment, checks, window, f"Preferences' {page} page")
        sweep_drop_downs(program, environment, checks, window, f"Preferences' {page} page")

    # About and Licences.
    press(program, "menu item", "Help")
    press(program, "menu item", "About Reelwarden")
    wait_for(lambda: program.active("About Reelwarden"), "the About window with the keyboard")
    sweep(program, environment, checks, frame(program, "About Reelwarden"), "the About window")
    licences = wait_for(lambda: [n for n in program.showing("push button") if n.name.startswith("Licences")],
                        "the About window's Licences button")[0]
    program.act(licences, "Press")
    wait_for(lambda: program.active("Licences"), "the Licences window with the keyboard")
    sweep(program, environment, checks, frame(program, "Licences"), "the Licences window")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
