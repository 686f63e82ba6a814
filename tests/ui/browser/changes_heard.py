#!/usr/bin/python3
"""Every change the keys make in the contact sheet and the loupe is heard, in the real program.

Usage: changes_heard.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program opens a folder of three FFmpeg-made photos and a clip, while a screen reader's listener
takes every event of the accessibility bus. After each key the events heard since are read back:
- in the contact sheet, Space on the cursor's cell, Ctrl+A and Ctrl+D are heard as the selected state
  of each cell they change (and of no other), and each cell's states say the same afterwards;
- in the loupe, on its picture, "4" and Ctrl+3 are heard as the new marks in the picture's description
  ("4 stars, Green label"), and Space on a photo as the picture's selected state;
- in the loupe's strip ('Items'), Left, Right and End are heard as the focus coming to the card of the
  item now shown, which keeps the keyboard;
- on the clip, Space on the picture is heard as ", playing" coming to and going from its description,
  and Space on "Loop" as its checked state, which its states show.
With --shots the loupe is photographed with the strip focused. Every process it starts is stopped
again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import (FIRST_CELL, PHOTOS, make_photos, require_program_facilities,  # noqa: E402
                             write_player_home)
from desktop_session import (AccessibleApplication, Checks, came, click, heard, photograph,  # noqa: E402
                             press_keys, program_options, run_in_fake_home, start_program, tab_until, wait_for)

DISPLAYS = range(560, 570)
CLIP = "d_clip.mov"
ITEMS = (*PHOTOS, CLIP)


def write_home(home, dark):
    shoot = os.path.join(home, "shoot")
    make_photos(shoot)
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:d=4",
                    "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", os.path.join(shoot, CLIP)],
                   check=True)
    return write_player_home(home, dark)


def main():
    options = program_options()
    require_program_facilities()
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-changes-heard", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


class Listener:
    """The keys a person presses, and what the screen reader's listener heard after each."""

    def __init__(self, environment, program):
        self.environment, self.program = environment, program
        self.mark = 0

    def keys(self, *keys):
        """Presses the keys; what is heard from then on counts as their answer."""
        self.mark = len(heard())
        press_keys(self.environment, *keys)

    def heard_from(self, event_type, role, name, test=lambda event: True, seconds=10):
        """Whether, since the last keys, an event of `event_type` came from `role` `name` and passes `test`."""
        def came_from():
            return [e for e in heard()[self.mark:] if e["type"].startswith(event_type) and e.get("role") == role
                    and e.get("name") == name and test(e)]
        return came(came_from, f"{event_type} from {role} {name!r}", seconds)

    def selected_heard(self, seconds=10):
        """{cell name: whether selected} of the cells heard change their selected state since the last
        keys, the last word of each; waits until nothing more comes."""
        def changes():
            found = {}
            for event in heard()[self.mark:]:
                if event["type"] == "object:state-changed:selected" and event.get("role") == "list item":
                    found[event.get("name")] = event["detail1"] == 1
            return found
        came(changes, "a selected state heard", seconds)
        time.sleep(1.0)  # the last of the cells a key changes
        return changes()

    def on(self, role, name, seconds=10):
        return came(lambda: self.program.focused() == (role, name), f"the keyboard on {role} {name!r}", seconds)

    def where(self):
        return f"the keyboard on {self.program.focused()}"


def states_of(program, role, name):
    shown = program.showing(role, name)
    try:
        return {program.pyatspi.stateToString(s) for s in shown[0].getState().getStates()} if shown else set()
    except Exception:  # gone meanwhile
        return set()


def check_grid(checks, program, listener):
    """Space, Ctrl+A and Ctrl+D on the contact sheet, each heard cell by cell."""
    click(listener.environment, FIRST_CELL)
    checks.expect(listener.on("list item", PHOTOS[0]) and came(lambda: program.labels_with("Selected: 1 of 4"), "one"),
                  f"a click selects {PHOTOS[0]} and gives its cell the keyboard ({listener.where()})")
    everything = {name: name == PHOTOS[0] for name in ITEMS}
    for keys, changed, selected in (("space", {PHOTOS[0]: False}, 0), ("space", {PHOTOS[0]: True}, 1),
                                    ("ctrl+a", {name: True for name in ITEMS[1:]}, 4),
                                    ("ctrl+d", dict.fromkeys(ITEMS, False), 0)):
        listener.keys(keys)
        came(lambda: program.labels_with(f"Selected: {selected} of 4"), f"{selected} selected")
        heard_changes = listener.selected_heard()
        checks.expect(heard_changes == changed,
                      f"{keys} in the contact sheet is heard as the selected state of {changed} (heard {heard_changes})")
        everything.update(changed)
        shown = {name: "selected" in states_of(program, "list item", name) for name in ITEMS}
        checks.expect(shown == everything, f"... and each cell's states say so ({shown})")


