#!/usr/bin/python3
"""A quit while the provider completes a clip's multipart upload, on the real program as a person meets it:
after the restart the clip is this ingest's upload, and no abort goes out for the completed upload.

Usage: quit_during_a_completion.py <reelwarden program> <s3rver folder> [--kill]

The home of stop_backup_during_a_put.py with its clip: a folder source, a local Primary and an account for a
local S3 server behind a proxy of the test's own, which holds the clip's multipart completion 6 seconds
before the server completes it. The program starts with --ingest and "Start ingest" is pressed over the
accessibility bus; while the completion is held the program is stopped by SIGTERM (with --kill by SIGKILL).
Once the server has completed the upload the program is started again, the chip's "Resume cloud backup" and
the bar's Resume are pressed, and the uploads settle: the cloud transfer log must read "uploaded" for the
clip (not "already there") and for every photo, the bucket hold each file's bytes, and no DELETE may have
gone out. Every process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a
facility is missing.
"""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi, wait_for  # noqa: E402
from cloud_session import (BUCKET, bucket_contents, cloud_options, cloud_run, log_results,  # noqa: E402
                           stopped_by)
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402
from stop_backup_during_a_put import CLIP, HOLD_SECONDS, is_completion, settled, write_home  # noqa: E402

DISPLAYS = range(590, 600)


def main():
    options = cloud_options(("--kill", "SIGKILL instead of SIGTERM"))
    with cloud_run("reelwarden-completion-quit", DISPLAYS, options) as run:
        proxy = run.proxy(lambda request: HOLD_SECONDS if is_completion(request) else 0)
        config, contents = write_home(run.home, proxy.endpoint, True)
        start = run.starter(config)
        pyatspi = import_pyatspi()
        return drive(pyatspi, start, run.environment, proxy, run.endpoint, config, contents, options.kill, run.home)


def drive(pyatspi, start, environment, proxy, endpoint, config, contents, kill, home):
    checks = Checks()
    program = start("--ingest")
    Bar(pyatspi, seconds=60).press("Start ingest", "an enabled Start ingest")
    held = wait_for(lambda: [r for r in proxy.seen(is_completion) if r.answered is None],
                    "the clip's completion held at the proxy", seconds=120)[0]
    code = stopped_by(program, signal.SIGKILL if kill else signal.SIGTERM, 60)
    expected = -signal.SIGKILL if kill else 0
    checks.expect(code == expected, f"the program ends with {expected} ({code})")
    checks.expect(came(lambda: held.answered is not None, "the server to complete the upload", seconds=30),
                  "the server completes the held upload after the program has ended")
    time.sleep(0.5)

    start()
    Bar(pyatspi, seconds=60).resume_from_the_chip(environment)
    checks.expect(came(lambda: settled(config), "the uploads to settle and the log to be written", seconds=120),
                  "after Resume the uploads settle and the cloud transfer log is written")
    stored = {os.path.basename(key): data
              for key, data in bucket_contents(endpoint, BUCKET, os.path.join(home, "bucket")).items()}
    checks.expect(all(stored.get(name) == data for name, data in contents.items()),
                  f"the bucket holds every file with its bytes ({sorted(stored)})")
    logs = settled(config) or []
    checks.expect(len(logs) == 1, f"the ingest has one cloud transfer log ({len(logs)})")
    if logs:
        results = log_results(logs[0])
        checks.expect(results.get(CLIP) == "uploaded", f"the clip reads uploaded ({results.get(CLIP)})")
        checks.expect(results == {name: "uploaded" for name in contents}, f"every file reads uploaded ({results})")
    deletes = proxy.seen(lambda request: request.method == "DELETE")
    checks.expect(not deletes, f"no abort went out for the completed upload ({deletes})")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
