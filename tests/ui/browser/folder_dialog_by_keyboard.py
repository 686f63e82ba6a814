#!/usr/bin/python3
"""The folder dialog of the real program used from the keyboard, read back over AT-SPI.

Usage: folder_dialog_by_keyboard.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The home holds "shoot/later" and "shoot/other"; Ctrl+O in the main window opens the folder dialog
"Open folder". Its entries, its Up button and, after Ctrl+L, its path field must have names. After
Ctrl+L and a typed path of a folder with subfolders, Tab must reach the folder list, where Down picks
"other"; Return on the focused "Open" must press it, opening "other". In "later", which has no
subfolders, "Open" must be enabled and take that folder. With --shots the dialog is photographed.
Every process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility
is missing.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, photograph, press_keys,  # noqa: E402
                             program_options, require_desktop_facilities, require_programs, run_in_fake_home,
                             start_program, tab_until, type_text, wait_for, write_config)
from tab_sweep import controls_under, unnamed  # noqa: E402

DISPLAYS = range(470, 480)
DIALOG = ("dialog", "Open folder")


def write_home(home, dark):
    for folder in ("later", "other"):
        os.makedirs(os.path.join(home, "shoot", folder))
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light"}})


def main():
    options = program_options()
    require_desktop_facilities()
    require_programs("xdotool", "import")
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-folder-keys", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


def under_dialog(program, role, name=None):
    """The objects of `role` (and `name`) the open folder dialog shows."""
    dialogs = program.showing(*DIALOG)
    if not dialogs:
        return []
    found = []

    def walk(node):
        if node is None or not program.has_state(node, program.pyatspi.STATE_SHOWING):
            return
        if node.getRoleName() == role and (name is None or node.name == name):
            found.append(node)
        for index in range(node.childCount):
            walk(node.getChildAtIndex(index))

    try:
        walk(dialogs[0])
    except Exception:
        return []
    return found


def tab_to(program, environment, role, name=None):
    return tab_until(program, environment, lambda r, n: r == role and (name is None or n == name), limit=30)[0]


def open_dialog(program, environment):
    press_keys(environment, "ctrl+o")
    return came(lambda: program.showing(*DIALOG), "the folder dialog")


def go_to(program, environment, folder):
    """Ctrl+L, the folder's path typed over the field's text, and Return."""
    press_keys(environment, "ctrl+l")
    came(lambda: under_dialog(program, "text"), "the path field")
    press_keys(environment, "ctrl+a")
    type_text(environment, folder)


def folder_open(program, name):
    """Whether a folder tab titled `name` shows (with the dialog closed)."""
    return not program.showing(*DIALOG) and any(node.name == name for node in program.showing("label"))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    shoot = os.path.join(home, "shoot")
    start_program(processes, program_environment, [options.program], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.active("Reelwarden"), "the main window with the keyboard")

    # In "later", which has no subfolders, Open takes the folder shown.
    checks.expect(open_dialog(program, environment), "Ctrl+O opens the folder dialog")
    go_to(program, environment, os.path.join(shoot, "later"))
    press_keys(environment, "Return")
    opener = lambda: under_dialog(program, "push button", "Open")  # noqa: E731
    checks.expect(came(lambda: opener() and not under_dialog(program, "list item"), "the dialog in later"),
                  "Ctrl+L, a typed path and Return show that folder")
    checks.expect(bool(opener()) and program.has_state(opener()[0], pyatspi.STATE_SENSITIVE),
                  '"Open" is enabled in a folder without subfolders')
    checks.expect(tab_to(program, environment, "push button", "Open"), 'Tab reaches "Open"')
    press_keys(environment, "Return")
    checks.expect(came(lambda: not program.showing(*DIALOG), "the dialog closed"),
                  'Return on the focused "Open" presses it')
    checks.expect(came(lambda: folder_open(program, "later"), "later open"), '... opening the folder shown, "later"')

    # In "shoot", after Ctrl+L and a typed path, Tab takes the path and reaches the list.
    checks.expect(open_dialog(program, environment), "Ctrl+O opens the folder dialog again")
    go_to(program, environment, shoot)
    names = {node.name for node in under_dialog(program, "text")}
    checks.expect(names == {"Location"}, f"the path field is named ({names})")
    press_keys(environment, "Tab")
    checks.expect(came(lambda: len(under_dialog(program, "list item")) == 2, "the dialog in shoot"),
                  "Tab after a typed path shows that folder")
    checks.expect(came(lambda: (program.focused() or ("",))[0] in ("list", "list item"), "the list focused", seconds=5),
                  f"... and the keyboard is in the folder list ({program.focused()})")
    entries = sorted(node.name for node in under_dialog(program, "list item"))
    checks.expect(entries == ["later", "other"], f"the dialog's entries are named by their folders ({entries})")
    checks.expect(bool(under_dialog(program, "push button", "Up")), 'the dialog\'s Up button is named "Up"')
    nameless = unnamed(controls_under(program, program.showing(*DIALOG)[0]) or [])
    checks.expect(not nameless, f"every control of the dialog has a name (without: {nameless})")
    if options.shots:
        time.sleep(0.3)
        photograph(environment, os.path.join(options.shots, f"folder-dialog-keyboard-{options.scheme}.png"))
    press_keys(environment, "Down")
    checks.expect(tab_to(program, environment, "push button", "Open"), 'Tab reaches "Open"')
    press_keys(environment, "Return")
    checks.expect(came(lambda: folder_open(program, "other"), "other open"),
                  'Down picks "other" and Return on "Open" opens it')
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
