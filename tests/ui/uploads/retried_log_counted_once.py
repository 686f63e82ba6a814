#!/usr/bin/python3
"""A bucket that refused a photo and the cloud transfer log, then Retry pressed in the cloud panel, on the real
program as a person meets it: the log, which goes up again once the retried photo has changed it, is one file
in every figure of the panel.

Usage: retried_log_counted_once.py <reelwarden program> <s3rver folder>

The home of stop_backup_during_a_put.py with two photos, behind a proxy of the test's own that answers 403 to
the first photo's PUT and to the log's PUT until the test lets them through, as a bucket whose keys gave no
access for a while. The program starts with --ingest and "Start ingest" is pressed over the accessibility bus.
Once the photo and the log have failed, the bucket answers again, the cloud panel is opened from the Window
menu and its Retry pressed. The log's version that failed goes up again with the photo; the proxy holds that
PUT until the program has written the log anew (the photo now uploaded), so that the new version goes up
after it. Once all is settled, the bucket must hold the two photos and the one log as written, and the panel
count three files: "3 of 3 files", "Uploaded 3". Every process it starts is stopped again, also when a check
fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi  # noqa: E402
from cloud_session import BUCKET, bucket_contents, cloud_logs, cloud_options, cloud_run, log_results  # noqa: E402
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402
from refused_keys_counted import failed_jobs  # noqa: E402
from stop_backup_during_a_put import PHOTOS, settled, write_home  # noqa: E402

DISPLAYS = range(161, 170)
REFUSED = PHOTOS[0]


def is_log_put(request):
    return request.method == "PUT" and request.key.startswith("Transfer logs/")


def log_says_uploaded(config):
    """Whether the program has written the cloud transfer log with the refused photo uploaded."""
    logs = cloud_logs(config)
    try:
        return bool(logs) and log_results(logs[-1]).get(REFUSED) == "uploaded"
    except (OSError, KeyError):  # being replaced
        return False


def main():
    options = cloud_options()
    with cloud_run("reelwarden-retried-log", DISPLAYS, options) as run:
        answering = threading.Event()  # the bucket takes the photo and the log again
        rewritten = threading.Event()  # the log says the photo went up

        def refuse(request):
            refused = is_log_put(request) or (request.method == "PUT" and os.path.basename(request.key) == REFUSED)
            return 403 if refused and not answering.is_set() else None

        def delay(request):
            return rewritten if is_log_put(request) and answering.is_set() and not rewritten.is_set() else 0

        proxy = run.proxy(delay=delay, refuse=refuse)
        config, contents = write_home(run.home, proxy.endpoint, False, PHOTOS[:2])
        run.starter(config)("--ingest")
        try:
            return drive(Bar(import_pyatspi(), seconds=60), run, proxy, answering, rewritten, config, contents)
        finally:
            rewritten.set()


def drive(bar, run, proxy, answering, rewritten, config, contents):
    checks = Checks()
    bar.press("Start ingest", "an enabled Start ingest")
    refused_log = lambda: any(is_log_put(r) and r.answered for r in list(proxy.requests))  # noqa: E731
    checks.expect(came(lambda: len(failed_jobs(config)) == 2 and refused_log(), "the photo and the log to fail",
                       seconds=120), f"{REFUSED} and the log fail")

    answering.set()
    bar.open_from_the_menu()
    bar.press("Retry", "the cloud panel's Retry")
    checks.expect(came(lambda: log_says_uploaded(config), "the log written anew", seconds=90),
                  "after Retry the log is written anew")
    checks.expect(came(lambda: sum(is_log_put(r) for r in list(proxy.requests)) >= 2, "the failed log's PUT again",
                       seconds=30), "the log that failed goes up again")
    rewritten.set()
    checks.expect(came(lambda: settled(config) and not failed_jobs(config), "all to settle", seconds=90),
                  "then all is settled")
    checks.expect(came(lambda: sum(is_log_put(r) and r.forwarded is not None for r in list(proxy.requests)) >= 2,
                       "both versions of the log in the bucket", seconds=30),
                  "the log went up twice")

    logs = cloud_logs(config)
    stored = bucket_contents(run.endpoint, BUCKET, os.path.join(run.home, "bucket"))
    in_bucket = {key: data for key, data in stored.items() if key.startswith("Transfer logs/")}
    checks.expect(len(logs) == 1 and len(in_bucket) == 1, f"one log, here and in the bucket ({sorted(in_bucket)})")
    if len(logs) == 1:
        with open(logs[0], "rb") as file:
            checks.expect(in_bucket.get("Transfer logs/" + os.path.basename(logs[0])) == file.read(),
                          "the bucket holds the log as last written")
        checks.expect(log_results(logs[0]) == {name: "uploaded" for name in PHOTOS[:2]},
                      f"the log says both photos went up ({log_results(logs[0])})")
    photos = {os.path.basename(key): data for key, data in stored.items() if key not in in_bucket}
    checks.expect(photos == {name: contents[name] for name in PHOTOS[:2]}, "the bucket holds both photos")

    checks.expect(came(lambda: bar.labels("3 of 3 files ·"), "the summary", seconds=30),
                  "the summary counts the log once: 3 of 3 files")
    checks.expect(came(lambda: bar.tab("Uploaded 3"), "Uploaded 3"), "beside Uploaded 3")
    checks.expect(not bar.labels("4 of 4 files") and not bar.tab("Uploaded 4"), "no figure counts the log twice")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
