#!/usr/bin/python3
"""A quit while the uploads from a Primary on a share that has stopped answering are being made, on the real
program as a person meets it: the program ends, and the next start makes and queues them; after Resume every
copy is in the bucket and the cloud transfer log says each went up.

Usage: quit_while_uploads_are_prepared.py <reelwarden program> <s3rver folder> <refusing_fs program>

A fake home holds a card of three photos and an account for a local S3 server (transfer logs on, CSV); the
Primary is a FUSE file system of the run's own (tests/support/refusing_fs.c) that stops answering right after
the copy's transfer log is in place on it, so the program's look at the copies to upload waits there. The
program starts with --ingest and "Start ingest" is pressed over the accessibility bus; once the copy has ended
and the share hangs, the program's windows are closed: it must end by itself. The share answers again, the
program is started once more and the chip's "Resume cloud backup" and the bar's Resume are pressed. Every
process it starts is stopped again and the file system unmounted, also when a check fails. Exits 77 (skipped)
without root, /dev/fuse or another facility.
"""
import argparse
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (Checks, came, import_pyatspi, quit_program, require_desktop_facilities,  # noqa: E402
                             require_programs, skip, wait_for)
from cloud_session import (ACCOUNT, BUCKET, bucket_contents, cloud_logs, cloud_run, log_results,  # noqa: E402
                           read_json, require_cloud_facilities, uploads_settled, write_card_home,
                           write_ingest_settings)
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402

DISPLAYS = range(1200, 1210)
PHOTOS = {"IMG_0001.JPG": 150 * 1024, "IMG_0002.JPG": 180 * 1024, "IMG_0003.JPG": 120 * 1024}


def mounted(point):
    with open("/proc/self/mounts") as mounts:
        return any(line.split()[1] == point for line in mounts)


def stopped(pid):
    """Whether the process is stopped (SIGSTOP)."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "T"
    except OSError:
        return False


class Share:
    """The FUSE file system at `home`/share over `home`/share-folder, which stops answering once the copy's
    transfer log is in place on it; let go and unmounted by `release`."""

    def __init__(self, processes, refusing_fs, home):
        self.point = os.path.join(home, "share")
        folder = os.path.join(home, "share-folder")
        os.makedirs(self.point)
        os.makedirs(folder)
        self.daemon = processes.start([refusing_fs, folder, self.point, "idleafter=.csv."],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not came(lambda: mounted(self.point), "the FUSE file system mounted", 10):
            self.release()
            skip("the FUSE file system did not mount")

    def hangs(self):
        return stopped(self.daemon.pid)

    def answer(self):
        if self.hangs():
            os.kill(self.daemon.pid, signal.SIGCONT)

    def release(self):
        self.answer()
        if mounted(self.point):
            subprocess.run(["fusermount", "-u", "-z", self.point], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)


def options():
    arguments = argparse.ArgumentParser()
    for name in ("program", "s3rver", "refusing_fs"):
        arguments.add_argument(name)
    parsed = arguments.parse_args()
    require_desktop_facilities()
    require_cloud_facilities(parsed.s3rver)
    require_programs("fusermount")
    if os.geteuid() != 0 or not os.path.exists("/dev/fuse"):
        skip("a FUSE file system of the run's own needs root and /dev/fuse")
    return parsed


def main():
    parsed = options()
    with cloud_run("reelwarden-quit-preparing", DISPLAYS, parsed) as run:
        config, contents = write_card_home(run.home, run.endpoint, PHOTOS, 97)
        share = Share(run.processes, parsed.refusing_fs, run.home)
        try:
            write_ingest_settings(config, os.path.join(run.home, "card"), share.point, run.endpoint, ACCOUNT, BUCKET)
            return drive(import_pyatspi(), run, config, contents, share)
        finally:
            share.release()


def drive(pyatspi, run, config, contents, share):
    checks = Checks()
    start = run.starter(config)
    program = start("--ingest")
    bar = Bar(pyatspi, seconds=60)
    bar.press("Start ingest", "an enabled Start ingest")
    wait_for(share.hangs, "the share to stop answering after the copy's transfer log", seconds=120)
    checks.expect(came(lambda: bar.program.label_showing("Transfer complete"), "the copy's end", 30),
                  "the copy ends before the share stops answering")
    checks.expect(read_json(os.path.join(config, "uploads.json")) in (None, []),
                  "no upload is queued while the copies cannot be looked at")
    checks.expect(quit_program(run.environment, program, seconds=60),
                  "with the uploads still being made, the program ends cleanly once its windows are closed")

    share.answer()
    program = start()
    Bar(pyatspi, seconds=60).resume_from_the_chip(run.environment)
    checks.expect(came(lambda: cloud_logs(config) and uploads_settled(config),
                       "the uploads to settle and the log to be written", seconds=120),
                  "after the next start and Resume the uploads settle and the cloud transfer log is written")
    stored = {os.path.basename(key): data
              for key, data in bucket_contents(run.endpoint, BUCKET, os.path.join(run.home, "bucket")).items()
              if not key.startswith("Transfer logs/")}
    checks.expect(stored == contents, f"the bucket holds every copy, byte for byte ({sorted(stored)})")
    logs = cloud_logs(config)
    results = log_results(logs[0]) if logs else {}
    checks.expect(results == {name: "uploaded" for name in contents},
                  f"the cloud transfer log says each copy went up ({results})")
    checks.expect(quit_program(run.environment, program), "the program ends cleanly")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
