"""The real program's memory while a person scrolls a folder of thousands of photos on a busy machine: the program
runs on cores of its own beside busy loops on the same cores, under Xvfb with a private D-Bus session; once the
first screen shows its pictures the mouse wheel turns over the grid, down to the end and back up, for a set
time, then stops. The program's resident memory is sampled throughout and after the stop. Prints one JSON line.
    browse_memory_screen.py PROGRAM FOLDER [--memory-percent P] [--cores 2,3] [--loops-per-core N]
                            [--scroll-seconds S] [--after-seconds S]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
sys.path.insert(0, HERE)
from desktop_session import (AccessibleApplication, Processes, import_pyatspi, program_process,  # noqa: E402
                             require_desktop_facilities, start_desktop, start_program, write_config)
from folder_open_screen import Grid, Screen, image_budget, memory_kib, settle  # noqa: E402

DISPLAYS = range(390, 400)


class Sampler:
    """The program's resident memory every tenth of a second, on a thread of its own."""

    def __init__(self, pid):
        self.pid = pid
        self.samples = []  # (seconds since the start, KiB)
        self.started = time.monotonic()
        self.running = True
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while self.running:
            self.samples.append((time.monotonic() - self.started, memory_kib(self.pid, "VmRSS")))
            time.sleep(0.1)

    def stop(self):
        self.running = False
        self.thread.join()

    def now(self):
        return time.monotonic() - self.started

    def peak(self, since=0.0, until=float("inf")):
        return max((kib for at, kib in self.samples if since <= at <= until), default=0)

    def at(self, moment):
        later = [kib for at, kib in self.samples if at >= moment]
        return later[0] if later else self.samples[-1][1]


def scroll_for(environment, screen, box, seconds):
    """Wheel turns over the grid, twenty at a time as a quick hand turns them, down until the view stops moving, then
    up until it stops, and so on, for `seconds`; the number of turns and of ends met."""
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2)],
                   env=environment, check=True)
    button, still, turns, ends = "5", 0, 0, 0
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        before = screen.signature(box)
        subprocess.run(["xdotool", "click", "--repeat", "20", "--delay", "10", button], env=environment, check=True)
        turns += 20
        # An end is where three turns in a row change nothing on the screen.
        still = still + 1 if screen.signature(box) == before else 0
        if still >= 3:
            button, still, ends = ("4" if button == "5" else "5"), 0, ends + 1
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=environment, check=True)
    return turns, ends


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("folder")
    arguments.add_argument("--memory-percent", type=int, default=4)
    arguments.add_argument("--cores", default="2,3")
    arguments.add_argument("--loops-per-core", type=int, default=2)
    arguments.add_argument("--scroll-seconds", type=float, default=180.0)
    arguments.add_argument("--after-seconds", type=float, default=15.0)
    options = arguments.parse_args()
    require_desktop_facilities()
    program, folder = os.path.abspath(options.program), os.path.abspath(options.folder)
    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix="browse-bench-run-")
    home = tempfile.TemporaryDirectory(prefix="browse-bench-home-")
    try:
        environment = start_desktop(processes, DISPLAYS, runtime.name)
        pyatspi = import_pyatspi()
        screen = Screen(environment["DISPLAY"])
        for core in options.cores.split(","):
            for _ in range(options.loops_per_core):
                processes.start(["taskset", "-c", core, "sh", "-c", "while :; do :; done"])
        config = write_config(home.name, {"preferences": {"appearance": "Light"},
                                          "cache": {"location": os.path.join(home.name, "cache"),
                                                    "memory_percent": options.memory_percent}})
        program_environment = dict(environment, HOME=home.name, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "REELWARDEN_LOG", "WAYLAND_DISPLAY"):
            program_environment.pop(name, None)
        subprocess.run(["xdotool", "mousemove", "0", "0"], env=environment, check=True)
        running = start_program(processes, program_environment,
                                ["taskset", "-c", options.cores, program, "--open", folder])
        grid = Grid(pyatspi, AccessibleApplication(pyatspi, "Reelwarden"))
        settle(grid)
        pid = program_process(running) or running.pid
        _, box = grid.view()
        sampler = Sampler(pid)
        first_screen = memory_kib(pid, "VmRSS")
        turns, ends = scroll_for(environment, screen, box, options.scroll_seconds)
        stopped = sampler.now()
        time.sleep(options.after_seconds)  # a benchmark's own span of looking, not a wait for a state
        sampler.stop()
        budget = image_budget(options.memory_percent)
        peak = sampler.peak()
        result = {
            "image_budget_bytes": budget,
            "rss_first_screen_kib": first_screen,
            "peak_rss_kib": peak,
            "peak_over_budget": round(peak * 1024 / budget, 3),
            "rss_at_stop_kib": sampler.at(stopped),
            "peak_after_stop_kib": sampler.peak(since=stopped),
            "rss_after_stop_kib": {str(s): sampler.at(stopped + s) for s in (1, 2, 5, 10) if s <= options.after_seconds},
            "wheel_turns": turns,
            "ends_met": ends,
            "scroll_seconds": options.scroll_seconds,
            "load": float(open("/proc/loadavg").read().split()[0]),
        }
        print(json.dumps(result), flush=True)
    finally:
        processes.stop_all()
        runtime.cleanup()
        home.cleanup()
    return 0


if __name__ == "__main__":
    sys.exit(main())
