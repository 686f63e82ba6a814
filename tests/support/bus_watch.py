"""The state changes the programs of a test's private desktop send on its accessibility bus, each stamped as the
bus carried it (dbus-monitor): when the program sent an event, whatever the listeners then take to read it.

A BusWatch is one of the test's processes (desktop_session.Processes), stopped with them.
"""
import os
import re
import subprocess
import time

from desktop_session import require_programs, wait_for

# The head line of a signal in dbus-monitor's output: its time (seconds since the epoch) and the object's path.
SIGNAL = re.compile(r"^signal time=(\d+\.\d+) .* path=(\S+); interface=org\.a11y\.atspi\.Event\.Object; "
                    r"member=StateChanged$")


def accessibility_bus(environment):
    """The address of the accessibility bus of the desktop of `environment`."""
    def asked():
        return subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                               "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=environment, capture_output=True,
                              text=True).stdout.strip()
    return wait_for(asked, "the accessibility bus's address")


class BusWatch:
    """dbus-monitor on the accessibility bus of `environment`, its output in `folder`."""

    def __init__(self, processes, environment, folder):
        require_programs("dbus-monitor", "dbus-send")
        self.log = os.path.join(folder, "bus-state-changes.txt")
        rule = "type='signal',interface='org.a11y.atspi.Event.Object',member='StateChanged'"
        with open(self.log, "w") as output:
            processes.start(["dbus-monitor", "--address", accessibility_bus(environment), rule], env=environment,
                            stdout=output, stderr=subprocess.DEVNULL)
        # It watches once it has told the bus: its first line is the bus's greeting.
        wait_for(lambda: os.path.getsize(self.log) > 0, "dbus-monitor to watch the accessibility bus")

    def state_set(self, path, state, since):
        """The time (time.monotonic()) at which the bus carried the first change of the object at `path` into
        `state` ("focused") after `since` (time.monotonic()); None where none came."""
        to_monotonic = time.monotonic() - time.time()
        with open(self.log, errors="replace") as file:
            lines = file.read().splitlines()
        for at, line in enumerate(lines):
            found = SIGNAL.match(line)
            if not found or found.group(2) != path or at + 2 >= len(lines):
                continue
            sent = float(found.group(1)) + to_monotonic
            if sent >= since and lines[at + 1].strip() == f'string "{state}"' and lines[at + 2].strip() == "int32 1":
                return sent
        return None
