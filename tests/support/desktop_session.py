"""A private desktop for end-to-end tests: a virtual display, a D-Bus session with its own
accessibility bus, and the processes started on it, all stopped again when the test ends.

Imported by the test scripts under tests/ (they put this folder on sys.path).
"""
import argparse
import fcntl
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def require_desktop_facilities():
    """Skips the test when the display, the bus or the accessibility bridge is missing."""
    for program in ("Xvfb", "dbus-daemon"):
        if not shutil.which(program):
            skip(f"{program} is not installed (Debian: xvfb, dbus)")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        skip("the accessibility bus is not installed (Debian: at-spi2-core)")
    try:
        import gi  # noqa: F401  (pyatspi needs it; imported here to tell a missing module apart)
    except ImportError:
        skip("python3-gi is not installed")


class Processes:
    """Starts each process in a group of its own, tied to this run, and stops every group (and lets go of its
    locks) on exit."""

    def __init__(self):
        self.started = []
        self.held = []

    def keep(self, file):
        """Holds `file` (a lock) open until stop_all."""
        self.held.append(file)

    def start(self, command, **options):
        # The kernel stops the process when this run ends, also when it is killed before stop_all.
        process = subprocess.Popen(["setpriv", "--pdeathsig", "TERM", "--", *command], start_new_session=True,
                                   **options)
        self.started.append(process)
        return process

    def stop_all(self):
        for process in reversed(self.started):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in reversed(self.started):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        for file in self.held:
            file.close()


