#!/usr/bin/python3
"""Two photos deleted into the Trash of a fake home, then the session restored, in the real program.

Usage: delete_and_restore.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program opens a folder of three FFmpeg-made photos (the first two with sidecars) with --open. A
click on the first cell, Shift+Right and Ctrl+Delete must move both photos and both sidecars into
the Trash of the fake home, and the status row must say "Moved 2 photos to the Trash". The program
is closed as a window manager closes it; started again with the start-up action "restore the
session", the folder's tab must come back with the photo that is left. With --shots both screens
are photographed (to be looked at) in the scheme asked for (light by default). Every process it starts is
stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import (PHOTOS, make_photos, open_photos, require_program_facilities,  # noqa: E402
                             select_first_photo)
from desktop_session import (AccessibleApplication, Checks, photograph, program_options, quit_program,  # noqa: E402
                             run_in_fake_home, skip, start_program, wait_for, write_config)

DISPLAYS = range(330, 340)


def require_facilities():
    require_program_facilities()
    try:
        import Xlib  # noqa: F401  (close_window.py needs it)
    except ImportError:
        skip("python3-xlib is not installed")


def write_home(home, dark):
    shoot = os.path.join(home, "shoot")
    make_photos(shoot)
    for name in PHOTOS[:2]:
        with open(os.path.join(shoot, os.path.splitext(name)[0] + ".xmp"), "w") as file:
            file.write('<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/"/>'
                       '<?xpacket end="w"?>')
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light", "startup": "RestoreSession",
                                               "delete_to_bin": True},
                               "session": {"folders": [os.path.join(home, "gone")], "active": None}})


def main():
    options = program_options()
    require_facilities()

    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-delete", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    shoot = os.path.join(home, "shoot")
    config = program_environment["REELWARDEN_CONFIG_DIR"]
    scheme = options.scheme
    first, program = open_photos(pyatspi, processes, program_environment, options.program, shoot)
    select_first_photo(environment, program)
    subprocess.run(["xdotool", "key", "shift+Right"], env=environment, check=True)
    wait_for(lambda: program.labels_with("Selected: 2 of 3"), "two photos selected")
    subprocess.run(["xdotool", "key", "ctrl+Delete"], env=environment, check=True)
    try:
        wait_for(lambda: program.labels_with("Moved 2 photos to the Trash"), "the note of the move")
        moved_note = True
    except RuntimeError:
        moved_note = False
    checks.expect(moved_note, 'the status row says "Moved 2 photos to the Trash"')
    trash = os.path.join(home, ".local", "share", "Trash")
    for name in ("a_red.jpg", "a_red.xmp", "b_green.jpg", "b_green.xmp"):
        checks.expect(os.path.isfile(os.path.join(trash, "files", name)), f"{name} is in the Trash")
        checks.expect(os.path.isfile(os.path.join(trash, "info", name + ".trashinfo")), f"{name} has its .trashinfo")
        checks.expect(not os.path.exists(os.path.join(shoot, name)), f"{name} left the folder")
    checks.expect(os.path.isfile(os.path.join(shoot, "c_blue.jpg")), "the third photo stays")
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"browser-deleted-{scheme}.png"))

    checks.expect(quit_program(environment, first), "closing the main window ends the program")
    with open(os.path.join(config, "settings.json")) as file:
        session = json.load(file).get("session", {})
    checks.expect(session.get("folders") == [shoot] and session.get("active") == shoot,
                  f"the session holds the opened folder alone ({session})")

    start_program(processes, program_environment, [options.program])
    program = AccessibleApplication(pyatspi, "Reelwarden")
    try:
        wait_for(lambda: program.labels_with("Selected: 0 of 1"), "the restored folder with its one photo")
        restored = True
    except RuntimeError:
        restored = False
    checks.expect(restored, "the restored tab shows the photo that is left")
    checks.expect(bool(program.labels_with("shoot")), "the folder's tab is back")
    if options.shots:
        time.sleep(1.0)
        photograph(environment, os.path.join(options.shots, f"browser-restored-{scheme}.png"))
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
