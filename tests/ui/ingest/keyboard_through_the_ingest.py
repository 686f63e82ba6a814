#!/usr/bin/python3
"""The Ingest window and the transfer window of the real program, used from the keyboard alone.

Usage: keyboard_through_the_ingest.py <reelwarden program> [--shots FOLDER]

The program runs in a mount namespace of its own on a virtual display without a window manager,
with a folder source and two destination folders in its settings and a removable drive "SHUTTLE"
(an ext4 image) mounted. A camera card "CARD" mounted while it runs must bring up the Ingest window
with the keyboard on its first control, the source card's options. From there Tab must visit, in
reading order, the drive's tile, "Choose folder…", both destination cards' options, the Project field,
the template link, "Transfer options…", "Start ingest" and the source card's options again, and nothing
else of the window reports that it takes the focus. Space on "Choose folder…" must open its menu with its
first entry focused; Shift+F10 on the drive's tile opens its menu, where Tab and Return choose "Use as
backup" and the backup card shows the drive. The tile, used now, reads disabled, and the keyboard must go
on to the next control, "Choose folder…", enabled and heard by the listener take the focus; from there Tab
and Shift+Tab go on through the window, passing the tile by. Return on "Start ingest" must bring up the
transfer window with the keyboard in it. With --shots the Ingest window is photographed. Every process it
starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, focus_events, photograph,  # noqa: E402
                             press_keys, require_desktop_facilities, require_programs, run_in_fake_home,
                             start_program, tab_round, wait_for, write_config)
from private_volumes import in_own_mount_namespace, make_image, mount_for, require_volume_facilities  # noqa: E402

DISPLAYS = range(360, 370)


def make_photos(folder, count):
    os.makedirs(folder)
    for number in range(1, count + 1):
        subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=gray:s=64x48",
                        "-frames:v", "1", os.path.join(folder, f"IMG_{number:04}.JPG")], check=True)


READING_ORDER = ["Source options", "SHUTTLE", "Choose folder…", "Destination options", "Backup options", "Project",
                 "Photos template", "Transfer options…", "Start ingest"]


def comes(condition, what):
    try:
        return wait_for(condition, what)
    except RuntimeError:
        return None


def focused_name(program):
    mark = program.focus_mark()
    return mark[2] if mark else None


def tab_to(program, environment, name):
    """Tab until `name` has the keyboard."""
    for _ in range(2 * len(READING_ORDER)):
        if focused_name(program) == name:
            return
        before = program.focus_mark()
        press_keys(environment, "Tab")
        wait_for(lambda: program.focus_mark() not in (None, before), "the focus to move on", seconds=5)
    raise RuntimeError(f"Tab never reaches {name}")


def enabled(program, node):
    return program.has_state(node, program.pyatspi.STATE_ENABLED) and program.has_state(
        node, program.pyatspi.STATE_SENSITIVE)


def check_keyboard_past_the_used_tile(checks, program, environment, before_choice):
    """The drive's tile, now the backup, takes no keyboard: it goes on to the next control, which Tab and
    Shift+Tab go on from, passing the tile by."""
    checks.expect(comes(lambda: [tile for tile in program.showing("push button", "SHUTTLE")
                                 if not enabled(program, tile)], "the tile disabled"),
                  "the used drive's tile reads disabled on the bus")
    on_next = comes(lambda: focused_name(program) == "Choose folder…", "the keyboard on the next control")
    holder = program.showing("push button", "Choose folder…")
    checks.expect(on_next and holder and enabled(program, holder[0]),
                  f'the keyboard goes on from the used tile to "Choose folder…", enabled ({program.focus_mark()})')
    checks.expect(comes(lambda: [name for _, name in focus_events()[before_choice:]][-1:] == ["Choose folder…"],
                        "the focus heard"),
                  f'the listener hears "Choose folder…" take the focus last ({focus_events()[before_choice:]})')
    steps = []
    for key in ("Tab", "shift+Tab", "shift+Tab"):
        before = program.focus_mark()
        press_keys(environment, key)
        comes(lambda: program.focus_mark() not in (None, before), "the focus to move on")
        steps.append(focused_name(program))
    checks.expect(steps == ["Destination options", "Choose folder…", "Source options"],
                  f"Tab and Shift+Tab go on from there and pass the used tile by ({steps})")


def write_home(home):
    """The photos, the two drive images, both destinations and settings.json; the config folder."""
    make_photos(os.path.join(home, "shoot"), 2)
    make_photos(os.path.join(home, "card", "DCIM", "100TEST"), 1)
    os.makedirs(os.path.join(home, "shuttle", "backups"))
    make_image(os.path.join(home, "card.img"), "CARD", os.path.join(home, "card"))
    # Room for the copy and the 64 MB a destination must keep free.
    make_image(os.path.join(home, "shuttle.img"), "SHUTTLE", os.path.join(home, "shuttle"), megabytes=128)
    for name in ("Shuttle A", "Shuttle B"):
        os.makedirs(os.path.join(home, name))
    return write_config(home, {"preferences": {"appearance": "Light", "on_mount": "Ingest"},
                               "ingest": {"source_mode": "Folders", "last_folder_source": os.path.join(home, "shoot"),
                                          "dest_primary": os.path.join(home, "Shuttle A"),
                                          "dest_backup": os.path.join(home, "Shuttle B")}})


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("--shots")
    options = arguments.parse_args()
    require_desktop_facilities()
    require_volume_facilities()
    require_programs("xdotool", "ffmpeg", "import")
    return run_in_fake_home("reelwarden-keyboard", DISPLAYS, write_home, lambda *session: drive(*session, options))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    running = start_program(processes, program_environment, in_own_mount_namespace([options.program]))
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.showing("frame", "Reelwarden"), "the main window")
    media = os.path.join(home, "media")
    mount_for(running.pid, os.path.join(home, "shuttle.img"), os.path.join(media, "SHUTTLE"))
    mount_for(running.pid, os.path.join(home, "card.img"), os.path.join(media, "CARD"))
    wait_for(lambda: program.showing("frame", "Ingest"), "the Ingest window on the card's mount", seconds=30)
    wait_for(lambda: program.showing("push button", "SHUTTLE"), "the drive's tile")
    checks.expect(comes(lambda: program.active("Ingest"), "the Ingest window with the keyboard"),
                  "the Ingest window shown on a card's mount takes the keyboard")

    arrived = comes(lambda: program.focus_mark(), "the keyboard on a control")
    checks.expect(arrived and arrived[0] == "Ingest" and arrived[2] == "Source options",
                  f"the window opens with the keyboard on the source card's options ({arrived})")

    round_names = [mark[2] for mark in tab_round(program, environment)]
    checks.expect(round_names == READING_ORDER[1:] + READING_ORDER[:1],
                  f"Tab goes through the Ingest window in reading order and round again ({round_names})")
    focusable = {mark[2] for mark in program.focusable_in("Ingest") or []}
    checks.expect(focusable == set(READING_ORDER),
                  f"nothing else of the window says it takes the focus ({sorted(focusable - set(READING_ORDER))})")
    if options.shots:
        photograph(environment, os.path.join(options.shots, "ingest-keyboard.png"))

    tab_to(program, environment, "Choose folder…")
    press_keys(environment, "space")
    checks.expect(comes(lambda: focused_name(program) == "Choose source folder…", "the menu's first entry"),
                  'Space on "Choose folder…" opens its menu with "Choose source folder…" focused')
    press_keys(environment, "Escape")
    wait_for(lambda: not program.showing("menu item", "Choose source folder…"), "the menu closed")

    tab_to(program, environment, "SHUTTLE")
    press_keys(environment, "shift+F10")
    wait_for(lambda: focused_name(program) == "Use as source", "the drive's menu on its first entry")
    press_keys(environment, "Tab", "Tab")
    wait_for(lambda: focused_name(program) == "Use as backup", "the keyboard on \"Use as backup\"")
    before_choice = len(focus_events())
    press_keys(environment, "Return")
    checks.expect(comes(lambda: not program.showing("label", "Shuttle B") and program.showing("label", "SHUTTLE"),
                        "the drive as backup"),
                  'Tab and Return in the drive\'s menu choose "Use as backup": the backup card shows SHUTTLE')
    check_keyboard_past_the_used_tile(checks, program, environment, before_choice)

    tab_to(program, environment, "Start ingest")
    press_keys(environment, "Return")
    wait_for(lambda: program.showing("push button", "Close"), "the transfer window", seconds=30)
    checks.expect(comes(lambda: program.active("Ingest") and not program.showing("push button", "Start ingest"),
                        "the transfer window with the keyboard"),
                  'the transfer window brought up by Return on "Start ingest" takes the keyboard')
    press_keys(environment, "Tab")
    landed = comes(lambda: program.focus_mark(), "the keyboard in the transfer window")
    in_transfer = {mark[2] for mark in program.focusable_in("Ingest") or []}
    checks.expect(bool(landed) and landed[2] in in_transfer and "Start ingest" not in in_transfer,
                  f"Tab lands on a control of the transfer window ({landed})")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
