#!/usr/bin/python3
"""A caption of tens of megabytes in the loupe's Metadata panel of the real program, read back over AT-SPI.

Usage: loupe_long_caption.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The first of three FFmpeg-made photos has a sidecar that another program wrote: a rating of 3 and a
caption of 52 MB in lines. The folder opens with --open; a click on the first cell and Return bring up the
loupe, and Tab and Space choose its Metadata tab. The panel must say that it reads the sidecar, and the
window answer meanwhile: Tab moves the keyboard on while the panel still reads. The caption's field must then
show its beginning and the note that it is too long to edit, within seconds, and the window must keep
answering while it is shown: Tab moves the keyboard on, a typed headline shows. Saved, the headline is in
the sidecar and the caption is still there byte for byte, as ExifTool reads it. With --shots the Metadata
tab is photographed, while it reads and once it shows the caption. Every process it starts is stopped
again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import (PHOTOS, make_photos, open_first_photo_in_loupe, open_photos,  # noqa: E402
                             require_program_facilities)
from desktop_session import (Checks, came, photograph, press_keys, program_options,  # noqa: E402
                             require_programs, run_in_fake_home, tab_until, type_text, write_config)

DISPLAYS = range(470, 480)
NOTE = "too long to edit here"
READING = "Reading the sidecar"
HEADLINE = "Harbour at dawn"


def caption_text():
    """52 MB of lines as a script writes them: plain words, so that the sidecar holds them as they are."""
    line = "Harbour light at dawn, boats and gulls over the fog on the water, take {:07d}.\n"
    lines, size, count = [], 0, 0
    while size < 52_000_000:
        text = line.format(count)
        lines.append(text)
        size += len(text)
        count += 1
    return "".join(lines)


def sidecar_of(shoot):
    return os.path.join(shoot, os.path.splitext(PHOTOS[0])[0] + ".xmp")


def write_home(home, dark):
    shoot = os.path.join(home, "shoot")
    make_photos(shoot)
    with open(sidecar_of(shoot), "w", encoding="utf-8") as file:
        file.write('<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF '
                   'xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description rdf:about="" '
                   'xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmlns:dc="http://purl.org/dc/elements/1.1/" '
                   'xmp:Rating="3"><dc:description><rdf:Alt><rdf:li xml:lang="x-default">')
        file.write(caption_text())
        file.write("</rdf:li></rdf:Alt></dc:description></rdf:Description></rdf:RDF></x:xmpmeta>\n")
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light", "on_mount": "Nothing"}})


def exiftool_value(sidecar, tag):
    """The tag's value as ExifTool reads it from the sidecar, byte for byte."""
    return subprocess.run(["exiftool", "-b", f"-XMP-{tag}", sidecar], check=True, capture_output=True).stdout


def main():
    options = program_options()
    require_program_facilities()
    require_programs("exiftool")
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-long-caption", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    shoot = os.path.join(home, "shoot")
    sidecar = sidecar_of(shoot)
    _, program = open_photos(pyatspi, processes, program_environment, options.program, shoot)
    open_first_photo_in_loupe(environment, program)
    reached, passed = tab_until(program, environment, lambda role, name: (role, name) == ("page tab", "Metadata"))
    checks.expect(reached, f"Tab reaches the Metadata tab (passed {passed[-12:]})")
    started = time.monotonic()
    press_keys(environment, "space")
    # The sidecar is read in the background: the panel says so, and the keyboard goes on meanwhile.
    reading = came(lambda: program.label_showing(READING), "the panel reading", seconds=10)
    checks.expect(reading, "the Metadata panel says that it reads the sidecar")
    if reading:
        if options.shots:
            photograph(environment, os.path.join(options.shots, f"loupe-reading-sidecar-{options.scheme}.png"))
        before = program.focus_mark()
        asked = time.monotonic()
        press_keys(environment, "Tab")
        moved = came(lambda: program.focus_mark() not in (None, before), "the focus to move on", seconds=10)
        answered = time.monotonic() - asked
        checks.expect(moved and program.label_showing(READING),
                      f"Tab moves the keyboard on while the sidecar is still being read (in {answered:.2f} s)")
    shown = came(lambda: program.label_showing(NOTE), "the caption's note", seconds=60)
    took = time.monotonic() - started
    checks.expect(shown and took < 30,
                  f"the caption of 52 MB shows with its note within seconds ({took:.1f} s: "
                  f"{program.label_showing(NOTE)!r})")
    checks.expect(not program.label_showing(READING), "with the fields in, the panel no longer says it reads")
    if not shown:
        return checks.exit_code()
    if options.shots:
        time.sleep(0.5)
        photograph(environment, os.path.join(options.shots, f"loupe-long-caption-{options.scheme}.png"))

    # The window answers while the field is shown: the keyboard moves on, and typing shows at once.
    before = program.focus_mark()
    press_keys(environment, "Tab")
    checks.expect(came(lambda: program.focus_mark() not in (None, before), "the focus to move on", seconds=5),
                  "Tab moves the keyboard on while the caption is shown")
    reached, passed = tab_until(program, environment, lambda role, name: (role, name) == ("text", "Headline"))
    checks.expect(reached, f'Tab reaches the "Headline" field (passed {passed[-12:]})')
    type_text(environment, HEADLINE)
    checks.expect(came(lambda: program.focused() == ("text", "Headline")
                       and HEADLINE in (program.value_of(program.showing("text", "Headline")[0]) or ""),
                       "the headline typed", seconds=10),
                  "the typed headline shows in its field")

    # Saved: the headline goes in, the caption stays byte for byte.
    reached, _ = tab_until(program, environment, lambda role, name: (role, name) == ("push button", "Save"))
    checks.expect(reached, 'Tab reaches "Save"')
    press_keys(environment, "Return")
    checks.expect(came(lambda: exiftool_value(sidecar, "photoshop:Headline") == HEADLINE.encode(),
                       "the headline saved", seconds=60),
                  "Save writes the headline into the sidecar")
    checks.expect(exiftool_value(sidecar, "dc:Description") == caption_text().encode(),
                  "the caption of 52 MB is kept byte for byte")
    checks.expect(exiftool_value(sidecar, "xmp:Rating") == b"3", "the rating is kept")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
