#!/usr/bin/python3
"""The end of a cloud ingest, while only its transfer log goes up, on the real program as a person meets it:
every figure of the bar counts the log as the file being uploaded that it is.

Usage: one_count_in_every_figure.py <reelwarden program> <s3rver folder>

The home of stop_backup_during_a_put.py with two photos: a folder source, a local Primary and an account for
a local S3 server behind a proxy of the test's own, which holds the cloud transfer log's PUT. The program
starts with --ingest; "Start ingest" is pressed over the accessibility bus and the bar opened from the chip.
While the log's PUT is held the bar must read "2 of 3 files", "1 file left" and "Remaining 1" with one row,
and the chip must not say 100%; once the proxy lets it go, "3 of 3 files", "Uploaded 3" and "Every file is
uploaded." Every process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a
facility is missing.
"""
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi  # noqa: E402
from cloud_session import cloud_options, cloud_run  # noqa: E402
from stop_backup_during_a_put import PHOTOS, settled, write_home  # noqa: E402
from stop_backup_then_the_end import ingest_until_held  # noqa: E402

DISPLAYS = range(730, 740)


def is_log_put(request):
    return request.method == "PUT" and request.key.startswith("Transfer logs/")


def main():
    options = cloud_options()
    with cloud_run("reelwarden-one-count", DISPLAYS, options) as run:
        released = threading.Event()
        proxy = run.proxy(delay=lambda r: released if is_log_put(r) else 0)
        config, _ = write_home(run.home, proxy.endpoint, False, PHOTOS[:2])
        pyatspi = import_pyatspi()
        try:
            return drive(pyatspi, run, proxy, released, config)
        finally:
            released.set()


def drive(pyatspi, run, proxy, released, config):
    checks = Checks()
    _, bar, _ = ingest_until_held(pyatspi, run.starter(config), proxy, is_log_put)

    checks.expect(came(lambda: bar.labels("2 of 3 files ·"), "the summary", seconds=30),
                  "while the log goes up the summary reads 2 of 3 files")
    checks.expect(came(lambda: bar.labels("1 file left"), "the files left"), "and 1 file left")
    checks.expect(came(lambda: bar.tab("Remaining 1"), "Remaining 1"), "and Remaining 1")
    chips = [n.name for n in bar.program.all_of("push button") if n.name.startswith("Backing up to cloud")]
    checks.expect(not any(name.endswith("100%") for name in chips), f"the chip does not say all is up ({chips})")
    checks.expect(not bar.labels("0 files left"), "no figure says nothing is left")

    released.set()
    checks.expect(came(lambda: settled(config), "the log to go up", seconds=60), "the log goes up")
    checks.expect(came(lambda: bar.labels("3 of 3 files ·"), "the summary after", seconds=30),
                  "then the summary reads 3 of 3 files")
    checks.expect(came(lambda: bar.tab("Uploaded 3"), "Uploaded 3"), "beside Uploaded 3")
    checks.expect(came(lambda: bar.labels("Every file is uploaded."), "the empty list's text"),
                  "and Every file is uploaded.")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
