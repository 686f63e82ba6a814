#!/usr/bin/python3
"""Pause beside held jobs, and a refused abort dismissed after a restart, on the real program as a person meets them.

Usage: pause_and_dismiss_through_the_bar.py <reelwarden program> <s3rver folder> [--dark] [--shots FOLDER]

A fake home holds an account for the local S3 server on 127.0.0.1 (its secret in a private keyring), an
uploads.json with one job left from the last session, and an Ingest window set to copy a folder of clips
with the cloud account as Backup. The program starts with --ingest and "Start ingest" is pressed over the
accessibility bus. While the clips go up the cloud-backup bar must offer Pause (not Resume) and the held
file must stay out of the bucket; Pause must bring Resume, and Resume must send the held file too. The
program reaches the server through a proxy of the test's own, which holds the last clip until Pause is
pressed: however slow the machine, the clips still go up then. The program is quit, and the queue file is
left as a session leaves it that cancelled a clip in parts which the local S3 server (it answers 405 to
aborts) would not abort. At the next start the Failed tab must list the
clip as "Not removed" with Dismiss, which Tab reaches and Space operates; the row must go, and the queue
file keep no abort; the chip must lead there, reading "Cloud backup failed" "1 file", and the bar say the
clip's parts are still in the bucket. A listener is on the bus throughout, as a screen reader is. With --shots the
bar is photographed; --dark runs in the dark scheme. Every process it starts is stopped again, also when
a check fails. Exits 77 (skipped) when a facility is missing.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, Processes, came, click, import_pyatspi,  # noqa: E402
                             photograph, press_keys, quit_program, tab_until, wait_for)
from cloud_session import aws, require_cloud_facilities, start_cloud_desktop  # noqa: E402
from desktop_session import require_desktop_facilities  # noqa: E402
from holding_proxy import HoldingProxy  # noqa: E402
from resume_through_the_bar import ACCOUNT, BUCKET, bucket_object  # noqa: E402

DISPLAYS = range(540, 550)
HELD = "H001.wav"
CLIPS = [f"C{number:03}.MOV" for number in range(1, 13)]
CLIP_SIZE = 40 * 1024 * 1024  # uploaded in parts, so a cancel leaves an upload to abort


def write_home(home, endpoint, dark):
    """The held file and its job, the clips of the folder source, a primary destination and settings.json."""
    config = os.path.join(home, "config")
    os.makedirs(config)
    generator = random.Random(5)
    held = os.path.join(home, "last", HELD)
    os.makedirs(os.path.dirname(held))
    with open(held, "wb") as file:
        file.write(generator.randbytes(200_000))
    shoot = os.path.join(home, "media", "Shoot")
    os.makedirs(shoot)
    for name in CLIPS:
        with open(os.path.join(shoot, name), "wb") as file:
            file.write(generator.randbytes(CLIP_SIZE))
    primary = os.path.join(home, "media", "Shuttle A")
    os.makedirs(primary)
    job = {"id": 1, "account": ACCOUNT, "path": held, "key": f"last/{HELD}", "size": os.path.getsize(held),
           "mtime_ms": os.stat(held).st_mtime_ns // 1_000_000, "xxh64": None, "upload_id": None, "part_size": 0,
           "parts": [], "error": None, "check_first": False, "keep_existing": False, "batch": 1}
    settings = {"preferences": {"appearance": "Dark" if dark else "Light"},
                "ingest": {"source_mode": "Folders", "last_folder_source": shoot, "dest_primary": primary,
                           "cloud_account": ACCOUNT},
                "cloud": {"accounts": [{"id": ACCOUNT, "provider": "S3Compatible", "label": "Local",
                                        "endpoint": endpoint, "bucket": BUCKET, "path": "", "key_id": "S3RVER",
                                        "connected": True}]}}
    with open(os.path.join(config, "settings.json"), "w") as file:
        json.dump(settings, file)
    with open(os.path.join(config, "uploads.json"), "w") as file:
        json.dump([job], file)
    return config


def write_refused_abort(endpoint, config, home):
    """uploads.json with one cancelled clip whose multipart upload is open at the local S3 server."""
    clip = os.path.join(home, "media", "Shoot", CLIPS[0])
    answer = aws(endpoint, ["s3api", "create-multipart-upload", "--bucket", BUCKET, "--key", f"Shoot/{CLIPS[0]}"],
                 text=True, check=True)
    abort = {"id": 40, "account": ACCOUNT, "path": clip, "key": f"Shoot/{CLIPS[0]}", "size": CLIP_SIZE,
             "mtime_ms": os.stat(clip).st_mtime_ns // 1_000_000, "xxh64": None,
             "upload_id": json.loads(answer.stdout)["UploadId"], "part_size": 5 * 1024 * 1024, "parts": [],
             "error": None, "check_first": False, "keep_existing": False, "batch": 2, "cancelled": True,
             "abort": True}
    with open(os.path.join(config, "uploads.json"), "w") as file:
        json.dump([abort], file)


def pending_aborts(config):
    with open(os.path.join(config, "uploads.json")) as file:
        return [record for record in json.load(file) if record.get("abort")]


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
    runtime = tempfile.TemporaryDirectory(prefix="reelwarden-pause-run-")
    home = tempfile.TemporaryDirectory(prefix="reelwarden-pause-home-")
    paused = threading.Event()  # set once Pause is pressed
    proxy = None
    try:
        environment, endpoint = start_cloud_desktop(processes, DISPLAYS, runtime.name, home.name, options.s3rver,
                                                    ACCOUNT, BUCKET)
        proxy = HoldingProxy(endpoint, lambda request: paused if os.path.basename(request.key) == CLIPS[-1] else 0)
        config = write_home(home.name, proxy.endpoint, options.dark)
        pyatspi = import_pyatspi()
        program_environment = dict(environment, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

        def start(*arguments):
            return processes.start([options.program, *arguments], env=program_environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        return drive(pyatspi, start, environment, endpoint, config, options, home.name, paused)
    finally:
        processes.stop_all()
        if proxy:
            paused.set()  # lets a request still held go, so the proxy's threads end
            proxy.stop()
        runtime.cleanup()
        home.cleanup()


class Bar:
    """The cloud-backup bar of the running program, as the accessibility bus shows it."""

    def __init__(self, pyatspi, seconds=20.0):
        """`seconds`: how long the program may take to come up on the bus (a busy machine starts it slowly)."""
        self.pyatspi = pyatspi
        self.program = AccessibleApplication(pyatspi, "Reelwarden", seconds)

    def button(self, name):
        """The push button `name` on screen, enabled; None while there is none."""
        try:
            for node in self.program.showing("push button", name):
                if self.program.has_state(node, self.pyatspi.STATE_ENABLED):
                    return node
        except Exception:  # the tree changed under the walk
            pass
        return None

    def press(self, name, what):
        self.program.act(wait_for(lambda: self.button(name), what, seconds=30), "Press")

    def labels(self, text):
        try:
            return [node for node in self.program.labels_with(text)
                    if self.program.has_state(node, self.pyatspi.STATE_SHOWING)]
        except Exception:
            return []

    def tab(self, prefix):
        try:
            return next((t for t in self.program.showing("page tab") if t.name.startswith(prefix)), None)
        except Exception:
            return None

    def resume_from_the_chip(self, environment):
        """Clicks the chip offering to resume the last session's uploads, then the bar's Resume."""
        def chip():
            found = [n for n in self.program.all_of("push button") if n.name.startswith("Resume cloud backup")]
            return found[0] if found else None

        click(environment, self.program.centre_on_screen(wait_for(chip, "the chip offering to resume", seconds=60)))
        self.press("Resume", "the bar's Resume")

    def pressed(self, nodes):
        """Presses the first of `nodes` that offers Press; False while none does (an object made again as a
        window changes offers its actions only once it is in place, and one that went offers none)."""
        for node in nodes:
            try:
                self.program.act(node, "Press")
                return True
            except Exception:  # not yet, or no longer, offering its actions
                continue
        return False

    def open_from_the_running_chip(self):
        """Presses the chip that says the backup runs, once the transfer window is closed as a person would
        close it (it is done copying by then), so that the bar is in view."""
        def chips():
            return [n for n in self.program.all_of("push button") if n.name.startswith("Backing up to cloud")]

        wait_for(chips, "the chip to say the backup runs", seconds=60)
        if self.button("Close"):
            wait_for(lambda: self.pressed([b for b in [self.button("Close")] if b]) or not self.button("Close"),
                     "the transfer window's Close to offer Press")
        wait_for(lambda: self.pressed(chips()), "the chip that says the backup runs to offer Press", seconds=60)

    def choose_from_the_menu(self, title, entry):
        """Presses the main window's menu `title`, then its entry `entry`."""
        self.program.act(wait_for(lambda: self.program.showing("menu item", title), f"the {title} menu")[-1], "Press")
        self.program.act(wait_for(lambda: self.program.showing("menu item", entry), entry)[-1], "Press")

    def open_from_the_menu(self):
        self.choose_from_the_menu("Window", "Show Cloud Backup")

    def failed_chip(self, name_start="Cloud backup failed"):
        """The chip that says the backup failed (its name starting with `name_start`); None while there is none."""
        try:
            return next((n for n in self.program.all_of("push button") if n.name.startswith(name_start)), None)
        except Exception:  # the tree changed under the walk
            return None


