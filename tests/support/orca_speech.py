"""Debian's screen reader Orca listening on a test's private desktop (desktop_session.start_desktop), and
what it would speak, read from its debug log.

Orca runs with settings of the test's own (a folder of the test's home), in memory for everything it keeps
in GSettings, without a speech server: it logs each utterance all the same. It is one of the test's
processes, so it stops with them, also when a check fails.
"""
import datetime
import importlib.util
import os
import re
import subprocess
import sys

from desktop_session import came, skip, wait_for

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_launcher.py")
# One utterance of the debug log: the text between the quotes, then the voice it is spoken in.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s?\{.*\}\s*$")
# The time of day Orca stamps on the line of an utterance: when it spoke it.
STAMP = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - ")


def time_of_day():
    """Now, in seconds since midnight, as Orca stamps its log: the moment a key is pressed, for heard_after()."""
    now = datetime.datetime.now()
    return now.hour * 3600 + now.minute * 60 + now.second + now.microsecond / 1e6


def require_orca():
    """Skips the test where Orca is not installed (Debian: orca)."""
    if importlib.util.find_spec("orca") is None or importlib.util.find_spec("orca.orca") is None:
        skip("the screen reader Orca is not installed (Debian: orca)")


class Orca:
    """Orca started on the desktop of `environment`, its settings and log in `folder`."""

    def __init__(self, processes, environment, folder):
        settings = os.path.join(folder, "orca-settings")
        os.makedirs(settings, exist_ok=True)
        self.log = os.path.join(folder, "orca-debug.log")
        processes.start([sys.executable, LAUNCHER, settings, self.log],
                        env=dict(environment, GSETTINGS_BACKEND="memory"),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Its first words come once it listens to the bus and the keyboard.
        wait_for(lambda: "Screen reader on." in self.spoken(), "Orca to start", seconds=30)

    def spoken(self):
        """Every utterance so far, in order."""
        try:
            with open(self.log, errors="replace") as file:
                lines = file.readlines()
        except OSError:
            return []
        return [found.group(1) for line in lines if (found := UTTERANCE.search(line))]

    def spoken_at(self):
        """Every utterance so far with the time of day Orca spoke it at (seconds since midnight), in order."""
        try:
            with open(self.log, errors="replace") as file:
                lines = file.readlines()
        except OSError:
            return []
        said = []
        for line in lines:
            if (found := UTTERANCE.search(line)) and (stamp := STAMP.match(line)):
                hours, minutes, seconds = stamp.groups()
                said.append((int(hours) * 3600 + int(minutes) * 60 + float(seconds), found.group(1)))
        return said

    def heard_after(self, pressed, wanted, seconds=30):
        """The seconds from `pressed` (time_of_day() at a key) to the first utterance Orca spoke after it that
        holds `wanted` (a text, or a test of the utterance), read from Orca's own log; None when none came
        within `seconds` of waiting."""
        test = wanted if callable(wanted) else lambda utterance: wanted in utterance

        def delay():
            for at, utterance in self.spoken_at():
                after = at - pressed + (86400 if at < pressed - 43200 else 0)  # past midnight
                if after >= 0 and test(utterance):
                    return max(after, 1e-6)
            return None
        found = came(delay, f"Orca to say {wanted!r}", seconds)
        return delay() if found else None

    def took_after(self, since, event):
        """The time of day (seconds since midnight) at which Orca took the first event from the bus after `since`
        (a time_of_day()) whose line in its log holds `event` ("object:state-changed:focused for [list item |
        IMG_0001.JPG]"), as its event manager logs it on taking it; None where it has not."""
        try:
            with open(self.log, errors="replace") as file:
                lines = file.readlines()
        except OSError:
            return None
        for line in lines:
            if "EVENT MANAGER: " + event in line and (stamp := STAMP.match(line)):
                hours, minutes, seconds = stamp.groups()
                at = int(hours) * 3600 + int(minutes) * 60 + float(seconds)
                if at - since + (86400 if at < since - 43200 else 0) >= 0:
                    return at
        return None

    def mark(self):
        """Where what is spoken from now on starts, for since() and heard()."""
        return len(self.spoken())

    def since(self, mark):
        return self.spoken()[mark:]

    def heard(self, mark, wanted, seconds=10):
        """Whether an utterance since `mark` came that holds `wanted` (a text, or a test of the utterance)."""
        test = wanted if callable(wanted) else lambda utterance: wanted in utterance
        return came(lambda: any(test(utterance) for utterance in self.since(mark)), f"Orca to say {wanted!r}",
                    seconds)


def calm(orca):
    """Until Orca has taken every event sent so far: its log stops growing for a second."""
    def still():
        size = os.path.getsize(orca.log)
        came(lambda: False, "a second", 1.0)
        return os.path.getsize(orca.log) == size
    wait_for(still, "Orca to have read what was sent", seconds=120)
