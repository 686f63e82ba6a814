#!/usr/bin/python3
""""Stop backup" while a clip's multipart completion is held, the program ended and started again at once, as a
person does after a crash, while the provider has not completed the upload yet: the clip is settled by the
upload's own state, and once the bucket holds it every row says so.

Usage: restart_during_a_completion.py <reelwarden program> <s3rver folder> [--quit | --kill]

The home of stop_backup_during_a_put.py with its clip and two photos: a folder source, a local Primary and an
account for a local S3 server behind a proxy of the test's own, which answers every abort 405, as a provider
that aborts no uploads, and holds the clip's completion. The program starts with --ingest; "Start ingest" is
pressed over the accessibility bus and, a moment into the hold, the bar's "Cancel all" and the dialog's "Stop
backup"; then the program ends, by SIGTERM, by File › Quit (--quit) or by SIGKILL (--kill), and is started
again at once. The proxy holds the completion until the restarted program has looked at the clip's object
twice, around its abort: the look-up must not write the clip uploaded yet, and must send its abort only
after a look, and look again after the refusal. Then the server completes the upload. The bar's Failed tab
shows the clip's parts as not removed; "Retry" makes the program look at the bucket before it aborts: the
clip must then read "uploaded" in the cloud transfer log, here and under "Transfer logs/" in the bucket,
byte-equal in the bucket, the photos "cancelled"; no abort may go out after the Retry, uploads.json and
cloud-logs.json keep nothing, the chip no longer says the backup failed, and the bar says the two photos
were cancelled, never that every file is uploaded. Every process it starts is
stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import signal
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi, wait_for  # noqa: E402
from cloud_session import (BUCKET, bucket_contents, cloud_options, cloud_run, log_results, read_json,  # noqa: E402
                           uploads_settled)
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402
from stop_backup_during_a_put import (CLIP, PHOTOS, expect_the_log_says_what_the_bucket_holds,  # noqa: E402
                                      is_completion, settled, write_home)
from stop_backup_then_the_end import end_program, ingest_until_held  # noqa: E402

DISPLAYS = range(710, 720)


def is_clip(request):
    return os.path.basename(request.key) == CLIP


def main():
    options = cloud_options(("--quit", "end by File › Quit instead of SIGTERM"), ("--kill", "end by SIGKILL"))
    with cloud_run("reelwarden-restart-completion", DISPLAYS, options) as run:
        released = threading.Event()  # the held completion goes on once the restarted program has looked
        proxy = run.proxy(delay=lambda r: released if is_completion(r) else 0,
                          refuse=lambda r: 405 if r.method == "DELETE" else None)
        config, contents = write_home(run.home, proxy.endpoint, True, PHOTOS[:2])
        pyatspi = import_pyatspi()
        try:
            return drive(pyatspi, run, proxy, released, config, contents, options)
        finally:
            released.set()


def drive(pyatspi, run, proxy, released, config, contents, options):
    checks = Checks()
    start = run.starter(config)
    program, bar, held = ingest_until_held(pyatspi, start, proxy, is_completion)
    time.sleep(1.5)
    bar.press("Cancel all", "Cancel all")
    bar.press("Stop backup", "the dialog's Stop backup")
    code = end_program(bar, program, options)
    expected = -signal.SIGKILL if options.kill else 0
    checks.expect(code == expected, f"the program ends with {expected} ({code})")
    checks.expect(held.answered is None, "the program ended before the completion was answered")

    restarted = time.monotonic()
    start()
    bar = Bar(pyatspi, seconds=60)

    def since_restart(condition):
        return proxy.seen(lambda r: r.arrived >= restarted and condition(r))

    looks = wait_for(lambda: (found := since_restart(lambda r: r.method == "HEAD" and is_clip(r))) and
                     len([r for r in found if r.answered is not None]) >= 2 and found,
                     "the restarted program to look at the clip twice", seconds=120)
    aborts = since_restart(lambda r: r.method == "DELETE" and is_clip(r))
    checks.expect(len(aborts) == 1 and looks[0].answered <= aborts[0].arrived <= looks[1].arrived,
                  f"its abort goes out between two looks at the bucket ({looks}, {aborts})")
    checks.expect(held.answered is None, "the completion is still held while the program looks")
    released.set()
    checks.expect(came(lambda: held.answered is not None, "the server to complete the upload", seconds=60),
                  "the server completes the held upload")

    # The parts are shown as not removed; Retry asks the bucket first, which holds the clip by now.
    chip = wait_for(lambda: bar.failed_chip(), "the chip to say the backup failed", seconds=60)
    bar.program.act(chip, "Press")
    failed = wait_for(lambda: bar.tab("Failed 1"), "the clip under Failed", seconds=30)
    bar.program.act(failed, "Press")
    checks.expect(came(lambda: bar.labels("Not removed"), "the clip's row"), "the Failed tab lists the clip")
    retried = time.monotonic()
    bar.press("Retry", "the bar's Retry")
    checks.expect(came(lambda: settled(config), "the uploads to settle and the log to be written again",
                       seconds=120), "after Retry the clip is settled and the cloud transfer log written again")
    logs = settled(config) or []
    stored = bucket_contents(run.endpoint, BUCKET, os.path.join(run.home, "bucket"))
    files = expect_the_log_says_what_the_bucket_holds(checks, logs, stored, contents)
    checks.expect(files.get(CLIP) == contents[CLIP], f"the bucket holds {CLIP} byte for byte")
    if logs:
        results = log_results(logs[0])
        checks.expect(results.get(CLIP) == "uploaded", f"{CLIP} reads uploaded ({results})")
    late = proxy.seen(lambda r: r.arrived >= retried and r.method == "DELETE")
    checks.expect(not late, f"no abort goes out after Retry ({late})")
    checks.expect(read_json(os.path.join(config, "uploads.json")) == [], "uploads.json keeps nothing")
    checks.expect(uploads_settled(config), "no cloud transfer log waits")
    checks.expect(came(lambda: not bar.failed_chip(), "the failed chip to go", seconds=10),
                  "the chip no longer says the backup failed")
    checks.expect(came(lambda: bar.tab("Failed 0"), "Failed 0", seconds=10), "nothing is left under Failed")
    # The photos cancelled in the last session are still this ingest's: the bar does not say all went up.
    checks.expect(came(lambda: bar.labels("2 files were cancelled and not uploaded."), "the bar's card", seconds=10),
                  "the bar says the photos cancelled before the restart were not uploaded")
    bar.program.act(wait_for(lambda: bar.tab("Remaining"), "the Remaining tab"), "Press")
    checks.expect(came(lambda: bar.labels("Nothing waiting to upload."), "the empty list's text", seconds=10) and
                  not bar.labels("Every file is uploaded."), "the Remaining tab does not say every file is uploaded")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
