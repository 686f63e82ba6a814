#!/usr/bin/python3
"""Preferences › General › Export… on a session whose desktop portal offers its file chooser, in the real
program.

Usage: export_through_the_portal.py <reelwarden program> [--scheme light|dark]

A file chooser of the test's own (tests/support/fake_file_chooser.py) plays the desktop's on the private
session bus. "Export…" must ask it, not open Qt Quick's dialog: a save request titled "Export settings"
over the Preferences window's X11 window, suggesting "Reelwarden settings.json" with the "Settings" filter.
Its answers: a name typed without an extension (the file gets ".json"), Cancel (nothing is written), and a
name that is not UTF-8 (written under those very bytes). Every process it starts is stopped again, also
when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, click, press_keys,  # noqa: E402
                             program_options, require_desktop_facilities, run_in_fake_home, skip, start_program,
                             wait_for, write_config)

DISPLAYS = range(430, 440)
FAKE = os.path.join(HERE, "..", "..", "support", "fake_file_chooser.py")


def main():
    options = program_options()
    require_desktop_facilities()
    if not shutil.which("xdotool"):
        skip("xdotool is not installed")
    settings = {"preferences": {"appearance": "Dark" if options.scheme == "dark" else "Light"}}
    return run_in_fake_home("reelwarden-portal", DISPLAYS, lambda home: write_config(home, settings),
                            lambda *session: drive(*session, options))


def is_settings_file(path):
    try:
        with open(path) as file:
            return "preferences" in json.load(file)
    except (OSError, ValueError):
        return False


def windows_titled(environment, title):
    """The X11 ids of the windows titled `title`."""
    found = subprocess.run(["xdotool", "search", "--name", f"^{title}$"], env=environment, capture_output=True,
                           text=True)
    return [int(line) for line in found.stdout.split()]


def requests_in(path):
    try:
        with open(path) as file:
            return [json.loads(line) for line in file]
    except OSError:
        return []


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    requests = os.path.join(home, "portal-requests.jsonl")
    answers = [f"file://{home}/portal-typed", "cancel", f"file://{home}/caf%E9"]
    chooser = processes.start([sys.executable, FAKE, requests, *answers], env=environment, stdout=subprocess.PIPE,
                              text=True)
    if chooser.stdout.readline().strip() != "ready":
        raise RuntimeError("the test's file chooser did not start")
    start_program(processes, program_environment, [options.program], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    browser_window = wait_for(lambda: program.showing("frame"), "the main window")[0]
    click(environment, program.centre_on_screen(browser_window))
    press_keys(environment, "ctrl+comma")
    wait_for(lambda: program.showing("frame", "General"), "Preferences on its General page")

    def export(count):
        button = wait_for(lambda: program.showing("push button", "Export\u2026"), "the Export… button")[0]
        program.act(button, "Press")
        return came(lambda: len(requests_in(requests)) >= count, f"request {count} at the portal", seconds=10)

    checks.expect(export(1), 'Press on "Export…" asks the desktop portal')
    shown = requests_in(requests)
    if shown:
        request = shown[0]
        options_sent = request["options"]
        checks.expect(request["method"] == "SaveFile" and request["title"] == "Export settings",
                      f'the portal is asked to save, titled "Export settings" ({request["method"]}, {request["title"]!r})')
        preferences = windows_titled(environment, "General")  # the Preferences window, titled by its page
        checks.expect(request["parent"].startswith("x11:") and int(request["parent"][4:], 16) in preferences,
                      f"over the Preferences window ({request['parent']!r}; Preferences: {preferences})")
        checks.expect(options_sent.get("current_name") == "Reelwarden settings.json",
                      f"suggesting \"Reelwarden settings.json\" ({options_sent.get('current_name')!r})")
        checks.expect(options_sent.get("filters") == [["Settings", [[0, "*.json"]]]],
                      f"with the Settings filter ({options_sent.get('filters')!r})")
        checks.expect(options_sent.get("modal") is True, "modal to its window")
    typed = os.path.join(home, "portal-typed.json")
    checks.expect(came(lambda: is_settings_file(typed), "portal-typed.json written"),
                  "the name the desktop's dialog answers, without an extension, gets .json and is written")
    checks.expect(not program.showing("push button", "Save"), "Qt Quick's own dialog stays closed")

    before = sorted(os.listdir(home))
    checks.expect(export(2), 'a second "Export…" asks the portal again')
    time.sleep(1)
    checks.expect(sorted(os.listdir(home)) == before, "Cancel in the desktop's dialog writes nothing")

    checks.expect(export(3), 'a third "Export…" asks the portal again')
    not_utf8 = os.path.join(os.fsencode(home), b"caf\xe9.json")
    checks.expect(came(lambda: is_settings_file(not_utf8), "caf\\xe9.json written"),
                  "a name that is not UTF-8 is written under its own bytes")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
