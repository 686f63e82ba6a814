#!/usr/bin/python3
"""The Ingest window of the real program heard by the screen reader Orca: its cards, a choice, the
preview's warnings and a refusal at Start.

Usage: ingest_spoken.py <reelwarden program>

The program runs in a mount namespace of its own on a virtual display, with two destination folders, "Shuttle
A" and "Shuttle B", in its settings and a removable drive "SHUTTLE" of 16 MB (an ext4 image) mounted, too
small for any copy since a destination keeps 64 MB free. With Orca listening, a camera card "CARD" mounted
while it runs brings up the Ingest window, which must say the card as it opens, once, though the keyboard
lands on it before its files are counted; Orca's "where am I" must then say the card's count. Tab to each
destination card's options must be heard with the card's folder ("Shuttle A", "Shuttle B"). On the drive's
tile, Shift+F10, Tab and Return choose "Use as primary destination": the choice must be heard as made,
"Primary: SHUTTLE", though the keyboard goes on past the tile. The preview then warns that there is not enough
space on Primary: Tab to its "Check health…" must be heard with the drive and the warning, and Space there
must open the drive's health popup heard by its title, "Health of 'SHUTTLE'", and its verdict, that the room
is not enough for this transfer. Escape closes it, heard by "Check health…" and no notification without words;
Tab to "Start ingest" must be heard with the warning too. Space on "Start ingest" must be refused aloud: "Not
enough space on the destination". A drive without a label, whose tile names it by its root, chosen on its tile
by Shift+F10 and "Use as backup", must be heard as made, "Backup: " with that root (not as a removal), and the
Backup's options with it too. Escape closes the window; the card unmounted and mounted again brings it up with
the keyboard where it was left, and the window must say the card again, and each thing once: what has the
keyboard is not said again as its room is read anew. Every process it starts, Orca among them, is stopped
again, also when a check fails. Exits 77 (skipped) where Orca or another facility is missing.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, press_keys, program_options,  # noqa: E402
                             require_desktop_facilities, require_programs, run_in_fake_home, start_program,
                             tab_until, wait_for, write_config)
from orca_speech import Orca, calm, require_orca  # noqa: E402
from private_volumes import in_own_mount_namespace, make_image, mount_for, require_volume_facilities  # noqa: E402

DISPLAYS = range(700, 710)
NO_ROOM = "Not enough space on Primary"
CARD_FILES = "2 files"


def write_home(home):
    """The card's photos, the two drive images, both destinations and settings.json; the config folder."""
    card = os.path.join(home, "card", "DCIM", "100TEST")
    os.makedirs(card)
    for number in (1, 2):
        subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=gray:s=64x48",
                        "-frames:v", "1", os.path.join(card, f"IMG_{number:04}.JPG")], check=True)
    make_image(os.path.join(home, "card.img"), "CARD", os.path.join(home, "card"))
    os.makedirs(os.path.join(home, "empty"))
    make_image(os.path.join(home, "shuttle.img"), "SHUTTLE", os.path.join(home, "empty"))
    make_image(os.path.join(home, "blank.img"), "", os.path.join(home, "empty"))
    for name in ("Shuttle A", "Shuttle B"):
        os.makedirs(os.path.join(home, name))
    return write_config(home, {"preferences": {"appearance": "Light", "on_mount": "Ingest"},
                               "ingest": {"dest_primary": os.path.join(home, "Shuttle A"),
                                          "dest_backup": os.path.join(home, "Shuttle B")}})


def heard_with(orca, mark, *parts, seconds=10):
    """Whether one utterance since `mark` holds every one of `parts`."""
    return orca.heard(mark, lambda utterance: all(part in utterance for part in parts), seconds)


