#!/usr/bin/python3
""""Stop backup" while a file's last request is under way, and the program ends before its answer, on the real
program as a person meets it: after the restart the cloud transfer log says what the bucket holds.

Usage: stop_backup_then_the_end.py <reelwarden program> <s3rver folder> [--quit | --kill]
                                   [--completion | --slow-check]

The home of stop_backup_during_a_put.py: a folder source of photos, a local Primary and an account for a
local S3 server behind a proxy of the test's own, which answers every abort 405, as a provider that aborts
no uploads. By default the proxy forwards the second photo's PUT, which the server stores, and holds the
answer; with --slow-check it holds that photo's verifying HEAD instead; with --completion a clip that goes
up in parts comes first, and the proxy holds its multipart completion before the server completes it. The
program starts with --ingest; "Start ingest" is pressed over the accessibility bus, and while the request is
held the bar's "Cancel all" and the dialog's "Stop backup" are pressed. Then the program ends, before the
held request is answered: by SIGTERM, by File › Quit (--quit) or by SIGKILL (--kill). The proxy holds it
until then, however long the presses and the end take on a busy machine, and lets it go once the program has
ended. Once the server holds the file, the program is started again and the uploads settle:
the held file must read "uploaded" in the cloud transfer log, byte-equal in the bucket, and the files not
begun "cancelled"; the same log must be under "Transfer logs/" in the bucket; no abort may have gone out,
uploads.json keep nothing and the chip never say the backup failed. Every process it starts is stopped
again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi, wait_for  # noqa: E402
from cloud_session import (BUCKET, bucket_contents, cloud_options, cloud_run, log_results, read_json,  # noqa: E402
                           stopped_by)
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402
from stop_backup_during_a_put import (CLIP, PHOTOS, expect_the_log_says_what_the_bucket_holds,  # noqa: E402
                                      is_completion, settled, write_home)

DISPLAYS = range(700, 710)
HELD_PHOTO = PHOTOS[1]


def held_request(options):
    """Which request the proxy holds, and whether it holds its answer (the server has it) or the request."""
    if options.completion:
        return is_completion, False
    heads = []

    def verifying_head(request):
        # The photo's first HEAD looks at the bucket before the PUT; the second verifies it.
        if request.method != "HEAD" or os.path.basename(request.key) != HELD_PHOTO:
            return False
        if request not in heads:
            heads.append(request)
        return heads.index(request) == 1

    def put(request):
        return request.method == "PUT" and not request.query and os.path.basename(request.key) == HELD_PHOTO

    return (verifying_head, False) if options.slow_check else (put, True)


def main():
    options = cloud_options(("--completion", "hold a clip's multipart completion"),
                            ("--slow-check", "hold the verifying HEAD of a photo's PUT"),
                            ("--quit", "end by File › Quit instead of SIGTERM"), ("--kill", "end by SIGKILL"))
    with cloud_run("reelwarden-stop-then-end", DISPLAYS, options) as run:
        is_held, answer_held = held_request(options)
        ended = threading.Event()  # the held request goes on once the program has ended
        proxy = run.proxy(delay=lambda r: ended if is_held(r) and not answer_held else 0,
                          refuse=lambda r: 405 if r.method == "DELETE" else None,
                          answer_delay=lambda r: ended if is_held(r) and answer_held else 0)
        config, contents = write_home(run.home, proxy.endpoint, options.completion)
        pyatspi = import_pyatspi()
        try:
            return drive(pyatspi, run, proxy, is_held, ended, config, contents, options)
        finally:
            ended.set()


def end_program(bar, program, options):
    """Ends the program as the options say; its exit code, or None when it did not end."""
    if options.quit:
        bar.choose_from_the_menu("File", "Quit")
        try:
            return program.wait(timeout=60)
        except subprocess.TimeoutExpired:
            return None
    return stopped_by(program, signal.SIGKILL if options.kill else signal.SIGTERM, 60)


def ingest_until_held(pyatspi, start, proxy, is_held):
    """Starts the program with --ingest, presses "Start ingest" and opens the bar; the program, the bar and the
    request `is_held` takes, once the proxy holds it."""
    program = start("--ingest")
    bar = Bar(pyatspi, seconds=60)
    bar.press("Start ingest", "an enabled Start ingest")
    bar.open_from_the_running_chip()
    wait_for(lambda: bar.button("Cancel all"), "the bar's Cancel all", seconds=30)
    held = wait_for(lambda: [r for r in proxy.seen(is_held) if r.answered is None], "the request held at the proxy",
                    seconds=120)[0]
    return program, bar, held


def drive(pyatspi, run, proxy, is_held, ended, config, contents, options):
    checks = Checks()
    start = run.starter(config)
    program, bar, held = ingest_until_held(pyatspi, start, proxy, is_held)
    bar.press("Cancel all", "Cancel all")
    bar.press("Stop backup", "the dialog's Stop backup")
    if options.kill:
        time.sleep(0.5)
    checks.expect(held.answered is None, f"Stop backup was pressed while {held} was under way")
    code = end_program(bar, program, options)
    checks.expect(held.answered is None, f"the program ended before {held} was answered")
    ended.set()
    expected = -signal.SIGKILL if options.kill else 0
    checks.expect(code == expected, f"the program ends with {expected} ({code})")
    name = CLIP if options.completion else HELD_PHOTO
    checks.expect(came(lambda: held.answered is not None, "the held request to be answered", seconds=60),
                  "the server answers the held request after the program has ended")
    stored = bucket_contents(run.endpoint, BUCKET, os.path.join(run.home, "bucket-before"))
    checks.expect(any(os.path.basename(key) == name for key in stored), f"the server holds {name}")

    start()
    bar = Bar(pyatspi, seconds=60)
    checks.expect(came(lambda: settled(config), "the uploads to settle and the log to be written", seconds=120),
                  "after the restart the cancelled file is settled and the cloud transfer log written")
    stored = bucket_contents(run.endpoint, BUCKET, os.path.join(run.home, "bucket"))
    logs = settled(config) or []
    files = expect_the_log_says_what_the_bucket_holds(checks, logs, stored, contents)
    checks.expect(files.get(name) == contents[name], f"the bucket holds {name} byte for byte")
    if logs:
        checks.expect(log_results(logs[0]).get(name) == "uploaded", f"{name} reads uploaded")
    deletes = proxy.seen(lambda request: request.method == "DELETE")
    checks.expect(not deletes, f"no abort went out ({deletes})")
    checks.expect(read_json(os.path.join(config, "uploads.json")) == [], "uploads.json keeps nothing")
    checks.expect(not bar.failed_chip(), "the chip does not say the backup failed")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
