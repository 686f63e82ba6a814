"""The real program copying one card through its window, as a person runs it: the Ingest window scans a folder
card, "Start ingest" is pressed over the accessibility bus, and the transfer window follows the copy to two
destinations. Runs the program under Xvfb with a private D-Bus session and the accessibility layer on.

Measured from the press of "Start ingest":
- first_byte: the first file on the Primary (the folder is watched; it is empty before);
- histories_end: the moment the copy job had written its last history file (the newest modification time in
  both destinations' "ascmhl" folders, read once both chains are there);
- engine_end: the moment it had written the last file of its paper trail, the program's own transfer log
  (a line per file and destination, in the config folder's "logs") coming after the histories; read once
  the window has shown the end, when the job has returned;
- window_end: the transfer window's status reads "Complete" on the accessibility bus (a question there is
  answered by the program's UI thread, so it is answered when the window shows it);
- the program's memory: its resident memory once it has settled after the scan and the reading of its
  capture data (idle), and its peak from the press on (the kernel's high-water mark, reset just before the
  press), until `--settle` seconds after the window's end.
With `--stop` the program is asked to stop, by SIGTERM or by Quit (the main window's close, which takes the
Quit path), `--stop-at` seconds after the first byte ("end": once the window shows the end); then the time
until the program has ended, its exit code, whether any ".part" file is left, and whether both histories
were written (a chain and at least one manifest on each destination). With `--listen` a listener registered
for every event of the accessibility bus, as a screen reader is, runs from before the program's start. With
`--close` (after the end, without `--stop`): the seconds the press on "Close" took to be answered, and from
Ctrl+I in the main window until the Ingest window's "Start ingest" shows (the target for both is a second
with a screen reader listening). With `--reruns N` the card is then ingested N times more, everything already
there, each run closed again: the resident memory after each (it should stay where the first run left it).
Prints one JSON line.
    transfer_window_screen.py PROGRAM CARD [--settle S] [--stop term|quit] [--stop-at S|end] [--listen]
                              [--close] [--reruns N]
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
from desktop_session import (AccessibleApplication, Processes, import_pyatspi, press_keys,  # noqa: E402
                             require_desktop_facilities, start_desktop, start_screen_reader, visible_windows,
                             wait_for, write_config)

DISPLAYS = range(390, 400)


def status_field(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def own_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except OSError:  # ended meanwhile
        return 0
    return int(fields[11]) + int(fields[12])


def children_of(pid):
    listed = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout
    return [int(child) for child in listed.split()]


def cpu_ticks(pid):
    """The CPU time of the program and of the processes it started (its ExifTool readers among them)."""
    return own_ticks(pid) + sum(cpu_ticks(child) for child in children_of(pid))


def settled(pid, quiet_seconds=1.5, limit=300.0):
    """Waits until the program and its ExifTool readers have used almost no CPU for `quiet_seconds`: the
    scan, the reading of its capture data and the first drawing done."""
    deadline = time.monotonic() + limit
    last, since = cpu_ticks(pid), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.25)
        now = cpu_ticks(pid)
        if now - last > 5:  # more than 50 ms of CPU in a quarter second
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet_seconds:
            return True
        else:
            last = now
    return False


def anything_in(folder):
    for _, _, names in os.walk(folder):
        if names:
            return True
    return False


def history_files(destination):
    folder = os.path.join(destination, "ascmhl")
    try:
        return [os.path.join(folder, name) for name in os.listdir(folder)]
    except OSError:
        return []


def histories_written(destinations):
    for destination in destinations:
        names = [os.path.basename(path) for path in history_files(destination)]
        if "ascmhl_chain.xml" not in names or not any(name.endswith(".mhl") for name in names):
            return False
    return True


def newest_change(paths):
    return max(os.stat(path).st_mtime for path in paths)


def transfer_logs(config):
    folder = os.path.join(config, "logs")
    try:
        return [os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".csv")]
    except OSError:
        return []


def parts_left(destinations):
    for destination in destinations:
        for _, _, names in os.walk(destination):
            if any(name.endswith(".part") for name in names):
                return True
    return False


class ProgramLog:
    """The program's log, read on from where the last look ended."""

    def __init__(self, home):
        self.path = os.path.join(home, "data", "Reelwarden", "data", "logs", "reelwarden.log")
        self.offset = os.path.getsize(self.path) if os.path.exists(self.path) else 0
        self.text = ""

    def holds(self, words):
        try:
            with open(self.path, "rb") as file:
                file.seek(self.offset)
                added = file.read()
        except OSError:
            return False
        self.offset += len(added)
        self.text += added.decode(errors="replace")
        return words in self.text


