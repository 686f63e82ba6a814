#!/usr/bin/python3
"""Stopping the real program while an ingest's cloud backup goes up: the cloud transfer log still tells
what the bucket holds.

Usage: quit_during_uploads.py <reelwarden program> <s3rver folder> [--kill]

A fake home holds settings.json with a folder source of 60 photos of 300 KB, a local Primary and an account
for a local S3 server on 127.0.0.1 as the Backup (its secret in a private keyring), transfer logs on. The
program starts with --ingest on a virtual display; "Start ingest" is pressed over the accessibility bus,
and once 26 uploads have left uploads.json the program is stopped: by SIGTERM, after which it must end with
0, or with --kill by SIGKILL.
Started again, it offers to resume the backup; Resume is pressed as a person would. Then the bucket must hold
every photo with the file's bytes, and the ingest's one cloud transfer log ("… to Local.csv") must list each
photo as "uploaded", on disk and, the same text, under "Transfer logs/" in the bucket. Every process it
starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import json
import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import AccessibleApplication, Checks, came, click, import_pyatspi, wait_for  # noqa: E402
from cloud_session import (BUCKET, bucket_contents, cloud_logs, cloud_options, cloud_run, log_results,  # noqa: E402
                           stopped_by, write_card_home)

DISPLAYS = range(270, 280)
PHOTOS = [f"IMG_{number:04}.JPG" for number in range(1, 61)]
PHOTO_SIZE = 300 * 1024
STOP_AFTER = 26


def write_home(home, endpoint):
    """The photos and settings.json; the config folder and the photos' bytes by name."""
    return write_card_home(home, endpoint, {name: PHOTO_SIZE for name in PHOTOS}, 88)


def queued(config):
    """The jobs in uploads.json, or None while the file is missing."""
    try:
        with open(os.path.join(config, "uploads.json")) as file:
            jobs = json.load(file)
    except (OSError, ValueError):
        return None
    return [job for job in jobs if isinstance(job, dict) and not job.get("abort")]


def queued_photos(config):
    """The ingest's jobs in uploads.json (its batch is the first), or None while the file is missing."""
    jobs = queued(config)
    return None if jobs is None else [job for job in jobs if job.get("batch") == 1]


def main():
    options = cloud_options(("--kill", "SIGKILL instead of SIGTERM"))
    with cloud_run("reelwarden-uploads-quit", DISPLAYS, options) as run:
        config, contents = write_home(run.home, run.endpoint)
        start = run.starter(config)
        pyatspi = import_pyatspi()
        return drive(pyatspi, start, run.environment, run.endpoint, config, contents, options.kill, run.home)


def drive(pyatspi, start, environment, endpoint, config, contents, kill, home):
    from gi.repository import GLib

    checks = Checks()
    program = start("--ingest")
    application = AccessibleApplication(pyatspi, "Reelwarden")

    def enabled(role, name):
        try:
            found = [n for n in application.all_of(role, name) if application.has_state(n, pyatspi.STATE_SHOWING)
                     and application.has_state(n, pyatspi.STATE_ENABLED)]
        except GLib.GError:  # a node went away during the walk: the window is still being filled
            return None
        return found[0] if found else None

    application.act(wait_for(lambda: enabled("push button", "Start ingest"), "an enabled Start ingest", seconds=60),
                    "Press")

    # Stopped once 26 uploads are verified: their jobs have left uploads.json.
    wait_for(lambda: (queued_photos(config) or []) != [], "the photos queued for upload", seconds=60)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        waiting = queued_photos(config)
        if waiting is not None and len(waiting) <= len(PHOTOS) - STOP_AFTER:
            break
        time.sleep(0.002)
    code = stopped_by(program, signal.SIGKILL if kill else signal.SIGTERM, 120)
    # A SIGTERM is a quit: the upload under way is abandoned, the verified ones are saved, and the program
    # ends normally; what it saved must tell the rest.
    expected = -signal.SIGKILL if kill else 0
    checks.expect(code == expected, f"the program ends with {expected} ({code})")
    left = queued_photos(config) or []
    checks.expect(0 < len(left) < len(PHOTOS), f"it stopped with uploads left ({len(left)} of {len(PHOTOS)})")

    # Started again: the chip offers the rest, the bar's Resume sends it.
    program = start()
    application = AccessibleApplication(pyatspi, "Reelwarden")

    def chip():
        found = [n for n in application.all_of("push button") if n.name.startswith("Resume cloud backup")]
        return found[0] if found else None

    click(environment, application.centre_on_screen(wait_for(chip, "the chip offering to resume", seconds=60)))
    resume = wait_for(lambda: application.all_of("push button", "Resume"), "the bar's Resume button")[0]
    click(environment, application.centre_on_screen(resume))

    def settled():
        try:
            with open(os.path.join(config, "cloud-logs.json")) as file:
                pending = file.read().strip()
        except OSError:
            return False
        return cloud_logs(config) and pending == "[]" and queued(config) == []

    checks.expect(came(settled, "the uploads to settle and the log to be written", seconds=120),
                  "after Resume the uploads settle and the cloud transfer log is written")

    stored = bucket_contents(endpoint, BUCKET, os.path.join(home, "bucket"))
    photos = {os.path.basename(key): data for key, data in stored.items() if not key.startswith("Transfer logs/")}
    checks.expect(sorted(photos) == sorted(contents) and all(photos[n] == contents[n] for n in contents),
                  f"the bucket holds every photo with its bytes ({len(photos)} objects)")

    logs = cloud_logs(config)
    checks.expect(len(logs) == 1, f"the ingest has one cloud transfer log ({len(logs)})")
    if logs:
        results = log_results(logs[0])
        wrong = {name: result for name, result in results.items() if result != "uploaded"}
        checks.expect(sorted(results) == sorted(contents) and not wrong,
                      f"the log lists every photo as uploaded ({len(results)} rows; not so: {wrong})")
        with open(logs[0], "rb") as file:
            text = file.read()
        in_bucket = [data for key, data in stored.items() if key.startswith("Transfer logs/")]
        checks.expect(in_bucket == [text], f"the same log, and only it, is in Transfer logs/ ({len(in_bucket)})")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