def tab_to(checks, program, environment, role, name):
    reached, passed = tab_until(program, environment, lambda now_role, now_name: (now_role, now_name) == (role, name))
    checks.expect(reached, f'Tab reaches "{name}" ({passed})')
    return reached


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    orca = Orca(processes, environment, home)
    running = start_program(processes, program_environment, in_own_mount_namespace([options.program]))
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.showing("frame", "Reelwarden"), "the main window", seconds=90)
    media = os.path.join(home, "media")
    mount_for(running.pid, os.path.join(home, "shuttle.img"), os.path.join(media, "SHUTTLE"))
    blank_root = os.path.join(media, "untitled")
    mount_for(running.pid, os.path.join(home, "blank.img"), blank_root)
    mark = orca.mark()
    mount_for(running.pid, os.path.join(home, "card.img"), os.path.join(media, "CARD"))
    wait_for(lambda: program.showing("frame", "Ingest"), "the Ingest window on the card's mount", seconds=30)
    checks.expect(heard_with(orca, mark, "CARD", seconds=20),
                  f"the Ingest window brought up by the card's mount says the card (Orca said {orca.since(mark)})")
    # The keyboard lands on the card before its files are counted: the card is said once all the same, and
    # "where am I" (Orca's KP_Enter) says its count.
    wait_for(lambda: program.label_showing(f"1 MB used · {CARD_FILES}"), "the card's files counted")
    calm(orca)
    card_said = [said for said in orca.since(mark) if said.startswith("CARD, ")]
    checks.expect(len(card_said) == 1, f"the card the keyboard lands on is said once ({orca.since(mark)})")
    if program.focused() == ("push button", "Source options"):
        mark = orca.mark()
        press_keys(environment, "KP_Enter")
        checks.expect(heard_with(orca, mark, "CARD, 1 MB used", CARD_FILES),
                      f'asked "where am I", Orca says the card with its count (Orca said {orca.since(mark)})')
    else:
        checks.expect(False, f'the window opens with the keyboard on the card ({program.focused()})')
    wait_for(lambda: program.showing("push button", "SHUTTLE"), "the drive's tile")

    for button, folder in (("Destination options", "Shuttle A"), ("Backup options", "Shuttle B")):
        mark = orca.mark()
        if tab_to(checks, program, environment, "push button", button):
            checks.expect(heard_with(orca, mark, folder),
                          f'"{button}" is heard with its card, "{folder}" (Orca said {orca.since(mark)})')

    if tab_to(checks, program, environment, "push button", "SHUTTLE"):
        press_keys(environment, "shift+F10")
        wait_for(lambda: program.focused() == ("menu item", "Use as source"), "the drive's menu on its first entry")
        press_keys(environment, "Tab")
        wait_for(lambda: program.focused() == ("menu item", "Use as primary destination"),
                 'the keyboard on "Use as primary destination"')
        mark = orca.mark()
        press_keys(environment, "Return")
        checks.expect(heard_with(orca, mark, "Primary: SHUTTLE"),
                      f'the choice is heard as made, "Primary: SHUTTLE" (Orca said {orca.since(mark)})')

    wait_for(lambda: program.label_showing(NO_ROOM), "the preview's warning of the room", seconds=30)
    mark = orca.mark()
    if tab_to(checks, program, environment, "push button", "Check health…"):
        checks.expect(heard_with(orca, mark, "SHUTTLE", NO_ROOM),
                      f'"Check health…" is heard with its drive and its warning (Orca said {orca.since(mark)})')
        mark = orca.mark()
        press_keys(environment, "space")
        checks.expect(heard_with(orca, mark, "Health of 'SHUTTLE'", "Not enough for this transfer", seconds=20),
                      f"the health popup is heard by its title and its verdict as it opens "
                      f"(Orca said {orca.since(mark)})")
        mark = orca.mark()
        press_keys(environment, "Escape")
        wait_for(lambda: not program.label_showing("Health of 'SHUTTLE'"), "the health popup closed")
        checks.expect(orca.heard(mark, "Check health… push button."),
                      f'Escape closes it, heard by where the keyboard is back, "Check health…" '
                      f"(Orca said {orca.since(mark)})")
        time.sleep(1.0)  # what the popup's going sends is said
        checks.expect(not [said for said in orca.since(mark) if said.rstrip(". ") == "notification"],
                      f"... and no notification without words ({orca.since(mark)})")
    mark = orca.mark()
    if tab_to(checks, program, environment, "push button", "Start ingest"):
        checks.expect(heard_with(orca, mark, NO_ROOM),
                      f'"Start ingest" is heard with the preview\'s warning (Orca said {orca.since(mark)})')
        mark = orca.mark()
        press_keys(environment, "space")
        checks.expect(heard_with(orca, mark, "Not enough space on the destination", seconds=20),
                      f"Space on \"Start ingest\" is refused aloud (Orca said {orca.since(mark)})")

    # A drive without a label is named by its root, as its tile names it, in what is said of the choice.
    if tab_to(checks, program, environment, "push button", blank_root):
        press_keys(environment, "shift+F10")
        wait_for(lambda: program.focused() == ("menu item", "Use as source"), "the blank drive's menu")
        press_keys(environment, "Tab", "Tab")
        wait_for(lambda: program.focused() == ("menu item", "Use as backup"), 'the keyboard on "Use as backup"')
        mark = orca.mark()
        press_keys(environment, "Return")
        checks.expect(heard_with(orca, mark, f"Backup: {blank_root}"),
                      f'the drive without a label is heard as chosen, "Backup: {blank_root}" '
                      f'(Orca said {orca.since(mark)})')
        checks.expect(not heard_with(orca, mark, "Backup removed", seconds=1),
                      f"... not as a removal (Orca said {orca.since(mark)})")
        mark = orca.mark()
        if tab_to(checks, program, environment, "push button", "Backup options"):
            checks.expect(heard_with(orca, mark, blank_root),
                          f'"Backup options" is heard with the drive\'s name (Orca said {orca.since(mark)})')

    # The card taken out and put in again: the window it brings up keeps the keyboard where it was left, and
    # says the card all the same.
    press_keys(environment, "Escape")
    wait_for(lambda: not program.showing("frame", "Ingest"), "the Ingest window closed")
    card_root = os.path.join(media, "CARD")
    subprocess.run(["nsenter", "--target", str(running.pid), "--mount", "umount", card_root], check=True)
    time.sleep(4)  # a listing of the mount watch without the card
    mark = orca.mark()
    mount_for(running.pid, os.path.join(home, "card.img"), card_root)
    wait_for(lambda: program.showing("frame", "Ingest"), "the Ingest window on the card's second mount", seconds=30)
    checks.expect(heard_with(orca, mark, "Source: CARD", seconds=20),
                  f"brought up again by the card, the window says the card, the keyboard on "
                  f"{program.focused()} (Orca said {orca.since(mark)})")
    calm(orca)
    said = [utterance.rstrip(". ") for utterance in orca.since(mark)]
    checks.expect(len(set(said)) == len(said), f"... and says each thing once, what has the keyboard too ({said})")
    return checks.exit_code()


def main():
    options = program_options()
    require_desktop_facilities()
    require_volume_facilities()
    require_programs("xdotool", "ffmpeg")
    require_orca()
    return run_in_fake_home("reelwarden-ingest-spoken", DISPLAYS, write_home, lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
