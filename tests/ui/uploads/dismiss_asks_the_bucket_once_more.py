#!/usr/bin/python3
"""Dismiss of a cancelled clip whose completion went out, on the real program as a person meets it: the bucket is
asked once more before the row stays cancelled, so that a completion that landed after all makes it uploaded.

Usage: dismiss_asks_the_bucket_once_more.py <reelwarden program> <s3rver folder> [--not-landed]

The home of stop_backup_during_a_put.py with its clip alone, behind a proxy of the test's own that holds the
clip's multipart completion. The program starts with --ingest, "Start ingest" is pressed over the
accessibility bus, the bar opened from the chip, and Cancel all, then Stop backup pressed while the completion
is held; the proxy then answers it 409 in the server's place, as a provider busy with the upload answers, so
that no request of the clip is under way any more. The bucket, read back, lacks the clip; the local server
refuses to remove the parts (405), and the bar must say the parts are still in the bucket, with the clip under
Failed as "Not removed" and the log saying cancelled. Then the completion lands at the server after all
(unless --not-landed) and Dismiss is pressed on the row: the bucket must be asked once more (a HEAD of the
clip's key), and the row, the log and the bar follow what the bucket, read back again, holds: the clip
uploaded, or cancelled with nothing of it in the bucket. Every process it starts is stopped again, also when a
check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi, wait_for  # noqa: E402
from cloud_session import BUCKET, bucket_contents, cloud_logs, cloud_options, cloud_run, log_results  # noqa: E402
from pause_and_dismiss_through_the_bar import Bar, pending_aborts  # noqa: E402
from stop_backup_during_a_put import CLIP, is_completion, settled, write_home  # noqa: E402

DISPLAYS = range(161, 170)


def main():
    options = cloud_options(("--not-landed", "the completion never lands"))
    with cloud_run("reelwarden-dismiss-asks", DISPLAYS, options) as run:
        stopped = threading.Event()  # Cancel all and Stop backup were pressed
        proxy = run.proxy(delay=lambda r: stopped if is_completion(r) else 0,
                          refuse=lambda r: 409 if is_completion(r) else None)
        config, contents = write_home(run.home, proxy.endpoint, True, [])
        run.starter(config)("--ingest")
        try:
            return drive(Bar(import_pyatspi(), seconds=60), run, proxy, stopped, config, contents[CLIP],
                         not options.not_landed)
        finally:
            stopped.set()


def log_result(config):
    logs = cloud_logs(config)
    try:
        return log_results(logs[-1]).get(CLIP) if logs else None
    except (OSError, KeyError):  # being replaced
        return None


def clip_in_bucket(run):
    stored = bucket_contents(run.endpoint, BUCKET, os.path.join(run.home, "bucket"))
    return next((data for key, data in stored.items() if os.path.basename(key) == CLIP), None)


def tabs(bar):
    try:
        return [tab.name for tab in bar.program.showing("page tab")]
    except Exception:  # the tree changed under the walk
        return []


def drive(bar, run, proxy, stopped, config, clip, landed):
    checks = Checks()
    bar.press("Start ingest", "an enabled Start ingest")
    bar.open_from_the_running_chip()
    completion = wait_for(lambda: proxy.seen(is_completion), "the clip's completion held at the proxy",
                          seconds=120)[0]
    bar.press("Cancel all", "Cancel all")
    bar.press("Stop backup", "the dialog's Stop backup")
    stopped.set()

    checks.expect(came(lambda: bar.labels("Parts of 1 cancelled file are still in the bucket"), "the bar's card",
                       seconds=60), "the bar says the cancelled clip's parts are still in the bucket")
    checks.expect(came(lambda: log_result(config) == "cancelled", "the log", seconds=30), "the log says cancelled")
    checks.expect(clip_in_bucket(run) is None, "the bucket, read back, lacks the clip")
    wait_for(lambda: bar.pressed([tab for tab in [bar.tab("Failed 1")] if tab]), "the Failed tab, Failed 1, to press",
             seconds=30)
    checks.expect(came(lambda: bar.labels("Not removed"), "the refused row"), "the clip is listed as not removed")

    if landed:
        checks.expect(proxy.land(completion) == 200, "the completion lands at the server after all")
        checks.expect(clip_in_bucket(run) == clip, "the bucket, read back, holds the clip")
    heads = lambda: proxy.seen(lambda r: r.method == "HEAD" and r.key == completion.key)  # noqa: E731
    before = len(heads())
    bar.press("Dismiss", "the row's Dismiss")
    checks.expect(came(lambda: len(heads()) > before, "a look at the bucket", seconds=30),
                  "Dismiss asks the bucket once more")
    checks.expect(came(lambda: settled(config) and not pending_aborts(config), "all to settle", seconds=60),
                  "then nothing is left to settle")
    checks.expect(came(lambda: not bar.labels("Not removed"), "the row to go"), "the refused row is gone")
    expected = "uploaded" if landed else "cancelled"
    checks.expect(came(lambda: log_result(config) == expected, "the log to follow", seconds=30),
                  f"the log says {expected} ({log_result(config)})")
    checks.expect(came(lambda: settled(config), "the log to go up again", seconds=60), "the log goes up again")
    stored = bucket_contents(run.endpoint, BUCKET, os.path.join(run.home, "bucket"))
    held = next((data for key, data in stored.items() if os.path.basename(key) == CLIP), None)
    checks.expect(held == (clip if landed else None), "the bucket, read back, is as it was before Dismiss")
    logs = cloud_logs(config)
    if logs:
        with open(logs[-1], "rb") as file:
            checks.expect(stored.get("Transfer logs/" + os.path.basename(logs[-1])) == file.read(),
                          "the bucket holds the log as last written")
    if landed:
        checks.expect(came(lambda: bar.tab("Uploaded 2"), "Uploaded 2", seconds=30),
                      f"the bar counts the clip uploaded beside the log ({tabs(bar)})")
    else:
        checks.expect(came(lambda: bar.labels("1 file was cancelled and not uploaded."), "the bar's card",
                           seconds=30), "the bar says it was cancelled and not uploaded")
    checks.expect(not bar.labels("Parts of 1 cancelled file are still in the bucket"),
                  "the bar no longer names parts left in the bucket")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
