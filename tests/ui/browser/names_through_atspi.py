#!/usr/bin/python3
"""Names and states of the real program's main window and loupe as assistive technology sees them.

Usage: names_through_atspi.py <reelwarden program>

The program runs on a virtual display without a window manager with the folders "shoot" and
"Shuttle A" restored as contact sheets; nothing is clicked, and the only keys are Right and Return to
open the loupe. Three photos of "shoot" have names that read alike when bytes that are not UTF-8 are
shown as U+FFFD (caf\\xE9.JPG and caf\\xE8.JPG in Latin-1, and one that spells caf\\\\xE9.JPG): their cells,
and the loupe's title and header, must name them apart, as their escaped names. The open folder's tab
must say it is selected, the other's not, and each tab's "Folder info" and "Close" buttons must be named
with its folder; the thumbnail-size slider must be named and tell its size with its unit; the sort
drop-down must be named by its purpose with its choice as its value, "Reverse" a switch (a check box)
that Toggle turns on; the loupe's zoom "Zoom out" and "Zoom in" must be buttons whose Press steps the zoom. Every
process it starts is stopped again, also
when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, press_keys, require_desktop_facilities,  # noqa: E402
                             require_programs, run_in_fake_home, start_program, wait_for, write_config)

DISPLAYS = range(380, 390)


# Photos whose names are Latin-1 bytes and one whose name spells such a byte's escape, by the names the
# program must show them with.
ODD_NAMES = {b"caf\xe9.JPG": "caf\\xE9.JPG", b"caf\xe8.JPG": "caf\\xE8.JPG", b"caf\\xE9.JPG": "caf\\\\xE9.JPG"}


def write_home(home):
    """A folder "shoot" with four photos, a folder "Shuttle A", the settings that restore both."""
    os.makedirs(os.path.join(home, "shoot"))
    first = os.path.join(home, "shoot", "IMG_0001.JPG")
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=gray:s=64x48",
                    "-frames:v", "1", first], check=True)
    for name in ODD_NAMES:
        shutil.copyfile(first, os.path.join(os.fsencode(home), b"shoot", name))
    os.makedirs(os.path.join(home, "Shuttle A"))
    return write_config(home, {"preferences": {"appearance": "Light", "startup": "RestoreSession"},
                               "session": {"folders": [os.path.join(home, "shoot"), os.path.join(home, "Shuttle A")],
                                           "active": os.path.join(home, "shoot")}})


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    options = arguments.parse_args()
    require_desktop_facilities()
    require_programs("xdotool", "ffmpeg")
    return run_in_fake_home("reelwarden-names", DISPLAYS, write_home, lambda *session: drive(*session, options))


def comes(condition, what, seconds=20.0):
    try:
        return wait_for(condition, what, seconds)
    except RuntimeError:
        return None


def pressed(program, role, name, what):
    """Press on the object `role` `name` once it shows; whether it offered Press."""
    node = comes(lambda: program.showing(role, name), what)
    if not node:
        return False
    try:
        program.act(node[-1], "Press")
    except RuntimeError as refused:
        print(f"      {refused}")
        return False
    return True


def zoom_text(program):
    """The loupe's zoom in percent as it shows it ("100%"); None while it shows none."""
    shown = [n.name for n in program.showing("label") if n.name.endswith("%") and n.name[:-1].isdigit()]
    return shown[0] if shown else None


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    start_program(processes, program_environment, [options.program], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.active("Reelwarden"), "the main window with the keyboard")

    tabs = comes(lambda: program.showing("page tab", "shoot") and program.showing("page tab", "Shuttle A"),
                 "the folder tabs")
    selected = [program.has_state(program.showing("page tab", name)[0], pyatspi.STATE_SELECTED)
                for name in ("shoot", "Shuttle A")] if tabs else None
    checks.expect(selected == [True, False], f"the open folder's tab says it is selected, the other not ({selected})")
    buttons = [bool(program.showing("push button", f"{action} {name}")) for name in ("shoot", "Shuttle A")
               for action in ("Folder info", "Close")]
    checks.expect(buttons == [True] * 4, f"each tab's buttons are named with its folder ({buttons})")
    slider = program.showing("slider", "Thumbnail size")
    checks.expect(bool(slider), 'the thumbnail-size slider is named "Thumbnail size"')
    checks.expect(bool(slider) and slider[0].description == "160 px",
                  f"the slider tells its size in pixels ({slider[0].description if slider else None!r})")
    sort = comes(lambda: program.choice("Sort by"), "the sort drop-down's choice")
    checks.expect(sort == "Capture time", f'the sort drop-down is named "Sort by" and shows its choice as value ({sort!r})')
    checks.expect(not program.showing("combo box", "Capture time"), "no drop-down is named by its choice")
    reverse = program.showing("check box", "Reverse")
    switched = None
    if reverse and not program.has_state(reverse[0], pyatspi.STATE_CHECKED):
        program.act(reverse[0], "Toggle")
        switched = comes(lambda: program.has_state(reverse[0], pyatspi.STATE_CHECKED), '"Reverse" pressed in')
        program.act(reverse[0], "Toggle")
        comes(lambda: not program.has_state(reverse[0], pyatspi.STATE_CHECKED), '"Reverse" out again')
    checks.expect(bool(switched), '"Reverse" is a switch, a check box: Toggle turns it on, and it says so')
    cells = comes(lambda: all(program.showing("list item", name) for name in ODD_NAMES.values()), "the cells")
    checks.expect(bool(cells), "the cells of names that are not UTF-8 read apart as their escaped names "
                               f"({sorted(n.name for n in program.showing('list item'))})")
    press_keys(environment, "Right")
    cell = comes(lambda: program.focused() if program.focused() and program.focused()[0] == "list item" else None,
                 "a cell with the keyboard")
    press_keys(environment, "Return")
    titled = cell and comes(lambda: program.showing("frame", cell[1]) and program.showing("label", cell[1]),
                            "the loupe titled by its file")
    checks.expect(bool(titled) and cell[1] in ODD_NAMES.values(),
                  f"the loupe's title and header name its file as the cell does ({cell})")
    percent = comes(lambda: zoom_text(program), "the loupe's zoom")
    stepped = pressed(program, "push button", "Zoom in", 'the zoom\'s "Zoom in"')
    checks.expect(stepped and comes(lambda: zoom_text(program) not in (None, percent), "another zoom"),
                  f'the loupe\'s "Zoom in" is a button whose Press changes the zoom (from {percent})')
    larger = zoom_text(program)
    stepped = pressed(program, "push button", "Zoom out", 'the zoom\'s "Zoom out"')
    checks.expect(stepped and comes(lambda: zoom_text(program) not in (None, larger), "the zoom back"),
                  f'the loupe\'s "Zoom out" is a button whose Press changes the zoom (from {larger})')
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
