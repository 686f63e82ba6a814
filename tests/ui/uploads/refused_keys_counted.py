#!/usr/bin/python3
"""An ingest whose keys the provider refuses, on the real program as a person meets it: the chip counts every
file that failed, the cloud transfer log's own upload with them, as the Failed tab does.

Usage: refused_keys_counted.py <reelwarden program> <s3rver folder>

The home of stop_backup_during_a_put.py, two photos this time, behind a proxy of the test's own that answers
every request with a bare 403, as a provider does to keys that give no access. The program starts with
--ingest and "Start ingest" is pressed over the accessibility bus. Once both photos and the cloud transfer
log's upload have failed, the chip must read "Cloud backup failed" "3 files" beside "Failed 3", and the log
list both photos as failed. Every process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a
facility is missing.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi  # noqa: E402
from cloud_session import cloud_logs, cloud_options, cloud_run, log_results, read_json  # noqa: E402
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402
from stop_backup_during_a_put import PHOTOS, write_home  # noqa: E402

DISPLAYS = range(610, 620)


def failed_jobs(config):
    """The jobs of uploads.json that carry an error."""
    jobs = read_json(os.path.join(config, "uploads.json")) or []
    return [job for job in jobs if isinstance(job, dict) and job.get("error") and not job.get("abort")]


def main():
    options = cloud_options()
    with cloud_run("reelwarden-refused-keys", DISPLAYS, options) as run:
        proxy = run.proxy(refuse=lambda request: 403)
        config, contents = write_home(run.home, proxy.endpoint, False, PHOTOS[:2])
        run.starter(config)("--ingest")
        return drive(Bar(import_pyatspi(), seconds=60), config, contents)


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

    failed = len(contents) + 1
    checks.expect(came(lambda: chip() == [f"Cloud backup failed {failed} files"], "the chip's count"),
                  f"the chip counts the {failed} files, the log with the photos ({chip()})")
    bar.open_from_the_menu()
    checks.expect(came(lambda: bar.tab(f"Failed {failed}"), "the Failed tab's count"),
                  f"beside Failed {failed}")
    logs = cloud_logs(config)
    checks.expect(len(logs) == 1, f"the ingest has one cloud transfer log ({logs})")
    if logs:
        results = log_results(logs[0])
        checks.expect(sorted(results) == sorted(contents) and all(r.startswith("failed: ") for r in results.values()),
                      f"the log lists both photos as failed ({results})")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
