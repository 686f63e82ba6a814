"""Runs a command with no drive in sight but those its run mounts: started inside a fresh mount namespace
(under `unshare --mount --propagation private`), it detaches there every drive the program would list
(a block device mounted outside the system's own folders), then mounts the images it is given and
becomes the command. The machine's drives stay mounted for everyone else; a drive of the machine
labelled as a test's drive no longer reads as a second one of that label, nor adds a tile of its own.

Usage: drives_of_its_own.py [--mount IMAGE FOLDER]... -- COMMAND...

A drive that holds the command, the working folder or the home folder stays, since the run needs it.
"""
import argparse
import os
import re
import shutil
import stat
import subprocess
import sys

# The system's own folders, whose mounts the program never lists (drives below /run/media are drives),
# and its own partitions, listed neither.
SYSTEM_TREES = ("/proc", "/sys", "/dev", "/run", "/boot", "/efi", "/snap", "/usr", "/var", "/etc", "/bin", "/sbin",
                "/lib", "/lib64")
SYSTEM_POINTS = ("/", "/home", "/tmp", "/opt", "/srv", "/root")


def within(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def unescaped(field):
    """mountinfo writes space, tab, newline and backslash as octal escapes."""
    return re.sub(r"\\([0-7]{3})", lambda escape: chr(int(escape.group(1), 8)), field)


def block_device_mounts():
    """The mount points of block devices, latest mount first."""
    points = []
    with open("/proc/self/mountinfo", encoding="utf-8", errors="surrogateescape") as mounts:
        for line in mounts:
            fields = line.split()
            source = unescaped(fields[fields.index("-") + 2])
            try:
                is_block = stat.S_ISBLK(os.stat(source).st_mode)
            except OSError:
                is_block = False
            if is_block:
                points.append(os.path.normpath(unescaped(fields[4])))
    return list(reversed(points))


def listed_by_the_program(point):
    if point in SYSTEM_POINTS:
        return False
    return within(point, "/run/media") or not any(within(point, tree) for tree in SYSTEM_TREES)


def hide_other_drives(needed):
    for point in block_device_mounts():
        if not listed_by_the_program(point) or any(within(path, point) for path in needed):
            continue
        # Lazily: a drive busy elsewhere is still let go of here, with what is mounted below it.
        subprocess.run(["umount", "--lazy", point], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--mount", nargs=2, action="append", default=[], metavar=("IMAGE", "FOLDER"))
    arguments.add_argument("command", nargs=argparse.REMAINDER)
    options = arguments.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        arguments.error("no command")
    program = shutil.which(command[0]) or command[0]
    needed = [os.path.realpath(path) for path in (program, os.getcwd(), os.environ.get("HOME", "/"))]
    hide_other_drives(needed)
    for image, folder in options.mount:
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["mount", "-o", "loop", image, folder], check=True, stdout=subprocess.DEVNULL)
    os.execvp(command[0], command)


if __name__ == "__main__":
    sys.exit(main())
