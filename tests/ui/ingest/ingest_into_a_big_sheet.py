#!/usr/bin/python3
"""A card ingested into the day folder whose sheet of 10,000 photos is open in the real program, over AT-SPI.

Usage: ingest_into_a_big_sheet.py <reelwarden program> [--shots FOLDER]

A fake home holds the Primary with the day's folder as the photo template of the settings' defaults names it
("2026/12 December"): 10,000 photos of the afternoon (one small JPEG copied) with an XMP sidecar each, and a
folder source "card" of three photos of the morning. Started with --open on the day folder, the program lists
it, its metadata read by ExifTool ("Selected: 0 of 10000"). From then on inotify watches the folder. Ctrl+I
brings up the Ingest window, Tab goes to "Start ingest" and Return starts the run. Once the run says
"Transfer complete", the open sheet must count the three new photos ("Selected: 0 of 10003"), with none of
the old photos' sidecars opened again, and the new photos must show first in it (the sheet sorts by name).
The sheet's new count must come within two seconds of the run's result, as the test's listener on the
accessibility bus heard both texts come; the seconds are printed (bench/README.md keeps the figures). The
sheet takes the new cards as the run ends, and Orca, listening, must still say the outcome. Every process it
starts, Orca among them, is stopped again, also when a check fails. Exits 77 (skipped) when a facility is
missing.
"""
import ctypes
import os
import shutil
import struct
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, focus_events, heard, photograph,  # noqa: E402
                             press_keys, program_options, require_desktop_facilities, require_programs,
                             run_in_fake_home, start_program, wait_for, write_config)
from orca_speech import Orca, require_orca  # noqa: E402

DISPLAYS = range(151, 160)
PHOTOS = 10_000
# The most seconds from the run's result to the open sheet's new count.
CAUGHT_UP_WITHIN = 2.0
CARD = ("IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG")
SIDECAR = ('<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
           '<rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmp:Rating="{rating}"/>'
           '</rdf:RDF></x:xmpmeta>\n')
# The photos' file times: the card's in the morning, the day folder's in the afternoon, of one day.
MORNING = time.mktime((2026, 12, 27, 8, 0, 0, 0, 0, -1))
AFTERNOON = time.mktime((2026, 12, 27, 15, 0, 0, 0, 0, -1))


def photo(path, colour):
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", f"color=c={colour}:s=64x48",
                    "-frames:v", "1", path], check=True)


def day_folder(home):
    return os.path.join(home, "Primary", "2026", "12 December")


def write_home(home):
    """The day folder, the card and settings.json; the config folder."""
    day = day_folder(home)
    os.makedirs(day)
    model = os.path.join(home, "model.jpg")
    photo(model, "gray")
    for number in range(PHOTOS):
        name = os.path.join(day, f"R5A_{number:05}")
        shutil.copyfile(model, name + ".JPG")
        os.utime(name + ".JPG", (AFTERNOON + number, AFTERNOON + number))
        with open(name + ".xmp", "w") as sidecar:
            sidecar.write(SIDECAR.format(rating=number % 5 + 1))
    card = os.path.join(home, "card", "DCIM", "100TEST")
    os.makedirs(card)
    for number, name in enumerate(CARD):
        photo(os.path.join(card, name), "orange")
        os.utime(os.path.join(card, name), (MORNING + number, MORNING + number))
    return write_config(home, {"preferences": {"appearance": "Light", "on_mount": "Nothing"},
                               "cache": {"location": os.path.join(home, "cache")},
                               "ingest": {"source_mode": "Folders", "last_folder_source": os.path.join(home, "card"),
                                          "dest_primary": os.path.join(home, "Primary")}})


class FilesOpened:
    """The names of the files opened in a folder from now on, as inotify reports them, read as they come so
    that the kernel's queue never overflows; an overflow is named as such."""
    IN_OPEN, IN_Q_OVERFLOW, IN_NONBLOCK, IN_CLOEXEC = 0x20, 0x4000, 0o4000, 0o2000000

    def __init__(self, folder):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(self.IN_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, folder.encode(), self.IN_OPEN) < 0:
            raise OSError(ctypes.get_errno(), "inotify")
        self.names = set()
        self.overflowed = False
        self.lock = threading.Lock()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        while True:
            try:
                events = os.read(self.fd, 64 * 1024)
            except OSError:  # closed
                return
            at = 0
            while at < len(events):
                _, mask, _, length = struct.unpack_from("iIII", events, at)
                name = events[at + 16:at + 16 + length].rstrip(b"\0").decode(errors="replace")
                with self.lock:
                    self.overflowed |= bool(mask & self.IN_Q_OVERFLOW)
                    if name:
                        self.names.add(name)
                at += 16 + length

    def opened(self):
        with self.lock:
            return set(self.names), self.overflowed


