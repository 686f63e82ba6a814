#!/usr/bin/python3
"""A camera's zone and a clock five minutes fast corrected through the real program's Shift times, over AT-SPI.

Usage: zone_and_clock_shift.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program runs on UTC with a folder source, a card of one camera as it writes it (made by FFmpeg and
ExifTool): two photos at 18:00 and 18:30 with OffsetTimeOriginal +09:00, an MP4 whose CreateDate is 09:10 in
UTC and a MOV whose CreationDate is 18:40+09:00; the photo and video templates name the copies
"{year4}{month0}{day0}_{hour0}{minute0}_{counter}" in the Primary itself. From the keyboard, "Source
options" › "Shift times…" opens the popup, where the camera's shift is typed as −9 h −5 min (its zone, and
a clock five minutes fast): the first file, the MP4, must read "First file 20-11-2026 09:10 → 20-11-2026
09:05". "Done" and "Start ingest" copy the card; the copies must be named by their times less the clock's
five minutes (08:55, 09:25, 09:05, 09:35), and each copy's sidecar, read back with exiftool, must hold that
time as DateTimeOriginal and DateCreated. With --shots the popup is photographed. Every process it starts is
stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, photograph, press_keys,  # noqa: E402
                             program_options, require_desktop_facilities, require_programs, run_in_fake_home,
                             start_program, tab_until, type_text, wait_for, write_config)

DISPLAYS = range(1220, 1230)
NAME = "{year4}{month0}{day0}_{hour0}{minute0}_{counter}"
FIRST_FILE = "First file 20-11-2026 09:10 \u2192 20-11-2026 09:05"
COPIES = {"20261120_0855_001.JPG": "2026:11:20 08:55:00", "20261120_0925_002.JPG": "2026:11:20 09:25:00",
          "20261120_0905_001.MP4": "2026:11:20 09:05:00", "20261120_0935_002.MOV": "2026:11:20 09:35:00"}


def write_home(home, scheme):
    """The card, the Primary and settings.json; the config folder."""
    camera = os.path.join(home, "card", "DCIM", "100EOSR5")
    os.makedirs(camera)
    ffmpeg = ["ffmpeg", "-y", "-v", "error", "-nostdin"]
    exiftool = ["exiftool", "-q", "-overwrite_original"]
    for name, time in (("IMG_0001.JPG", "18:00:00"), ("IMG_0002.JPG", "18:30:00")):
        photo = os.path.join(camera, name)
        subprocess.run([*ffmpeg, "-f", "lavfi", "-i", "color=c=gray:s=64x48", "-frames:v", "1", photo], check=True)
        subprocess.run([*exiftool, "-Make=Canon", "-Model=Canon EOS R5", f"-DateTimeOriginal=2026:11:20 {time}",
                        "-OffsetTimeOriginal=+09:00", photo], check=True)
    clip = ["-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-t", "0.2", "-metadata", "model=Canon EOS R5",
            "-movflags", "use_metadata_tags"]
    subprocess.run([*ffmpeg, *clip, "-metadata", "creation_time=2026-11-20T09:10:00Z",
                    os.path.join(camera, "MVI_0003.MP4")], check=True)
    subprocess.run([*ffmpeg, *clip, os.path.join(camera, "MVI_0004.MOV")], check=True)
    subprocess.run([*exiftool, "-Keys:CreationDate=2026:11:20 18:40:00+09:00", os.path.join(camera, "MVI_0004.MOV")],
                   check=True)
    os.makedirs(os.path.join(home, "Primary"))
    named = {"into_folder": False, "rename": True, "name": NAME}
    return write_config(home, {"preferences": {"appearance": scheme.capitalize()},
                               "ingest": {"source_mode": "Folders", "last_folder_source": os.path.join(home, "card"),
                                          "dest_primary": os.path.join(home, "Primary"),
                                          "templates": {"photos": named, "video": named}}})


def main():
    options = program_options()
    require_desktop_facilities()
    require_programs("ffmpeg", "exiftool", "xdotool")
    return run_in_fake_home("reelwarden-zone-shift", DISPLAYS, lambda home: write_home(home, options.scheme),
                            lambda *session: drive(*session, options))


def sidecar_times(sidecar):
    """DateTimeOriginal and DateCreated of a sidecar, as exiftool reads them."""
    read = subprocess.run(["exiftool", "-j", "-XMP-exif:DateTimeOriginal", "-XMP-photoshop:DateCreated", sidecar],
                          capture_output=True, text=True)
    tags = json.loads(read.stdout or "[{}]")[0]
    return tags.get("DateTimeOriginal"), tags.get("DateCreated")


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    start_program(processes, dict(program_environment, TZ="Etc/UTC"), [options.program, "--ingest"], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden", seconds=60)
    wait_for(lambda: any(text.endswith("\u00b7 4 files") for text in program.label_texts("4 files")),
             "the card's four files", seconds=60)
    wait_for(lambda: program.active("Ingest"), "the Ingest window with the keyboard")
    if not program.focus_mark():
        press_keys(environment, "Tab")

    def focused_name():
        now = program.focused()
        return now[1] if now else None

    checks.expect(tab_until(program, environment, lambda role, name: name == "Source options")[0],
                  'Tab reaches "Source options"')
    press_keys(environment, "space")
    came(lambda: program.showing("menu item", "Shift times\u2026"), "the menu of Source options", 5)
    for _ in range(8):
        if focused_name() == "Shift times\u2026":
            break
        before = program.focus_mark()
        press_keys(environment, "Down")
        came(lambda: program.focus_mark() not in (None, before), "the next entry", 3)
    press_keys(environment, "Return")
    checks.expect(came(lambda: program.label_texts("First file"), "the Shift times popup", 20),
                  '"Shift times…" opens its popup')

    for field, value in (("Shift by hours", "-9"), ("Shift by minutes", "-5")):
        checks.expect(tab_until(program, environment, lambda role, name, field=field: name == field)[0],
                      f'Tab reaches "{field}"')
        press_keys(environment, "ctrl+a")
        type_text(environment, value)
    checks.expect(came(lambda: any(text.startswith(FIRST_FILE) for text in program.label_texts("First file")),
                       "the first file's new time", 20),
                  f"the MP4 in UTC is moved by the clock's five minutes alone ({program.label_texts('First file')})")
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"zone-shift-{options.scheme}.png"))
    checks.expect(tab_until(program, environment, lambda role, name: name == "Done")[0], 'Tab reaches "Done"')
    press_keys(environment, "space")
    checks.expect(came(lambda: not program.label_texts("First file"), "the popup closed", 10), '"Done" closes the popup')

    start = wait_for(lambda: [node for node in program.showing("push button", "Start ingest")
                              if program.has_state(node, pyatspi.STATE_ENABLED)],
                     "an enabled Start ingest", seconds=60)[0]
    program.act(start, "Press")
    checks.expect(came(lambda: program.label_showing("Transfer complete"), "the run's end", seconds=120),
                  "the ingest completes")

    primary = os.path.join(home, "Primary")
    # The copies lie in the Primary itself, the transfer log in its folder of its own.
    copied = sorted(name for name in os.listdir(primary) if os.path.isfile(os.path.join(primary, name)))
    wanted = sorted([*COPIES, *(os.path.splitext(name)[0] + ".xmp" for name in COPIES)])
    checks.expect(copied == wanted, f"the copies are named by their corrected times ({copied})")
    for name, time in COPIES.items():
        sidecar = os.path.join(primary, os.path.splitext(name)[0] + ".xmp")
        read = sidecar_times(sidecar) if os.path.exists(sidecar) else None
        checks.expect(read == (time, time), f"{name}'s sidecar holds {time} as both dates ({read})")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
