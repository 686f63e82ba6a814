"""What the browser's runs of the real program share: a fake home with FFmpeg-made photos and the status
labels looked up on the accessibility bus."""
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from desktop_session import (AccessibleApplication, click, press_keys, require_desktop_facilities,  # noqa: E402
                             skip, start_program, wait_for, write_config)

PHOTOS = ("a_red.jpg", "b_green.jpg", "c_blue.jpg")
FIRST_CELL = (336, 221)  # the first cell of the grid, on a display without a window manager


def require_program_facilities():
    """Skips the run when the desktop, or a program the runs make photos, click or photograph with, is missing."""
    require_desktop_facilities()
    for program in ("xdotool", "ffmpeg", "import"):
        if not shutil.which(program):
            skip(f"{program} is not installed")


def make_photos(folder):
    """The three photos of PHOTOS, 640 × 480 in their colours, in a new folder."""
    os.makedirs(folder)
    for name, colour in zip(PHOTOS, ("red", "green", "blue")):
        subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", f"color=c={colour}:s=640x480",
                        "-frames:v", "1", os.path.join(folder, name)], check=True)


def open_photos(pyatspi, processes, program_environment, program, folder):
    """Starts `program` with --open on `folder`, of the three PHOTOS; the process, and the program on the bus
    once the sheet lists all three and their cells have drawn their pictures."""
    running = start_program(processes, program_environment, [program, "--open", folder])
    application = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: application.labels_with("Selected: 0 of 3"), "the folder's three photos")
    time.sleep(1.0)  # the cells draw their pictures
    return running, application


def select_first_photo(environment, application):
    """A click on the first cell, which selects it alone."""
    click(environment, FIRST_CELL)
    wait_for(lambda: application.labels_with("Selected: 1 of 3"), "the first photo selected")


def open_first_photo_in_loupe(environment, application):
    """The first cell selected by a click and Return on it: the loupe on the first photo, with the keyboard."""
    select_first_photo(environment, application)
    press_keys(environment, "Return")
    wait_for(lambda: application.active(PHOTOS[0]), "the loupe with the keyboard")


def write_player_home(home, dark):
    """The config folder of a fake home for a run that plays media, and the ALSA configuration it runs with
    (its path is home/alsa.conf, for ALSA_CONFIG_PATH)."""
    # ALSA's whole configuration: a default device that does not open, so the player keeps time by its
    # own clock, as on a machine without sound, and nothing is heard or read of the machine's own.
    with open(os.path.join(home, "alsa.conf"), "w") as file:
        file.write("pcm.!default { type hw card 99 }\n")
    # A card mounted elsewhere on the machine meanwhile would bring up the Ingest window with the keyboard.
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light", "on_mount": "Nothing"}})


def pictures(program, grid):
    """The pictures in the grid's cells (badge icons are smaller), as (x, y, width, height). Each cell is a
    list item holding its picture."""
    found = []

    def look(node, depth):
        for index in range(node.childCount):
            try:
                child = node.getChildAtIndex(index)
                role = child.getRoleName()
                box = child.queryComponent().getExtents(program.pyatspi.DESKTOP_COORDS) if role == "image" else None
            except Exception:  # gone meanwhile
                continue
            if box is not None and max(box.width, box.height) >= 64:
                found.append((box.x, box.y, box.width, box.height))
            elif depth > 0:
                look(child, depth - 1)

    look(grid, 2)
    return sorted(found)


def clock_text(seconds, length):
    """The loupe's time display at `seconds` of a clip `length` seconds long (both under a minute)."""
    return f"00:00:{int(seconds):02d} / 00:00:{int(length):02d}"


def timecode_frames(timecode, frame_rate, hour=0):
    """The frames past {hour}:00:00:00 that a timecode of that hour's first minute gives; None for other text."""
    match = re.match(rf"^{hour:02d}:00:(\d\d):(\d\d)$", timecode or "")
    return int(match[1]) * frame_rate + int(match[2]) if match else None
