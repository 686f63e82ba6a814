#!/usr/bin/python3
"""The transfer window's outcome of a card copied twice by the real program, read over AT-SPI.

Usage: outcome_of_a_rerun.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program runs in a mount namespace of its own on a virtual display, with two destination folders and
sizes-only verification in its settings, the colour profile embedded into JPEG copies (the default), and
an ExifTool that takes seconds to start. A camera card CARD (an ext4 image) holding two photos and two
files outside its camera's folders is mounted while it runs: the Ingest window comes up, and while
ExifTool starts its preview's "Resolves to" says that the folders may change. The first run must say what
its size check compared (the size written, as the JPEG copies carry the profile) and that every file but
the 2 that stay on CARD is on both destinations. The card is mounted again and copied again: nothing is
copied, and every line that says "every file" must leave out the two that stay on the card. Then the card
is unmounted as from the desktop, and the transfer window must stop offering to eject it. With --shots
the Ingest window while ExifTool starts and the results of both runs are photographed. Every process it starts is stopped again, also when a check
fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, photograph, program_options,  # noqa: E402
                             require_desktop_facilities, require_programs, run_in_fake_home, skip, stand_in_program,
                             start_program, wait_for, write_config)
from private_volumes import in_own_mount_namespace, make_image, mount_for, require_volume_facilities  # noqa: E402

DISPLAYS = range(480, 490)
SLOW_START = 8  # seconds ExifTool takes to start
LEFT = "but the 2 that stay on CARD"


def make_photos(folder, count):
    """Photos of some kilobytes: a re-run knows a copy by its last 4 KB, which an embedded profile leaves alone
    only where the photo is larger than that."""
    os.makedirs(folder)
    for number in range(1, count + 1):
        subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "testsrc=s=320x240",
                        "-frames:v", "1", os.path.join(folder, f"IMG_{number:04}.JPG")], check=True)


def write_home(home, dark):
    """The card's image, the slow ExifTool, both destinations and settings.json; the config folder."""
    card = os.path.join(home, "card")
    make_photos(os.path.join(card, "DCIM", "100TEST"), 2)
    os.makedirs(os.path.join(card, "MISC"))
    for name in ("SETUP.DAT", "NOTES.TXT"):
        with open(os.path.join(card, "MISC", name), "w") as file:
            file.write("not a photo\n")
    make_image(os.path.join(home, "card.img"), "CARD", card)
    stand_in_program(os.path.join(home, "slow-bin"), "exiftool",
                     f"sleep {SLOW_START}\nexec {shutil.which('exiftool')} \"$@\"\n")
    for name in ("Shuttle A", "Shuttle B"):
        os.makedirs(os.path.join(home, name))
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light", "on_mount": "Ingest"},
                               "ingest": {"verification": "Transfer", "unmount_after": False,
                                          "dest_primary": os.path.join(home, "Shuttle A"),
                                          "dest_backup": os.path.join(home, "Shuttle B")}})


def main():
    options = program_options()
    require_desktop_facilities()
    require_volume_facilities()
    require_programs("ffmpeg", "import")
    if not shutil.which("exiftool"):
        skip("exiftool is not installed")
    return run_in_fake_home("reelwarden-rerun", DISPLAYS, lambda home: write_home(home, options.scheme == "dark"),
                            lambda *session: drive(*session, options))


def press(program, role, name, seconds=20):
    node = wait_for(lambda: (program.showing(role, name) or [None])[0], f"{role} {name!r}", seconds=seconds)
    program.act(node, "Press")


def run_ingest(program):
    """Start ingest pressed in the Ingest window; true once the transfer window shows its result."""
    press(program, "push button", "Start ingest", seconds=60)
    return came(lambda: program.showing("push button", "Close") and program.label_showing("files \u00b7 "),
                "the transfer's result", seconds=60)


def lines_of(program, *wanted):
    """The texts on screen that hold each of `wanted`, or None for one that is missing."""
    return [program.label_showing(text) for text in wanted]


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    program_environment = dict(program_environment,
                               PATH=os.path.join(home, "slow-bin") + os.pathsep + program_environment["PATH"])
    running = start_program(processes, program_environment, in_own_mount_namespace([options.program]))
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.showing("frame", "Reelwarden"), "the main window")
    card_image, card_root = os.path.join(home, "card.img"), os.path.join(home, "media", "CARD")
    mount_for(running.pid, card_image, card_root)
    wait_for(lambda: program.showing("frame", "Ingest"), "the Ingest window on the card's mount", seconds=30)
    checks.expect(came(lambda: program.label_showing("Resolves to (Primary) \u00b7 may change"),
                       "the heading while ExifTool starts", seconds=SLOW_START),
                  'while ExifTool starts, the preview\'s "Resolves to" says that the folders may change')
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"ingest-while-exiftool-starts-{options.scheme}.png"))
    checks.expect(came(lambda: program.label_showing("Resolves to (Primary)") == "Resolves to (Primary)",
                       "the heading once the dates are read", seconds=3 * SLOW_START),
                  'once the capture dates are read, "Resolves to" no longer says so')

    checks.expect(run_ingest(program), "the first run ends")
    size_line, profile_line, every = lines_of(
        program, "Every copy matched the size written on Shuttle A and Shuttle B.",
        "JPEG copies carry the colour profile, so they are larger than the card's files.",
        f"Every file {LEFT} is on Shuttle A and Shuttle B.")
    checks.expect(bool(size_line), "the size check says it compared the size written")
    checks.expect(bool(profile_line), "the JPEG copies are said to carry the profile and to be larger")
    checks.expect(bool(every), f'the first run says "Every file {LEFT} is on …"')
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, f"transfer-first-run-{options.scheme}.png"))
    press(program, "push button", "Close")

    # The same card again: the mount brings up the Ingest window with it as the source.
    subprocess.run(["nsenter", "--target", str(running.pid), "--mount", "umount", card_root], check=True)
    time.sleep(4)  # a listing of the mount watch without the card
    mount_for(running.pid, card_image, card_root)
    wait_for(lambda: program.showing("push button", "Start ingest"), "the Ingest window again", seconds=30)
    checks.expect(run_ingest(program), "the re-run ends")
    wanted = [f"Every file {LEFT} was already on the destinations",
              "Nothing to copy; 2 files stay on CARD",
              f"Every file {LEFT} was already on Shuttle A and Shuttle B; nothing was copied there.",
              f"Every file {LEFT} is on Shuttle A and Shuttle B."]
    for text, found in zip(wanted, lines_of(program, *wanted)):
        checks.expect(bool(found), f'the re-run says "{text}"')
    stray = [text for text in (program.label_showing("Every file was"), program.label_showing("every file was"),
                               program.label_showing("Every file is")) if text]
    checks.expect(not stray, f'no line says "every file" without what stays on the card ({stray})')
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, f"transfer-rerun-{options.scheme}.png"))

    checks.expect(came(lambda: program.showing("push button", "Eject CARD"), "the Eject button"),
                  'the result offers "Eject CARD" while the card is there')
    subprocess.run(["nsenter", "--target", str(running.pid), "--mount", "umount", card_root], check=True)
    checks.expect(came(lambda: not program.showing("push button", "Eject CARD"), "the Eject button gone", seconds=10),
                  "a card unmounted from outside takes its Eject button with it")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
