#!/usr/bin/python3
""""Stop backup" while a file goes up, on the real program as a person meets it: the cloud transfer log, the
bar and the bucket agree.

Usage: stop_backup_during_a_put.py <reelwarden program> <s3rver folder> [--completion]

A fake home holds settings.json with a folder source of four photos, a local Primary and an account for a
local S3 server as the Backup (its secret in a private keyring), transfer logs on. The account's address is
a proxy of the test's own in front of the server, which holds each photo's PUT 6 seconds. The program
starts with --ingest; "Start ingest" is pressed over the accessibility bus, and while a photo's PUT is held
the bar's "Cancel all" and the dialog's "Stop backup" are pressed. With --completion a clip that goes up in
parts comes first, and the proxy holds its multipart completion instead, which the server then completes.
Once the uploads have settled, every photo whose object is in the bucket (byte-equal to the file) must read
"uploaded" in the cloud transfer log, the others "cancelled", on disk and the same text under "Transfer
logs/" in the bucket; the photo under way must be one of the uploaded; no DELETE may have gone out, and the
bar must show Failed 0. Every process it starts is stopped again, also when a check fails. Exits 77
(skipped) when a facility is missing.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi, wait_for  # noqa: E402
from cloud_session import (BUCKET, bucket_contents, cloud_logs, cloud_options, cloud_run, log_results,  # noqa: E402
                           uploads_settled, write_card_home)
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402

DISPLAYS = range(580, 590)
PHOTOS = [f"IMG_{number:04}.JPG" for number in range(1, 5)]
CLIP = "C0042.MP4"
CLIP_SIZE = 20 * 1024 * 1024  # above the largest single PUT: it goes up in parts
HOLD_SECONDS = 6


def is_photo_put(request):
    return request.method == "PUT" and not request.query and not request.key.startswith("Transfer logs/")


def is_completion(request):
    return request.method == "POST" and "uploadId" in request.query


def write_home(home, endpoint, with_clip, photos=PHOTOS):
    """The photos (the clip first) and settings.json; the config folder and the files' bytes by name."""
    sizes = {name: CLIP_SIZE if name == CLIP else 200 * 1024 for name in ([CLIP] if with_clip else []) + photos}
    return write_card_home(home, endpoint, sizes, 95)


def settled(config):
    """The cloud transfer logs once nothing is queued and no log is pending; None before."""
    logs = cloud_logs(config)
    return logs if logs and uploads_settled(config) else None


def expect_the_log_says_what_the_bucket_holds(checks, logs, stored, contents):
    """Checks that each object in the bucket (`stored`, by key) is its file, and that the ingest's one cloud
    transfer log says "uploaded" for each file the bucket holds and "cancelled" for the others, some of them,
    and is in "Transfer logs/" as written; the files in the bucket by name."""
    files = {os.path.basename(key): data for key, data in stored.items() if not key.startswith("Transfer logs/")}
    checks.expect(all(files[name] == contents[name] for name in files),
                  f"every object in the bucket holds its file's bytes ({sorted(files)})")
    checks.expect(len(logs) == 1, f"the ingest has one cloud transfer log ({len(logs)})")
    if not logs:
        return files
    results = log_results(logs[0])
    expected = {name: "uploaded" if name in files else "cancelled" for name in contents}
    checks.expect(results == expected, f"the log says what the bucket holds ({results}, not {expected})")
    checks.expect("cancelled" in results.values(), "the files not begun are cancelled")
    with open(logs[0], "rb") as file:
        text = file.read()
    in_bucket = [data for key, data in stored.items() if key.startswith("Transfer logs/")]
    checks.expect(in_bucket == [text], f"the same log, and only it, is in Transfer logs/ ({len(in_bucket)})")
    return files


def main():
    options = cloud_options(("--completion", "hold a clip's multipart completion"))
    with cloud_run("reelwarden-stop-backup", DISPLAYS, options) as run:
        held = is_completion if options.completion else is_photo_put
        proxy = run.proxy(lambda request: HOLD_SECONDS if held(request) else 0)
        config, contents = write_home(run.home, proxy.endpoint, options.completion)
        pyatspi = import_pyatspi()
        run.starter(config)("--ingest")
        return drive(Bar(pyatspi, seconds=60), proxy, held, run.endpoint, config, contents, run.home)


def drive(bar, proxy, is_held, endpoint, config, contents, home):
    checks = Checks()
    bar.press("Start ingest", "an enabled Start ingest")
    bar.open_from_the_running_chip()
    wait_for(lambda: bar.button("Cancel all"), "the bar's Cancel all", seconds=30)

    # A request is held at the proxy: Cancel all and Stop backup land while it is under way.
    held = wait_for(lambda: [r for r in proxy.seen(is_held)
                             if r.answered is None and time.monotonic() - r.arrived < HOLD_SECONDS - 4],
                    "a request held at the proxy", seconds=120)[0]
    bar.press("Cancel all", "Cancel all")
    bar.press("Stop backup", "the dialog's Stop backup")
    checks.expect(held.answered is None, f"Stop backup was pressed while {held.key} went up")

    checks.expect(came(lambda: settled(config), "the uploads to settle and the log to be written", seconds=90),
                  "after Stop backup the uploads settle and the cloud transfer log is written")
    stored = bucket_contents(endpoint, BUCKET, os.path.join(home, "bucket"))
    files = expect_the_log_says_what_the_bucket_holds(checks, settled(config) or [], stored, contents)
    checks.expect(os.path.basename(held.key) in files, f"the file under way, {held.key}, reached the bucket")

    deletes = proxy.seen(lambda request: request.method == "DELETE")
    checks.expect(not deletes, f"no DELETE went out ({deletes})")
    checks.expect(came(lambda: bar.tab("Failed 0"), "the Failed tab to read Failed 0", seconds=10),
                  "the bar shows nothing under Failed")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