def browser_window(environment, pid):
    for window in visible_windows(environment, pid):
        name = subprocess.run(["xdotool", "getwindowname", window], env=environment, capture_output=True,
                              text=True).stdout.strip()
        if name == "Reelwarden":
            return window
    return None


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("card")
    arguments.add_argument("--settle", type=float, default=5.0)
    arguments.add_argument("--stop", choices=("term", "quit"))
    arguments.add_argument("--stop-at", default="end")
    arguments.add_argument("--attach", help="a profiler's command, {pid} the program's: from the press to the end")
    arguments.add_argument("--listen", action="store_true")
    arguments.add_argument("--close", action="store_true")
    arguments.add_argument("--reruns", type=int, default=0)
    options = arguments.parse_args()
    require_desktop_facilities()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))  # the folders and processes still go

    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix="reelwarden-transfer-bench-run-")
    home = tempfile.TemporaryDirectory(prefix="reelwarden-transfer-bench-home-")
    media = tempfile.TemporaryDirectory(prefix="reelwarden-transfer-bench-", dir="/dev/shm")
    try:
        environment = start_desktop(processes, DISPLAYS, runtime.name)
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "REELWARDEN_LOG", "WAYLAND_DISPLAY"):
            environment.pop(name, None)
        environment.update(HOME=home.name, XDG_DATA_HOME=os.path.join(home.name, "data"))
        destinations = (os.path.join(media.name, "Shuttle A"), os.path.join(media.name, "Shuttle B"))
        for destination in destinations:
            os.makedirs(destination)
        # A card another program mounts meanwhile (a test's loop card) must not become the source.
        config = write_config(home.name, {"preferences": {"on_mount": "Nothing"}, "ingest": {
            "source_mode": "Folders", "last_folder_source": os.path.abspath(options.card),
            "dest_primary": destinations[0], "dest_backup": destinations[1],
            "open_mode": "DontOpen"}})
        pyatspi = import_pyatspi()
        if options.listen:
            start_screen_reader(processes, environment, os.path.join(home.name, "heard.jsonl"))
        program = processes.start([options.program, "--ingest"],
                                  env=dict(environment, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        result = drive(pyatspi, program, environment, home.name, config, destinations, options)
        print(json.dumps(result))
        return 0 if result.get("error") is None else 1
    finally:
        processes.stop_all()
        runtime.cleanup()
        home.cleanup()
        media.cleanup()


def drive(pyatspi, program, environment, home, config, destinations, options):
    from gi.repository import GLib

    application = AccessibleApplication(pyatspi, "Reelwarden")
    result = {"error": None}

    def start_button():
        try:
            found = [n for n in application.all_of("push button", "Start ingest")
                     if application.has_state(n, pyatspi.STATE_SHOWING)
                     and application.has_state(n, pyatspi.STATE_ENABLED)]
        except GLib.GError:  # a node went away during the walk
            return None
        return found[0] if found else None

    button = wait_for(start_button, "an enabled Start ingest", seconds=600)
    settled(program.pid)
    result["idle_kib"] = status_field(program.pid, "VmRSS")
    with open(f"/proc/{program.pid}/clear_refs", "w") as refs:
        refs.write("5\n")  # the high-water mark starts again from now
    profiler = None
    if options.attach:
        profiler = subprocess.Popen(options.attach.replace("{pid}", str(program.pid)), shell=True,
                                    start_new_session=True)
        time.sleep(3)  # attached before the press
    started = time.monotonic()
    application.act(button, "Press")

    primary = destinations[0]
    while not anything_in(primary):
        if program.poll() is not None or time.monotonic() - started > 600:
            result["error"] = "no file reached the Primary"
            return result
        time.sleep(0.002)
    result["first_byte"] = round(time.monotonic() - started, 3)
    wall_at_start = time.time() - (time.monotonic() - started)

    log = ProgramLog(home)
    stop_at = None if options.stop_at == "end" else float(options.stop_at)
    histories_end = window_end = None
    stop_sent = None
    while window_end is None:
        now = time.monotonic() - started
        if program.poll() is not None:
            break
        if now > 900:
            result["error"] = "the window showed no end within 15 minutes"
            return result
        if histories_end is None and histories_written(destinations):
            histories_end = newest_change([path for d in destinations for path in history_files(d)]) - wall_at_start
        if options.stop and stop_at is not None and stop_sent is None and now - result["first_byte"] >= stop_at:
            stop_sent = ask_to_stop(program, environment, options.stop, started)
            break
        if log.holds("ingest done: "):
            window_end = time.monotonic() - started
        time.sleep(0.02)
    if profiler is not None:
        os.killpg(profiler.pid, signal.SIGINT)
        profiler.wait()
    if histories_end is not None:
        result["histories_end"] = round(histories_end, 3)
    if window_end is not None:
        result["window_end"] = round(window_end, 3)
        trail = [path for d in destinations for path in history_files(d)] + transfer_logs(config)
        if histories_end is not None:
            result["engine_end"] = round(newest_change(trail) - wall_at_start, 3)
            result["window_lag"] = round(window_end - result["engine_end"], 3)
            result["window_after_histories"] = round(window_end - histories_end, 3)
        time.sleep(options.settle)
        result["peak_kib"] = status_field(program.pid, "VmHWM")
        result["peak_above_idle_mib"] = round((result["peak_kib"] - result["idle_kib"]) / 1024, 1)
        if options.stop:
            stop_sent = ask_to_stop(program, environment, options.stop, started)
        elif options.close or options.reruns:
            close_and_run_again(application, program, environment, home, start_button, options, result)
    if stop_sent is not None:
        try:
            code = program.wait(timeout=120)
        except subprocess.TimeoutExpired:
            code = None
        result["stop"] = options.stop
        result["stop_sent_at"] = round(stop_sent, 3)
        result["stop_seconds"] = round(time.monotonic() - started - stop_sent, 3)
        result["exit_code"] = code
        result["histories_written"] = histories_written(destinations)
        result["parts_left"] = parts_left(destinations)
    return result


def close_and_run_again(application, program, environment, home, start_button, options, result):
    """Close pressed, then Ctrl+I: the seconds each took; then the re-runs and the memory after each."""
    def press_close():
        close = wait_for(lambda: application.showing("push button", "Close"), "the transfer window's Close")[0]
        began = time.monotonic()
        application.act(close, "Press")
        return time.monotonic() - began

    def ingest_window_again():
        wait_for(lambda: application.active("Reelwarden"), "the main window with the keyboard", seconds=120)
        began = time.monotonic()
        press_keys(environment, "ctrl+i")
        wait_for(start_button, "the Ingest window's Start ingest", seconds=120)
        return time.monotonic() - began

    result["close_seconds"] = round(press_close(), 3)
    result["ingest_window_seconds"] = round(ingest_window_again(), 3)
    time.sleep(options.settle)
    result["closed_rss_kib"] = status_field(program.pid, "VmRSS")
    result["rerun_rss_kib"] = []
    for _ in range(options.reruns):
        log = ProgramLog(home)
        application.act(wait_for(start_button, "an enabled Start ingest", seconds=600), "Press")
        wait_for(lambda: log.holds("ingest done: "), "the re-run's end", seconds=900)
        press_close()
        ingest_window_again()
        time.sleep(options.settle)
        result["rerun_rss_kib"].append(status_field(program.pid, "VmRSS"))


def ask_to_stop(program, environment, how, started):
    """Sends the stop request; answers when, in seconds from the start."""
    if how == "term":
        program.send_signal(signal.SIGTERM)
    else:
        window = browser_window(environment, program.pid)
        if window is None:
            raise RuntimeError("the main window is not shown")
        subprocess.run([sys.executable, os.path.join(HERE, "..", "tests", "support", "close_window.py"), window],
                       env=environment, check=True)
    return time.monotonic() - started


if __name__ == "__main__":
    sys.exit(main())