def check_loupe_keys(checks, program, listener):
    """"4", Ctrl+3 and Space on the loupe's picture, heard on the picture."""
    listener.keys("Return")
    picture = ("image", PHOTOS[0])
    checks.expect(listener.on(*picture), f"Return opens the loupe with the keyboard on its picture ({listener.where()})")
    for keys, description in (("4", "4 stars, no color label"), ("ctrl+3", "4 stars, Green label")):
        listener.keys(keys)
        checks.expect(listener.heard_from("object:property-change:accessible-description", *picture,
                                          lambda event: event.get("description") == description),
                      f'{keys} in the loupe is heard as the picture\'s description "{description}"')
    listener.keys("space")
    checks.expect(listener.heard_from("object:state-changed:selected", *picture, lambda event: event["detail1"] == 1),
                  "Space on a photo in the loupe is heard as the picture's selected state")
    checks.expect(came(lambda: program.labels_with("Selected: 1 of 4"), "the photo selected"),
                  "... and the photo is selected in the contact sheet")
    checks.expect("selected" in states_of(program, *picture), "... as the picture's states say")


def check_strip(checks, program, listener, options):
    """Left, Right and End in the strip, each heard as the focus on the new item's card."""
    came_to_strip, _ = tab_until(program, listener.environment,
                                 lambda role, name: role == "list item" and name == PHOTOS[0], limit=40)
    checks.expect(came_to_strip, f"Tab reaches the strip, the card of the item shown holding it ({listener.where()})")
    if options.shots:
        photograph(listener.environment, os.path.join(options.shots, f"loupe-strip-focused-{options.scheme}.png"))
    for keys, name, place in (("Right", PHOTOS[1], 2), ("Left", PHOTOS[0], 1), ("End", CLIP, 4)):
        listener.keys(keys)
        checks.expect(listener.heard_from("object:state-changed:focused", "list item", name,
                                          lambda event: event["detail1"] == 1),
                      f"{keys} in the strip is heard as the focus coming to the card of {name}")
        checks.expect(came(lambda: program.labels_with(f"· {place} of 4"), f"the loupe on {name}"),
                      f"... which the loupe shows (· {place} of 4)")
        checks.expect(listener.on("list item", name), f"... and the card keeps the keyboard ({listener.where()})")


def check_clip(checks, program, listener):
    """Space on the clip's picture and on "Loop"."""
    picture = ("image", CLIP)
    tab_until(program, listener.environment, lambda *now: now == picture, limit=40)
    checks.expect(program.focused() == picture, f"Tab reaches the clip's picture ({listener.where()})")
    for playing in (True, False):
        listener.keys("space")
        checks.expect(listener.heard_from("object:property-change:accessible-description", *picture,
                                          lambda event: (event.get("description") or "").endswith(", playing")
                                          == playing),
                      f"Space on the clip's picture is heard as its description {'with' if playing else 'without'} "
                      '", playing"')
    role = "check box"  # a toggle, as the desktop bridge can tell one
    reached, _ = tab_until(program, listener.environment, lambda *now: now == (role, "Loop"), limit=40)
    checks.expect(reached, f"Tab reaches Loop ({listener.where()})")
    for checked in (True, False):
        listener.keys("space")
        checks.expect(listener.heard_from("object:state-changed:checked", role, "Loop",
                                          lambda event: event["detail1"] == int(checked)),
                      f"Space on Loop is heard as its checked state turned {'on' if checked else 'off'}")
        checks.expect(("checked" in states_of(program, role, "Loop")) == checked,
                      f"... which its states show ({sorted(states_of(program, role, 'Loop'))})")


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    program_environment = dict(program_environment, ALSA_CONFIG_PATH=os.path.join(home, "alsa.conf"))
    start_program(processes, program_environment, [options.program, "--open", os.path.join(home, "shoot")])
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.labels_with("Selected: 0 of 4"), "the folder's four items", seconds=30)
    time.sleep(1.0)  # the cells draw their pictures
    listener = Listener(environment, program)
    check_grid(checks, program, listener)
    check_loupe_keys(checks, program, listener)
    check_strip(checks, program, listener, options)
    check_clip(checks, program, listener)
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
