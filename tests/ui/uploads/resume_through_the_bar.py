#!/usr/bin/python3
"""A cloud backup left over from the last run, resumed from the main window as a person would.

Usage: resume_through_the_bar.py <reelwarden program> <s3rver folder> [--dark] [--shots FOLDER]

A fake home holds an account for a local S3 server on 127.0.0.1 (its secret in a private keyring)
and an uploads.json of two jobs for files the test wrote. The program must start with the chip
reading "Resume cloud backup" "2 files"; a click on the chip opens the cloud-backup bar, a click on
Resume sends both files, which must arrive in the bucket byte for byte, and the Uploaded tab must
list them. With --shots the bar is photographed (to be looked at); --dark runs in the dark scheme.
Every process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a
facility is missing.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, Processes, click, import_pyatspi,  # noqa: E402
                             photograph, require_desktop_facilities, wait_for)
from cloud_session import aws, require_cloud_facilities, start_cloud_desktop  # noqa: E402

DISPLAYS = range(190, 200)
ACCOUNT = "acc"
BUCKET = "bkt"
FILES = {"day1/A001.mov": 300_000, "day1/A002.wav": 1_200_000}


def write_home(home, endpoint, dark):
    """The media files, settings.json with the account, and uploads.json with one job per file."""
    config = os.path.join(home, "config")
    os.makedirs(config)
    generator = random.Random(7)
    jobs, contents = [], {}
    for number, (key, size) in enumerate(FILES.items(), start=1):
        path = os.path.join(home, "media", os.path.basename(key))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        contents[key] = generator.randbytes(size)
        with open(path, "wb") as file:
            file.write(contents[key])
        jobs.append({"id": number, "account": ACCOUNT, "path": path, "key": key, "size": size,
                     "mtime_ms": os.stat(path).st_mtime_ns // 1_000_000, "xxh64": None, "upload_id": None,
                     "part_size": 0, "parts": [], "error": None, "check_first": False, "keep_existing": False,
                     "batch": 1})
    settings = {"preferences": {"appearance": "Dark" if dark else "Light"},
                "cloud": {"accounts": [{"id": ACCOUNT, "provider": "S3Compatible", "label": "Local",
                                        "endpoint": endpoint, "bucket": BUCKET, "path": "", "key_id": "S3RVER",
                                        "connected": True}]}}
    with open(os.path.join(config, "settings.json"), "w") as file:
        json.dump(settings, file)
    with open(os.path.join(config, "uploads.json"), "w") as file:
        json.dump(jobs, file)
    return config, contents


def bucket_object(endpoint, key, folder):
    """The object's bytes as an independent client reads them; None while it is not there."""
    target = os.path.join(folder, "downloaded")
    if aws(endpoint, ["s3api", "get-object", "--bucket", BUCKET, "--key", key, target]).returncode != 0:
        return None
    with open(target, "rb") as file:
        return file.read()


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("s3rver")
    arguments.add_argument("--dark", action="store_true")
    arguments.add_argument("--shots")
    options = arguments.parse_args()
    require_desktop_facilities()
    require_cloud_facilities(options.s3rver)

    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix="reelwarden-uploads-run-")
    home = tempfile.TemporaryDirectory(prefix="reelwarden-uploads-home-")
    try:
        environment, endpoint = start_cloud_desktop(processes, DISPLAYS, runtime.name, home.name, options.s3rver,
                                                    ACCOUNT, BUCKET)
        config, contents = write_home(home.name, endpoint, options.dark)
        pyatspi = import_pyatspi()
        processes.start([options.program], env=dict(environment, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                                                    QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return drive(AccessibleApplication(pyatspi, "Reelwarden"), environment, endpoint, contents, options,
                     home.name)
    finally:
        processes.stop_all()
        runtime.cleanup()
        home.cleanup()


def drive(program, environment, endpoint, contents, options, home):
    checks = Checks()
    chip = wait_for(lambda: program.all_of("push button", "Resume cloud backup 2 files"),
                    "the chip to offer resuming the two restored files")[0]
    checks.expect(True, "the chip reads \"Resume cloud backup\" \"2 files\" at start-up")

    click(environment, program.centre_on_screen(chip))
    resume = wait_for(lambda: program.all_of("push button", "Resume"), "the bar's Resume button")[0]
    checks.expect(True, "a click on the chip opens the bar with Resume")
    scheme = "dark" if options.dark else "light"
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, f"cloud-bar-paused-{scheme}.png"))

    click(environment, program.centre_on_screen(resume))
    arrived = {}

    def all_arrived():
        for key in contents:
            if key not in arrived:
                data = bucket_object(endpoint, key, home)
                if data is not None:
                    arrived[key] = data
        return len(arrived) == len(contents)

    try:
        wait_for(all_arrived, "both objects in the bucket", seconds=60)
    except RuntimeError:
        pass
    for key, data in contents.items():
        checks.expect(arrived.get(key) == data, f"{key} arrives in the bucket with the file's bytes")

    def uploaded_tab():
        return [t for t in program.all_of("page tab") if t.name.startswith("Uploaded")]

    def listed():
        names = {node.name for node in program.all_of("label")}
        return all(os.path.basename(key) in names for key in contents)

    # The tab is looked up afresh for each click: its title (and so its node) changes as the
    # counts come in.
    def shown_after_a_click():
        click(environment, program.centre_on_screen(wait_for(uploaded_tab, "the Uploaded tab")[0]))
        try:
            return wait_for(listed, "the uploaded files in the list", seconds=3)
        except RuntimeError:
            return False

    try:
        wait_for(shown_after_a_click, "the Uploaded tab to list the files", seconds=30)
        checks.expect(True, "the Uploaded tab lists both files")
    except RuntimeError:
        checks.expect(False, "the Uploaded tab lists both files")
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"cloud-bar-uploaded-{scheme}.png"))
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
