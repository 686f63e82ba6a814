#!/usr/bin/python3
"""On a machine without a graphics device, the real program draws its windows in software.

Usage: drawn_in_software.py <reelwarden program>

The program restores a folder of three FFmpeg-made photos on a virtual display. Once its main window has
the keyboard and shows the photos' names, none of Mesa's processor emulation of a GPU (its swrast or
gallium driver, LLVM) may be loaded in it, and its log must say why it draws in software. Every process
it starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing or the
machine has a graphics device.
"""
import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "browser"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import PHOTOS, make_photos, require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, program_options, run_in_fake_home, skip,  # noqa: E402
                             start_program, wait_for, write_config)

DISPLAYS = range(500, 510)
EMULATION = ("swrast_dri", "libgallium", "libLLVM", "kms_swrast")


def graphics_device_here():
    nodes = glob.glob("/dev/dri/renderD*") + glob.glob("/dev/dri/card*") + glob.glob("/dev/nvidiactl")
    return any(os.access(node, os.R_OK | os.W_OK) for node in nodes)


def write_home(home):
    shoot = os.path.join(home, "shoot")
    make_photos(shoot)
    return write_config(home, {"preferences": {"appearance": "Light", "startup": "RestoreSession"},
                               "session": {"folders": [shoot], "active": shoot}})


def mapped_files(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return {line.split(None, 5)[5].strip() for line in maps if len(line.split(None, 5)) == 6}


def logged(home, text):
    for path in glob.glob(os.path.join(home, ".local", "share", "**", "logs", "*"), recursive=True):
        with open(path, errors="replace") as log:
            if text in log.read():
                return True
    return False


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    running = start_program(processes, dict(program_environment, REELWARDEN_LOG="reelwarden::app=info"),
                            [options.program], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.active("Reelwarden"), "the main window with the keyboard")
    wait_for(lambda: program.showing("label", PHOTOS[0]), "the photos in the contact sheet")
    emulation = sorted(path for path in mapped_files(running.pid) if any(part in path for part in EMULATION))
    checks.expect(not emulation, f"no GPU emulation is loaded (loaded: {emulation})")
    checks.expect(came(lambda: logged(home, "windows drawn in software: no graphics device"), "the log line", 10),
                  'the log says "windows drawn in software: no graphics device"')
    return checks.exit_code()


def main():
    options = program_options()
    require_program_facilities()
    if graphics_device_here():
        skip("this machine has a graphics device: its windows are drawn through it")
    return run_in_fake_home("reelwarden-software", DISPLAYS, write_home, lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
