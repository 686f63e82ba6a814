#!/usr/bin/python3
"""A folder of thousands of photos scrolled end to end in the real program, closed and visited again: the
memory its pictures took goes back. Over AT-SPI, with the process's memory read from /proc.

Usage: memory_given_back.py <reelwarden program> [--photos N]

A fake home holds a folder of N photos (1,500 unless given; ten FFmpeg-made pictures of 1600 × 1200 under
numbered names) and settings.json with the image budget at its floor (memory_percent 0: 64 MiB, or another
share with --memory-percent), so that pictures go all along the scroll. The program opens the folder with
--open; once its first screen shows, the grid is turned with the mouse wheel, as a person turns it, to the
last photo, its pictures made on the way. Its tab is then closed: within 30 seconds the process must have
given back at least a third of what it had grown by. The folder is opened again (File › Open Folder…,
answered by a desktop portal of the test's own), scrolled through and closed, with the same check. The
resident memory at each step is printed (bench/folder_open_screen.py --scroll measures it against the
budget). Every process it starts is
stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, require_desktop_facilities,  # noqa: E402
                             require_programs, run_in_fake_home, start_program, visible_windows, wait_for,
                             write_config)

DISPLAYS = range(780, 790)
FAKE_CHOOSER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support", "fake_file_chooser.py")
# The budget's floor, 64 MiB: the trim is at work all along the scroll.
MEMORY_PERCENT = 0


def write_home(home, photos, memory_percent):
    """The folder of photos and settings.json; the config folder."""
    folder = os.path.join(home, "shoot")
    os.makedirs(folder)
    frames = os.path.join(home, "frame%02d.jpg")
    subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-f", "lavfi", "-i",
                    "testsrc2=size=1600x1200:rate=1,noise=alls=9:allf=t", "-frames:v", "10", "-q:v", "4", frames],
                   check=True)
    for number in range(photos):
        shutil.copyfile(frames % (number % 10 + 1), os.path.join(folder, f"DSC{number:05}.JPG"))
    return write_config(home, {"preferences": {"appearance": "Light"},
                               "cache": {"location": os.path.join(home, "cache"), "memory_percent": memory_percent}})


def resident_mib(pid):
    """The process's resident memory, in MiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def program_pid(running):
    """The program's own process: the newest process of the started group running the program."""
    found = subprocess.run(["pgrep", "-n", "-g", str(running.pid), "reelwarden"], capture_output=True, text=True)
    return int(found.stdout.split()[0]) if found.stdout.split() else running.pid


def grid_box(program):
    shown = program.showing("table", "Contact sheet")
    return shown[0].queryComponent().getExtents(program.pyatspi.DESKTOP_COORDS) if shown else None


def last_in_view(program, last):
    return bool(program.showing("label", last))


def scroll_to_the_end(environment, program, last, limit=600.0):
    """Wheel turns over the grid, five at a time with a pause for its pictures, until the last photo's cell
    shows; whether it came."""
    box = wait_for(lambda: grid_box(program), "the contact sheet")
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2)],
                   env=environment, check=True)
    started = time.monotonic()
    turns = 0
    while time.monotonic() - started < limit:
        subprocess.run(["xdotool", "click", "--repeat", "5", "--delay", "40", "5"], env=environment, check=True)
        turns += 1
        time.sleep(0.3)
        if turns % 10 == 0 and last_in_view(program, last):
            subprocess.run(["xdotool", "mousemove", "0", "0"], env=environment, check=True)
            time.sleep(3)  # the last screen's pictures
            return True
    return False


def visit(checks, environment, program, pid, photos, what):
    """The sheet's first screen, then a scroll to its end; its resident memory there."""
    checks.expect(came(lambda: program.labels_with(f"Selected: 0 of {photos} "), f"the sheet of {photos}",
                       seconds=120), f"{what}: the folder opens as a sheet of {photos}")
    checks.expect(scroll_to_the_end(environment, program, f"DSC{photos - 1:05}.JPG"),
                  f"{what}: the wheel turns the grid to its last photo")
    return resident_mib(pid)


def close_tab(program):
    """The sheet's tab closed by its Close button, pressed over the bus."""
    close = [node for node in program.showing("push button") if (node.name or "").startswith("Close shoot")]
    if not close:
        return False
    program.act(close[0], "Press")
    return came(lambda: program.labels_with("No project open"), "the tab closed", seconds=20)


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    folder = os.path.join(home, "shoot")
    chooser = processes.start([sys.executable, FAKE_CHOOSER, os.path.join(home, "portal-requests.jsonl"),
                               f"file://{folder}"], env=environment, stdout=subprocess.PIPE, text=True)
    if chooser.stdout.readline().strip() != "ready":
        raise RuntimeError("the test's file chooser did not start")
    running = start_program(processes, program_environment, [options.program, "--open", folder], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    wait_for(lambda: program.labels_with(f"Selected: 0 of {options.photos} "), "the sheet", seconds=120)
    time.sleep(3)
    pid = program_pid(running)
    idle = resident_mib(pid)

    heights = []
    for what in ("the first visit", "the second visit"):
        if heights:  # the same folder again, through File › Open Folder… (Ctrl+O), which the portal answers
            for window in visible_windows(environment, pid):
                subprocess.run(["xdotool", "windowfocus", "--sync", window], env=environment, capture_output=True)
            subprocess.run(["xdotool", "key", "ctrl+o"], env=environment, check=True)
        scrolled = visit(checks, environment, program, pid, options.photos, what)
        checks.expect(close_tab(program), f"{what}: the Close button of the sheet's tab closes it")
        grown = scrolled - idle
        given_back = came(lambda: resident_mib(pid) <= idle + grown * 2 / 3, "the memory given back", seconds=30)
        closed = resident_mib(pid)
        checks.expect(given_back, f"{what}: closing the tab gives back at least a third of what the folder "
                                  f"took ({idle:.0f} MiB at its first screen, {scrolled:.0f} MiB at its end, "
                                  f"{closed:.0f} MiB after closing it)")
        heights.append((scrolled, closed))
    print(f"resident memory: {idle:.0f} MiB at the first screen; scrolled to the end and closed: "
          + ", then ".join(f"{scrolled:.0f} and {closed:.0f} MiB" for scrolled, closed in heights))
    return checks.exit_code()


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("--photos", type=int, default=1500)
    arguments.add_argument("--memory-percent", type=int, default=MEMORY_PERCENT)
    options = arguments.parse_args()
    require_desktop_facilities()
    require_programs("ffmpeg", "xdotool", "pgrep")
    return run_in_fake_home("reelwarden-memory", DISPLAYS,
                            lambda home: write_home(home, options.photos, options.memory_percent),
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
