#!/usr/bin/python3
"""What the real program's Ingest window says of its destinations and of the capture dates, over AT-SPI.

Usage: texts_through_the_ingest.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program runs in a mount namespace of its own on a virtual display, with a folder source of three
photos, the destinations "a/race1" and "b/race1" in its settings, and an "exiftool" on its search path
that cannot start, so ExifTool is missing. The Ingest window must name the two destinations apart in its
footer ("→ a/race1 + b/race1") and say under the preview that ExifTool is missing and the capture dates are
the files' own. Two 16 MB drives, both labelled SHUTTLE, are mounted: their tiles must read apart, as the
folders they are mounted on tell them. One becomes the backup through its tile's menu: the preview's row
for the Backup must say that there is not enough space in the words the footer then gives at Start
("… needed and 67 MB kept free, … free."). With the backup removed, the ingest runs, and the transfer
window's Log must say that the capture dates are the files' own dates because ExifTool is missing. With
--shots the Ingest window is photographed. Every process it starts is stopped again, also when a check
fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, click, photograph, program_options,  # noqa: E402
                             require_desktop_facilities, require_programs, run_in_fake_home, stand_in_program,
                             start_program, wait_for, write_config)
from private_volumes import in_own_mount_namespace, make_image, mount_for, require_volume_facilities  # noqa: E402

DISPLAYS = range(470, 480)
FILE_DATES = "Capture dates are the files' own dates."
LOG_LINE = "Capture dates are the files' own dates: ExifTool is missing."


def make_photos(folder, count):
    os.makedirs(folder)
    for number in range(1, count + 1):
        subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=gray:s=64x48",
                        "-frames:v", "1", os.path.join(folder, f"IMG_{number:04}.JPG")], check=True)


def write_home(home, dark):
    """The photos, an ExifTool that cannot start, the two drive images and settings.json; the config folder."""
    make_photos(os.path.join(home, "shoot"), 3)
    stand_in_program(os.path.join(home, "bin"), "exiftool", "exit 1\n")
    os.makedirs(os.path.join(home, "empty"))
    for name in ("shuttle-1.img", "shuttle-2.img"):
        make_image(os.path.join(home, name), "SHUTTLE", os.path.join(home, "empty"))
    for parent in ("a", "b"):
        os.makedirs(os.path.join(home, parent, "race1"))
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light"},
                               "ingest": {"source_mode": "Folders", "last_folder_source": os.path.join(home, "shoot"),
                                          "dest_primary": os.path.join(home, "a", "race1"),
                                          "dest_backup": os.path.join(home, "b", "race1")}})


def main():
    options = program_options()
    require_desktop_facilities()
    require_volume_facilities()
    require_programs("ffmpeg", "import")
    return run_in_fake_home("reelwarden-texts", DISPLAYS, lambda home: write_home(home, options.scheme == "dark"),
                            lambda *session: drive(*session, options))


def shown(program, role, name, seconds=20):
    return wait_for(lambda: (program.showing(role, name) or [None])[0], f"{role} {name!r}", seconds=seconds)


def press(program, role, name):
    program.act(shown(program, role, name), "Press")


def choose(program, environment, entry):
    """A menu's entry clicked, as a person picks it."""
    click(environment, program.centre_on_screen(shown(program, "menu item", entry)))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    program_environment = dict(program_environment,
                               PATH=os.path.join(home, "bin") + os.pathsep + program_environment["PATH"])
    running = start_program(processes, program_environment, in_own_mount_namespace([options.program, "--ingest"]))
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.showing("push button", "Backup options"), "the Ingest window")

    checks.expect(came(lambda: program.label_showing("\u2192 a/race1 + b/race1"), "the footer naming both", seconds=30),
                  f"the footer names the two race1 folders apart ({program.label_showing('→')})")
    checks.expect(came(lambda: program.label_showing("ExifTool is missing") and program.label_showing(FILE_DATES),
                       "the note on the capture dates"),
                  "the preview says that ExifTool is missing and the capture dates are the files' own")

    media = os.path.join(home, "media")
    mount_for(running.pid, os.path.join(home, "shuttle-1.img"), os.path.join(media, "SHUTTLE"))
    mount_for(running.pid, os.path.join(home, "shuttle-2.img"), os.path.join(media, "SHUTTLE1"))
    tiles = [f"SHUTTLE ({os.path.join(media, 'SHUTTLE')})", f"SHUTTLE ({os.path.join(media, 'SHUTTLE1')})"]
    checks.expect(came(lambda: all(program.showing("push button", tile) for tile in tiles), "both drives' tiles"),
                  f"the two SHUTTLE drives' tiles read apart, by their folders ({tiles})")
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, f"ingest-texts-{options.scheme}.png"))
    if not program.showing("push button", tiles[1]):
        return checks.exit_code()

    press(program, "push button", tiles[1])
    choose(program, environment, "Use as backup")
    came(lambda: program.label_showing(" kept free, "), "the Backup's room warning", seconds=30)
    warning = program.label_showing(" kept free, ")
    checks.expect(bool(warning) and program.label_showing("Not enough space on Backup"),
                  f"the preview's row for the Backup names the margin kept free ({warning})")
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, f"ingest-room-{options.scheme}.png"))
    press(program, "push button", "Start ingest")
    came(lambda: program.label_showing("Not enough space on the backup: "), "the footer's refusal")
    refusal = program.label_showing("Not enough space on the backup: ")
    checks.expect(bool(refusal) and bool(warning) and refusal.endswith(": " + warning),
                  f"the footer gives the room in the preview row's words ({refusal!r} and {warning!r})")

    press(program, "push button", "Backup options")
    choose(program, environment, "Remove from destinations")
    wait_for(lambda: not program.label_showing("Not enough space on Backup"), "the backup removed")
    press(program, "push button", "Start ingest")
    checks.expect(came(lambda: program.showing("label", "Transfer complete"), "the transfer's end", seconds=60),
                  "the ingest without ExifTool completes")
    press(program, "page tab", "Log")
    checks.expect(came(lambda: program.label_showing(LOG_LINE), "the Log's line"),
                  f'the run\'s Log says "{LOG_LINE}"')
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
