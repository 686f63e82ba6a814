#!/usr/bin/python3
"""Preferences › General › Export… with a file name typed into the save dialog, in the real program.

Usage: export_through_atspi.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program starts in a fake home, its working folder, where the save dialog opens. Ctrl+, opens
Preferences; "Export…" must open the save dialog; a click into its file-name field, the name typed over
the suggested one and "Save" must write that file, a settings file of the program; a name typed without
an extension must get ".json". With --shots the dialog with the typed name is photographed (to be looked
at). Every process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a
facility is missing.
"""
import json
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, click, photograph, press_keys,  # noqa: E402
                             program_options, require_desktop_facilities, run_in_fake_home, skip, start_program,
                             type_text, wait_for, write_config)

DISPLAYS = range(370, 380)


def main():
    options = program_options()
    require_desktop_facilities()
    for program in ("xdotool", "import"):
        if not shutil.which(program):
            skip(f"{program} is not installed")
    dark = options.scheme == "dark"
    settings = {"preferences": {"appearance": "Dark" if dark else "Light"}}
    return run_in_fake_home("reelwarden-export", DISPLAYS, lambda home: write_config(home, settings),
                            lambda *session: drive(*session, options))


def is_settings_file(path):
    try:
        with open(path) as file:
            return "preferences" in json.load(file)
    except (OSError, ValueError):
        return False


def export_as(program, environment, typed, shot=None):
    """Presses "Export…", types `typed` over the suggested name and presses "Save"."""
    program.act(wait_for(lambda: program.showing("push button", "Export\u2026"), "the Export… button")[0], "Press")
    save = wait_for(lambda: program.showing("push button", "Save"), "the save dialog")[0]
    field = wait_for(lambda: [n for n in program.showing("text") if n.queryText().getText(0, -1).endswith(".json")],
                     "the dialog's file-name field")[0]
    click(environment, program.centre_on_screen(field))
    press_keys(environment, "ctrl+a")
    type_text(environment, typed)
    if shot:
        time.sleep(0.3)
        photograph(environment, shot)
    click(environment, program.centre_on_screen(save))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    start_program(processes, program_environment, [options.program], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    browser_window = wait_for(lambda: program.showing("frame"), "the main window")[0]
    click(environment, program.centre_on_screen(browser_window))
    press_keys(environment, "ctrl+comma")
    wait_for(lambda: program.showing("frame", "General"), "Preferences on its General page")

    shot = os.path.join(options.shots, f"export-typed-name-{options.scheme}.png") if options.shots else None
    for typed, written in (("export2.json", "export2.json"), ("export3", "export3.json")):
        path = os.path.join(home, written)
        export_as(program, environment, typed, shot)
        shot = None
        checks.expect(came(lambda: os.path.exists(path), f"{written} written") and is_settings_file(path),
                      f"typing {typed!r} and Save exports the settings to {written}")
    checks.expect(not os.path.exists(os.path.join(home, "Reelwarden settings.json")),
                  "nothing goes to the suggested name")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
