#!/usr/bin/python3
"""The transfer window of the real program heard by the screen reader Orca, run after run.

Usage: transfer_spoken.py <reelwarden program> [--problems-first]

A fake home holds settings.json with a folder of five photos as the source and two destination folders; the
photo folders open after each run, as they do unless set otherwise, and their sheets' flood of events on the
bus must not make Orca drop the outcome. With Orca listening, Space on "Start ingest" starts the first run:
the transfer window opens with the keyboard on its first control, the Files tab, and the outcome "Transfer
complete" is spoken. Once the sheet of the five photos is open, Tab to the Files list is spoken as "Files",
a table of its five rows and its first row, each destination's state after the destination's title; Down, End, Home
and Page Down move the current row, each spoken as the file it comes to. Over the accessibility bus the
list's items are its five rows, named by their files, in order and each below the one before. Then four more
photos come to the source and the backup folder turns read-only; Close, by the keyboard, gives the keyboard
back to the main window, and Ctrl+I and Space on "Start ingest" start the second run. Its transfer window,
shown again, opens with the keyboard on a tab of its own too, the run's first problem shows the Log and the
keyboard goes with it to the Log tab, heard, and the run's outcome is spoken. Every process it starts, Orca
among them, is stopped again, also when a check fails. Exits 77 (skipped) where Orca or another facility is
missing.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, press_keys, program_options,  # noqa: E402
                             require_desktop_facilities, require_programs, run_in_fake_home, start_program,
                             tab_until, visible_windows, wait_for, write_config)
from orca_speech import Orca, require_orca  # noqa: E402

DISPLAYS = range(590, 600)
PHOTOS = [f"IMG_{number:04}.JPG" for number in range(1, 6)]
MORE_PHOTOS = [f"IMG_{number:04}.JPG" for number in range(6, 10)]
VERIFIED = "Primary · Shuttle A: Verified, Backup · Shuttle B: Verified"


def write_home(home):
    shoot = os.path.join(home, "Shoot")
    os.makedirs(shoot)
    first = os.path.join(home, "photo.jpg")
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=gray:s=64x48",
                    "-frames:v", "1", first], check=True)
    for name in PHOTOS:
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


def make_read_only(folder, running):
    """`folder` refuses writes to the program: a read-only bind mount in its own mount namespace where it
    has one (as root, whom permissions do not stop), else permissions."""
    if os.geteuid() != 0:
        os.chmod(folder, 0o555)
        return
    subprocess.run(["nsenter", "--target", str(running.pid), "--mount", "sh", "-c",
                    'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0"', folder], check=True)


def check_rows_by_keys(checks, program, environment, orca):
    """Tab to the Files list lands on its first row, read with each destination's state; the keys move the
    current row, each heard as the file it comes to."""
    mark = orca.mark()
    reached, passed = tab_until(program, environment, lambda role, name: (role, name) == ("list item", PHOTOS[0]))
    checks.expect(reached, f"Tab reaches the Files list on its first row ({passed})")
    checks.expect(orca.heard(mark, "Files") and orca.heard(mark, "table with 5 rows 1 column")
                  and orca.heard(mark, PHOTOS[0]) and orca.heard(mark, VERIFIED),
                  f'the Files list is spoken as it takes the keyboard, "Files", "table with 5 rows 1 column", then its first '
                  f'row with "{VERIFIED}" (Orca said {orca.since(mark)})')
    for key, row in (("Down", PHOTOS[1]), ("End", PHOTOS[-1]), ("Home", PHOTOS[0]), ("Next", PHOTOS[-1])):
        mark = orca.mark()
        press_keys(environment, key)
        checks.expect(came(lambda: program.focused() == ("list item", row), f"{row} current", seconds=10)
                      and orca.heard(mark, row),
                      f"{key} makes {row} the current row, which has the keyboard and is spoken "
                      f"({program.focused()}, Orca said {orca.since(mark)})")


def start_ingest(program, environment):
    """Space on an enabled "Start ingest", with the keyboard there."""
    pyatspi = program.pyatspi

    def start_button():
        found = [node for node in program.showing("push button", "Start ingest")
                 if program.has_state(node, pyatspi.STATE_ENABLED)]
        return found[0] if found else None

    start = wait_for(start_button, "an enabled Start ingest", seconds=60)
    wait_for(lambda: start.queryComponent().grabFocus() and program.focused() == ("push button", "Start ingest"),
             "the keyboard on Start ingest")
    press_keys(environment, "space")


def check_run(checks, program, environment, orca, tab, outcome, what):
    """Space on "Start ingest" starts a run whose transfer window has the keyboard on its tab `tab`, heard, and
    whose outcome, starting with `outcome`, is heard once it ends, the keyboard still on that tab."""
    mark = orca.mark()
    start_ingest(program, environment)
    checks.expect(came(lambda: program.focused() == ("page tab", tab), f"the keyboard on the {tab} tab", seconds=60)
                  and orca.heard(mark, f"{tab} page tab"),
                  f"{what}, heard ({program.focused()}, Orca said {orca.since(mark)})")
    wait_for(lambda: program.showing("push button", "Close"), "the end of the run", seconds=120)
    checks.expect(orca.heard(mark, outcome, seconds=20),
                  f'the run\'s outcome is spoken, "{outcome}" (Orca said {orca.since(mark)})')
    checks.expect(came(lambda: program.focused() == ("page tab", tab), f"the keyboard on the {tab} tab", seconds=5),
                  f"once the run has ended the keyboard is on the {tab} tab it shows ({program.focused()})")


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    orca = Orca(processes, environment, home)
    running = start_program(processes, program_environment, [options.program, "--ingest"], cwd=home)
    # A busy machine (with Orca listening) may take a while to bring the program up.
    wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
    program = AccessibleApplication(pyatspi, "Reelwarden")

    if options.problems_first:
        # A first run with problems: its window shows the Log from its first problem on, and has the keyboard
        # there, wherever it was when the Log came.
        make_read_only(os.path.join(home, "Shuttle B"), running)
        check_run(checks, program, environment, orca, "Log", "Finished with",
                  "the first transfer window, of a run with problems, has the keyboard on the Log it shows")
        return checks.exit_code()
    check_run(checks, program, environment, orca, "Files", "Transfer complete",
              "the transfer window opens with the keyboard on its first control, the Files tab")

    wait_for(lambda: program.labels_with("Selected: 0 of 5"), "the sheet of the five photos", seconds=60)
    check_rows_by_keys(checks, program, environment, orca)
    listed = program.showing("table", "Files")
    rows = wait_for(lambda: rows_of(program, listed[0]), "the Files list's rows") if listed else []
    checks.expect([name for name, _ in rows] == PHOTOS,
                  f"the Files list's items are its rows, named by their files, in order ({rows})")
    checks.expect(all(above[1] < below[1] for above, below in zip(rows, rows[1:])), "... each below the one before")

    # The day's next card: more photos, and a backup that takes none of them.
    for name in MORE_PHOTOS:
        shutil.copyfile(os.path.join(home, "photo.jpg"), os.path.join(home, "Shoot", name))
    make_read_only(os.path.join(home, "Shuttle B"), running)
    tab_until(program, environment, lambda role, name: (role, name) == ("push button", "Close"))
    press_keys(environment, "space")
    wait_for(lambda: program.active("Reelwarden"), "the main window with the keyboard")
    press_keys(environment, "ctrl+i")
    check_run(checks, program, environment, orca, "Log", "Finished with",
              "the next transfer window opens with the keyboard on its tabs, and the run's first problem takes it to "
              "the Log it shows")
    return checks.exit_code()


def main():
    options = program_options("--problems-first")
    require_desktop_facilities()
    require_programs("xdotool", "ffmpeg")
    if os.geteuid() == 0:
        require_programs("nsenter", "mount")
    require_orca()
    return run_in_fake_home("reelwarden-transfer-spoken", DISPLAYS, write_home,
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
