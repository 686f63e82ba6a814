#!/usr/bin/python3
"""A Primary on a share that stops answering, before the program starts and after its Ingest window is up.

Usage: share_that_hangs.py <reelwarden program> <refusing_fs program>

A FUSE file system of the run's own (tests/support/refusing_fs.c, refusing nothing) is the remembered Primary
in the settings of a fake home, beside a Backup folder and a folder of photos as the source. Its daemon is
stopped (SIGSTOP), as a share whose server hangs: every access there waits in the kernel.

Before the start: with the share already hanging, `reelwarden --ingest` must show its window, the Primary's card
read "Not available" and the Backup's its free space; Start, pressed by the keyboard, must be refused with
"Can't reach the destination …" and the keyboard go on through the window.

After the window is up: once the Primary's card says its free space the share stops answering and Start is
pressed at once; the window must go on answering the keyboard, the press be refused in the same words once the
drive has not answered, and a second press be refused at once. The share answering again, the card says its
free space and Start runs the ingest to its end.

The daemon is let go again and the file system unmounted whatever happens, and every process it starts is
stopped, so nothing stays hung. Exits 77 (skipped) without root, /dev/fuse or another facility.
"""
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, press_keys, quit_program, skip,  # noqa: E402
                             start_program, tab_until, visible_windows, wait_for)
from unanswering_share import card_reading, mounted, run_with_a_share  # noqa: E402

DISPLAYS = range(740, 750)
REFUSED = "Can't reach the destination"


class Share:
    """The FUSE file system at `home`/share, its daemon stopped and let go on demand; released by `release`."""

    def __init__(self, processes, refusing_fs, home):
        self.point = os.path.join(home, "share")
        self.daemon = processes.start([refusing_fs, os.path.join(home, "share-folder"), self.point, "none"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.stopped = False
        if not came(lambda: mounted(self.point), "the FUSE file system mounted", 10):
            self.release()
            skip("the FUSE file system did not mount")

    def hang(self):
        os.kill(self.daemon.pid, signal.SIGSTOP)
        self.stopped = True

    def answer(self):
        if self.stopped:
            os.kill(self.daemon.pid, signal.SIGCONT)
            self.stopped = False

    def release(self):
        self.answer()
        if mounted(self.point):
            subprocess.run(["fusermount", "-u", "-z", self.point], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)


def press_start(program, environment):
    """Tabs to "Start ingest" and presses Space on it; whether the keyboard got there."""
    came_there, _ = tab_until(program, environment, lambda role, name: role == "push button" and
                              name == "Start ingest")
    if came_there:
        press_keys(environment, "space")
    return came_there


def keyboard_goes_on(program, environment):
    """Tab moves the keyboard on: the window answers."""
    before = program.focus_mark()
    press_keys(environment, "Tab")
    return came(lambda: program.focus_mark() not in (None, before), "the keyboard to move on", seconds=10)


def refusal(program):
    return program.label_showing(REFUSED)


def hanging_before_the_start(checks, pyatspi, processes, environment, program_environment, home, program_path, share):
    share.hang()
    running = start_program(processes, program_environment, [program_path, "--ingest"], cwd=home)
    checks.expect(came(lambda: visible_windows(environment, running.pid), "the program's window", seconds=60),
                  "with the remembered Primary hanging, the Ingest window shows")
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    checks.expect(came(lambda: "Not available" in card_reading(program, "Destination options"),
                       "the Primary not available", 60),
                  f"the Primary that has not answered reads \"Not available\" "
                  f"({card_reading(program, 'Destination options')!r})")
    checks.expect(came(lambda: "free" in card_reading(program, "Backup options"), "the Backup's room", 20),
                  f"the Backup's free space is shown ({card_reading(program, 'Backup options')!r})")
    checks.expect(press_start(program, environment), "the keyboard reaches Start ingest")
    checks.expect(came(lambda: refusal(program), "the refusal", 20),
                  f"Start is refused: {REFUSED} … ({refusal(program)!r})")
    checks.expect(keyboard_goes_on(program, environment), "after the refusal the keyboard goes on through the window")
    checks.expect(running.poll() is None, "the program goes on")
    share.answer()
    checks.expect(quit_program(environment, running), "the program ends cleanly once the share answers")


def hanging_after_the_window(checks, pyatspi, processes, environment, program_environment, home, program_path, share):
    running = start_program(processes, program_environment, [program_path, "--ingest"], cwd=home)
    wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    wait_for(lambda: "free" in card_reading(program, "Destination options"), "the Primary's free space", seconds=60)
    wait_for(lambda: program.labels_with("1 files") or program.labels_with("1 file"), "the source's photo",
             seconds=60)
    share.hang()
    checks.expect(press_start(program, environment), "the keyboard reaches Start ingest")
    checks.expect(keyboard_goes_on(program, environment), "with Start pressed on a hanging share, the window answers")
    checks.expect(came(lambda: refusal(program), "the refusal", 40),
                  f"the press is refused once the drive has not answered: {REFUSED} … "
                  f"({refusal(program)!r})")
    checks.expect("Not available" in card_reading(program, "Destination options"),
                  f"the Primary reads \"Not available\" ({card_reading(program, 'Destination options')!r})")
    press_keys(environment, "shift+Tab")
    checks.expect(came(lambda: program.focused() == ("push button", "Start ingest"), "Start again", 10),
                  f"Shift+Tab goes back to Start ingest ({program.focused()})")
    press_keys(environment, "space")
    checks.expect(came(lambda: refusal(program), "the refusal again", 5), "a second press is refused at once")

    share.answer()
    checks.expect(came(lambda: "free" in card_reading(program, "Destination options"), "the Primary measured", 30),
                  f"answering again, the Primary's free space is shown "
                  f"({card_reading(program, 'Destination options')!r})")
    checks.expect(press_start(program, environment), "the keyboard reaches Start ingest again")
    checks.expect(came(lambda: program.label_showing("Transfer complete"), "the ingest's end", 90),
                  "answering again, the ingest runs to its end")
    copied = os.path.join(home, "share-folder")
    checks.expect(any(name.endswith(".JPG") for _, _, names in os.walk(copied) for name in names),
                  "the photo is on the share")
    checks.expect(quit_program(environment, running), "the program ends cleanly")


def drive(pyatspi, processes, environment, program_environment, home, program_path, refusing_fs):
    checks = Checks()
    share = Share(processes, refusing_fs, home)
    try:
        hanging_before_the_start(checks, pyatspi, processes, environment, program_environment, home, program_path, share)
        hanging_after_the_window(checks, pyatspi, processes, environment, program_environment, home, program_path, share)
    finally:
        share.release()
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(run_with_a_share("reelwarden-share-that-hangs", DISPLAYS, __doc__, drive))
