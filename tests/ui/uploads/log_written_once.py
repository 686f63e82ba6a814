#!/usr/bin/python3
"""One cloud transfer log per ingest and account, on the real program as a person meets it, though the program
ended before the log was written.

Usage: log_written_once.py <reelwarden program> <s3rver folder>

A fake home holds a card of one photo, a local Primary and an account for a local S3 server behind a proxy
of the test's own (transfer logs on). The program starts with --ingest and "Start ingest" is pressed over
the accessibility bus; the proxy holds the look-up that comes before the log is written (a HEAD under
"Transfer logs/"), and the program gets SIGTERM as soon as uploads.json reads []. The program is then
started three times, each time until nothing is left to upload or to write, and stopped by SIGTERM: the
config folder's logs and the bucket's "Transfer logs/" must hold the one log, the same bytes, and
cloud-logs.json nothing. Every process it starts is stopped again, also when a check fails. Exits 77
(skipped) when a facility is missing.
"""
import os
import signal
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi, wait_for  # noqa: E402
from cloud_session import (BUCKET, bucket_contents, cloud_logs, cloud_options, cloud_run, log_results,  # noqa: E402
                           read_json, stopped_by, uploads_settled, write_card_home)
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402

DISPLAYS = range(710, 720)
PHOTO = "IMG_0001.JPG"


def main():
    options = cloud_options()
    with cloud_run("reelwarden-log-once", DISPLAYS, options) as run:
        first_run = threading.Event()
        first_run.set()
        proxy = run.proxy(lambda request: 8 if first_run.is_set() and request.method == "HEAD" and
                          request.key.startswith("Transfer logs/") else 0)
        config, contents = write_card_home(run.home, proxy.endpoint, {PHOTO: 300 * 1024}, 96)
        pyatspi = import_pyatspi()
        return drive(pyatspi, run, proxy, first_run, config, contents)


def drive(pyatspi, run, proxy, first_run, config, contents):
    checks = Checks()
    start = run.starter(config)
    uploads = os.path.join(config, "uploads.json")
    program = start("--ingest")
    Bar(pyatspi, seconds=60).press("Start ingest", "an enabled Start ingest")
    wait_for(lambda: read_json(uploads), "the photo queued", seconds=120)
    checks.expect(came(lambda: read_json(uploads) == [], "uploads.json to read []", seconds=60), "the photo goes up")
    code = stopped_by(program, signal.SIGTERM, 60)
    checks.expect(code == 0, f"the program ends with 0 ({code})")
    checks.expect(not cloud_logs(config), "the program ended before the cloud transfer log was written")
    checks.expect(read_json(os.path.join(config, "cloud-logs.json")) not in (None, []),
                  "cloud-logs.json keeps the log to write")
    first_run.clear()

    for number in range(1, 4):
        program = start()
        checks.expect(came(lambda: uploads_settled(config) and cloud_logs(config), "the log to be written",
                           seconds=90),
                      f"start {number}: nothing is left to upload or to write")
        time.sleep(5)  # two ticks of the log's timer more
        code = stopped_by(program, signal.SIGTERM, 60)
        checks.expect(code == 0, f"start {number}: the program ends with 0 ({code})")
        logs = cloud_logs(config)
        names = [os.path.basename(log) for log in logs]
        checks.expect(len(logs) == 1, f"start {number}: one cloud transfer log ({names})")

    logs = cloud_logs(config)
    stored = bucket_contents(run.endpoint, BUCKET, os.path.join(run.home, "bucket"))
    in_bucket = {key: data for key, data in stored.items() if key.startswith("Transfer logs/")}
    checks.expect(len(in_bucket) == 1, f"the bucket holds one log ({sorted(in_bucket)})")
    if len(logs) == 1:
        with open(logs[0], "rb") as file:
            text = file.read()
        checks.expect(in_bucket.get("Transfer logs/" + os.path.basename(logs[0])) == text,
                      "the one in the bucket is the log, under its name")
        checks.expect(log_results(logs[0]) == {PHOTO: "uploaded"}, "the log says the photo went up")
    photos = [data for key, data in stored.items() if os.path.basename(key) == PHOTO]
    checks.expect(photos == [contents[PHOTO]], "the bucket holds the photo")
    checks.expect(read_json(os.path.join(config, "cloud-logs.json")) == [], "cloud-logs.json keeps nothing")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
