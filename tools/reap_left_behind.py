#!/usr/bin/python3
"""Runs a command as the reaper of everything it starts, so that what the command leaves running when it
ends (its orphans come to this process, not to init) can be told from what the rest of the machine runs.

After the command has ended, the processes it left are given a moment to end; those still running whose
command line matches PATTERN are named as left behind, and every process it left is then ended. The exit
status is the command's, or 1 when it ended well but left a matching process behind.

Usage: reap_left_behind.py --pattern REGEX -- COMMAND [ARG...]
"""
import argparse
import ctypes
import os
import re
import signal
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def become_subreaper():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def collect_ended():
    """Collects every ended child; the orphans that come here are children too."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def children():
    """This process's running children by pid, with their command lines."""
    me = os.getpid()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                args = cmdline.read().rstrip(b"\0").replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if int(fields[1]) == me and fields[0] != "Z":
            found[int(entry)] = args
    return found


def end_all():
    """Ends what is left, until nothing comes here any more (a killed parent's children come next)."""
    for _ in range(50):
        left = children()
        if not left:
            return
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        time.sleep(0.1)
        collect_ended()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pattern", required=True, help="command lines of the helpers that must not be left")
    parser.add_argument("--grace", type=float, default=5.0, help="seconds a helper whose parent ended may take")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command given")
    pattern = re.compile(options.pattern)

    become_subreaper()
    run = subprocess.Popen(command)
    # An interrupted run ends the command first; what it leaves is ended below.
    for stop in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(stop, lambda number, _frame: run.send_signal(number))
    status = run.wait()

    deadline = time.monotonic() + options.grace
    while True:
        collect_ended()
        left = {pid: args for pid, args in children().items() if pattern.search(args)}
        if not left or time.monotonic() >= deadline:
            break
        time.sleep(0.25)
    if left:
        print("CI: the tests left processes behind:", flush=True)
        for pid, args in sorted(left.items()):
            print(f"{pid} {args}", flush=True)
    end_all()
    if status < 0:
        return 128 - status
    return status if status != 0 else (1 if left else 0)


if __name__ == "__main__":
    sys.exit(main())
