#!/usr/bin/python3
"""Another computer's cloud transfer log under the name this ingest's log comes to, on the real program as a
person meets it: the other log stays as it was.

Usage: log_name_taken_in_the_bucket.py <reelwarden program> <s3rver folder> [--late]

A fake home holds a card of two photos, a local Primary and an account for a local S3 server behind a proxy
of the test's own (transfer logs on). The program starts with --ingest and "Start ingest" is pressed over
the accessibility bus. When the program first asks the bucket about a name under "Transfer logs/" (before
it writes its log), the proxy puts another log there under that name first, recording the same local path
as this computer's log would (two computers set up alike): the program's log must take the next name, the
same in the config folder and in the bucket, and hold the same bytes in both. With --late the other log
lands when the program's upload of its log first asks the bucket about the name, after the name was
chosen: the upload must fail with "a different file is already in the bucket under this name" rather than
replace it. Either way the other log must read back byte for byte and the photos be in the bucket. Every
process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import sys
import threading
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi  # noqa: E402
from cloud_session import (BUCKET, aws, bucket_contents, cloud_logs, cloud_options, cloud_run,  # noqa: E402
                           log_results, read_json, uploads_settled, write_card_home)
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402

DISPLAYS = range(720, 730)
PHOTOS = {"IMG_0001.JPG": 200 * 1024, "IMG_0002.JPG": 250 * 1024}
OTHER_LOG = b"destination,path,size,modified,xxh64,result,source\nbkt,IMG_0001.JPG,1,,,uploaded,elsewhere\n"
REFUSED = "a different file is already in the bucket under this name"


def logs_of(config):
    """The ingest's cloud transfer logs, under whichever number their name took."""
    return cloud_logs(config, lambda name: " to Local" in name and name.endswith(".csv"))


class OtherComputer:
    """Puts its own log under the name the program asks about, at the HEAD of it the test chooses: the first
    (the look-up before the log is written) or the second (the upload's look before it sends the log)."""

    def __init__(self, run, config, late):
        self.run, self.config, self.late = run, config, late
        self.heads = []
        self.key = None
        self.lock = threading.Lock()

    def __call__(self, request):
        if request.method != "HEAD" or not request.key.startswith("Transfer logs/"):
            return 0
        with self.lock:
            if self.key is None:
                self.heads.append(request.key)
                if self.heads.count(request.key) == (2 if self.late else 1):
                    self.put(request.key)
        return 0

    def put(self, key):
        body = os.path.join(self.run.home, "other.csv")
        with open(body, "wb") as file:
            file.write(OTHER_LOG)
        local = os.path.join(self.config, "logs", key.split("/", 1)[1])
        aws(self.run.endpoint, ["s3api", "put-object", "--bucket", BUCKET, "--key", key, "--body", body,
                                "--metadata", f"path={urllib.parse.quote(local, safe='/')}"], check=True)
        self.key = key


def main():
    options = cloud_options(("--late", "the other log lands after the name was chosen"))
    with cloud_run("reelwarden-log-name", DISPLAYS, options) as run:
        config = os.path.join(run.home, "config")
        other = OtherComputer(run, config, options.late)
        proxy = run.proxy(other)
        _, contents = write_card_home(run.home, proxy.endpoint, PHOTOS, 97)
        pyatspi = import_pyatspi()
        return drive(pyatspi, run, other, config, contents, options.late)


def log_job(config):
    """The queued upload of the cloud transfer log; None when there is none."""
    return next((job for job in read_json(os.path.join(config, "uploads.json")) or []
                 if job.get("key", "").startswith("Transfer logs/")), None)


def drive(pyatspi, run, other, config, contents, late):
    checks = Checks()
    run.starter(config)("--ingest")
    Bar(pyatspi, seconds=60).press("Start ingest", "an enabled Start ingest")
    if late:
        checks.expect(came(lambda: (job := log_job(config)) and job.get("error"), "the log's upload to fail",
                           seconds=120),
                      "the upload of the log fails")
        job = log_job(config) or {}
        checks.expect(job.get("error") == REFUSED, f"it fails as the bucket holds another file ({job.get('error')})")
    else:
        checks.expect(came(lambda: uploads_settled(config) and logs_of(config), "the uploads to settle",
                           seconds=120),
                      "the photos and the log go up")
    checks.expect(other.key is not None, "the other computer's log was put under the name asked about")
    logs = logs_of(config)
    checks.expect(len(logs) == 1, f"the ingest has one cloud transfer log ({[os.path.basename(log) for log in logs]})")
    stored = bucket_contents(run.endpoint, BUCKET, os.path.join(run.home, "bucket"))
    checks.expect(other.key is None or stored.get(other.key) == OTHER_LOG, "the other computer's log is kept")
    photos = {os.path.basename(key): data for key, data in stored.items() if not key.startswith("Transfer logs/")}
    checks.expect(photos == contents, f"the bucket holds the photos ({sorted(photos)})")
    if logs and other.key:
        name = os.path.basename(logs[0])
        checks.expect(log_results(logs[0]) == {photo: "uploaded" for photo in PHOTOS}, "the log says both went up")
        if late:
            checks.expect("Transfer logs/" + name == other.key, f"the log kept the name chosen ({name})")
        else:
            checks.expect("Transfer logs/" + name != other.key, f"the log took another name ({name})")
            taken = os.path.splitext(other.key.split("/", 1)[1])[0]
            checks.expect(name == f"{taken} (2).csv", f"the next one ({name})")
            with open(logs[0], "rb") as file:
                checks.expect(stored.get("Transfer logs/" + name) == file.read(),
                              "the bucket holds the log under its name, its bytes")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
