#!/usr/bin/python3
"""The transfer window of the real program is heard by the screen reader Orca.

Usage: transfer_spoken.py <reelwarden program>

A fake home holds settings.json with a folder of five photos as the source and two destination folders;
the photo folders open after the run, as they do unless set otherwise, and their sheets' flood of events
on the bus must not make Orca drop the outcome. With Orca listening, Space on "Start ingest" starts the
run; what Orca would speak (its debug log) is read back: the outcome "Transfer complete" is spoken wherever
the keyboard is, and, once the sheet of the five photos is open, Tab to the Files list is spoken
as "Files" and its five items. Over the accessibility bus the list's items are its five rows, named by
their files, in order and each below the one before. Every process it starts, Orca among
them, is stopped again, also when a check fails. Exits 77 (skipped) where Orca or another facility is
missing.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, press_keys, program_options,  # noqa: E402
                             require_desktop_facilities, require_programs, run_in_fake_home, start_program,
                             tab_until, visible_windows, wait_for, write_config)
from orca_speech import Orca, require_orca  # noqa: E402

DISPLAYS = range(590, 600)
PHOTOS = [f"IMG_{number:04}.JPG" for number in range(1, 6)]


def write_home(home):
    shoot = os.path.join(home, "Shoot")
    os.makedirs(shoot)
    first = os.path.join(shoot, PHOTOS[0])
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=gray:s=64x48",
                    "-frames:v", "1", first], check=True)
    for name in PHOTOS[1:]:
        shutil.copyfile(first, os.path.join(shoot, name))
    primary, backup = os.path.join(home, "Shuttle A"), os.path.join(home, "Shuttle B")
    os.makedirs(primary)
    os.makedirs(backup)
    return write_config(home, {"preferences": {"appearance": "Light"},
                               "ingest": {"source_mode": "Folders", "last_folder_source": shoot,
                                          "dest_primary": primary, "dest_backup": backup}})


def rows_of(program, listed):
    """The list's items among its children (its scroll bars are the others) as (name, y), in the children's
    order; None while they change under the question."""
    try:
        children = [listed.getChildAtIndex(index) for index in range(listed.childCount)]
        return [(child.name, child.queryComponent().getExtents(program.pyatspi.DESKTOP_COORDS).y)
                for child in children if child.getRoleName() == "list item"]
    except Exception:
        return None


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    orca = Orca(processes, environment, home)
    running = start_program(processes, program_environment, [options.program, "--ingest"], cwd=home)
    # A busy machine (with Orca listening) may take a while to bring the program up.
    wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
    program = AccessibleApplication(pyatspi, "Reelwarden")

    def start_button():
        found = [node for node in program.showing("push button", "Start ingest")
                 if program.has_state(node, pyatspi.STATE_ENABLED)]
        return found[0] if found else None

    start = wait_for(start_button, "an enabled Start ingest", seconds=60)
    wait_for(lambda: start.queryComponent().grabFocus() and program.focused() == ("push button", "Start ingest"),
             "the keyboard on Start ingest")
    mark = orca.mark()
    press_keys(environment, "space")
    wait_for(lambda: program.showing("push button", "Close"), "the end of the run", seconds=120)
    checks.expect(orca.heard(mark, "Transfer complete", seconds=15),
                  f'the run\'s outcome is spoken, "Transfer complete" (Orca said {orca.since(mark)})')

    wait_for(lambda: program.labels_with("Selected: 0 of 5"), "the sheet of the five photos", seconds=60)
    mark = orca.mark()
    reached, passed = tab_until(program, environment, lambda role, name: (role, name) == ("list", "Files"))
    checks.expect(reached, f"Tab reaches the Files list ({passed})")
    checks.expect(orca.heard(mark, "Files") and orca.heard(mark, "List with 5 items"),
                  f'the Files list is spoken as it takes the keyboard, "Files", "List with 5 items" '
                  f"(Orca said {orca.since(mark)})")
    listed = program.showing("list", "Files")
    rows = wait_for(lambda: rows_of(program, listed[0]), "the Files list's rows") if listed else []
    checks.expect([name for name, _ in rows] == PHOTOS,
                  f"the Files list's items are its rows, named by their files, in order ({rows})")
    checks.expect(all(above[1] < below[1] for above, below in zip(rows, rows[1:])), "... each below the one before")
    return checks.exit_code()


def main():
    options = program_options()
    require_desktop_facilities()
    require_programs("xdotool", "ffmpeg")
    require_orca()
    return run_in_fake_home("reelwarden-transfer-spoken", DISPLAYS, write_home,
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