def cells_shown(program):
    """The names of the cells the contact sheet shows."""
    names = []

    def walk(node):
        try:
            if node.getRoleName() == "label" and program.has_state(node, program.pyatspi.STATE_SHOWING):
                names.append(node.name)
            children = [node.getChildAtIndex(index) for index in range(node.childCount)]
        except Exception:  # gone meanwhile
            return
        for child in children:
            if child is not None:
                walk(child)

    for sheet in program.showing("table", "Contact sheet"):
        walk(sheet)
    return names


def tab_to_start(environment, limit=40):
    """Tab until "Start ingest" has the keyboard, as the listener hears the focus move (a walk of the tree
    for the focus at each press would take seconds with the sheet open)."""
    for _ in range(limit):
        before = len(focus_events())
        press_keys(environment, "Tab")
        wait_for(lambda: len(focus_events()) > before, "the focus to move on", seconds=10)
        if focus_events()[-1] == ("push button", "Start ingest"):
            return
    raise RuntimeError(f"Tab never reaches Start ingest ({focus_events()[-limit:]})")


def heard_first(predicate, since):
    """The time of the first event the listener heard from `since` on whose source's name satisfies
    `predicate`; None when none came."""
    for event in heard("object:property-change:accessible-name"):
        if event["time"] >= since and predicate(event.get("name") or ""):
            return event["time"]
    return None


def main():
    options = program_options()
    require_desktop_facilities()
    require_programs("ffmpeg", "xdotool", "exiftool")
    require_orca()
    return run_in_fake_home("reelwarden-big-sheet", DISPLAYS, write_home, lambda *session: drive(*session, options))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    day = day_folder(home)
    orca = Orca(processes, environment, home)
    opening = time.monotonic()
    start_program(processes, program_environment, [options.program, "--open", day], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    status = wait_for(lambda: program.labels_with(f"Selected: 0 of {PHOTOS} "), "the day's photos listed",
                      seconds=120)[0]
    print(f"the day folder of {PHOTOS} photos listed {time.monotonic() - opening:.1f} s after --open")
    watch = FilesOpened(day)

    wait_for(lambda: program.active("Reelwarden"), "the main window with the keyboard", seconds=30)
    press_keys(environment, "ctrl+i")
    wait_for(lambda: program.labels_with(f"\u00b7 {len(CARD)} files"), "the card's photos", seconds=60)
    tab_to_start(environment)
    started = time.monotonic()
    mark = orca.mark()
    press_keys(environment, "Return")
    wait_for(lambda: program.label_showing("Transfer complete"), "the run's end", seconds=90)
    total = PHOTOS + len(CARD)
    # The status bar's label, asked alone: a walk of the whole tree takes longer than the relist.
    listed = came(lambda: status.name.startswith(f"Selected: 0 of {total} "), "the sheet's new count", seconds=60)
    # Timed by the listener, which heard both texts come; the walks above only wait for them, and may see a
    # text before the listener has written it down.
    def heard_both():
        result = heard_first(lambda name: name.startswith("Transfer complete"), started)
        count = heard_first(lambda name: name.startswith(f"Selected: 0 of {total} "), started)
        return (result, count) if result and count else None

    heard_in_time = listed and came(heard_both, "the listener to hear the result and the new count", seconds=30)
    times = heard_both() if heard_in_time else None
    if times:
        caught_up = times[1] - times[0]
        print(f"the sheet's new count came {caught_up:.2f} s after the run's result")
    checks.expect(times and caught_up <= CAUGHT_UP_WITHIN,
                  f"the sheet's new count comes within {CAUGHT_UP_WITHIN:.0f} s of the run's result "
                  f"({f'{caught_up:.2f} s' if times else 'not both heard'})")
    checks.expect(listed, f"the open sheet counts the three new photos, {total} ({status.name})")
    checks.expect(orca.heard(mark, "Transfer complete", seconds=20),
                  f'the run\'s outcome is spoken while the sheet takes them, "Transfer complete" (Orca said '
                  f'{orca.since(mark)})')

    opened, overflowed = watch.opened()
    read_again = sorted(name for name in opened if name.endswith(".xmp") and name.startswith("R5A_"))
    checks.expect(not overflowed and not read_again,
                  f"none of the old photos' sidecars is opened again ({len(read_again)} were: {read_again[:5]}"
                  f"{', the watch overflowed' if overflowed else ''})")
    checks.expect(all(name in opened for name in CARD), f"the new photos were written there ({sorted(opened)[:8]})")
    close = wait_for(lambda: program.showing("push button", "Close"), "the transfer window's Close")[0]
    program.act(close, "Press")
    wait_for(lambda: program.active("Reelwarden"), "the main window with the keyboard", seconds=30)
    checks.expect(came(lambda: set(CARD) <= set(cells_shown(program)), "the new cells", seconds=20),
                  f"the new photos show first in the sheet ({cells_shown(program)[:6]})")
    if options.shots:
        photograph(environment, os.path.join(options.shots, "ingest-into-a-big-sheet.png"))
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
