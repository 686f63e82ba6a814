#!/usr/bin/python3
"""Clips whose clock starts past zero and a photo cut short at its very end, in the real program, read back
over AT-SPI.

Usage: clips_and_photos_as_shot.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program opens a folder of FFmpeg-made MPEG transport streams (5 s at 25 fps, H.264 with B-frames and a
key picture a second as cameras write it), one with AC-3 sound whose clock starts at 1.4 s as FFmpeg's does
and one with AAC at 601.4 s as a recorder's may, two camera-like JPEGs made by ImageMagick less their last
two bytes (the end marker a card pulled at the end of a write leaves out), one baseline and one
progressive, and a phone's portrait clip. Checked on the bus:
- Every cell of the sheet shows its picture, the cut photos' too.
- Right and Return bring up the loupe on the first stream: its time display reads "00:00:00 / 00:00:05"
  and its position slider 0 on the first picture. On "Position", End shows the last picture
  ("00:00:04 / 00:00:05"), Home the first, each Page Up 10 % on, to the middle ("00:00:02 / 00:00:05");
  the timecode shows the picture there and Shift+Right steps one on; "Play" plays on from there.
- "Next file" shows the second stream, from its first picture too, and its End, Home and Page Up the same.
- "Next file" shows the photo: its picture, and no "Can't show this photo"; Right on the strip's cells
  goes on past the phone's clip to the progressive photo, shown the same.
With --shots the sheet is photographed (the portrait clip's badges) and the loupe on the photo. Every
process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import (clock_text, pictures, require_program_facilities, timecode_frames,  # noqa: E402
                             write_player_home)
from desktop_session import (AccessibleApplication, Checks, came, photograph, press_keys,  # noqa: E402
                             program_options, require_programs, run_in_fake_home, start_program, tab_until,
                             wait_for)

DISPLAYS = range(840, 850)
CAMERA, RECORDER, PHOTO, PHONE = "a_camera.mts", "b_recorder.mts", "c_card_pulled.jpg", "d_phone.mp4"
PROGRESSIVE = "e_card_pulled_progressive.jpg"
CLIP_SECONDS, FRAME_RATE = 5, 25


def write_home(home, dark):
    shoot = os.path.join(home, "shoot")
    os.makedirs(shoot)
    ffmpeg = ["ffmpeg", "-y", "-v", "error", "-nostdin"]
    for name, sound, offset in ((CAMERA, "ac3", []), (RECORDER, "aac", ["-output_ts_offset", "600"])):
        subprocess.run([*ffmpeg, "-f", "lavfi", "-i",
                        f"testsrc2=size=320x240:rate={FRAME_RATE}:duration={CLIP_SECONDS}", "-f", "lavfi", "-i",
                        f"sine=frequency=440:sample_rate=48000:duration={CLIP_SECONDS}", "-c:v", "libx264",
                        "-preset", "veryfast", "-g", str(FRAME_RATE), "-pix_fmt", "yuv420p", "-c:a", sound,
                        *offset, "-f", "mpegts", os.path.join(shoot, name)], check=True)
    # A camera's photo: 4:2:2, with its maker in EXIF; the card pulled before the last two bytes were written.
    source = os.path.join(home, "photo.png")
    subprocess.run([*ffmpeg, "-f", "lavfi", "-i", "testsrc2=size=1600x1200", "-frames:v", "1", source], check=True)
    for name, coding in ((PHOTO, []), (PROGRESSIVE, ["-interlace", "JPEG"])):
        photo = os.path.join(shoot, name)
        subprocess.run(["convert", source, "-sampling-factor", "2x1", "-quality", "92", *coding, photo], check=True)
        subprocess.run(["exiftool", "-q", "-overwrite_original", "-Make=Camera", "-Model=One", photo], check=True)
        with open(photo, "rb") as file:
            whole = file.read()
        assert whole.endswith(b"\xff\xd9")
        with open(photo, "wb") as file:
            file.write(whole[:-2])
    subprocess.run([*ffmpeg, "-f", "lavfi", "-i", "testsrc2=size=1080x1920:rate=30:duration=6", "-c:v", "libx264",
                    "-preset", "ultrafast", "-pix_fmt", "yuv420p", os.path.join(shoot, PHONE)], check=True)
    return write_player_home(home, dark)


def main():
    options = program_options()
    require_program_facilities()
    require_programs("convert", "exiftool")
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-as-shot", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


def clock(seconds):
    return clock_text(seconds, CLIP_SECONDS)


def frames_of(timecode):
    """A stream without a timecode of its own starts at 00:00:00:00."""
    return timecode_frames(timecode, FRAME_RATE)


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    running = start_program(processes, dict(program_environment, ALSA_CONFIG_PATH=os.path.join(home, "alsa.conf")),
                            [options.program, "--open", os.path.join(home, "shoot")])
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.labels_with("Selected: 0 of 5"), "the folder's five files", seconds=60)
    grid = wait_for(lambda: [n for n in program.all_of("table") if n.childCount > 0], "the grid's cells")[0]
    checks.expect(came(lambda: len(pictures(program, grid)) == 5, "five pictures", 30),
                  f"every cell shows its picture, the photos cut short at their end too "
                  f"({len(pictures(program, grid))})")
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"as-shot-sheet-{options.scheme}.png"))

    def control(role, name):
        shown = program.showing(role, name)
        return shown[0] if shown else None

    def position():
        slider = control("slider", "Position")
        try:
            return slider.queryValue().currentValue if slider is not None else None
        except Exception:  # gone meanwhile
            return None

    def time_text():
        display = control("push button", "Time display")
        try:
            return display.description if display is not None else None
        except Exception:
            return None

    def near(value, wanted, within=0.006):
        return value is not None and abs(value - wanted) <= within

    def at(fraction, text, what, seconds=10):
        return came(lambda: near(position(), fraction, 0.01) and time_text() == text, what, seconds)

    def tab_to(role, name, key="Tab"):
        reached, _ = tab_until(program, environment, lambda *now: now == (role, name), key=key)
        return reached

    last_picture = (CLIP_SECONDS - 1 / FRAME_RATE) / CLIP_SECONDS

    def positions_of(clip):
        """The slider's keys on `clip`: its last, first and middle pictures, as the slider and time read."""
        checks.expect(at(0.0, clock(0), f"{clip} at its first picture"),
                      f"{clip} opens on its first picture: {time_text()!r}, the slider at {position()}")
        checks.expect(tab_to("slider", "Position", "shift+Tab"), f'the keyboard reaches "Position" on {clip}')
        press_keys(environment, "End")
        checks.expect(at(last_picture, clock(CLIP_SECONDS - 1), f"{clip} at its last picture"),
                      f"End on {clip} shows its last picture: {time_text()!r}, the slider at {position()}")
        press_keys(environment, "Home")
        checks.expect(at(0.0, clock(0), f"{clip} at its first picture"),
                      f"Home on {clip} shows its first picture: {time_text()!r}, the slider at {position()}")
        for step in range(1, 6):
            press_keys(environment, "Prior")
            fraction = step / 10
            checks.expect(at(fraction, clock(fraction * CLIP_SECONDS), f"{clip} at {fraction:.0%}"),
                          f"Page Up on {clip} moves it on to {fraction:.0%}: {time_text()!r}, the slider at "
                          f"{position()}")

    press_keys(environment, "Right", "Return")
    wait_for(lambda: program.active(CAMERA), "the loupe on the first stream with the keyboard")
    positions_of(CAMERA)

    # The timecode of the picture shown, and a step on.
    at_frame = round((position() or 0) * CLIP_SECONDS * FRAME_RATE)
    checks.expect(tab_to("push button", "Time display"), 'the keyboard reaches "Time display"')
    press_keys(environment, "space")
    checks.expect(came(lambda: abs((frames_of(time_text()) or -9) - at_frame) <= 1, "the timecode"),
                  f"the timecode shows the picture at the slider ({time_text()!r}, picture {at_frame})")
    before = frames_of(time_text())
    press_keys(environment, "shift+Right")
    checks.expect(came(lambda: before is not None and frames_of(time_text()) == before + 1, "one picture on"),
                  f"Shift+Right steps one picture on ({before} to {frames_of(time_text())})")
    press_keys(environment, "space")
    came(lambda: frames_of(time_text()) is None, "the clock form")

    # Played on from the middle, then paused.
    before = position()
    checks.expect(tab_to("push button", "Play"), 'the keyboard reaches "Play"')
    press_keys(environment, "space")
    checks.expect(came(lambda: (position() or 0) > (before or 0) + 0.05, "the position moving on", 10)
                  and (position() or 1) < last_picture,
                  f"Play plays on from the middle ({before} to {position()}, {time_text()!r})")
    press_keys(environment, "space")
    came(lambda: control("push button", "Play"), '"Play"', 10)

    checks.expect(tab_to("push button", "Next file"), 'the keyboard reaches "Next file"')
    press_keys(environment, "space")
    checks.expect(came(lambda: program.active(RECORDER), "the second stream"), f'"Next file" shows {RECORDER}')
    positions_of(RECORDER)

    checks.expect(tab_to("push button", "Next file"), 'the keyboard reaches "Next file"')
    press_keys(environment, "space")
    checks.expect(came(lambda: program.active(PHOTO), "the photo"), f'"Next file" shows {PHOTO}')

    def photo_shown(name=PHOTO):
        for node in program.showing("image", name):
            try:
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            except Exception:
                continue
            if min(box.width, box.height) >= 200:
                return True
        return False

    checks.expect(came(photo_shown, "the photo's picture", 20) and not program.labels_with("Can't show this photo"),
                  f"the loupe shows the photo cut short at its end, and no note "
                  f"({[n.name for n in program.labels_with('Can')]})")
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"as-shot-photo-{options.scheme}.png"))
    # A photo's loupe has no player, so no "Next file" of its own: Right on the strip's cell goes on.
    for before, shown in ((PHOTO, PHONE), (PHONE, PROGRESSIVE)):
        reached, passed = tab_until(program, environment, lambda *now, before=before: now == ("list item", before))
        checks.expect(reached, f"the keyboard reaches {before}'s cell in the strip ({passed[-5:]})")
        press_keys(environment, "Right")
        checks.expect(came(lambda shown=shown: program.active(shown), shown), f"Right on the strip shows {shown}")
    checks.expect(came(lambda: photo_shown(PROGRESSIVE), "the progressive photo's picture", 20)
                  and not program.labels_with("Can't show this photo"),
                  f"the loupe shows the progressive photo cut short at its end, and no note "
                  f"({[n.name for n in program.labels_with('Can')]})")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
