#!/usr/bin/python3
"""Two cards of one name backed up while the provider is out of reach, then resumed together, on the real
program as a person meets it: each ingest keeps a cloud transfer log of its own.

Usage: two_cards_of_one_name.py <reelwarden program> <s3rver folder>

A fake home holds two folders named EOS_DIGITAL (as every card of a make is named), a/EOS_DIGITAL with
IMG_1001.JPG and b/EOS_DIGITAL with IMG_2001.JPG, a local Primary and an account for a local S3 server
behind a proxy of the test's own, which holds every request while the provider is to be out of reach,
transfer logs on. The program starts with --ingest on card a, "Start ingest" is pressed over the
accessibility bus and, once the photo is queued, the program is quit (SIGTERM); the same for card b. Then
the proxy lets requests through, the program starts again, and the chip's "Resume cloud backup" and the
bar's Resume are pressed. Once the uploads have settled there must be two cloud transfer logs of
EOS_DIGITAL, one listing IMG_1001.JPG alone and one IMG_2001.JPG alone, each "uploaded", on disk and the
same texts under "Transfer logs/" in the bucket. Every process it starts is stopped again, also when a check
fails. Exits 77 (skipped) when a facility is missing.
"""
import csv
import json
import os
import random
import signal
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi  # noqa: E402
from cloud_session import (ACCOUNT, BUCKET, bucket_contents, cloud_logs, cloud_options, cloud_run,  # noqa: E402
                           read_json, stopped_by, uploads_settled, write_ingest_settings)
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402

DISPLAYS = range(600, 610)
CARDS = {"a": "IMG_1001.JPG", "b": "IMG_2001.JPG"}


def write_home(home, endpoint):
    """The two cards and settings.json for card a; the config folder and the photos' bytes by name."""
    generator = random.Random(1001)
    contents = {}
    for card, name in CARDS.items():
        folder = os.path.join(home, card, "EOS_DIGITAL", "DCIM", "100CANON")
        os.makedirs(folder)
        contents[name] = generator.randbytes(150 * 1024)
        with open(os.path.join(folder, name), "wb") as file:
            file.write(contents[name])
    primary = os.path.join(home, "Primary")
    os.makedirs(primary)
    config = os.path.join(home, "config")
    write_ingest_settings(config, os.path.join(home, "a", "EOS_DIGITAL"), primary, endpoint, ACCOUNT, BUCKET)
    return config, contents


def queued_photo(config, name):
    jobs = read_json(os.path.join(config, "uploads.json")) or []
    return any(isinstance(job, dict) and os.path.basename(job.get("path", "")) == name for job in jobs)


def settled(config):
    """The cloud transfer logs of EOS_DIGITAL once nothing is queued and no log is pending; None before."""
    logs = cloud_logs(config, lambda name: " EOS_DIGITAL to Local" in name)
    return logs if uploads_settled(config) and len(logs) >= 2 else None


def main():
    options = cloud_options()
    reachable = threading.Event()
    with cloud_run("reelwarden-two-cards", DISPLAYS, options) as run:
        try:
            proxy = run.proxy(lambda request: reachable)
            config, contents = write_home(run.home, proxy.endpoint)
            pyatspi = import_pyatspi()
            return drive(pyatspi, run.starter(config), run.environment, reachable, run.endpoint, config, contents,
                         run.home)
        finally:
            reachable.set()  # lets the held requests go, so the proxy's threads end


def drive(pyatspi, start, environment, reachable, endpoint, config, contents, home):
    checks = Checks()
    for card, name in CARDS.items():
        if card != "a":
            settings_file = os.path.join(config, "settings.json")
            settings = read_json(settings_file)
            settings["ingest"]["last_folder_source"] = os.path.join(home, card, "EOS_DIGITAL")
            with open(settings_file, "w") as file:
                json.dump(settings, file)
        program = start("--ingest")
        Bar(pyatspi, seconds=60).press("Start ingest", f"an enabled Start ingest for card {card}")
        checks.expect(came(lambda: queued_photo(config, name), f"{name} queued", seconds=60),
                      f"card {card}'s {name} is queued while the provider is out of reach")
        code = stopped_by(program, signal.SIGTERM, 60)
        checks.expect(code == 0, f"the program quits after card {card} ({code})")

    reachable.set()
    start()
    Bar(pyatspi, seconds=60).resume_from_the_chip(environment)
    checks.expect(came(lambda: settled(config), "both cards' uploads to settle and their logs", seconds=120),
                  "after Resume both cards settle and their cloud transfer logs are written")
    in_bucket = bucket_contents(endpoint, BUCKET, os.path.join(home, "bucket"))
    checks.expect(all(any(key.endswith(name) and data == contents[name] for key, data in in_bucket.items())
                      for name in contents), "the bucket holds both photos with their bytes")

    logs = settled(config) or []
    names = [os.path.basename(path) for path in logs]
    checks.expect(len(logs) == 2, f"each card has a cloud transfer log of its own ({names})")
    listed = []
    for path in logs:
        with open(path, newline="") as file:
            rows = list(csv.DictReader(file))
        listed.append(sorted((os.path.basename(row["path"]), row["result"]) for row in rows))
        with open(path, "rb") as file:
            text = file.read()
        key = "Transfer logs/" + os.path.basename(path)
        checks.expect(in_bucket.get(key) == text, f"{key} is in the bucket with the log's text")
    expected = [[(name, "uploaded")] for name in CARDS.values()]
    checks.expect(sorted(listed) == expected, f"each log lists its own card's photo as uploaded ({listed})")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