def wait_for(condition, what, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    raise RuntimeError(f"timed out waiting for {what}")


def came(condition, what, seconds=20.0):
    """Whether `condition` came to hold in time; for a check, where wait_for would end the run."""
    try:
        wait_for(condition, what, seconds)
        return True
    except RuntimeError:
        return False


def require_programs(*programs):
    """Skips the test when one of `programs` is not installed."""
    for program in programs:
        if not shutil.which(program):
            skip(f"{program} is not installed")


def write_config(home, settings):
    """The config folder of a fake home with `settings` as its settings.json; answers the folder."""
    config = os.path.join(home, "config")
    os.makedirs(config)
    with open(os.path.join(config, "settings.json"), "w") as file:
        json.dump(settings, file)
    return config


def stand_in_program(folder, name, script):
    """The shell `script` written as the program `name` in `folder` (made when missing), to stand in for the
    real one where `folder` goes first on the program's search path."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    with open(path, "w") as file:
        file.write("#!/bin/sh\n" + script)
    os.chmod(path, 0o755)


def start_display(processes, displays):
    """The first display of `displays` that a new Xvfb can take; Xvfb names it on a pipe once it is ready.

    Runs at the same time take a display each: a run holds a lock of its own on the number it tries,
    since two X servers starting on one number can take each other's socket away.
    """
    for number in displays:
        claim = open(os.path.join(tempfile.gettempdir(), f"reelwarden-atspi-display-{number}.lock"), "w")
        try:
            fcntl.flock(claim, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            claim.close()
            continue
        processes.keep(claim)
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        ready, ready_write = os.pipe()
        # -noreset: the server would otherwise reset when its first client (the bus launcher) leaves,
        # refusing the program's connection meanwhile.
        server = processes.start(["Xvfb", f":{number}", "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
                                  "-noreset", "-displayfd", str(ready_write)],
                                 pass_fds=(ready_write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(ready_write)
        with os.fdopen(ready) as answer:
            readable, _, _ = select.select([answer], [], [], 10)
            named = answer.readline().strip() if readable else ""
        if named == str(number):
            return f":{number}"
        server.kill()  # the display was taken meanwhile, or the server did not come up
        server.wait()
    raise RuntimeError(f"no free display among :{displays.start} to :{displays.stop - 1}")


def start_session_bus(processes, environment):
    bus = processes.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=environment)
    address = bus.stdout.readline().strip()
    if not address:
        raise RuntimeError("the D-Bus session bus did not start")
    return address


def start_desktop(processes, displays, runtime_dir):
    """Display, session bus and accessibility bus; returns the environment for programs on them.

    This process joins the same session, so pyatspi (imported after this call) sees those programs.
    """
    display = start_display(processes, displays)
    environment = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime_dir)
    environment["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(processes, environment)
    processes.start([BUS_LAUNCHER, "--launch-immediately"], env=environment,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=environment["DBUS_SESSION_BUS_ADDRESS"],
                      XDG_RUNTIME_DIR=runtime_dir)
    start_screen_reader(processes, environment, os.path.join(runtime_dir, "heard.jsonl"))
    return environment


# The log of the listener that start_desktop starts, read by heard().
_heard_log = None


def start_screen_reader(processes, environment, log):
    """A listener for every event of the accessibility bus, as a screen reader is; programs started after
    it see someone listening from their start."""
    global _heard_log
    listener = processes.start([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                             "screen_reader.py"), log],
                               env=environment, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    readable, _, _ = select.select([listener.stdout], [], [], 20)
    if not readable or listener.stdout.readline().strip() != "listening":
        raise RuntimeError("the listener did not register on the accessibility bus")
    _heard_log = log


def heard(event_type=None):
    """The events the listener has heard so far, as dicts (type, detail1, role, name, description, states),
    those of `event_type` (a prefix, "focus:") alone when given."""
    try:
        with open(_heard_log) as file:
            lines = file.readlines()
    except (OSError, TypeError):
        return []
    events = []
    for line in lines:
        try:
            event = json.loads(line)
        except ValueError:  # a line being written
            continue
        if event_type is None or event["type"].startswith(event_type):
            events.append(event)
    return events


def focus_events():
    """The (role, name) of each object that the listener heard take the keyboard focus, in order."""
    return [(event.get("role"), event.get("name")) for event in heard("object:state-changed:focused")
            if event["detail1"] == 1]


def run_in_fake_home(prefix, displays, write_home, drive):
    """Starts a private desktop on one of `displays`, makes a fake home (`write_home(home)` fills it and
    answers its config folder) and calls `drive(pyatspi, processes, environment, program_environment, home)`;
    every process started is stopped again and the folders removed, also when a check fails."""
    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix=f"{prefix}-run-")
    home = tempfile.TemporaryDirectory(prefix=f"{prefix}-home-")
    try:
        environment = start_desktop(processes, displays, runtime.name)
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "REELWARDEN_LOG", "WAYLAND_DISPLAY"):
            environment.pop(name, None)
        environment.update(HOME=home.name, XDG_DATA_HOME=os.path.join(home.name, ".local", "share"))
        config = write_home(home.name)
        pyatspi = import_pyatspi()
        program_environment = dict(environment, REELWARDEN_CONFIG_DIR=config, QT_QPA_PLATFORM="xcb",
                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        return drive(pyatspi, processes, environment, program_environment, home.name)
    finally:
        processes.stop_all()
        runtime.cleanup()
        home.cleanup()


def in_own_mount_namespace(command, mounts=()):
    """`command` run in a mount namespace of its own, which mounts elsewhere do not reach, and where no drive
    of the machine is seen: only the (image, folder) pairs of `mounts`, mounted there before it starts,
    and what the run mounts there later (drives_of_its_own.py)."""
    helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "drives_of_its_own.py")
    mounting = [argument for image, folder in mounts for argument in ("--mount", image, folder)]
    return ["unshare", "--mount", "--propagation", "private", sys.executable, helper, *mounting, "--", *command]


def start_program(processes, program_environment, command, **options):
    """The program run as `command` (its path and arguments, or a command that runs it) on the private
    desktop of run_in_fake_home, with `program_environment`; its output is dropped.

    Where this run may make one (as root), the program gets a mount namespace of its own: a card that
    another test on the machine mounts meanwhile would otherwise bring up its Ingest window, which takes
    the keyboard from the window the run is driving."""
    if command[0] != "unshare" and os.geteuid() == 0 and shutil.which("unshare"):
        command = in_own_mount_namespace(command)
    return processes.start(command, env=program_environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           **options)


def program_process(running):
    """The pid of the program's own process among those `running` (of start_program) started, as the helpers of a
    mount namespace run it as a child of theirs; None while it is not there."""
    found = subprocess.run(["pgrep", "-n", "-x", "-g", str(running.pid), "reelwarden"], capture_output=True,
                           text=True).stdout.split()
    return int(found[0]) if found else None


def program_options(*switches):
    """`<reelwarden program> [--scheme light|dark] [--shots FOLDER]`, as the runs of the program take them, and
    each of `switches` ("--problems-first") as a flag of the run's own."""
    arguments = argparse.ArgumentParser()
    arguments.add_argument("program")
    arguments.add_argument("--scheme", choices=("light", "dark"), default="light")
    arguments.add_argument("--shots")
    for switch in switches:
        arguments.add_argument(switch, action="store_true")
    return arguments.parse_args()


def visible_windows(environment, pid):
    """The program's mapped X windows."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "."], env=environment,
                          capture_output=True, text=True).stdout.split()


def close_windows(environment, pid):
    """Asks each of the program's windows to close as a window manager does (needs python3-xlib)."""
    closer = os.path.join(os.path.dirname(os.path.abspath(__file__)), "close_window.py")
    for window in visible_windows(environment, pid):
        subprocess.run([sys.executable, closer, window], env=environment, capture_output=True)


def quit_program(environment, running, seconds=20):
    """Closes the program's windows; true when it then ended by itself with exit code 0."""
    close_windows(environment, running.pid)
    try:
        running.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return False
    return running.returncode == 0


def type_text(environment, text):
    """Typed as a person types it: Qt 6.4's text fields offer no editable text over AT-SPI. "--" lets a text
    begin with a minus sign ("-9")."""
    subprocess.run(["xdotool", "type", "--delay", "30", "--", text], env=environment, check=True)


def click(environment, point):
    """A press and release of the first mouse button at a point of the screen, as a person makes it."""
    subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"], env=environment, check=True)


def press_keys(environment, *keys):
    """Key presses sent to the window that has the keyboard, as xdotool names them ("Return", "ctrl+3")."""
    subprocess.run(["xdotool", "key", *keys], env=environment, check=True)


def photograph(environment, path):
    """The whole screen as a picture file, to be looked at."""
    subprocess.run(["import", "-window", "root", path], env=environment, check=True)


def import_pyatspi():
    try:
        import pyatspi
    except ImportError:
        skip("python3-pyatspi is not installed")
    return pyatspi


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, condition, message):
        print(("ok    " if condition else "FAIL  ") + message)
        if not condition:
            self.failures.append(message)

    def exit_code(self):
        if self.failures:
            print(f"{len(self.failures)} check(s) failed")
            return 1
        return 0


