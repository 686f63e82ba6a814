"""The real program opening a cold folder, as a person sees it: the time from `--open` until the main window
shows and until every cell of the first screen shows its picture, then the peak memory while scrolling to the
end of the folder. Runs the program under Xvfb with a private D-Bus session. A first, untimed run learns from
the accessibility bus where the first screen's pictures lie (a cell's picture is a graphic there) and how they
look, and where the main window lies; the timed runs watch the display's pixels at those places, which asks
nothing of the program. Before each run the page cache is dropped and the program gets a new, empty disk
cache. Prints one JSON line per run.
    folder_open_screen.py PROGRAM FOLDER [--runs N] [--memory-percent P] [--scroll]
"""
import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
from desktop_session import (AccessibleApplication, Processes, import_pyatspi, require_desktop_facilities,  # noqa: E402
                             start_desktop, start_program, write_config)

DISPLAYS = range(380, 390)


def drop_page_cache():
    subprocess.run(["sync"], check=True)
    with open("/proc/sys/vm/drop_caches", "w") as control:
        control.write("3\n")


def memory_kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def physical_memory_bytes():
    with open("/proc/meminfo") as meminfo:
        for line in meminfo:
            if line.startswith("MemTotal:"):
                return int(line.split()[1]) * 1024
    return 0


def image_budget(percent):
    """As the program computes it: a hundredth of the physical memory times the share, at least 64 MiB."""
    return max(physical_memory_bytes() // 100 * min(percent, 100), 64 * 1024 * 1024)


class Grid:
    """The contact sheet's list and its cells on the accessibility bus. Questions there are slow while the
    program is busy (each node is a call answered by its UI thread), so they are asked only once it has
    settled: which pictures lie in the view, and whether the view has reached the end."""

    def __init__(self, pyatspi, program):
        self.pyatspi = pyatspi
        self.program = program

    def view(self):
        lists = [node for node in self.program.all_of("table")
                 if node.name == "Contact sheet" and node.childCount > 0]
        if not lists:
            return None
        return lists[0], lists[0].queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)

    @staticmethod
    def cell_parts(grid):
        """What the grid's cells show: each cell is a list item, whose picture and name are its children."""
        for index in range(grid.childCount):
            try:
                cell = grid.getChildAtIndex(index)
                yield cell
                if cell.getRoleName() == "list item":
                    for part in range(cell.childCount):
                        yield cell.getChildAtIndex(part)
            except Exception:  # gone meanwhile
                continue

    def in_view(self):
        """The captions of the cells in the view, and the pictures of those cells (a picture is the
        graphic just above its cell's name; badge icons are smaller)."""
        found = self.view()
        if not found:
            return [], []
        grid, box = found
        captions, graphics = [], []
        for node in self.cell_parts(grid):
            try:
                role = node.getRoleName()
                e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
            except Exception:  # gone meanwhile, or no place on the screen
                continue
            if e.y < box.y or e.y + e.height > box.y + box.height:
                continue
            if role == "image" and max(e.width, e.height) >= 64:
                graphics.append((e.x, e.y, e.width, e.height))
            elif role == "label" and node.name.startswith("DSC"):
                captions.append((node.name, e.x + e.width / 2, e.y))
        pictures = [g for g in graphics
                    if any(abs(g[0] + g[2] / 2 - x) < g[2] / 2 and 0 <= y - (g[1] + g[3]) < 80 for _, x, y in captions)]
        return [name for name, _, _ in captions], pictures

