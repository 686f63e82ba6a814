#!/usr/bin/python3
"""Destinations remembered from the last run, on drives, as the real program shows them at its next start.

Usage: remembered_destinations.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

Two ext4 images labelled PRIMARY and BACKUP are mounted (as root), in the program's own mount namespace
where no other drive of the machine is seen, and stored in settings.json as the Primary and Backup
destinations, at their roots. Started with --ingest, the Ingest window must show both cards named after
their drives, not after the folders they are mounted on; the Backup card's menu must offer "Eject 'BACKUP'",
and that entry must eject the drive. With --shots the open menu is photographed (to be looked at). Every
process it starts is stopped again and the images go with the program's namespace, also when a check
fails. Exits 77 (skipped) when a facility is missing or the run is not root.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, click, photograph,  # noqa: E402
                             in_own_mount_namespace, program_options, require_desktop_facilities,
                             run_in_fake_home, skip, start_program, wait_for, write_config)

DISPLAYS = range(380, 390)
LABELS = ("PRIMARY", "BACKUP")


class Drives:
    """One small ext4 image per label and a folder of its own to mount it on, in the program's namespace."""

    def __init__(self, labels):
        self.folder = tempfile.TemporaryDirectory(prefix="reelwarden-drives-")
        self.images, self.roots = {}, {}
        for label in labels:
            self.images[label] = os.path.join(self.folder.name, f"{label}.img")
            subprocess.run(["truncate", "-s", "32M", self.images[label]], check=True)
            subprocess.run(["mkfs.ext4", "-q", "-L", label, self.images[label]], check=True)
            self.roots[label] = os.path.join(self.folder.name, f"drive-{label.lower()}")  # not named as the drive is
            os.makedirs(self.roots[label])

    def mounts(self):
        return [(self.images[label], self.roots[label]) for label in self.images]

    def mounted(self, pid, label):
        """Whether the drive is mounted where process `pid` looks."""
        return subprocess.run(["nsenter", "--target", str(pid), "--mount", "mountpoint", "-q", self.roots[label]],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def release(self):
        self.folder.cleanup()


def main():
    options = program_options()
    require_desktop_facilities()
    if os.geteuid() != 0:
        skip("mounting the drive images needs root")
    for program in ("xdotool", "import", "unshare", "nsenter", "mkfs.ext4", "mount", "mountpoint"):
        if not shutil.which(program):
            skip(f"{program} is not installed")
    try:
        drives = Drives(LABELS)
    except (subprocess.CalledProcessError, OSError) as error:
        skip(f"no drive images here: {error}")
    try:
        dark = options.scheme == "dark"
        return run_in_fake_home("reelwarden-drives", DISPLAYS, lambda home: write_home(home, dark, drives),
                                lambda *session: drive(*session, options, drives))
    finally:
        drives.release()


def write_home(home, dark, drives):
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light"},
                               "ingest": {"dest_primary": drives.roots["PRIMARY"],
                                          "dest_backup": drives.roots["BACKUP"]}})


def drive(pyatspi, processes, environment, program_environment, home, options, drives):
    checks = Checks()
    running = start_program(processes, program_environment,
                            in_own_mount_namespace([options.program, "--ingest"], drives.mounts()))
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.showing("push button", "Backup options"), "the Ingest window with its Backup card")
    for label in LABELS:
        folder = os.path.basename(drives.roots[label])
        # The volume's tile and the card both read as the drive; the card not as its folder.
        checks.expect(came(lambda: len(program.showing("label", label)) == 2 and not program.showing("label", folder),
                           f"the {label} card"), f"the remembered {label.lower()} reads as its drive, {label}")

    program.act(program.showing("push button", "Backup options")[0], "Press")
    eject = f"Eject '{LABELS[1]}'"
    entries = program.showing("menu item", eject) if came(lambda: program.showing("menu item", eject),
                                                          "the Eject entry") else []
    checks.expect(bool(entries), f'the Backup card\'s menu offers "{eject}"')
    if options.shots:
        time.sleep(0.3)
        photograph(environment, os.path.join(options.shots, f"ingest-backup-menu-{options.scheme}.png"))
    if entries:
        click(environment, program.centre_on_screen(entries[0]))
        checks.expect(came(lambda: not drives.mounted(running.pid, "BACKUP"), "the backup drive ejected"),
                      f'"{eject}" ejects the backup drive')
        checks.expect(came(lambda: program.showing("label", "BACKUP was ejected."), "the note of the eject"),
                      'the window says "BACKUP was ejected."')
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
