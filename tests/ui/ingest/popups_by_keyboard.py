#!/usr/bin/python3
"""The Ingest window's popups and card menus of the real program, by keys alone, with a screen reader listening.

Usage: popups_by_keyboard.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program starts with --ingest on a plain folder source and a plain folder as Primary destination, none of
them on a drive. Space on "Transfer options…" and on "Photos template" must open its popup with the keyboard
on one of its controls; Tab and Shift+Tab must go round the popup's own controls and never reach a control
of the window behind it ("Start ingest" among them), and Escape must close the popup and give the keyboard
back to the control that opened it, which the listener hears take the focus. The source card's and the
Primary card's menus, opened by Space on their options buttons and walked with Down, must read back the
entries they show and no other: no "Eject" for a folder on no drive, no cloud-only entry; each opens with the
keyboard on its first entry and gives it back to its button when it closes, also from the popup one of its
entries opens ("Transfer options…", "Shift times…", "Check health…"). With --shots each
popup and menu is photographed. Every process it starts is stopped again, also when a check fails. Exits 77
(skipped) when a facility is missing.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, focus_events, photograph,  # noqa: E402
                             press_keys, program_options, require_desktop_facilities, require_programs,
                             run_in_fake_home, start_program, tab_round, tab_until, wait_for, write_config)

DISPLAYS = range(470, 480)
REVEAL = "Show in File Manager"
# What each card menu shows for a folder on no drive, from the top; its separators take no keyboard.
MENUS = {
    "Source options": ["Transfer options…", "Shift times…", "Media types", "Source folder", "Remove from sources",
                       REVEAL],
    "Destination options": ["Destination folder", "Verification", "Remove from destinations", "Check health…",
                            REVEAL],
}
# Each popup, by the control that opens it and a text that only the popup shows.
POPUPS = [("Transfer options…", "applies to this transfer only"), ("Photos template", "RAW, JPEG and sidecar files.")]


def write_home(home, dark):
    shoot = os.path.join(home, "shoot")
    os.makedirs(shoot)
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=gray:s=64x48",
                    "-frames:v", "1", os.path.join(shoot, "IMG_0001.JPG")], check=True)
    os.makedirs(os.path.join(home, "Shuttle A"))
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light"},
                               "ingest": {"source_mode": "Folders", "last_folder_source": shoot,
                                          "dest_primary": os.path.join(home, "Shuttle A")}})


def main():
    options = program_options()
    require_desktop_facilities()
    require_programs("xdotool", "ffmpeg", "import")
    return run_in_fake_home("reelwarden-popups", DISPLAYS, lambda home: write_home(home, options.scheme == "dark"),
                            lambda *session: drive(*session, options))


def names(marks):
    return [mark[2] for mark in marks]


def focused_name(program):
    mark = program.focus_mark()
    return mark[2] if mark else None


def heard_focus_since(count):
    """The names the listener heard take the focus after the first `count` focus events."""
    return [name for _, name in focus_events()[count:]]


def shoot(environment, options, what):
    if options.shots:
        time.sleep(0.4)
        photograph(environment, os.path.join(options.shots, f"ingest-{what}-{options.scheme}.png"))


def check_popup(checks, program, environment, options, opener, marker, window_round):
    """Opens the popup of `opener` by Space and checks that it holds the keyboard until Escape."""
    if not tab_until(program, environment, lambda role, name: name == opener)[0]:
        checks.expect(False, f'Tab reaches "{opener}"')
        return
    press_keys(environment, "space")
    opened = came(lambda: program.label_showing(marker), f"the popup of {opener}")
    checks.expect(opened, f'Space on "{opener}" opens its popup')
    if not opened:
        return
    inside = came(lambda: focused_name(program) not in (None, opener), "the keyboard in the popup", seconds=5)
    first = focused_name(program)
    checks.expect(inside and first not in window_round, f'the popup of "{opener}" takes the keyboard ({first})')
    shoot(environment, options, opener.split()[0].lower().strip("…"))

    forward = names(tab_round(program, environment))
    behind = sorted(set(forward) & set(window_round))
    checks.expect(len(forward) > 1 and not behind and forward[-1] == first,
                  f'Tab goes round the popup of "{opener}" and reaches nothing behind it ({forward})')
    # The round ended on its first stop again; Shift+Tab from there goes the same way back.
    backward = []
    for _ in range(len(forward)):
        before = program.focus_mark()
        press_keys(environment, "shift+Tab")
        came(lambda: program.focus_mark() not in (None, before), "the focus to move back", seconds=5)
        backward.append(focused_name(program))
    checks.expect(backward == forward[::-1],
                  f'Shift+Tab goes round the popup of "{opener}" the other way ({backward})')
    checks.expect(not program.showing("label", "Transfer complete") and "Start ingest" not in forward + backward,
                  "no ingest ran behind the popup")

    before_escape = len(focus_events())
    press_keys(environment, "Escape")
    closed = came(lambda: not program.label_showing(marker), f"the popup of {opener} closed")
    checks.expect(closed and came(lambda: focused_name(program) == opener, f"the keyboard back on {opener}"),
                  f'Escape closes the popup and gives the keyboard back to "{opener}" ({focused_name(program)})')
    checks.expect(came(lambda: heard_focus_since(before_escape)[-1:] == [opener], f"the focus on {opener} heard"),
                  f'the listener hears "{opener}" take the focus after Escape ({heard_focus_since(before_escape)})')


def read_menu(program, environment, limit=20):
    """The entries that Down focuses in the open menu, from the first on, until the focus stays."""
    read = []
    for _ in range(limit):
        before = program.focus_mark()
        press_keys(environment, "Down")
        if not came(lambda: program.focus_mark() not in (None, before), "the next entry", seconds=3):
            break
        name = focused_name(program)
        if name in read:
            break
        read.append(name)
    return read


def check_menu(checks, program, environment, options, button, wanted):
    if not tab_until(program, environment, lambda role, name: name == button)[0]:
        checks.expect(False, f'Tab reaches "{button}"')
        return
    before_open = len(focus_events())
    elsewhere = [node.name for node in program.all_of("menu item")]  # the main window's menu bar
    press_keys(environment, "space")
    opened = came(lambda: program.showing("menu item", wanted[0]), f"the menu of {button}")
    checks.expect(opened, f'Space on "{button}" opens its menu')
    if not opened:
        return
    shoot(environment, options, button.split()[0].lower() + "-menu")
    checks.expect(came(lambda: focused_name(program) == wanted[0], "the keyboard on the first entry", 5),
                  f'the menu of "{button}" opens with the keyboard on its first entry ({focused_name(program)})')
    start = focused_name(program)
    read = ([start] if start in wanted else []) + read_menu(program, environment)
    checks.expect(read == wanted, f'Down reads the menu of "{button}" as it shows ({read})')
    on_tree = [node.name for node in program.all_of("menu item")]
    for name in elsewhere:
        on_tree.remove(name)
    checks.expect(sorted(on_tree) == sorted(wanted),
                  f'the menu of "{button}" has no hidden entry on the accessibility tree ({on_tree})')
    heard = [name for name in heard_focus_since(before_open) if name not in wanted + [button]]
    checks.expect(not heard, f'the listener hears no entry of "{button}" that is not shown ({heard})')
    press_keys(environment, "Escape")
    wait_for(lambda: not program.showing("menu item", wanted[0]), "the menu closed")
    checks.expect(came(lambda: focused_name(program) == button, f"the keyboard back on {button}", 5),
                  f'Escape gives the keyboard back to "{button}" ({focused_name(program)})')


def check_popup_from_menu(checks, program, environment, button, entry, window_round):
    """Opens the popup of a menu's entry by keys; Escape from it gives the keyboard to the menu's button."""
    if not tab_until(program, environment, lambda role, name: name == button)[0]:
        checks.expect(False, f'Tab reaches "{button}"')
        return
    press_keys(environment, "space")
    reached = came(lambda: focused_name(program) == MENUS[button][0], f"the menu of {button}", 5)
    for _ in range(len(MENUS[button])):
        if focused_name(program) == entry:
            break
        before = program.focus_mark()
        press_keys(environment, "Down")
        came(lambda: program.focus_mark() not in (None, before), "the next entry", 3)
    press_keys(environment, "Return")
    inside = came(lambda: focused_name(program) not in (None, button, *MENUS[button], *window_round),
                  f"the keyboard in the popup of {entry}", 5)
    checks.expect(reached and inside, f'"{entry}" from the menu of "{button}" opens its popup with the keyboard '
                                      f"({focused_name(program)})")
    before_escape = len(focus_events())
    press_keys(environment, "Escape")
    checks.expect(came(lambda: focused_name(program) == button, f"the keyboard back on {button}", 5)
                  and came(lambda: heard_focus_since(before_escape)[-1:] == [button], f"{button} heard", 3),
                  f'Escape from "{entry}" gives the keyboard back to "{button}", heard '
                  f"({focused_name(program)}, {heard_focus_since(before_escape)})")


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    start_program(processes, program_environment, [options.program, "--ingest"])
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.showing("push button", "Start ingest"), "the Ingest window")
    wait_for(lambda: program.active("Ingest"), "the Ingest window with the keyboard")
    if not program.focus_mark():
        press_keys(environment, "Tab")
    wait_for(lambda: program.focus_mark(), "the keyboard on a control")
    window_round = names(tab_round(program, environment))
    checks.expect("Start ingest" in window_round and "Transfer options…" in window_round,
                  f"Tab goes round the Ingest window ({window_round})")

    for opener, marker in POPUPS:
        check_popup(checks, program, environment, options, opener, marker, window_round)
    for button, wanted in MENUS.items():
        check_menu(checks, program, environment, options, button, wanted)
    for button, entry in (("Source options", "Transfer options…"), ("Source options", "Shift times…"),
                          ("Destination options", "Check health…")):
        check_popup_from_menu(checks, program, environment, button, entry, window_round)
    checks.expect(not program.showing("label", "Transfer complete"), "no ingest ran on the way")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
