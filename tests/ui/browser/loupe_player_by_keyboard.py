#!/usr/bin/python3
"""The loupe's player and track switches used by keys alone in the real program, read back over AT-SPI.

Usage: loupe_player_by_keyboard.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program opens a folder of an FFmpeg-made clip (20 s at 25 fps, timecode 01:00:00:00, with sound)
and a two-track recording (tracks named "Boom" and "Lav"); Right and Return on the contact sheet bring
up the loupe on the clip. By keys alone, and checked after each step on the bus:
- Tab reaches "Play" past "Position", "Time display" and "Start"; Space on it plays (the button reads
  "Pause", the position slider's value and the time display's text move on) and Space again pauses.
- Shift+Tab goes back to "Position", whose End shows the clip's last picture, paused, and whose Home,
  Page Up and Left move the clip to 0, 10 % and 9 %, as its value and the time display say.
- On "Time display", Space, Return and the accessible Press each switch between position / duration
  and the timecode; Shift+Right there is the loupe's and steps the clip one picture.
- "Volume" takes Left, Page Down, Home and End.
- "Next file" shows the recording, whose tracks' "Mute" and "Solo" switches are Tab stops in the picture
  area: Space, Return and the accessible Toggle and Press switch them, a solo is one track's at a time,
  and the View tab's track list shows the same states and takes the same keys; its "Show and play"
  switch takes a track out of the picture area and brings it back.
- Escape from a track switch puts the loupe away and gives the keyboard to the recording's cell.
After every step the control worked keeps the keyboard (no key goes dead), and the listener on the bus
has heard it take the focus and its new name, value or checked state. The player keeps time by its own
clock, as on a machine without sound: ALSA is given a configuration of its own whose default device does
not open. With --shots the loupe is photographed playing and on the recording's View tab. Every process
it starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import clock_text, require_program_facilities, timecode_frames, write_player_home  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, focus_events, heard, photograph,  # noqa: E402
                             press_keys, program_options, run_in_fake_home, start_program, tab_until,
                             visible_windows, wait_for)

DISPLAYS = range(510, 520)
CLIP, RECORDING = "a_clip.mov", "b_tracks.wav"
CLIP_SECONDS, FRAME_RATE = 20, 25
TRACKS = ("Boom", "Lav")
SWITCHES = [f"{kind} {track}" for track in TRACKS for kind in ("Mute", "Solo")]


def write_home(home, dark):
    shoot = os.path.join(home, "shoot")
    os.makedirs(shoot)
    ffmpeg = ["ffmpeg", "-y", "-v", "error", "-nostdin"]
    subprocess.run([*ffmpeg, "-f", "lavfi", "-i", f"testsrc2=size=320x240:rate={FRAME_RATE}:duration={CLIP_SECONDS}",
                    "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={CLIP_SECONDS}",
                    "-map", "0:v", "-map", "1:a", "-ac", "2", "-c:v", "libx264", "-preset", "ultrafast", "-g", "5",
                    "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-timecode", "01:00:00:00",
                    os.path.join(shoot, CLIP)], check=True)
    # A recorder names its tracks in the broadcast description, one "zTRK<n>=<name>" line each.
    names = "\n".join(f"zTRK{number}={name}" for number, name in enumerate(TRACKS, 1))
    subprocess.run([*ffmpeg, "-f", "lavfi", "-i", "sine=frequency=660:sample_rate=48000:duration=4", "-ac", "2",
                    "-c:a", "pcm_s24le", "-write_bext", "1", "-metadata", f"description={names}",
                    os.path.join(shoot, RECORDING)], check=True)
    return write_player_home(home, dark)


def main():
    options = program_options()
    require_program_facilities()
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-loupe-player", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


class Player:
    """The loupe's controls as the bus shows them, and the keys a person presses on them."""

    def __init__(self, pyatspi, environment, program):
        self.pyatspi, self.environment, self.program = pyatspi, environment, program

    def control(self, role, name):
        shown = self.program.showing(role, name)
        return shown[0] if shown else None

    def value(self, name):
        """The slider's value as assistive technology reads it; None while it does not show."""
        slider = self.control("slider", name)
        try:
            return slider.queryValue().currentValue if slider is not None else None
        except Exception:  # gone meanwhile
            return None

    def time_text(self):
        """What the time display says, as its description gives it to a screen reader."""
        display = self.control("push button", "Time display")
        try:
            return display.description if display is not None else None
        except Exception:
            return None

    def checked(self, name):
        """Whether each shown switch `name` is checked, in tree order."""
        states = []
        for node in self.program.showing("check box", name):
            try:
                states.append(node.getState().contains(self.pyatspi.STATE_CHECKED))
            except Exception:
                pass
        return states

    def keys(self, *keys):
        press_keys(self.environment, *keys)

    def on(self, role, name, seconds=5):
        return came(lambda: self.program.focused() == (role, name), f"the keyboard on {role} {name!r}", seconds)

    def tab_to(self, role, name, key="Tab"):
        """Presses `key` until `role` `name` has the keyboard: whether it came, and the stops passed."""
        return tab_until(self.program, self.environment, lambda *now: now == (role, name), key=key)

    def where(self):
        return f"the keyboard on {self.program.focused()}"


