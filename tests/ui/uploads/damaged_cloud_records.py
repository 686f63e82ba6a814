#!/usr/bin/python3
"""The files the cloud backup keeps, damaged as a power cut or a hand edit leaves them, met at start-up by the
real program through AT-SPI.

Usage: damaged_cloud_records.py <reelwarden program>

The program starts on a private desktop with a configuration whose uploads.json is cut in half, whose
uploads-outcomes.json has a row without its "key", and whose cloud-logs.json gives "upload_log" twice: the
main window must name each file, why it could not be read and where it was kept, one notice each; each kept
copy must hold the damaged bytes as they were, and an earlier copy beside it stays as it is. Every process it
starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, require_desktop_facilities,  # noqa: E402
                             run_in_fake_home, start_program)

DISPLAYS = range(730, 740)
JOB = (b'[{"id": 3, "account": "a", "path": "/card/IMG_0001.JPG", "key": "d/IMG_0001.JPG", "size": 6, '
       b'"mtime_ms": 1000, "batch": 1}]')
DAMAGED = {
    "uploads.json": (JOB[:len(JOB) // 2], ""),
    "uploads-outcomes.json": (b'[{"batch": 1, "account": "a", "path": "/card/IMG_0001.JPG", "outcome": "uploaded", '
                              b'"size": 6}]', "an outcome without its key"),
    "cloud-logs.json": (b'[{"account": "a", "source_name": "Card", "jobs": [], "batch": 1, "upload_log": false, '
                        b'"upload_log": true}]', "duplicate field `upload_log`"),
}
EARLIER = b"an earlier copy"


def write_damaged_records(home):
    """A config folder with each cloud record damaged, and an earlier copy of the first; answers the folder."""
    config = os.path.join(home, "config")
    os.makedirs(config)
    for name, (data, _) in DAMAGED.items():
        with open(os.path.join(config, name), "wb") as file:
            file.write(data)
    with open(os.path.join(config, "uploads.json.bak"), "wb") as file:
        file.write(EARLIER)
    return config


def notices(program):
    """The banner's notices of the cloud backup's records (the banner shows one a line)."""
    try:
        texts = [node.name or "" for node in program.all_of("label")]
    except Exception:  # an object that went away during the walk: ask again
        return []
    return [line for text in texts for line in text.split("\n")
            if line.startswith("The cloud backup could not read")]


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    start_program(processes, program_environment, [options.program], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    config = program_environment["REELWARDEN_CONFIG_DIR"]
    checks.expect(came(lambda: len(notices(program)) >= len(DAMAGED), "a notice of each damaged record",
                       seconds=60), "the main window names each damaged record")
    found = notices(program)
    checks.expect(len(found) == len(DAMAGED), f"one notice each ({found})")
    for name, (data, reason) in DAMAGED.items():
        kept_as = os.path.join(config, name + (".bak.2" if name == "uploads.json" else ".bak"))
        said = [n for n in found if f" {os.path.join(config, name)} (" in n]
        checks.expect(len(said) == 1, f"a notice names {name} ({said})")
        if said:
            checks.expect(reason in said[0], f"it says why: {reason} ({said[0]})")
            checks.expect(said[0].endswith(f"The file was kept as {kept_as}."), f"and where it was kept ({said[0]})")
        kept = open(kept_as, "rb").read() if os.path.isfile(kept_as) else None
        checks.expect(kept == data, f"{kept_as} holds the damaged bytes as they were")
    with open(os.path.join(config, "uploads.json.bak"), "rb") as file:
        checks.expect(file.read() == EARLIER, "the earlier copy stays as it was")
    return checks.exit_code()


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    options = arguments.parse_args()
    require_desktop_facilities()
    return run_in_fake_home("reelwarden-damaged-cloud", DISPLAYS, write_damaged_records,
                            lambda *session: drive(*session, options))


if __name__ == "__main__":
    sys.exit(main())
