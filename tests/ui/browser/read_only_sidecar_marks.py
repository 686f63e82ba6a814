#!/usr/bin/python3
"""The sheet's marks on a sidecar that cannot be written, by keys in the real program, over AT-SPI.

Usage: read_only_sidecar_marks.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program opens a folder of three FFmpeg-made photos; a_red.jpg has a sidecar holding three stars, of
mode 444 (ExifTool would replace it, root or not). With the keyboard on its cell, 5 and then Ctrl+2 (a
Yellow label) must each leave the sidecar as it is, byte for byte and still 444, say so in the status row
("Couldn't save metadata to …/a_red.xmp: read-only: this sidecar can't be written", as a failed save is
said) and bring the cell back to what the file holds ("3 stars, no color label"). On b_green.jpg beside it
the same keys write five stars and Yellow into its new sidecar. With --shots the window is photographed
with the refusal. Every process it starts is stopped again, also when a check fails. Exits 77 (skipped)
when a facility is missing.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import make_photos, open_photos, require_program_facilities  # noqa: E402
from desktop_session import (Checks, came, photograph, press_keys, program_options, require_programs,  # noqa: E402
                             run_in_fake_home, write_config)

DISPLAYS = range(1230, 1240)
SIDECAR = ("<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmp:Rating='3'/>"
           "</rdf:RDF></x:xmpmeta>\n")


def write_home(home, scheme):
    shoot = os.path.join(home, "shoot")
    make_photos(shoot)
    locked = os.path.join(shoot, "a_red.xmp")
    with open(locked, "w") as file:
        file.write(SIDECAR)
    os.chmod(locked, 0o444)
    return write_config(home, {"preferences": {"appearance": scheme.capitalize()}})


def main():
    options = program_options()
    require_program_facilities()
    require_programs("exiftool")
    return run_in_fake_home("reelwarden-read-only-marks", DISPLAYS, lambda home: write_home(home, options.scheme),
                            lambda *session: drive(*session, options))


def xmp_tags(sidecar):
    read = subprocess.run(["exiftool", "-s3", "-XMP-xmp:Rating", "-XMP-xmp:Label", sidecar], capture_output=True,
                          text=True)
    return read.stdout.split()


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    shoot = os.path.join(home, "shoot")
    locked = os.path.join(shoot, "a_red.xmp")
    running, program = open_photos(pyatspi, processes, program_environment, options.program, shoot)

    def description_of(name):
        cells = program.showing("list item", name)
        try:
            return cells[0].description if cells else None
        except Exception:  # a cell made again meanwhile
            return None

    def cell_reads(name, description):
        """The cell's marks, which its description begins with (the first cell's goes on with its folder)."""
        return (description_of(name) or "").startswith(description)

    def keyboard_on(name):
        return came(lambda: program.focused() == ("list item", name), f"the keyboard on {name}", 10)

    checks.expect(came(lambda: cell_reads("a_red.jpg", "3 stars, no color label"), "the sidecar's rating", 30),
                  f"a_red.jpg's cell reads the three stars of its sidecar ({description_of('a_red.jpg')!r})")
    press_keys(environment, "Right")
    checks.expect(keyboard_on("a_red.jpg"), f"Right puts the keyboard on a_red.jpg ({program.focused()})")
    refusal = f"Couldn't save metadata to {locked}: read-only: this sidecar can't be written"
    for key in ("5", "ctrl+2"):
        press_keys(environment, key)
        checks.expect(came(lambda: program.labels_with(refusal), "the refusal", 20),
                      f"{key} on a_red.jpg says its sidecar is read-only "
                      f"({[n.name for n in program.labels_with('metadata')]})")
        checks.expect(came(lambda: cell_reads("a_red.jpg", "3 stars, no color label"), "the file's marks", 20),
                      f"after {key} the cell shows what the sidecar holds again ({description_of('a_red.jpg')!r})")
        if options.shots and key == "5":
            photograph(environment, os.path.join(options.shots, f"read-only-marks-{options.scheme}.png"))
    with open(locked) as file:
        checks.expect(file.read() == SIDECAR, "the read-only sidecar is left byte for byte as it was")
    checks.expect(os.stat(locked).st_mode & 0o777 == 0o444, f"and still of mode 444 ({oct(os.stat(locked).st_mode)})")

    press_keys(environment, "Right")
    checks.expect(keyboard_on("b_green.jpg"), f"Right puts the keyboard on b_green.jpg ({program.focused()})")
    beside = os.path.join(shoot, "b_green.xmp")
    for key in ("5", "ctrl+2"):
        press_keys(environment, key)
    checks.expect(came(lambda: os.path.exists(beside) and xmp_tags(beside) == ["5", "Yellow"], "the marks written", 20),
                  f"the same keys write b_green.jpg's sidecar ({xmp_tags(beside) if os.path.exists(beside) else None})")
    checks.expect(cell_reads("b_green.jpg", "5 stars, Yellow label") or
                  came(lambda: cell_reads("b_green.jpg", "5 stars, Yellow label"), "b_green's marks", 10),
                  f"its cell reads them ({description_of('b_green.jpg')!r})")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