def near(value, wanted, within=0.006):
    return value is not None and abs(value - wanted) <= within


def clock(seconds):
    return clock_text(seconds, CLIP_SECONDS)


def frames_of(timecode):
    """The clip's timecode starts at 01:00:00:00."""
    return timecode_frames(timecode, FRAME_RATE, hour=1)


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    running = start_program(processes, dict(program_environment, ALSA_CONFIG_PATH=os.path.join(home, "alsa.conf")),
                            [options.program, "--open", os.path.join(home, "shoot")])
    program = AccessibleApplication(pyatspi, "Reelwarden")
    wait_for(lambda: program.labels_with("Selected: 0 of 2"), "the folder's clip and recording")
    windows_alone = len(visible_windows(environment, running.pid))
    player = Player(pyatspi, environment, program)
    heard_before = 0

    def heard_focus(role, name):
        """Whether the listener heard `role` `name` take the focus since the last step that asked."""
        nonlocal heard_before
        found = came(lambda: (role, name) in focus_events()[heard_before:], f"{name!r} heard taking the focus", 3)
        heard_before = len(focus_events())
        return found

    def hears(event_type, name, since):
        """Whether the listener heard `event_type` of `name` after the first `since` events."""
        return came(lambda: any(event["type"] == event_type and event.get("name") == name
                                for event in heard()[since:]), f"{event_type} of {name!r} heard", 3)

    press_keys(environment, "Right", "Return")
    wait_for(lambda: program.active(CLIP), "the loupe on the clip with the keyboard")
    checks.expect(player.on("image", CLIP),
                  f"the loupe opens with the keyboard on the clip's picture ({player.where()})")
    wait_for(lambda: player.time_text() == clock(0), "the clip's time display")

    # Play: reached past the position slider, the time display and Start; Space plays and pauses.
    reached, passed = player.tab_to("push button", "Play")
    checks.expect(reached and passed[-3:] == [("slider", "Position"), ("push button", "Time display"),
                                              ("push button", "Start")],
                  f'Tab reaches "Play" past "Position", "Time display" and "Start" (passed {passed[-4:]})')
    checks.expect(heard_focus("push button", "Play"), 'the listener hears "Play" take the focus')
    before, since = player.value("Position"), len(heard())
    player.keys("space")
    checks.expect(came(lambda: player.control("push button", "Pause"), '"Pause"', 10)
                  and hears("object:property-change:accessible-name", "Pause", since)
                  and player.on("push button", "Pause"),
                  f'Space on "Play" plays: the button reads "Pause", heard renamed, and keeps the keyboard '
                  f"({player.where()})")
    checks.expect(came(lambda: (player.value("Position") or 0) > (before or 0) + 0.03, "the position moving on", 10),
                  f"the position slider's value moves on while the clip plays ({before} to {player.value('Position')})")
    checks.expect(came(lambda: player.time_text() not in (None, clock(0)), "the time moving on"),
                  f"the time display moves on ({player.time_text()!r})")
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"loupe-player-playing-{options.scheme}.png"))
    player.keys("space")
    checks.expect(came(lambda: player.control("push button", "Play"), '"Play"', 10)
                  and player.on("push button", "Play"),
                  f'Space again pauses: the button reads "Play" and keeps the keyboard ({player.where()})')
    time.sleep(0.3)  # a report of the player's on its way
    paused_at = player.value("Position")
    time.sleep(0.5)
    checks.expect(paused_at is not None and near(player.value("Position"), paused_at, 0.0001),
                  f"paused, the position stays ({paused_at} then {player.value('Position')})")

    # Position: back by Shift+Tab, moved by its keys; its value and the time display follow the player.
    reached, passed = player.tab_to("slider", "Position", key="shift+Tab")
    checks.expect(reached and len(passed) == 3, f'Shift+Tab goes back to "Position" (passed {passed})')
    checks.expect(heard_focus("slider", "Position"), 'the listener hears "Position" take the focus')
    # End shows the clip's last picture, paused: the position one picture short of the clip's length.
    last_picture = (CLIP_SECONDS - 1 / FRAME_RATE) / CLIP_SECONDS
    player.keys("End")
    checks.expect(came(lambda: near(player.value("Position"), last_picture, 0.0005)
                       and player.time_text() == clock(CLIP_SECONDS - 1), "the clip at its last picture", 10)
                  and player.control("push button", "Play") is not None and player.on("slider", "Position"),
                  f"End on the position slider shows the clip's last picture, paused: its value "
                  f"{player.value('Position')}, the time display {player.time_text()!r}, {player.where()}")
    for key, fraction in (("Home", 0.0), ("Prior", 0.1), ("Left", 0.09)):
        player.keys(key)
        seconds = fraction * CLIP_SECONDS
        moved = came(lambda: near(player.value("Position"), fraction) and player.time_text() == clock(seconds),
                     f"the clip at {fraction}", 10)
        checks.expect(moved and player.on("slider", "Position"),
                      f"{key} on the position slider moves the clip to {fraction:.0%}: its value "
                      f"{player.value('Position')}, the time display {player.time_text()!r}, {player.where()}")

    # The time display: Space, Return and the accessible Press switch its form; the loupe's keys pass it.
    reached, _ = player.tab_to("push button", "Time display")
    checks.expect(reached and heard_focus("push button", "Time display"),
                  'Tab reaches "Time display" and the listener hears it take the focus')
    # The picture the position shows, give or take the one a seek lands on.
    at_frame = round((player.value("Position") or 0) * CLIP_SECONDS * FRAME_RATE)
    display, clock_text = player.control("push button", "Time display"), player.time_text()
    for how, switch in (("Space", lambda: player.keys("space")), ("Return", lambda: player.keys("Return")),
                        ("the accessible Press", lambda: program.act(display, "Press")),
                        ("the accessible Press again", lambda: program.act(display, "Press"))):
        was_timecode = frames_of(player.time_text()) is not None
        switch()
        if was_timecode:
            switched = came(lambda: player.time_text() == clock_text, "the clock form")
        else:
            switched = came(lambda: abs((frames_of(player.time_text()) or -9) - at_frame) <= 1, "the timecode")
        checks.expect(switched and player.on("push button", "Time display"),
                      f"{how} switches the time display to {'the clock' if was_timecode else 'the timecode'} "
                      f"({player.time_text()!r}) and leaves it the keyboard ({player.where()})")
    player.keys("space")
    came(lambda: frames_of(player.time_text()) is not None, "the timecode")
    before = frames_of(player.time_text())
    player.keys("shift+Right")
    checks.expect(came(lambda: before is not None and frames_of(player.time_text()) == before + 1, "one picture on")
                  and player.on("push button", "Time display"),
                  f"Shift+Right on the time display steps the clip one picture ({before} to "
                  f"{frames_of(player.time_text())} frames), the keyboard stays ({player.where()})")

    # Volume: its keys, its value on the bus.
    reached, _ = player.tab_to("slider", "Volume")
    checks.expect(reached and heard_focus("slider", "Volume"), 'Tab reaches "Volume", heard taking the focus')
    checks.expect(near(player.value("Volume"), 0.8), f"the volume starts at 0.8 ({player.value('Volume')})")
    for key, volume in (("Left", 0.75), ("Next", 0.65), ("Home", 0.0), ("End", 1.0)):
        since = len(heard())
        player.keys(key)
        checks.expect(came(lambda: near(player.value("Volume"), volume), f"the volume at {volume}", 5)
                      and hears("object:property-change:accessible-value", "Volume", since)
                      and player.on("slider", "Volume"),
                      f"{key} on the volume slider sets it to {volume}, heard as a new value "
                      f"({player.value('Volume')}, {player.where()})")

    # Next file: the recording, whose track switches are Tab stops of the picture area.
    reached, _ = player.tab_to("push button", "Next file", key="shift+Tab")
    player.keys("space")
    checks.expect(reached and came(lambda: program.active(RECORDING), "the recording in the loupe"),
                  f'Space on "Next file" shows {RECORDING} ({player.where()})')
    wait_for(lambda: all(player.control("check box", name) for name in SWITCHES), "the recording's track switches")
    state = {name: False for name in SWITCHES}

    def switch_states():
        return {name: player.checked(name) for name in SWITCHES}

    def check_switches(where, copies):
        """Works the switches by their keys and accessible actions, in Tab order but for the last, checking
        every switch's state on the bus after each; a solo is one track's at a time."""
        for name, how, key in (("Mute Boom", "space", "Tab"), ("Solo Boom", "Toggle", "Tab"),
                               ("Mute Lav", "Return", "Tab"), ("Solo Lav", "space", "Tab"),
                               ("Solo Lav", "Return", "Tab"), ("Mute Lav", "Press", "shift+Tab")):
            moves = program.focused() != ("check box", name)
            reached, passed = player.tab_to("check box", name, key)
            if not reached:
                checks.expect(False, f"{where}: {key} reaches {name!r} (passed {passed[-8:]})")
                return
            heard_moving = heard_focus("check box", name) if moves else True
            since = len(heard())
            if how in ("Toggle", "Press"):
                focused = [n for n in program.showing("check box", name)
                           if n.getState().contains(pyatspi.STATE_FOCUSED)]
                program.act(focused[0], how)
            else:
                player.keys(how)
            if name.startswith("Solo"):
                soloed = not state[name]
                for track in TRACKS:
                    state[f"Solo {track}"] = False
                state[name] = soloed
            else:
                state[name] = not state[name]
            wanted = {switch: [on] * copies for switch, on in state.items()}
            checks.expect(heard_moving and came(lambda: switch_states() == wanted, "the states", 5)
                          and hears("object:state-changed:checked", name, since) and player.on("check box", name),
                          f"{where}: {key} reaches {name!r}, heard taking the focus; {how} on it leaves "
                          f"{sorted(s for s, on in state.items() if on)} on (the bus: {switch_states()}), heard "
                          f"switching, and {name!r} the keyboard ({player.where()})")

    check_switches("the picture area", 1)

    # The View tab's track list: the same switches, both places showing each state.
    reached, _ = player.tab_to("page tab", "View", "shift+Tab")
    player.keys("space")
    checks.expect(reached and came(lambda: len(player.checked("Mute Boom")) == 2, "the View tab's track list"),
                  f"Space on the View tab shows the track list beside the picture area ({player.where()})")
    check_switches("the View tab", 2)
    if options.shots:
        photograph(environment, os.path.join(options.shots, f"loupe-player-tracks-{options.scheme}.png"))
    reached, _ = player.tab_to("check box", "Show and play Lav", "shift+Tab")
    player.keys("space")
    checks.expect(reached and came(lambda: len(player.checked("Mute Lav")) == 1, "Lav out of the picture area")
                  and player.on("check box", "Show and play Lav"),
                  f'Space on "Show and play Lav" takes Lav out of the picture area and keeps the keyboard '
                  f"({player.where()})")
    player.keys("space")
    checks.expect(came(lambda: len(player.checked("Mute Lav")) == 2, "Lav back in the picture area"),
                  'Space again brings Lav back')

    player.keys("Escape")
    checks.expect(came(lambda: len(visible_windows(environment, running.pid)) == windows_alone, "the loupe put away"),
                  "Escape from a track switch puts the loupe away")
    checks.expect(player.on("list item", RECORDING, 10), f"the recording's cell has the keyboard ({player.where()})")
    checks.expect(running.poll() is None, "the program goes on")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
