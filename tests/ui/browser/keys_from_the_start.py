#!/usr/bin/python3
"""The contact sheet's and the loupe's keys in the real program, with no click to give the keyboard.

Usage: keys_from_the_start.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program restores two folders of FFmpeg-made photos ("shoot" with three, "second" with one) on a
virtual display without a window manager, and nothing is clicked before the keys: Ctrl+A must select
the three photos of the open folder at once; Right and Return must open the loupe on the first photo,
where Ctrl+2 and Ctrl+3 (keys that X11 gives as control characters) must give it colour labels 2 and
3. On the Metadata tab, with the keyboard on the "Copy" button Right must show the second photo; typed
into "Description/caption", Left and Home must stay in the field and Tab must move on without typing
into it; Escape from a field must put the loupe away and give the keys back to the contact sheet
(Ctrl+D deselects all).
With the keyboard moved on by Tab to a control beside the contact sheet, choosing the other folder's
tab must hand it to that contact sheet (Ctrl+A selects its photo). Every process it starts is stopped again, also when a check
fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import PHOTOS, make_photos, require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, click, photograph, press_keys,  # noqa: E402
                             program_options, run_in_fake_home, start_program, visible_windows, wait_for,
                             write_config)

DISPLAYS = range(350, 360)


def write_home(home, dark):
    shoot, second = os.path.join(home, "shoot"), os.path.join(home, "second")
    make_photos(shoot)
    os.makedirs(second)
    shutil.copy(os.path.join(shoot, PHOTOS[0]), os.path.join(second, PHOTOS[0]))
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light", "startup": "RestoreSession"},
                               "session": {"folders": [shoot, second], "active": shoot}})


def main():
    options = program_options()
    require_program_facilities()
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-keys", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


def comes(condition, what):
    try:
        wait_for(condition, what)
        return True
    except RuntimeError:
        return False


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    running = start_program(processes, program_environment, [options.program])
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.labels_with("Selected: 0 of 3"), "the restored folder's three photos")
    windows_before = len(visible_windows(environment, running.pid))

    press_keys(environment, "ctrl+a")
    checks.expect(comes(lambda: program.labels_with("Selected: 3 of 3"), "all three selected"),
                  "the contact sheet has the keyboard once its folder opens: Ctrl+A selects all three")

    press_keys(environment, "Right", "Return")
    checks.expect(comes(lambda: program.labels_with("\u00b7 1 of 3"), "the loupe on the first photo"),
                  'Right and Return open the loupe, its information line ending "\u00b7 1 of 3"')
    for digit, name in (("2", "Yellow"), ("3", "Green")):
        press_keys(environment, f"ctrl+{digit}")
        checks.expect(comes(lambda: program.showing("push button", f"Color label {name}"), f"colour label {name}"),
                      f"Ctrl+{digit} in the loupe gives the photo colour label {digit}, heard as \"Color label {name}\"")

    program.act(wait_for(lambda: program.showing("page tab", "Metadata"), "the loupe's Metadata tab")[0], "Press")
    copy = wait_for(lambda: program.showing("push button", "Copy"), "the sidecar editor's Copy")[0]
    wait_for(lambda: copy.queryComponent().grabFocus() and program.focused() == ("push button", "Copy"),
             "the keyboard on Copy")
    press_keys(environment, "Right")
    checks.expect(comes(lambda: program.labels_with("\u00b7 2 of 3"), "the loupe on the second photo"),
                  "with a button of the loupe focused, Right shows the next photo")

    caption = wait_for(lambda: program.showing("text", "Description/caption"), "the Description/caption field")[0]
    click(environment, program.centre_on_screen(caption))
    wait_for(lambda: program.focused() == ("text", "Description/caption"), "the keyboard in the field")
    subprocess.run(["xdotool", "type", "Dusk"], env=environment, check=True)
    press_keys(environment, "Left", "Home", "Tab")
    moved_on = comes(lambda: program.focused() not in (None, ("text", "Description/caption")), "the focus moved on")
    typed = caption.queryText().getText(0, -1)
    checks.expect(moved_on and typed == "Dusk",
                  f"the field keeps Left and Home, and Tab moves the focus on without typing into it ({typed!r})")
    checks.expect(bool(program.labels_with("\u00b7 2 of 3")), "keys edited with in a field leave the loupe where it is")
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"loupe-editing-{options.scheme}.png"))

    press_keys(environment, "Escape")
    checks.expect(comes(lambda: len(visible_windows(environment, running.pid)) == windows_before, "the loupe away"),
                  "Escape from a metadata field puts the loupe away")
    press_keys(environment, "ctrl+d")
    checks.expect(comes(lambda: program.labels_with("Selected: 0 of 3"), "nothing selected"),
                  "the contact sheet has the keyboard again once the loupe is away: Ctrl+D deselects all")

    press_keys(environment, "Tab")
    wait_for(lambda: program.focused() is not None, "the keyboard on a control beside the contact sheet")
    click(environment, program.centre_on_screen(program.showing("label", "second")[0]))
    wait_for(lambda: program.labels_with("Selected: 0 of 1"), "the second folder's photo")
    press_keys(environment, "ctrl+a")
    checks.expect(comes(lambda: program.labels_with("Selected: 1 of 1"), "its photo selected"),
                  "choosing a tab gives its contact sheet the keyboard: Ctrl+A selects its photo")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