def drive(pyatspi, start, environment, endpoint, config, options, home, paused):
    checks = Checks()
    scheme = "dark" if options.dark else "light"
    held_key = f"last/{HELD}"

    def shot(name):
        if options.shots:
            time.sleep(0.5)
            photograph(environment, os.path.join(options.shots, f"cloud-bar-{name}-{scheme}.png"))

    running = start("--ingest")
    bar = Bar(pyatspi)
    bar.press("Start ingest", "an enabled Start ingest")
    bar.open_from_the_running_chip()

    pause = wait_for(lambda: bar.labels("Uploading") and bar.button("Pause"), "Pause while the clips go up",
                     seconds=60)
    checks.expect(not bar.button("Resume"), "while the clips go up the bar offers Pause, not Resume")
    checks.expect(bucket_object(endpoint, held_key, home) is None, "the held file is not sent with them")
    shot("uploading")
    bar.program.act(pause, "Press")
    paused.set()
    checks.expect(came(lambda: bar.button("Resume"), "Resume after Pause"), "Pause brings Resume")
    checks.expect(not came(lambda: bar.button("Pause"), "Pause again", seconds=1), "and Pause goes")
    checks.expect(bool(bar.labels("Paused")), "the bar says the backup is paused")
    time.sleep(2)
    checks.expect(bucket_object(endpoint, held_key, home) is None, "the held file stays held through the pause")
    shot("paused")

    bar.press("Resume", "Resume")
    checks.expect(came(lambda: bucket_object(endpoint, held_key, home), "the held file in the bucket", seconds=60),
                  "Resume sends the held file")

    checks.expect(quit_program(environment, running), "the program quits by itself")

    # The last session cancelled a clip while it was in parts at the provider, which refused the abort (the
    # Cancel all of that is the upload tests'): the queue file holds the cancelled upload as the program
    # writes it, and the start sends the abort again, which the local S3 server refuses again.
    write_refused_abort(endpoint, config, home)
    refused = 1
    start()
    bar = Bar(pyatspi)
    # What is left is shown: the chip leads to it, and the bar says it failed, not that nothing is to upload.
    chip_name = f"Cloud backup failed {refused} file"

    def failed_chip():
        chip = bar.failed_chip(chip_name)
        return chip if chip and chip.name == chip_name else None

    checks.expect(came(failed_chip, "the chip for the refused abort", seconds=60),
                  f"after a restart the chip reads \"{chip_name}\"")
    if failed_chip():
        bar.program.act(failed_chip(), "Press")
    else:
        bar.open_from_the_menu()
    checks.expect(came(lambda: bar.labels("Parts of 1 cancelled file are still in the bucket"), "the bar's card"),
                  "the bar says the cancelled clip's parts are still in the bucket")
    checks.expect(not bar.labels("Nothing to upload"), "the bar does not say there is nothing to upload")
    after = wait_for(lambda: (t := bar.tab("Failed ")) and t.name != "Failed 0" and t,
                     "the refused abort under Failed after the restart", seconds=60)
    checks.expect(after.name == f"Failed {refused}", "after a restart Failed counts the refused abort")
    bar.program.act(after, "Press")
    checks.expect(came(lambda: len(bar.labels("Not removed")) == refused, "the refused row"),
                  "the Failed tab lists the cancelled clip as not removed")
    shot("refused-after-restart")
    for left in range(refused, 0, -1):
        wait_for(lambda: bar.button("Dismiss"), "Dismiss after the restart")
        reached, _ = tab_until(bar.program, environment, lambda role, name: (role, name) == ("push button", "Dismiss"))
        checks.expect(reached, "Tab reaches Dismiss")
        if not reached:
            break
        press_keys(environment, "space")
        checks.expect(came(lambda: bar.tab(f"Failed {left - 1}"), "one fewer"), "Space on Dismiss removes the row")
    checks.expect(not bar.labels("Not removed"), "no row is left")
    checks.expect(not bar.button("Retry"), "and nothing is left to retry")
    checks.expect(came(lambda: not pending_aborts(config), "the file without aborts"),
                  "the queue file keeps no abort once dismissed")
    shot("dismissed")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