class AccessibleApplication:
    """One program's tree on the accessibility bus, looked up afresh at each question."""

    def __init__(self, pyatspi, name, seconds=20.0):
        self.pyatspi = pyatspi
        desktop = pyatspi.Registry.getDesktop(0)

        def find():
            for index in range(desktop.childCount):
                application = desktop.getChildAtIndex(index)
                if application is not None and application.name == name:
                    return application
            return None

        self.root = wait_for(find, f"{name} on the accessibility bus", seconds)

    def nodes(self):
        """Every node of the tree; one that goes away during the walk (a cell, a popup) is left out."""
        found = []

        def walk(node):
            try:
                children = [node.getChildAtIndex(index) for index in range(node.childCount)]
            except Exception:
                return
            found.append(node)
            for child in children:
                if child is not None:
                    walk(child)

        walk(self.root)
        return found

    def all_of(self, role, name=None):
        def matches(node):
            try:
                return node.getRoleName() == role and (name is None or node.name == name)
            except Exception:  # gone meanwhile
                return False

        return [n for n in self.nodes() if matches(n)]

    def has_state(self, node, which):
        return node.getState().contains(which)

    def active(self, title):
        """Whether the window titled `title` shows and has the keyboard (keys sent go to it)."""
        try:
            return any(self.has_state(n, self.pyatspi.STATE_ACTIVE) for n in self.showing("frame", title))
        except Exception:  # went away meanwhile
            return False

    def focus_mark(self):
        """The object that has the keyboard focus, as (window title, role, name, x, y); None while
        nothing shown has it."""
        pyatspi = self.pyatspi

        def walk(node, window):
            # A node that goes away under the walk (a cell made again) is left out, as nodes() leaves it:
            # it must not hide the focus held elsewhere.
            try:
                state = node.getState()
                if not state.contains(pyatspi.STATE_SHOWING):
                    return None
                if node.getRoleName() == "frame":
                    window = node.name
                children = [node.getChildAtIndex(index) for index in range(node.childCount)]
            except Exception:
                return None
            for child in children:
                found = walk(child, window) if child is not None else None
                if found:
                    return found
            # A focus scope around the focused control says it is focused too: the deepest one counts.
            try:
                if state.contains(pyatspi.STATE_FOCUSED):
                    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    return window, node.getRoleName(), node.name, box.x, box.y
            except Exception:
                pass
            return None

        return walk(self.root, None)

    def focused(self):
        """The object that has the keyboard focus, as (role, name); None while nothing shown has it."""
        mark = self.focus_mark()
        return mark[1:3] if mark else None

    @staticmethod
    def value_of(node):
        """What a drop-down shows, its choice: read from its text, as screen readers read it; None without one."""
        try:
            return node.queryText().getText(0, -1)
        except Exception:  # no text, or went away meanwhile
            return None

    def choice(self, name):
        """The choice the shown drop-down named `name` shows; None while none shows."""
        shown = self.showing("combo box", name)
        return self.value_of(shown[0]) if shown else None

    def focused_choice(self):
        """The drop-down that has the keyboard focus with its choice, as (name, choice); None for any other."""
        pyatspi = self.pyatspi
        for node in self.showing("combo box"):
            try:
                if node.getState().contains(pyatspi.STATE_FOCUSED):
                    return node.name, self.value_of(node)
            except Exception:
                return None
        return None

    def focusable_in(self, window):
        """What the window titled `window` shows that says it takes the keyboard focus, as focus_mark
        gives it; None while the tree changes under the walk."""
        pyatspi = self.pyatspi
        found = []

        def walk(node, inside):
            state = node.getState()
            if not state.contains(pyatspi.STATE_SHOWING):
                return
            if node.getRoleName() == "frame":
                inside = node.name == window
            if inside and state.contains(pyatspi.STATE_FOCUSABLE):
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                found.append((window, node.getRoleName(), node.name, box.x, box.y))
            for index in range(node.childCount):
                child = node.getChildAtIndex(index)
                if child is not None:
                    walk(child, inside)

        try:
            walk(self.root, False)
        except Exception:
            return None
        return found

    def act(self, node, action):
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if action not in names:
            raise RuntimeError(f"{node.getRoleName()} {node.name!r} offers no {action} (only {names})")
        actions.doAction(names.index(action))

    def showing(self, role, name=None):
        """The objects of `role` (and `name`) on screen; one that goes away meanwhile is left out."""
        def on_screen(node):
            try:
                return self.has_state(node, self.pyatspi.STATE_SHOWING)
            except Exception:  # gone meanwhile
                return False

        return [n for n in self.all_of(role, name) if on_screen(n)]

    def labels_with(self, text):
        """The labels whose text holds `text`."""
        def holds(node):
            try:
                return text in (node.name or "")
            except Exception:  # gone meanwhile
                return False

        return [node for node in self.all_of("label") if holds(node)]

    def label_texts(self, text):
        """The texts of the labels whose text holds `text`."""
        found = []
        for node in self.labels_with(text):
            try:
                found.append(node.name)
            except Exception:  # gone meanwhile
                pass
        return found

    def label_showing(self, text):
        """The text of the first label on screen that holds `text`, or None."""
        for node in self.labels_with(text):
            try:
                if self.has_state(node, self.pyatspi.STATE_SHOWING):
                    return node.name
            except Exception:  # gone meanwhile
                pass
        return None

    def centre_on_screen(self, node):
        box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return box.x + box.width // 2, box.y + box.height // 2


def tab_until(program, environment, wanted, limit=150, key="Tab"):
    """Presses Tab (or `key`, "shift+Tab") until the focused (role, name) satisfies `wanted(role, name)`:
    whether it came, and the (role, name)s passed on the way; it gives up when the focus stays put or after
    `limit` presses."""
    passed = []
    for _ in range(limit):
        now = program.focused()
        if now and wanted(*now):
            return True, passed
        passed.append(now)
        before = program.focus_mark()
        press_keys(environment, key)
        if not came(lambda: program.focus_mark() not in (None, before), "the focus to move on", seconds=5):
            return False, passed
    return False, passed


def tab_round(program, environment, limit=120):
    """What Tab visits from the focus on, until it comes round again: focus_mark of each, in order."""
    visited = []
    previous = program.focus_mark()
    for _ in range(limit):
        press_keys(environment, "Tab")
        try:
            mark = wait_for(lambda: (now := program.focus_mark()) is not None and now != previous and now,
                            "the focus to move on", seconds=5)
        except RuntimeError:  # the focus stays: a single stop, or none
            break
        if mark in visited:
            break
        visited.append(mark)
        previous = mark
    return visited
