#!/usr/bin/python3
"""The Preferences window of the real program, used from the keyboard and over AT-SPI.

Usage: keyboard_through_preferences.py <reelwarden program> [--shots FOLDER]

The program runs on a virtual display without a window manager; Ctrl+, brings up Preferences, which
must take the keyboard on its first page tab. On the General page Tab must go through the page tabs, the radio buttons,
the check boxes, Appearance's chosen segment, the text field, the file manager's drop-down, "Export…", "Import…", "Reset to
defaults", "Cancel" and "OK", and nothing else of the window reports that it takes the focus; the two "Do nothing" radio
buttons lie in groups named by their sections, and the segments in the group "Appearance", whose arrows move the
keyboard to the next segment and choose it; Space on a check box toggles it and Space on a page tab shows that page. The selected page tab must show on the screen as
the pressed grey #E4E4E4 under the accent #0A5FC7. With --shots the window is photographed. Every
process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is
missing.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, photograph, press_keys,  # noqa: E402
                             require_desktop_facilities, require_programs, run_in_fake_home, start_program,
                             tab_round, wait_for, write_config)

DISPLAYS = range(370, 380)


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("--shots")
    options = arguments.parse_args()
    require_desktop_facilities()
    require_programs("xdotool", "import")
    return run_in_fake_home("reelwarden-prefs", DISPLAYS,
                            lambda home: write_config(home, {"preferences": {"appearance": "Light"}}),
                            lambda *session: drive(*session, options))


def comes(condition, what):
    try:
        return wait_for(condition, what)
    except RuntimeError:
        return None


PAGES = ["General", "Templates", "Transfers", "Cloud", "Metadata", "Contact sheet", "Files & cache", "Color Profiles"]
GENERAL_ORDER = PAGES + [
    ("radio button", "Do nothing"), ("radio button", "Show Open contact sheet dialog"),
    ("radio button", "Show Ingest window"), ("radio button", "Restore contact sheets from last session"),
    ("radio button", "Do nothing"), ("radio button", "Show Ingest window with the card as source"),
    ("radio button", "Light"),
    ("check box", "Show a notification when a transfer finishes"),
    ("check box", "Hide notifications after a short delay"),
    ("check box", "Auto-set a volume as source when its name matches…"),
    ("text", "Auto-set a volume as source when its name matches…"),
    ("check box", "Eject sources after verification succeeds"),
    ("combo box", "Double-click a volume opens"),
    ("check box", "Remember previously used destinations"),
    ("push button", "Export…"), ("push button", "Import…"), ("push button", "Reset to defaults"),
    ("push button", "Cancel"), ("push button", "OK")]
WINDOW_TITLES = {"Files & cache": "Files and cache"}
GENERAL_ORDER = [("page tab", stop) if isinstance(stop, str) else stop for stop in GENERAL_ORDER]


def focused(program):
    mark = program.focus_mark()
    return mark[1:3] if mark else None


def tab_to(program, environment, role, name, limit=60):
    """Tab until the control `role` `name` has the keyboard."""
    for _ in range(limit):
        if focused(program) == (role, name):
            return
        before = program.focus_mark()
        press_keys(environment, "Tab")
        wait_for(lambda: program.focus_mark() not in (None, before), "the focus to move on", seconds=5)
    raise RuntimeError(f"Tab never reaches {role} {name!r}")


def fields_without_a_name(program, window):
    """The text fields the window shows, and those among them with no accessible name."""
    fields = [n for n in program.showing("text") + program.showing("password text") if window_of(n) == window]
    return len(fields), [n.description or "?" for n in fields if not n.name]


def group_of(node):
    """The (role, name) of the nearest named object around `node` short of its window, as a screen reader
    names a radio button's group."""
    node = node.parent
    while node is not None and node.getRoleName() != "frame" and not node.name:
        node = node.parent
    return (node.getRoleName(), node.name) if node is not None and node.getRoleName() != "frame" else None


def tab_colours(environment, program, node):
    """The page tab `node` as the screen shows it: its fill (a point clear of its pictogram, its caption
    and its rounded corners) and the colours of everything on it, as (red, green, blue)."""
    from Xlib import X, display
    box = node.queryComponent().getExtents(program.pyatspi.DESKTOP_COORDS)
    root = display.Display(environment["DISPLAY"]).screen().root
    data = root.get_image(box.x, box.y, box.width, box.height, X.ZPixmap, 0xFFFFFFFF).data

    def at(x, y):
        offset = (y * box.width + x) * 4  # blue, green, red, unused
        return data[offset + 2], data[offset + 1], data[offset]

    return at(8, 10), {at(x, y) for y in range(box.height) for x in range(box.width)}


def near(colour, wanted, slack):
    return all(abs(a - b) <= slack for a, b in zip(colour, wanted))


