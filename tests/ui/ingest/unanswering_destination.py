#!/usr/bin/python3
"""A destination whose file system stops answering, in the real program's Ingest window.

Usage: unanswering_destination.py <reelwarden program> <refusing_fs program>

A FUSE file system of the run's own (tests/support/refusing_fs.c, refusing nothing) is the Primary in the
settings of a fake home, beside a Backup folder and a folder of photos as the source; the program opens its
Ingest window with --ingest. Once the Primary's card says its free space, the file system's daemon is stopped
(SIGSTOP), as a share whose server hangs or a stuck FUSE mount: every access there waits. For 30 s the
window goes on refreshing its cards every 2 s; the program must not gain a thread with each refresh (one
measure of the drive waits, however often the cards ask), and the Primary's options must read "Not
available" once the drive has not answered for a while, with the Backup's free space still shown. The daemon
let go again, the card says its free space again. Every process it starts is stopped again, the file system
unmounted, also when a check fails. Exits 77 (skipped) without root, /dev/fuse or another facility.
"""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, program_process, skip,  # noqa: E402
                             start_program, visible_windows, wait_for)
from unanswering_share import card_reading, mounted, run_with_a_share  # noqa: E402

DISPLAYS = range(730, 740)


def threads(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def drive(pyatspi, processes, environment, program_environment, home, program_path, refusing_fs):
    checks = Checks()
    share = os.path.join(home, "share")
    daemon = processes.start([refusing_fs, os.path.join(home, "share-folder"), share, "none"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    paused = False
    try:
        if not came(lambda: mounted(share), "the FUSE file system mounted", 10):
            skip("the FUSE file system did not mount")
        running = start_program(processes, program_environment, [program_path, "--ingest"], cwd=home)
        wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
        program = AccessibleApplication(pyatspi, "Reelwarden")
        wait_for(lambda: "free" in card_reading(program, "Destination options"), "the Primary's free space",
                 seconds=60)
        pid = wait_for(lambda: program_process(running), "the program's process")
        time.sleep(3)  # the first measures and probes have ended
        before = threads(pid)

        os.kill(daemon.pid, signal.SIGSTOP)
        paused = True
        time.sleep(30)  # fifteen refreshes of the cards
        after = threads(pid)
        # One measure waits on the drive; one of the Backup's, or a probe, may be under way.
        checks.expect(after <= before + 3,
                      f"the program does not gain a thread with each refresh of a drive that does not answer "
                      f"({before} threads before, {after} after 30 s)")
        checks.expect(came(lambda: "Not available" in card_reading(program, "Destination options"),
                           "the Primary not available", 20),
                      f"the drive that does not answer reads \"Not available\" "
                      f"({card_reading(program, 'Destination options')!r})")
        checks.expect("free" in card_reading(program, "Backup options"),
                      f"the Backup's free space is still shown ({card_reading(program, 'Backup options')!r})")

        os.kill(daemon.pid, signal.SIGCONT)
        paused = False
        checks.expect(came(lambda: "free" in card_reading(program, "Destination options"), "the Primary measured", 20),
                      f"answering again, the drive's free space is shown again "
                      f"({card_reading(program, 'Destination options')!r})")
        checks.expect(running.poll() is None, "the program goes on")
    finally:
        if paused:
            os.kill(daemon.pid, signal.SIGCONT)
        if mounted(share):
            subprocess.run(["fusermount", "-u", "-z", share], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(run_with_a_share("reelwarden-unanswering-destination", DISPLAYS, __doc__, drive))
