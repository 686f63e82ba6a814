#!/usr/bin/python3
"""A photo's upload refused, then Retry pressed in the cloud panel while the transfer window stays open, on the
real program as a person meets it: the window follows the queue.

Usage: transfer_window_follows_a_retry.py <reelwarden program> <s3rver folder>

The home of stop_backup_during_a_put.py with two photos, behind a proxy of the test's own that answers the
first photo's PUT with 403 until the test lets it through, as a bucket whose keys gave no access for a while.
The program starts with --ingest and "Start ingest" is pressed over the accessibility bus; the transfer window
is left open. Once the photo has failed, the window must say so ("1 file failed · Retry in the Ingest
window."); then the bucket answers again, the cloud panel is opened from the Window menu and its Retry
pressed: once the photo is in the bucket and the cloud transfer log says uploaded, the open transfer window
must no longer say any file failed nor show "Failed · HTTP 403". Every process it starts is stopped again,
also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi  # noqa: E402
from cloud_session import BUCKET, bucket_contents, cloud_options, cloud_run, log_results  # noqa: E402
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402
from refused_keys_counted import failed_jobs  # noqa: E402
from stop_backup_during_a_put import PHOTOS, settled, write_home  # noqa: E402

DISPLAYS = range(740, 750)
REFUSED = PHOTOS[0]


def main():
    options = cloud_options()
    with cloud_run("reelwarden-window-follows-retry", DISPLAYS, options) as run:
        answering = threading.Event()  # the bucket takes the photo again

        def refuse(request):
            is_photo_put = request.method == "PUT" and os.path.basename(request.key) == REFUSED
            return 403 if is_photo_put and not answering.is_set() else None

        proxy = run.proxy(refuse=refuse)
        config, contents = write_home(run.home, proxy.endpoint, False, PHOTOS[:2])
        run.starter(config)("--ingest")
        return drive(Bar(import_pyatspi(), seconds=60), run, answering, config, contents)


def drive(bar, run, answering, config, contents):
    checks = Checks()
    bar.press("Start ingest", "an enabled Start ingest")
    checks.expect(came(lambda: failed_jobs(config), "the photo to fail", seconds=90), f"{REFUSED} fails")
    checks.expect(came(lambda: bar.labels("1 file failed · Retry in the Ingest window."), "the window to say so",
                       seconds=30), "the transfer window says the file failed")

    answering.set()
    bar.open_from_the_menu()
    bar.press("Retry", "the cloud panel's Retry")
    checks.expect(came(lambda: settled(config) and not failed_jobs(config), "the photo to go up", seconds=90),
                  "after Retry the photo goes up and the log is written")
    logs = settled(config) or []
    if logs:
        results = log_results(logs[-1])
        checks.expect(results.get(REFUSED) == "uploaded", f"the log says {REFUSED} uploaded ({results})")
    stored = bucket_contents(run.endpoint, BUCKET, os.path.join(run.home, "bucket"))
    files = {os.path.basename(key): data for key, data in stored.items()}
    checks.expect(files.get(REFUSED) == contents[REFUSED], f"the bucket holds {REFUSED}")
    checks.expect(came(lambda: not bar.labels("failed · Retry") and not bar.labels("Failed · HTTP 403"),
                       "the transfer window to follow", seconds=20),
                  "the open transfer window no longer says the file failed")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
