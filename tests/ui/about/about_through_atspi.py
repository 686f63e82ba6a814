#!/usr/bin/python3
"""The About and Licences windows of the real program, used as a person would, through AT-SPI.

Usage: about_through_atspi.py <reelwarden program> <components.json> [--dark] [--shots FOLDER]

With a temporary configuration the program starts with --about: the About window must come with
"Version 1.4.0" and FFmpeg's version; its "Preferences › Metadata" opens Preferences on that page; "Licences…" opens the Licences window on the program's own
entry; a component licence shows its packages, the "qt" entry its "Used under" card; "Save notices
as text…" writes a file that holds each listed licence text once. With --shots both windows are
photographed (to be looked at). Every process it starts is stopped again, also when a check fails.
Exits 77 (skipped) when a facility is missing.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, click, photograph,  # noqa: E402
                             require_desktop_facilities, require_programs, run_in_fake_home, start_program,
                             wait_for, write_config)

DISPLAYS = range(160, 170)


def ffmpeg_version():
    """The version FFmpeg's libraries report, as the ffmpeg program of the same build prints it."""
    answer = subprocess.run(["ffmpeg", "-version"], capture_output=True, text=True)
    found = re.match(r"ffmpeg version (\S+)", answer.stdout)
    return found.group(1) if found else None


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("licence_list")
    arguments.add_argument("--dark", action="store_true")
    arguments.add_argument("--shots")
    options = arguments.parse_args()
    require_desktop_facilities()
    require_programs("xdotool", "ffmpeg", "import")
    settings = {"preferences": {"appearance": "Dark" if options.dark else "Light"}}
    return run_in_fake_home("reelwarden-about", DISPLAYS, lambda home: write_config(home, settings),
                            lambda *session: drive(*session, options))


def showing(program, pyatspi, role, name):
    return [n for n in program.all_of(role, name) if program.has_state(n, pyatspi.STATE_SHOWING)]


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    start_program(processes, program_environment, [options.program, "--about"], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    scheme = "dark" if options.dark else "light"

    wait_for(lambda: showing(program, pyatspi, "frame", "About Reelwarden"), "the About window")
    checks.expect(bool(showing(program, pyatspi, "label", "Version 1.4.0")), "the About window reads \"Version 1.4.0\"")
    version = ffmpeg_version()
    checks.expect(version is not None and bool(program.all_of("label", version)),
                  f"the tools list shows FFmpeg's version {version}")
    hints = showing(program, pyatspi, "link", "Preferences \u203a Metadata")
    checks.expect(len(hints) == 1, "ExifTool's row, and only it, offers its Preferences page")
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, f"about-{scheme}.png"))

    program.act(wait_for(lambda: program.all_of("push button", "Licences\u2026"), "the Licences button")[0], "Press")
    wait_for(lambda: showing(program, pyatspi, "frame", "Licences"), "the Licences window")
    checks.expect(bool(showing(program, pyatspi, "label", "Reelwarden 1.4.0")), "the Licences window opens on the program")
    checks.expect(bool(program.all_of("label", "MIT; this build GPL-3.0-or-later")), "the program's licence line")

    items = wait_for(lambda: [n for n in program.all_of("list item") if n.name.startswith("LGPL-2.1-or-later")],
                     "a component licence in the list")
    program.act(items[0], "Press")
    wait_for(lambda: showing(program, pyatspi, "label", "LGPL-2.1-or-later licence"), "the component licence's title")
    # The first eight packages, the others behind "Show all components": among them libraries that only
    # the toolkit and the decoders load, and one licensed apart from the rest of its source.
    packages = packages_of(options.licence_list, "LGPL-2.1-or-later")
    chips = [n for n in packages[:8] if showing(program, pyatspi, "label", n)]
    checks.expect(chips == packages[:8], f"the component licence lists its first packages: {chips}")
    program.act(wait_for(lambda: showing(program, pyatspi, "push button", "Show all components"), "the more chip")[0],
                "Press")
    wanted = ("alsa-lib", "libsecret", "libusb-1.0", "util-linux/libblkid")
    try:
        wait_for(lambda: all(showing(program, pyatspi, "label", n) for n in wanted), "every package")
        shown_all = True
    except RuntimeError:
        shown_all = False
    checks.expect(shown_all, f"all its packages show, {', '.join(wanted)} among them")
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, f"licences-component-{scheme}.png"))

    qt = wait_for(lambda: [n for n in program.all_of("list item") if n.name.startswith("Qt ")], "the Qt entry")
    program.act(qt[0], "Press")
    checks.expect(bool(wait_for(lambda: showing(program, pyatspi, "label", "Used under"), "the Used under card")),
                  "the Qt entry shows its \"Used under\" card")
    checks.expect(bool(showing(program, pyatspi, "label", "Other options Qt offers")), "and the other options")
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, f"licences-qt-{scheme}.png"))

    # the program runs in the fake home, where the dialog starts
    saved = os.path.join(home, "Reelwarden third-party notices.txt")
    checks.expect(save_notices(program, pyatspi, environment, saved), "the save dialog suggests its file name and saves it")
    checks.expect(notices_hold_each_text_once(saved, options.licence_list), "the saved notices hold each listed text once")

    if hints:
        program.act(hints[0], "Press")
        try:
            wait_for(lambda: showing(program, pyatspi, "frame", "Metadata"), "Preferences on its Metadata page")
            opened = True
        except RuntimeError:
            opened = False
        checks.expect(opened, "\"Preferences \u203a Metadata\" opens Preferences on its Metadata page")
    return checks.exit_code()


def save_notices(program, pyatspi, environment, path):
    """Presses "Save notices as text…" and, in the dialog that opens in the working folder with the
    suggested name, "Save"."""
    program.act(program.all_of("push button", "Save notices as text\u2026")[0], "Press")
    try:
        save = wait_for(lambda: showing(program, pyatspi, "push button", "Save"), "the save dialog")[0]
    except RuntimeError:
        return False
    click(environment, program.centre_on_screen(save))
    try:
        wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, "the notices file")
    except RuntimeError:
        return False
    return True


def packages_of(licence_list, licence_id):
    """The package names of a licence of the list, sorted, as the Licences window shows them."""
    with open(licence_list, encoding="utf-8") as file:
        document = json.load(file)
    names = {component.split(" ")[0] for licence in document["licences"] if licence["id"] == licence_id
             for entry in licence["texts"] for component in entry["components"]}
    return sorted(names)


def notices_hold_each_text_once(path, licence_list):
    """Every text of the embedded list, under its licence and users, once; the fixed entries once."""
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8") as file:
        text = file.read()
    with open(licence_list, encoding="utf-8") as file:
        document = json.load(file)
    for licence in document["licences"]:
        for entry in licence["texts"]:
            section = (f"--- {licence['name']} ({licence['id']}) ---\nUsed by: {', '.join(entry['components'])}\n\n"
                       f"{entry['text'].rstrip()}\n\n")
            if text.count(section) != 1:
                print(f"       {licence['id']}: {text.count(section)} times")
                return False
    for fixed in ("Reelwarden 1.4.0 \u2014 MIT; this build GPL-3.0-or-later\n", "\nQt packages: qt "):
        if text.count(fixed) != 1:
            return False
    return True


if __name__ == "__main__":
    sys.exit(main())
