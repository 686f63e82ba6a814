#!/usr/bin/python3
"""An ingest whose keys the provider refuses, on the real program as a person meets it: the chip counts the
ingest's files that failed, not the cloud transfer log's own upload with them.

Usage: refused_keys_counted.py <reelwarden program> <s3rver folder>

The home of stop_backup_during_a_put.py, two photos this time, behind a proxy of the test's own that answers
every request with a bare 403, as a provider does to keys that give no access. The program starts with
--ingest and "Start ingest" is pressed over the accessibility bus. Once both photos and the cloud transfer
log's upload have failed, the chip must read "Cloud backup failed" "2 files", and the log list both photos
as failed. Every process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a
facility is missing.
"""
import argparse
import csv
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, Processes, came, import_pyatspi, require_desktop_facilities  # noqa: E402
from cloud_session import require_cloud_facilities, start_cloud_desktop  # noqa: E402
from holding_proxy import HoldingProxy  # noqa: E402
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402
from stop_backup_during_a_put import ACCOUNT, BUCKET, PHOTOS, write_home  # noqa: E402

DISPLAYS = range(610, 620)


def failed_jobs(config):
    """The jobs of uploads.json that carry an error."""
    try:
        with open(os.path.join(config, "uploads.json")) as file:
            jobs = json.load(file)
    except (OSError, ValueError):
        return []
    return [job for job in jobs if isinstance(job, dict) and job.get("error") and not job.get("abort")]


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("s3rver")
    options = arguments.parse_args()
    require_desktop_facilities()
    require_cloud_facilities(options.s3rver)

    processes = Processes()
    proxy = None
    runtime = tempfile.TemporaryDirectory(prefix="reelwarden-refused-keys-run-")
    home = tempfile.TemporaryDirectory(prefix="reelwarden-refused-keys-home-")
    try:
        environment, endpoint = start_cloud_desktop(processes, DISPLAYS, runtime.name, home.name, options.s3rver,
                                                    ACCOUNT, BUCKET)
        proxy = HoldingProxy(endpoint, refuse=lambda request: 403)
        config, contents = write_home(home.name, proxy.endpoint, False, PHOTOS[:2])
        processes.start([options.program, "--ingest"],
                        env=dict(environment, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                                 QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return drive(Bar(import_pyatspi(), seconds=60), config, contents)
    finally:
        processes.stop_all()
        if proxy:
            proxy.stop()
        runtime.cleanup()
        home.cleanup()


def drive(bar, config, contents):
    checks = Checks()
    bar.press("Start ingest", "an enabled Start ingest")
    checks.expect(came(lambda: len(failed_jobs(config)) == len(contents) + 1, "the photos and the log to fail",
                       seconds=90), "both photos and the cloud transfer log's upload fail")

    def chip():
        try:
            return [n.name for n in bar.program.all_of("push button") if n.name.startswith("Cloud backup failed")]
        except Exception:  # the tree changed under the walk
            return []

    checks.expect(came(lambda: chip() == [f"Cloud backup failed {len(contents)} files"], "the chip's count"),
                  f"the chip counts the ingest's {len(contents)} files ({chip()})")
    folder = os.path.join(config, "logs")
    logs = [os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(" to Local.csv")]
    checks.expect(len(logs) == 1, f"the ingest has one cloud transfer log ({logs})")
    if logs:
        with open(logs[0], newline="") as file:
            results = {os.path.basename(row["path"]): row["result"] for row in csv.DictReader(file)}
        checks.expect(sorted(results) == sorted(contents) and all(r.startswith("failed: ") for r in results.values()),
                      f"the log lists both photos as failed ({results})")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
