"""A folder opened with `--open` in the real program while ExifTool is slow to start: its cells show their
pictures, turned as the files say, while the status row still says the folder is loading; the metadata
follows and the pictures stay as they are. ExifTool is made slow by a stand-in on the search path that
waits before it runs the real one."""
import os
import shutil
import stat
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import PHOTOS, make_photos, pictures, require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, photograph, program_options,  # noqa: E402
                             run_in_fake_home, skip, start_program, wait_for, write_config)

DISPLAYS = range(360, 370)
SLOW_START = 4  # seconds the stand-in waits before each ExifTool it starts


def write_home(home):
    shoot = os.path.join(home, "shoot")
    make_photos(shoot)
    # The first photo is turned right in its EXIF; all were taken at the same moment.
    subprocess.run(["exiftool", "-q", "-overwrite_original", "-DateTimeOriginal=2026:12:27 10:00:00",
                    *[os.path.join(shoot, name) for name in PHOTOS]], check=True)
    subprocess.run(["exiftool", "-q", "-overwrite_original", "-Orientation#=6", os.path.join(shoot, PHOTOS[0])],
                   check=True)
    slow = os.path.join(home, "slow-bin")
    os.makedirs(slow)
    stand_in = os.path.join(slow, "exiftool")
    with open(stand_in, "w") as script:
        script.write(f"#!/bin/sh\nsleep {SLOW_START}\nexec {shutil.which('exiftool')} \"$@\"\n")
    os.chmod(stand_in, os.stat(stand_in).st_mode | stat.S_IXUSR)
    return write_config(home, {"preferences": {"appearance": "Light"}})


def main():
    options = program_options()
    require_program_facilities()
    if not shutil.which("exiftool"):
        skip("exiftool is not installed")
    return run_in_fake_home("reelwarden-early-thumbnails", DISPLAYS, write_home,
                            lambda *session: drive(*session, options))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    shoot = os.path.join(home, "shoot")
    program_environment = dict(program_environment,
                               PATH=os.path.join(home, "slow-bin") + os.pathsep + program_environment["PATH"])
    running = start_program(processes, program_environment, [options.program, "--open", shoot])
    program = AccessibleApplication(pyatspi, "Reelwarden")
    grid = wait_for(lambda: [n for n in program.all_of("table") if n.childCount > 0], "the grid's cells")[0]
    loading = f"Loading {shoot}\u2026"

    def early():
        shown = pictures(program, grid)
        return shown if len(shown) == len(PHOTOS) and program.labels_with(loading) else None

    try:
        shown = wait_for(early, "three pictures while the folder still loads", seconds=SLOW_START * 2)
    except RuntimeError:
        shown = None
    checks.expect(shown is not None, f'the cells show their pictures while the status row says "{loading}"')
    if shown:
        turned, *others = shown  # in name order, left to right
        checks.expect(turned[3] > turned[2] and all(other[2] > other[3] for other in others),
                      "the photo turned in its EXIF shows upright (taller than wide) already, the others as they are")
    if options.shots:
        photograph(environment, os.path.join(options.shots, "thumbnails-before-metadata.png"))

    wait_for(lambda: program.labels_with("Selected: 0 of 3"), "the metadata", seconds=60)
    checks.expect(bool(program.labels_with("27-12-2026 10:00:00")), "the metadata follows: the capture times show")
    checks.expect(pictures(program, grid) == shown, "the pictures stay as they were")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
