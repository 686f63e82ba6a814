#!/usr/bin/python3
"""An arrow key held down in a folder of 3,000 photos in the real program, heard by the screen reader Orca.

Usage: held_arrow_spoken.py <reelwarden program>

The program restores a folder of 3,000 photos (copies of one FFmpeg-made JPEG) while Orca listens. With the
keyboard on the first cell and the pointer resting off the sheet, then over it, Down is pressed 30 times and
then 100 times, 50 ms apart, as a key held down repeats. Each time the cell the keyboard ends on must be spoken,
timed from Orca's own log, each utterance stamped as Orca spoke it, and:
- the program's focus on that cell is sent on the bus within 2 s of the last key, as the bus carried it
  (dbus-monitor), not as a listener reading every event came to it;
- a row moved brings the bus no more events than the cells that come and go and the focus and selection
  moving on, not a flood of the parts of every cell made;
- Orca speaks the cell within 2 s of taking the program's focus event on it.
Orca reads the events of a hold at a pace of its own, each a round of questions to the program through the bus:
beside busy loops (two a core, as the project's runs are) about 300 a second, so that a hold of 100 keys, 1,200
events however few each row brings, is spoken some seconds after the program had sent its focus on the cell.
The time from the last key to Orca's words is therefore checked in its parts, the program's within 2 s as the
user's ear is, and is printed whole. A cell scrolled under a pointer at rest brings no hover actions: as many
objects shown or gone with it over the sheet as off it. Every process it starts, Orca among them, is stopped
again, also when a check fails. Exits 77 (skipped) where Orca or another facility is missing.
"""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import require_program_facilities  # noqa: E402
from bus_watch import BusWatch  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, heard, press_keys, program_options,  # noqa: E402
                             run_in_fake_home, start_program, visible_windows, wait_for, write_config)
from orca_speech import Orca, calm, require_orca, time_of_day  # noqa: E402

DISPLAYS = range(670, 680)
FOLDER, COUNT = "three thousand", 3000
WITHIN = 2.0  # seconds from the last key to the program's focus on the cell, and from Orca taking it to its words
# Events a row moved brings beyond the cells that come into view: the focus and the selection leaving one cell for
# the next, each told as the state the one loses and the other gains, and the focus itself.
MOVING_ON = 6


def write_home(home, folder_name=FOLDER, count=COUNT):
    """A fake home whose session restores `folder_name`, `count` copies of one FFmpeg-made photo."""
    first = os.path.join(home, "first.jpg")
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=olive:s=64x48",
                    "-frames:v", "1", first], check=True)
    folder = os.path.join(home, folder_name)
    os.makedirs(folder)
    digits = max(4, len(str(count)))
    for number in range(1, count + 1):
        shutil.copyfile(first, os.path.join(folder, f"IMG_{number:0{digits}}.JPG"))
    os.remove(first)
    return write_config(home, {"preferences": {"appearance": "Light", "startup": "RestoreSession",
                                               "on_mount": "Nothing"},
                               "session": {"folders": [folder], "active": folder}})


def showings(orca):
    """The objects Orca has been told came to show or went, in its log so far."""
    with open(orca.log, errors="replace") as file:
        return sum("state-changed:showing" in line for line in file)


def program_events(since):
    """The program's events the listener has heard since `since` (time.monotonic())."""
    return [event for event in heard() if event["time"] >= since and event["type"].startswith(("object:", "focus:"))]


def settled_focus(program):
    """The (role, name) the keyboard stays on: the same for a second."""
    def same():
        before = program.focused()
        came(lambda: False, "a second", 1.0)
        return before if before and program.focused() == before else None
    return wait_for(same, "the keyboard to stay on a cell", seconds=60)


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    bus = BusWatch(processes, environment, home)
    orca = Orca(processes, environment, home)
    running = start_program(processes, program_environment, [options.program])
    wait_for(lambda: visible_windows(environment, running.pid), "the program's window", seconds=90)
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    wait_for(lambda: program.labels_with(f"Selected: 0 of {COUNT}"), f"the folder's {COUNT} photos", seconds=120)
    sheet = wait_for(lambda: program.showing("table", "Contact sheet"), "the contact sheet")[0]
    box = sheet.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # The pointer rests off the sheet, as a keyboard user's may, and over it, where each cell the keys scroll
    # under it would bring its hover actions, were they shown for a pointer that has not moved.
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=environment, check=True)
    press_keys(environment, "Right", "Left")
    wait_for(lambda: program.focused() == ("list item", "IMG_0001.JPG"), "the keyboard on the first cell", seconds=30)
    over = (box.x + box.width // 2, box.y + box.height // 2)
    shown = {}
    for place, (x, y) in (("off the sheet", (0, 0)), ("over the sheet", over)):
        # Each pass goes on down from where the one before ended, 260 rows in all of the folder's
        # several hundred.
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=environment, check=True)
        calm(orca)
        before = showings(orca)
        for presses in (30, 100):
            first_key = time.monotonic()
            subprocess.run(["xdotool", "key", "--delay", "50", *["Down"] * presses], env=environment, check=True)
            last_key, last_key_of_day = time.monotonic(), time_of_day()
            landed = settled_focus(program)
            hold = f"with the pointer {place}, {presses} Downs 50 ms apart end on {landed}"
            cell = wait_for(lambda name=landed[1]: program.showing("list item", name), "the cell on the bus")[0]
            focused = wait_for(lambda: bus.state_set(cell.path, "focused", first_key), "the cell's focus on the bus")
            checks.expect(landed[0] == "list item" and focused - last_key <= WITHIN,
                          f"{hold}, its focus sent on the bus within {WITHIN} s of the last key "
                          f"({max(0.0, focused - last_key):.2f} s)")
            delay = orca.heard_after(last_key_of_day - 0.05, lambda said, name=landed[1]: said.startswith(name),
                                     seconds=90)
            took = orca.took_after(last_key_of_day - 0.05,
                                   f"object:state-changed:focused for [list item | {landed[1]}]")
            own = last_key_of_day + delay - took if delay is not None and took is not None else None
            checks.expect(own is not None and own <= WITHIN,
                          f"{hold}, spoken within {WITHIN} s of Orca taking its focus ("
                          + (f"{own:.2f} s; {delay:.2f} s after the last key" if own is not None else
                             f"not spoken, or its focus not taken: {delay}, {took}") + ")")
            calm(orca)
            events = len(program_events(first_key))
            columns = sheet.queryTable().nColumns
            checks.expect(events <= presses * (columns + MOVING_ON),
                          f"{hold}, {events} events on the bus: no more than the {columns} cells of each row that "
                          f"comes and the focus and selection moving on, {columns + MOVING_ON} a row")
        shown[place] = showings(orca) - before
    # A cell scrolled under the pointer at rest shows no hover actions: they would come and go with each row.
    checks.expect(shown["over the sheet"] <= 1.2 * shown["off the sheet"],
                  f"with the pointer over the sheet the keys bring Orca as many objects shown or gone as with it off "
                  f"({shown['over the sheet']} against {shown['off the sheet']})")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


def main():
    options = program_options()
    require_program_facilities()
    require_orca()
    return run_in_fake_home("reelwarden-held-arrow-spoken", DISPLAYS, write_home,
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
