#!/usr/bin/python3
""""Stop backup" while a clip's multipart completion (or a photo's PUT) is held, the program ended and started again
at once, as a person does after a crash, while the provider has not carried the request out yet: a look that
finds nothing settles nothing, and once the bucket holds the file every row says so, with nobody pressing Retry.

Usage: restart_during_a_completion.py <reelwarden program> <s3rver folder> [--quit | --kill] [--put]

The home of stop_backup_during_a_put.py with its clip and two photos (with --put three photos, the second's
PUT held): a folder source, a local Primary and an account for a local S3 server behind a proxy of the test's
own, which answers every abort 405, as a provider that aborts no uploads, and holds the request. The program
starts with --ingest; "Start ingest" is pressed over the accessibility bus and, a moment into the hold, the
bar's "Cancel all" and the dialog's "Stop backup"; then the program ends, by SIGTERM, by File › Quit (--quit)
or by SIGKILL (--kill), and is started again at once. The proxy holds the request until the restarted program
has looked at the file's object (for the clip twice, its abort between the looks): the look must not write the
file cancelled or uploaded, nor the bar name parts left in the bucket. Then the server carries the request
out, and the program must look again by itself within 30 s: the file must then read "uploaded" in the cloud
transfer log, here and under "Transfer logs/" in the bucket, byte-equal in the bucket, the files not begun
"cancelled"; no abort may go out after that, uploads.json and cloud-logs.json keep nothing, the chip never
says the backup failed, and the bar says the others were cancelled, never that every file is uploaded. Every
process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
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


def held_file(options):
    return PHOTOS[1] if options.put else CLIP


def is_held_put(request):
    return request.method == "PUT" and not request.query and os.path.basename(request.key) == PHOTOS[1]


def main():
    options = cloud_options(("--quit", "end by File › Quit instead of SIGTERM"), ("--kill", "end by SIGKILL"),
                            ("--put", "hold a photo's PUT instead of a clip's completion"))
    with cloud_run("reelwarden-restart-completion", DISPLAYS, options) as run:
        released = threading.Event()  # the held completion goes on once the restarted program has looked
        is_held = is_held_put if options.put else is_completion
        proxy = run.proxy(delay=lambda r: released if is_held(r) else 0,
                          refuse=lambda r: 405 if r.method == "DELETE" else None)
        config, contents = write_home(run.home, proxy.endpoint, not options.put, PHOTOS[:3] if options.put else
                                      PHOTOS[:2])
        pyatspi = import_pyatspi()
        try:
            return drive(pyatspi, run, proxy, is_held, released, config, contents, options)
        finally:
            released.set()


def drive(pyatspi, run, proxy, is_held, released, config, contents, options):
    checks = Checks()
    name = held_file(options)
    start = run.starter(config)
    program, bar, held = ingest_until_held(pyatspi, start, proxy, is_held)
    time.sleep(1.5)
    bar.press("Cancel all", "Cancel all")
    bar.press("Stop backup", "the dialog's Stop backup")
    code = end_program(bar, program, options)
    expected = -signal.SIGKILL if options.kill else 0
    checks.expect(code == expected, f"the program ends with {expected} ({code})")
    checks.expect(held.answered is None, "the program ended before the held request was answered")

    restarted = time.monotonic()
    start()
    bar = Bar(pyatspi, seconds=60)
    bar.open_from_the_menu()
    wait_for(lambda: bar.tab("Remaining"), "the bar", seconds=30)

    def since_restart(condition):
        return proxy.seen(lambda r: r.arrived >= restarted and condition(r))

    def is_look(r):
        return r.method == "HEAD" and os.path.basename(r.key) == name

    wanted = 1 if options.put else 2
    looks = wait_for(lambda: (found := since_restart(is_look)) and
                     len([r for r in found if r.answered is not None]) >= wanted and found,
                     "the restarted program to look at the held file", seconds=120)
    if not options.put:
        aborts = since_restart(lambda r: r.method == "DELETE" and os.path.basename(r.key) == name)
        checks.expect(len(aborts) == 1 and looks[0].answered <= aborts[0].arrived <= looks[1].arrived,
                      f"its abort goes out between two looks at the bucket ({looks}, {aborts})")
    checks.expect(held.answered is None, "the request is still held while the program looks")
    # A look that found nothing settled nothing: no row, no parts named as left in the bucket.
    checks.expect(not settled(config), "no cloud transfer log is written while the request may land")
    checks.expect(not bar.labels("still in the bucket"), "the bar names no parts left in the bucket")
    checks.expect(not bar.failed_chip(), "the chip does not say the backup failed")
    released.set()
    wait_for(lambda: held.answered, "the server to carry out the held request", seconds=60)
    landed = held.answered

    # Nobody presses Retry: the program looks again by itself, within 30 s of its last look.
    checks.expect(came(lambda: settled(config), "the uploads to settle and the log to be written", seconds=90),
                  "the held file is settled and the cloud transfer log written, unasked")
    again = since_restart(lambda r: is_look(r) and r.arrived >= landed)
    last_before = max(r.answered for r in since_restart(is_look) if r.arrived < landed)
    checks.expect(again and again[0].arrived - last_before <= 30,
                  f"the next look comes within 30 s of the last ({again}, {last_before})")
    logs = settled(config) or []
    stored = bucket_contents(run.endpoint, BUCKET, os.path.join(run.home, "bucket"))
    files = expect_the_log_says_what_the_bucket_holds(checks, logs, stored, contents)
    checks.expect(files.get(name) == contents[name], f"the bucket holds {name} byte for byte")
    if logs:
        results = log_results(logs[0])
        checks.expect(results.get(name) == "uploaded", f"{name} reads uploaded ({results})")
    late = proxy.seen(lambda r: r.arrived >= landed and r.method == "DELETE")
    checks.expect(not late, f"no abort goes out after the request landed ({late})")
    checks.expect(read_json(os.path.join(config, "uploads.json")) == [], "uploads.json keeps nothing")
    checks.expect(uploads_settled(config), "no cloud transfer log waits")
    checks.expect(not bar.failed_chip(), "the chip does not say the backup failed")
    cancelled = len([n for n in contents if n not in files])
    text = f"{cancelled} file{'s were' if cancelled != 1 else ' was'} cancelled and not uploaded."
    checks.expect(came(lambda: bar.labels(text), "the bar's card", seconds=10),
                  f"the bar says the files cancelled before the restart were not uploaded ({text})")
    bar.program.act(wait_for(lambda: bar.tab("Remaining"), "the Remaining tab"), "Press")
    checks.expect(came(lambda: bar.labels("Nothing waiting to upload."), "the empty list's text", seconds=10) and
                  not bar.labels("Every file is uploaded."), "the Remaining tab does not say every file is uploaded")
    return checks.exit_code()

if __name__ == "__main__":
    sys.exit(main())
