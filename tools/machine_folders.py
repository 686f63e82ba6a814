#!/usr/bin/python3
"""Tests read none of the machine's own files unless they say so.

Usage: machine_folders.py check --tests DIR

The calls below answer with the machine's own folders (the user's home, the system's data folders):
a test that reaches through one of them reads whatever this machine holds, so it passes or fails by
the machine. Such a call may stand only in the test of its own source (tests/<folder>/<name>_test.cpp
for src/<folder>/<name>.h, or a file under tests/platform/ for the platform's facilities), or on a line
that says why it reads them with a comment naming "the machine's own", on the line itself or on the
comment lines just above it. The check prints each other call, with its file and line, and fails.
(The home and the per-user folders are an empty one of each test program: tests/support/private_home.cpp.)
"""
import argparse
import os
import re
import sys

# The call, and the test files allowed to make it as they test it.
MACHINE_FOLDERS = {
    "color_profile_folders": ("platform/",),
    "known_folders": ("platform/",),
    "app_folders": ("app/app_folders_test.cpp",),
    "QStandardPaths::": (),
    'getenv("HOME")': ("platform/", "app/app_folders_test.cpp"),
}
SAYS_SO = "the machine's own"
SOURCES = (".cpp", ".h", ".qml")


def calls(line):
    """The machine-folder calls the code of `line` makes (what follows a // comment does not count)."""
    code = line.split("//", 1)[0]
    found = []
    for name in MACHINE_FOLDERS:
        pattern = re.escape(name) if not name[-1].isalnum() else re.escape(name) + r"\s*\("
        if re.search(r"(?<![\w])" + pattern, code):
            found.append(name)
    return found


def says_so(lines, index):
    if SAYS_SO in lines[index]:
        return True
    above = index - 1
    while above >= 0 and lines[above].strip().startswith("//"):
        if SAYS_SO in lines[above]:
            return True
        above -= 1
    return False


def problems(tests):
    """Each call a test makes without saying so: (relative file, line number, call)."""
    found = []
    for folder, _, files in os.walk(tests):
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, tests).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as source:
                lines = source.read().split("\n")
            for index, line in enumerate(lines):
                for call in calls(line):
                    if any(relative.startswith(allowed) for allowed in MACHINE_FOLDERS[call]):
                        continue
                    if not says_so(lines, index):
                        found.append((relative, index + 1, call))
    return sorted(found)


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("command", choices=("check",))
    arguments.add_argument("--tests", required=True)
    options = arguments.parse_args()
    found = problems(options.tests)
    for relative, line, call in found:
        print(f"{relative}:{line}: {call} reads the machine's own folders; give the test folders of its own, or "
              f"say why with a comment naming \"{SAYS_SO}\"")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
