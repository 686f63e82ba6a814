#!/usr/bin/python3
"""The cloud-backup bar, Preferences' slider and token chips, and the About and Licences windows used
from the keyboard in the real program, read back over AT-SPI.

Usage: panels_by_keyboard.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

A fake home holds an account and an uploads.json of two uploads left from the last run, so the bar opens
paused. Opened by its chip's accessible press, the bar's Close, its Remaining, Failed and Uploaded tabs,
"Cloud settings…", "Cancel all" and "Resume" must be Tab stops, Space on a tab must choose it, and Tab
must reach every control of the bar. In Preferences (Ctrl+,) Tab must reach the Files & cache page's
memory slider, whose Right and Left move it one percent, and the "Insert token" chips of the Templates
and Contact sheet pages, where Space on a chip inserts its token into the line edited last. In the
About window Escape must close it; in the Licences window Down on the focused list must select the next
entry, Tab must then reach the licence text, read-only text that holds the licence, read from its caret,
which Down, Page Down and Ctrl+Home move and the text follows, and Escape must close the window. With
--shots the bar and the Licences window are photographed. Every process it starts is stopped again, also when a check fails. Exits 77 (skipped) when
a facility is missing.
"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, photograph, press_keys,  # noqa: E402
                             program_options, require_desktop_facilities, require_programs, run_in_fake_home,
                             start_program, tab_until, wait_for)
from tab_sweep import sweep  # noqa: E402

DISPLAYS = range(460, 470)
ACCOUNT = "acc"


def write_home(home, dark):
    """settings.json with an account on a port nothing answers, uploads.json with two uploads of files
    of the home; the config folder."""
    config = os.path.join(home, "config")
    os.makedirs(config)
    jobs = []
    for number, name in enumerate(("A001.mov", "A002.wav"), start=1):
        path = os.path.join(home, "media", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(bytes(1000 * number))
        jobs.append({"id": number, "account": ACCOUNT, "path": path, "key": f"day1/{name}", "size": 1000 * number,
                     "mtime_ms": os.stat(path).st_mtime_ns // 1_000_000, "xxh64": None, "upload_id": None,
                     "part_size": 0, "parts": [], "error": None, "check_first": False, "keep_existing": False,
                     "batch": 1})
    settings = {"preferences": {"appearance": "Dark" if dark else "Light"},
                "cloud": {"accounts": [{"id": ACCOUNT, "provider": "S3Compatible", "label": "Local",
                                        "endpoint": "http://127.0.0.1:9", "bucket": "bkt", "path": "",
                                        "key_id": "KEY", "connected": True}]}}
    with open(os.path.join(config, "settings.json"), "w") as file:
        json.dump(settings, file)
    with open(os.path.join(config, "uploads.json"), "w") as file:
        json.dump(jobs, file)
    return config


def main():
    options = program_options()
    require_desktop_facilities()
    require_programs("xdotool", "import")
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-panels", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


class Keyboard:
    def __init__(self, pyatspi, environment, program):
        self.pyatspi, self.environment, self.program = pyatspi, environment, program

    def tab_to(self, wanted):
        """Tab until the focused (role, name) satisfies `wanted`; whether it came."""
        return tab_until(self.program, self.environment, wanted)[0]

    def reaches(self, checks, role, name, where, prefix=False):
        reached = self.tab_to(lambda r, n: r == role and (n.startswith(name) if prefix else n == name))
        checks.expect(reached, f"Tab reaches {role} {name!r} {where}")
        return reached

    def focused_node(self, role):
        nodes = [n for n in self.program.showing(role) if self.program.has_state(n, self.pyatspi.STATE_FOCUSED)]
        return nodes[0] if nodes else None


def slider_value(node):
    try:
        return node.queryValue().currentValue
    except Exception:
        return None


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    start_program(processes, program_environment, [options.program], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    keys = Keyboard(pyatspi, environment, program)
    wait_for(lambda: program.active("Reelwarden"), "the main window with the keyboard")

    # The cloud-backup bar.
    chip = wait_for(lambda: [n for n in program.showing("push button") if n.name.startswith("Resume cloud backup")],
                    "the chip offering to resume the uploads")[0]
    program.act(chip, "Press")
    bar = wait_for(lambda: program.showing("panel", "Cloud backup"), "the cloud-backup bar")[0]
    for role, name, prefix in (("push button", "Close", False), ("page tab", "Remaining", True),
                               ("page tab", "Failed", True), ("page tab", "Uploaded", True),
                               ("push button", "Cloud settings…", False), ("push button", "Cancel all", False),
                               ("push button", "Resume", False)):
        keys.reaches(checks, role, name, "in the cloud-backup bar", prefix)
    keys.tab_to(lambda r, n: r == "page tab" and n.startswith("Failed"))
    press_keys(environment, "space")
    checks.expect(came(lambda: any(program.has_state(t, pyatspi.STATE_SELECTED) for t in program.showing("page tab")
                                   if t.name.startswith("Failed")), "the Failed tab chosen"),
                  "Space on the focused Failed tab chooses it")
    if options.shots:
        time.sleep(0.3)
        photograph(environment, os.path.join(options.shots, f"cloud-bar-keyboard-{options.scheme}.png"))
    sweep(program, environment, checks, bar, "the cloud-backup bar")

    # Preferences: the memory slider and the token chips.
    press_keys(environment, "ctrl+comma")
    wait_for(lambda: program.active("General"), "Preferences with the keyboard")
    show_page(program, "Files & cache", "Files and cache")
    if keys.reaches(checks, "slider", "Memory cache size", "on the Files & cache page"):
        slider = keys.focused_node("slider")
        before = slider_value(slider)
        press_keys(environment, "Right")
        checks.expect(came(lambda: slider_value(slider) == before + 1, "the slider one up"),
                      f"Right moves the memory slider one percent up (from {before} to {slider_value(slider)})")
        press_keys(environment, "Left")
        checks.expect(came(lambda: slider_value(slider) == before, "the slider back"),
                      f"Left moves it back ({slider_value(slider)})")
    for page, title in (("Templates", "Templates"), ("Contact sheet", "Contact sheet")):
        show_page(program, page, title)
        keys.reaches(checks, "push button", "Insert ", f"on the {page} page", prefix=True)
    chip = program.focused()
    lines = lambda: [text_of(n) for n in program.showing("text")]  # noqa: E731
    tokens = lambda texts: sum(text.count("{") for text in texts)  # noqa: E731
    before = lines()
    press_keys(environment, "space")
    checks.expect(came(lambda: tokens(lines()) > tokens(before), "a token inserted"),
                  f"Space on the focused chip {chip} inserts its token into a line ({before} → {lines()})")
    press_keys(environment, "Escape")
    came(lambda: not program.showing("frame", "Contact sheet"), "Preferences closed", seconds=5)

    # About and Licences.
    about_title = "About Reelwarden"
    program.act(wait_for(lambda: program.showing("menu item", "Help"), "the Help menu")[0], "Press")
    program.act(wait_for(lambda: program.showing("menu item", about_title), "its About entry")[0], "Press")
    wait_for(lambda: program.active(about_title), "the About window with the keyboard")
    press_keys(environment, "Escape")
    checks.expect(came(lambda: not program.showing("frame", about_title), "the About window closed"),
                  "Escape closes the About window")
    program.act(wait_for(lambda: program.showing("menu item", "Help"), "the Help menu")[0], "Press")
    program.act(wait_for(lambda: program.showing("menu item", about_title), "its About entry")[0], "Press")
    wait_for(lambda: program.active(about_title), "the About window again")
    licences = wait_for(lambda: [n for n in program.showing("push button") if n.name.startswith("Licences")],
                        "the About window's Licences button")[0]
    program.act(licences, "Press")
    wait_for(lambda: program.active("Licences"), "the Licences window with the keyboard")
    # Tab's reach over the window is the sweep's (keyboard_reach_through_atspi); here the list's keys.
    components = wait_for(lambda: program.showing("list", "Components"), "the Licences list")[0]
    program.act(components, "SetFocus")
    # The main window keeps its own focused control on the bus, so the list's own states tell: the list,
    # or the selected entry, which holds the keyboard for it.
    taken = came(lambda: program.has_state(components, pyatspi.STATE_FOCUSED) or focused_entry(program),
                 "the list focused")
    checks.expect(taken, "the Licences list takes the keyboard")
    if taken:
        first = selected_entry(program)
        press_keys(environment, "Down")
        checks.expect(came(lambda: selected_entry(program) not in (None, first), "another entry selected"),
                      f"Down selects the next entry ({first!r}, then {selected_entry(program)!r})")
        checks.expect(came(lambda: focused_entry(program) == selected_entry(program), "the entry focused"),
                      f"the selected entry has the keyboard ({focused_entry(program)!r})")
    # The licence text: a Tab stop after the list, read-only text that holds the licence and is read from
    # its caret, which the keys move and the box follows; an entry whose text is longer than the window is
    # chosen first.
    def text_box():
        return program.showing("text", "Licence text")

    def overflows():
        boxes, window = text_box(), program.showing("frame", "Licences")
        if not boxes or not window:
            return False
        return boxes[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height > \
            window[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height
    for _ in range(40):
        if overflows():
            break
        press_keys(environment, "Down")
        came(lambda: False, "the next entry's text", 0.3)
    checks.expect(overflows(), "an entry whose licence text is longer than its window")
    reached, _ = tab_until(program, environment, lambda *now: now == ("text", "Licence text"), limit=20)
    text_box = text_box()
    read = text_of(text_box[0]) if text_box else ""
    checks.expect(reached and len(read) > 1000 and text_box[0].queryText().caretOffset == 0,
                  f"Tab reaches the licence text, which holds its text, read from its start ({program.focused()}, "
                  f"{len(read)} characters: {read[:40]!r})")
    if reached and text_box:
        def text_top():
            return text_box[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y

        def caret():
            return text_box[0].queryText().caretOffset
        top = text_top()
        press_keys(environment, "Down")
        checks.expect(came(lambda: caret() > 0, "the caret a line on", 5), f"Down moves its caret a line on ({caret()})")
        press_keys(environment, "Next", "Next")
        checks.expect(came(lambda: text_top() < top, "the text scrolled", 5),
                      f"Page Down scrolls the licence text with its caret ({top} → {text_top()}, caret {caret()})")
        press_keys(environment, "ctrl+Home")
        checks.expect(came(lambda: text_top() == top and caret() == 0, "the text at its top", 5),
                      f"Ctrl+Home brings it back to its top ({text_top()}, caret {caret()})")
    if options.shots:
        time.sleep(0.3)
        photograph(environment, os.path.join(options.shots, f"licences-keyboard-{options.scheme}.png"))
    press_keys(environment, "Escape")
    checks.expect(came(lambda: not program.showing("frame", "Licences"), "the Licences window closed"),
                  "Escape closes the Licences window")
    return checks.exit_code()


def show_page(program, page, title):
    """Preferences on `page` (its tabs' keys are another test's), with the keyboard in the window."""
    program.act(wait_for(lambda: program.showing("page tab", page), f"the {page} tab")[0], "Press")
    wait_for(lambda: program.showing("frame", title), f"the {page} page")


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return ""


def focused_entry(program):
    """The name of the Licences entry that has the keyboard, or None."""
    held = [n.name for n in program.showing("list item") if program.has_state(n, program.pyatspi.STATE_FOCUSED)]
    return held[0] if held else None


def selected_entry(program):
    chosen = [n.name for n in program.showing("list item") if program.has_state(n, program.pyatspi.STATE_SELECTED)]
    return chosen[0] if chosen else None


if __name__ == "__main__":
    sys.exit(main())