def window_of(node):
    while node is not None and node.getRoleName() != "frame":
        node = node.parent
    return node.name if node is not None else None


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    start_program(processes, program_environment, [options.program], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.active("Reelwarden"), "the main window with the keyboard")
    press_keys(environment, "ctrl+comma")
    checks.expect(comes(lambda: program.active("General"), "Preferences on its General page with the keyboard"),
                  "Preferences brought up by Ctrl+, take the keyboard")
    arrived = comes(lambda: program.focus_mark(), "the keyboard on a control")
    checks.expect(bool(arrived) and arrived[:3] == ("General", "page tab", "General"),
                  f"the window opens with the keyboard on its first page tab ({arrived})")

    round_stops = [mark[1:3] for mark in tab_round(program, environment)]
    checks.expect(round_stops == GENERAL_ORDER[1:] + GENERAL_ORDER[:1],
                  f"Tab goes through the General page in reading order and round again ({round_stops})")
    focusable = {mark[1:3] for mark in program.focusable_in("General") or []}
    checks.expect(focusable == set(GENERAL_ORDER),
                  f"nothing else of the window says it takes the focus ({sorted(focusable - set(GENERAL_ORDER))})")
    groups = [group_of(node) for node in program.showing("radio button", "Do nothing") + program.showing("radio button", "Light")]
    checks.expect(groups == [("panel", "On startup"), ("panel", "When a camera card is mounted"), ("panel", "Appearance")],
                  f'the two "Do nothing" choices are told apart by their groups, named by their sections, and the '
                  f'segments lie in the group "Appearance" ({groups})')
    if options.shots:
        photograph(environment, os.path.join(options.shots, "preferences-keyboard.png"))

    box = wait_for(lambda: program.showing("check box", "Hide notifications after a short delay"), "the check box")[0]
    was = program.has_state(box, pyatspi.STATE_CHECKED)
    tab_to(program, environment, "check box", "Hide notifications after a short delay")
    press_keys(environment, "space")
    checks.expect(comes(lambda: program.has_state(box, pyatspi.STATE_CHECKED) != was, "the box toggled"),
                  "Space toggles the focused check box")
    tab_to(program, environment, "radio button", "Show Ingest window")
    press_keys(environment, "Return")
    checks.expect(comes(lambda: program.has_state(program.showing("radio button", "Show Ingest window")[0],
                                                  pyatspi.STATE_CHECKED), "the choice made"),
                  "Return chooses the focused radio button")
    # Appearance says which of its choices is made, and its arrows move to the next choice and make it.
    def appearance():
        return [node.name for node in program.showing("radio button")
                if node.name in ("System", "Light", "Dark") and program.has_state(node, pyatspi.STATE_CHECKED)]
    checks.expect(comes(lambda: appearance() == ["Light"], "Light checked") is not None,
                  f"of System, Light and Dark, the one chosen says so ({appearance()})")
    tab_to(program, environment, "radio button", "Light")
    for key, choice in (("Right", "Dark"), ("Right", "System"), ("Left", "Dark"), ("Left", "Light")):
        press_keys(environment, key)
        checks.expect(comes(lambda: appearance() == [choice] and focused(program) == ("radio button", choice),
                            f"{choice} chosen") is not None,
                      f"{key} moves the keyboard to {choice} and chooses it ({appearance()}, {focused(program)})")
    # The selected tab, the keyboard elsewhere: the pressed grey under the accent, 4.8:1.
    fill, colours = tab_colours(environment, program, program.showing("page tab", "General")[0])
    checks.expect(near(fill, (0xE4, 0xE4, 0xE4), 2), f"the selected page tab is filled #E4E4E4 ({fill})")
    checks.expect(any(near(colour, (0x0A, 0x5F, 0xC7), 12) for colour in colours),
                  "the selected page tab's pictogram and caption are drawn in the accent #0A5FC7")

    named = 0
    for page in PAGES:
        title = WINDOW_TITLES.get(page, page)
        tab_to(program, environment, "page tab", page)
        press_keys(environment, "space")
        if not comes(lambda: program.showing("frame", title), f"the {page} page"):
            checks.expect(False, f"Space on the page tab {page!r} shows that page")
            continue
        count, unnamed = fields_without_a_name(program, title)
        named += count - len(unnamed)
        checks.expect(not unnamed, f"every text field of the {page} page is named by its label ({unnamed} are not)")
    checks.expect(named >= 15, f"the pages' text fields were seen ({named})")

    tab_to(program, environment, "page tab", "Cloud")
    press_keys(environment, "space")
    add = wait_for(lambda: program.showing("push button", "Add…"), 'the Cloud page\'s "Add…"')[0]
    tab_to(program, environment, "push button", "Add…")
    press_keys(environment, "Return")
    wait_for(lambda: program.showing("text", "Bucket"), "the account editor")
    count, unnamed = fields_without_a_name(program, "Cloud")
    checks.expect(count >= 6 and not unnamed, f"the account editor's {count} text fields are named ({unnamed} are not)")
    stops = [mark[2] for mark in tab_round(program, environment)]
    checks.expect("Add…" not in stops and "OK" not in stops and len(stops) >= 6,
                  f"Tab stays inside the account editor ({stops})")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
