#!/usr/bin/python3
"""Text fields read as text fields by the screen reader Orca, in the real program's account editor.

Usage: fields_spoken.py <reelwarden program>

Preferences › Cloud › Add… opens the account editor with the keyboard on "Address"; with Orca listening,
Tab and Shift+Tab go from field to field, and after each what Orca would speak (its debug log) is read
back: each field is spoken as a text field with its name, an empty one with its placeholder ("Bucket
name"), one with text with that text and never its placeholder. Every process it starts, Orca among them,
is stopped again, also when a check fails. Exits 77 (skipped) where Orca or another facility is missing.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, press_keys, program_options,  # noqa: E402
                             require_desktop_facilities, require_programs, run_in_fake_home, start_program,
                             tab_until, type_text, visible_windows, wait_for, write_config)
from orca_speech import Orca, require_orca  # noqa: E402

DISPLAYS = range(580, 590)


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    orca = Orca(processes, environment, home)
    running = start_program(processes, program_environment, [options.program])
    # A busy machine (with Orca listening) may take a while to bring the program up.
    wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.showing("frame", "Reelwarden"), "the main window", seconds=30)
    press_keys(environment, "ctrl+comma")
    wait_for(lambda: program.showing("page tab", "Cloud"), "Preferences")
    for role, name, key in (("page tab", "Cloud", "space"), ("push button", "Add…", "Return")):
        reached, passed = tab_until(program, environment, lambda *now, wanted=(role, name): now == wanted, limit=60)
        if not reached:
            checks.expect(False, f"Tab reaches {role} {name!r} ({passed})")
            return checks.exit_code()
        press_keys(environment, key)
    wait_for(lambda: program.showing("text", "Bucket"), "the account editor")
    checks.expect(came(lambda: program.focused() == ("text", "Address"), "the keyboard on Address"),
                  f"the account editor opens with the keyboard on Address ({program.focused()})")

    # The empty Bucket, typed into; the empty Path; back to Bucket, which holds text now.
    for key, field, wanted, unwanted, typed in (("Tab", "Bucket", "Bucket name.", None, "dailies"),
                                                ("Tab", "Path", "Optional path.", None, None),
                                                ("shift+Tab", "Bucket", "dailies.", "Bucket name.", None)):
        mark = orca.mark()
        press_keys(environment, key)
        checks.expect(orca.heard(mark, f"{field} text."),
                      f'{key} to {field} is spoken as the text field "{field} text" (Orca said {orca.since(mark)})')
        checks.expect(orca.heard(mark, wanted, seconds=3), f'... with "{wanted}" ({orca.since(mark)})')
        if unwanted:
            checks.expect(unwanted not in orca.since(mark), f'... and not its placeholder "{unwanted}"')
        if typed:
            type_text(environment, typed)
    return checks.exit_code()


def main():
    options = program_options()
    require_desktop_facilities()
    require_programs("xdotool")
    require_orca()
    return run_in_fake_home("reelwarden-fields-spoken", DISPLAYS,
                            lambda home: write_config(home, {"preferences": {"on_mount": "Nothing"}}),
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