class Screen:
    """Pixels of the display as a person sees them, sampled at nine points inside each picture's place."""

    def __init__(self, display):
        from Xlib import X, display as xdisplay
        self.viewable = X.IsViewable
        self.format = X.ZPixmap
        self.display = xdisplay.Display(display)
        self.root = self.display.screen().root

    def samples(self, rects):
        left, top = min(r[0] for r in rects), min(r[1] for r in rects)
        right, bottom = max(r[0] + r[2] for r in rects), max(r[1] + r[3] for r in rects)
        data = self.root.get_image(left, top, right - left, bottom - top, self.format, 0xFFFFFFFF).data
        width = right - left
        found = []
        for x, y, w, h in rects:
            for fy in (0.25, 0.5, 0.75):
                for fx in (0.25, 0.5, 0.75):
                    at = ((int(y + h * fy) - top) * width + int(x + w * fx) - left) * 4
                    found.append(tuple(data[at:at + 3]))
        return found


    def points(self, rect):
        """The same nine points of one rectangle, each read alone: reading a whole window's pixels takes
        tens of milliseconds, which would make the moment it shows come late and coarse."""
        x, y, w, h = rect
        return [tuple(self.root.get_image(int(x + w * fx), int(y + h * fy), 1, 1, self.format, 0xFFFFFFFF).data[:3])
                for fy in (0.25, 0.5, 0.75) for fx in (0.25, 0.5, 0.75)]

    def largest_window(self):
        """The place of the largest top-level window on the display (there is no window manager, so the
        program's windows are the root's own children): the main window."""
        best = None
        for child in self.root.query_tree().children:
            if child.get_attributes().map_state != self.viewable:
                continue
            g = child.get_geometry()
            if best is None or g.width * g.height > best[2] * best[3]:
                best = (g.x, g.y, g.width, g.height)
        return best

    def signature(self, box):
        """A coarse look at a rectangle: 32 × 32 points."""
        data = self.root.get_image(box.x, box.y, box.width, box.height, self.format, 0xFFFFFFFF).data
        return tuple(data[((box.height * j // 32) * box.width + box.width * i // 32) * 4]
                     for j in range(32) for i in range(32))


def same_pixels(a, b):
    return all(abs(p - q) <= 6 for pa, pb in zip(a, b) for p, q in zip(pa, pb))


def settle(grid, limit=120.0):
    """The captions and pictures in view once every cell in view shows its picture."""
    started = time.monotonic()
    while time.monotonic() - started < limit:
        captions, pictures = grid.in_view()
        if captions and len(pictures) >= len(captions):
            return captions, pictures
        time.sleep(0.5)
    raise RuntimeError("the pictures in view did not all come")


def steady_samples(screen, rects, limit=30.0):
    """The pictures' pixels once the display has drawn them: two looks half a second apart agree."""
    started, last = time.monotonic(), None
    while time.monotonic() - started < limit:
        now = screen.samples(rects)
        if last is not None and now == last:
            return now
        last = now
        time.sleep(0.5)
    raise RuntimeError("the display did not settle")


def first_screen(screen, rects, window, background, started, reference, limit=60.0):
    """Seconds from the start until the main window's place shows the window (most of nine points there
    differ from the empty display), and until every picture's place shows its picture."""
    shown = None
    while time.monotonic() - started < limit:
        if shown is None:
            # No picture shows before the window: until it does, only its nine points are looked at.
            if sum(a != b for a, b in zip(screen.points(window), background)) >= 7:
                shown = time.monotonic() - started
            else:
                time.sleep(0.002)
                continue
        if same_pixels(screen.samples(rects), reference):
            return shown, time.monotonic() - started
        time.sleep(0.01)
    raise RuntimeError("the first screen of pictures did not come")


def scroll_to_the_end(environment, screen, grid, last_caption, limit=900.0):
    """Wheel turns over the grid, five at a time as a person turns it, until the view stops moving with the
    last item's cell in it, and every cell there shows its picture; the seconds it took and the turns."""
    _, box = grid.view()
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2)],
                   env=environment, check=True)
    started, turns = time.monotonic(), 0
    while time.monotonic() - started < limit:
        before = screen.signature(box)
        subprocess.run(["xdotool", "click", "--repeat", "5", "--delay", "40", "5"], env=environment, check=True)
        turns += 5
        time.sleep(0.05)
        # The grid's scroll bar says nothing of its place on the bus, so the end is where turning changes
        # nothing on the screen and the last cell is in view.
        if screen.signature(box) == before and last_caption in grid.in_view()[0]:
            subprocess.run(["xdotool", "mousemove", "0", "0"], env=environment, check=True)
            settle(grid)
            return time.monotonic() - started, turns
    raise RuntimeError("the end of the folder was not reached")


def start_run(processes, environment, program, folder, percent):
    """The program on a new fake home with an empty disk cache, the page cache dropped; its process, the
    moment it was started and its home."""
    home = tempfile.mkdtemp(prefix="folder-bench-home-")
    config = write_config(home, {"preferences": {"appearance": "Light"},
                                 "cache": {"location": os.path.join(home, "cache"), "memory_percent": percent}})
    program_environment = dict(environment, HOME=home, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "REELWARDEN_LOG", "WAYLAND_DISPLAY"):
        program_environment.pop(name, None)
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=environment, check=True)  # no cell hovered
    drop_page_cache()
    started = time.monotonic()
    return start_program(processes, program_environment, [program, "--open", folder]), started, home


def end_run(running, home):
    os.killpg(running.pid, signal.SIGKILL)  # the program and its ExifTool workers
    running.wait()
    subprocess.run(["rm", "-rf", home], check=True)


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("folder")
    arguments.add_argument("--runs", type=int, default=1)
    arguments.add_argument("--memory-percent", type=int, default=20)
    arguments.add_argument("--scroll", action="store_true")
    options = arguments.parse_args()
    require_desktop_facilities()
    program, folder = os.path.abspath(options.program), os.path.abspath(options.folder)
    last_caption = max(name for name in os.listdir(folder) if name.startswith("DSC"))
    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix="folder-bench-run-")
    try:
        environment = start_desktop(processes, DISPLAYS, runtime.name)
        pyatspi = import_pyatspi()
        screen = Screen(environment["DISPLAY"])
        # A first run, not timed, learns where the first screen's pictures lie and how they look.
        running, _, home = start_run(processes, environment, program, folder, options.memory_percent)
        try:
            grid = Grid(pyatspi, AccessibleApplication(pyatspi, "Reelwarden"))
            captions, rects = settle(grid)
            reference = steady_samples(screen, rects)
            window = screen.largest_window()
        finally:
            end_run(running, home)
        background = screen.points(window)
        for _ in range(options.runs):
            load = open("/proc/loadavg").read().split()[0]
            running, started, home = start_run(processes, environment, program, folder, options.memory_percent)
            try:
                shown, complete = first_screen(screen, rects, window, background, started, reference)
                result = {"first_screen_seconds": round(complete, 3), "window_seconds": round(shown, 3),
                          "cells_in_view": len(captions), "load": float(load)}
                if options.scroll:
                    grid = Grid(pyatspi, AccessibleApplication(pyatspi, "Reelwarden"))
                    result["rss_first_screen_kib"] = memory_kib(running.pid, "VmRSS")
                    seconds, turns = scroll_to_the_end(environment, screen, grid, last_caption)
                    result.update(scroll_seconds=round(seconds, 3), wheel_turns=turns)
                    result["rss_end_kib"] = memory_kib(running.pid, "VmRSS")
                    result["peak_rss_kib"] = memory_kib(running.pid, "VmHWM")
                    result["image_budget_bytes"] = image_budget(options.memory_percent)
            finally:
                end_run(running, home)
            print(json.dumps(result), flush=True)
    finally:
        processes.stop_all()
        runtime.cleanup()
    return 0


if __name__ == "__main__":
    sys.exit(main())
