#!/usr/bin/python3
"""A cancelled file whose request had gone out, left by the last session for the bucket to settle, on the real
program as a person meets it: a switched-off account is not asked, and a look-up that fails is shown.

Usage: a_look_up_that_fails.py <reelwarden program> <s3rver folder>

A fake home holds an account for a local S3 server behind a proxy of the test's own (its secret in a private
keyring) and an uploads.json as a session leaves it that cancelled A001.MOV while its PUT was under way: the
record waits for the bucket's word. First the account is switched off: the program must send nothing for
the file, and the bar list it under Remaining with "account disconnected". The program is quit, the account
switched on and its key taken out of the keyring: at the next start the chip must read "Cloud backup failed
1 file", the Failed tab list the file with the reason the bucket couldn't be asked, and Retry be offered.
With the key saved again, Retry asks the bucket, which holds no such object: the file is settled,
uploads.json keeps nothing and Failed reads 0. Every process it starts is stopped again, also when a check
fails. Exits 77 (skipped) when a facility is missing.
"""
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import Checks, came, import_pyatspi, quit_program, wait_for  # noqa: E402
from cloud_session import (ACCOUNT, SECRET_SERVICE, cloud_options, cloud_run, read_json, store_secret,  # noqa: E402
                           write_card_home)
from pause_and_dismiss_through_the_bar import Bar  # noqa: E402

DISPLAYS = range(720, 730)
NAME = "A001.MOV"


def write_unsettled(config, home):
    """uploads.json with the cancelled file whose PUT went out, its row waiting for the bucket's word."""
    path = os.path.join(home, "card", "DCIM", "100CANON", NAME)
    record = {"id": 9, "account": ACCOUNT, "path": path, "key": f"2026-12-31/{NAME}", "size": os.path.getsize(path),
              "mtime_ms": os.stat(path).st_mtime_ns // 1_000_000, "xxh64": "0123456789abcdef", "upload_id": None,
              "part_size": 0, "parts": [], "error": None, "check_first": False, "keep_existing": False, "batch": 1,
              "sent": True, "cancelled": True, "unsettled": True, "abort": True}
    with open(os.path.join(config, "uploads.json"), "w") as file:
        json.dump([record], file)


def switch_account(config, connected):
    path = os.path.join(config, "settings.json")
    with open(path) as file:
        settings = json.load(file)
    settings["cloud"]["accounts"][0]["connected"] = connected
    with open(path, "w") as file:
        json.dump(settings, file)


def clear_secret(environment):
    """Takes the account's key out of the private keyring."""
    subprocess.run(["secret-tool", "clear", "service", SECRET_SERVICE, "user", ACCOUNT], env=environment,
                   check=True)


def main():
    options = cloud_options()
    with cloud_run("reelwarden-look-up-fails", DISPLAYS, options) as run:
        proxy = run.proxy()
        config, _ = write_card_home(run.home, proxy.endpoint, {NAME: 5000}, 111)
        write_unsettled(config, run.home)
        return drive(import_pyatspi(), run, proxy, config)


def drive(pyatspi, run, proxy, config):
    checks = Checks()
    start = run.starter(config)
    asked = lambda: proxy.seen(lambda r: os.path.basename(r.key) == NAME)  # noqa: E731

    switch_account(config, False)
    program = start()
    bar = Bar(pyatspi, seconds=60)
    bar.open_from_the_menu()
    checks.expect(came(lambda: bar.tab("Remaining 1"), "Remaining 1", seconds=30),
                  "the file waiting for the bucket's word is counted under Remaining")
    checks.expect(came(lambda: bar.labels("account disconnected"), "its row"),
                  "its row says the account is disconnected")
    time.sleep(3)
    checks.expect(not asked(), f"a switched-off account is not asked ({asked()})")
    checks.expect(quit_program(run.environment, program), "the program quits by itself")

    switch_account(config, True)
    clear_secret(run.environment)
    start()
    bar = Bar(pyatspi, seconds=60)
    chip_name = "Cloud backup failed 1 file"
    chip = wait_for(lambda: (c := bar.failed_chip()) and c.name == chip_name and c, f"the chip \"{chip_name}\"",
                    seconds=60)
    bar.program.act(chip, "Press")
    failed = wait_for(lambda: bar.tab("Failed 1"), "the file under Failed", seconds=30)
    bar.program.act(failed, "Press")
    checks.expect(came(lambda: bar.labels("The bucket couldn't be asked whether it went up: No key saved"),
                       "the row's reason"), "the Failed tab gives the reason the bucket couldn't be asked")
    checks.expect(not bar.labels("Nothing to upload"), "the bar does not say there is nothing to upload")
    checks.expect(bool(bar.button("Retry")), "Retry is offered")
    checks.expect(not asked(), "without a key nothing is sent")

    store_secret(run.environment, ACCOUNT)
    bar.press("Retry", "the bar's Retry")
    checks.expect(came(lambda: read_json(os.path.join(config, "uploads.json")) == [], "the record to settle",
                       seconds=60), "Retry asks the bucket again, which settles the file")
    checks.expect(any(r.method == "HEAD" for r in asked()), "the bucket was asked")
    checks.expect(came(lambda: bar.tab("Failed 0"), "Failed 0", seconds=10), "nothing is left under Failed")
    checks.expect(not bar.failed_chip(), "the chip no longer says the backup failed")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
