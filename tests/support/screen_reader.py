#!/usr/bin/python3
"""A listener on the accessibility bus that acts as a screen reader does: it registers for every kind of
event and, for each one that comes, asks its source for its role, name, description and states. The toolkit sends
events (and keeps objects for them) only while someone listens, so a program on a desktop with this
listener runs as it does for a person using a screen reader.

Usage: screen_reader.py <log file>

Each event is written to the log as one JSON line: {"type", "detail1", "time", "role", "name",
"description", "states"}, its time when it came on the system's monotonic clock (Python's time.monotonic); the line "listening" goes to standard output once the listener is registered. It runs until it
is stopped.
"""
import json
import sys
import time

# Every class of event the bus carries; a class registers each of its kinds.
EVENT_CLASSES = ("object", "window", "focus", "document", "terminal", "mouse", "screen-reader")


def describe(pyatspi, event):
    """What a screen reader reads of the event's source; what has gone meanwhile is left out."""
    heard = {"type": str(event.type), "detail1": event.detail1, "time": time.monotonic()}
    try:
        source = event.source
        heard["role"] = source.getRoleName()
        heard["name"] = source.name
        heard["description"] = source.description
        heard["states"] = sorted(pyatspi.stateToString(state) for state in source.getState().getStates())
    except Exception:
        pass
    return heard


def main():
    import pyatspi

    log = open(sys.argv[1], "a", buffering=1)

    def on_event(event):
        log.write(json.dumps(describe(pyatspi, event)) + "\n")

    pyatspi.Registry.registerEventListener(on_event, *EVENT_CLASSES)
    print("listening", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
