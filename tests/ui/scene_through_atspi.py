#!/usr/bin/python3
"""Drives the widget scene through the desktop accessibility bus (AT-SPI), as a screen reader would.

Usage: scene_through_atspi.py <widget_scene program>

Starts a virtual display, a private D-Bus session with its own accessibility bus, and the scene
(one colour scheme), then checks what assistive technology sees and does: actions and value writes
reach the hosts, disabled controls are not sensitive, and a secret field exposes no text. Every
process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is
missing.
"""
import fcntl
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
DISPLAYS = range(130, 140)
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


class Processes:
    """Starts each process in a group of its own and stops every group (and lets go of its locks) on exit."""

    def __init__(self):
        self.started = []
        self.held = []

    def keep(self, file):
        """Holds `file` (a lock) open until stop_all."""
        self.held.append(file)

    def start(self, command, **options):
        process = subprocess.Popen(command, start_new_session=True, **options)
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


def start_display(processes):
    """The first display of DISPLAYS that a new Xvfb can take; Xvfb names it on a pipe once it is ready.

    Runs of this test at the same time take a display each: a run holds a lock of its own on the number
    it tries, since two X servers starting on one number can take each other's socket away.
    """
    for number in DISPLAYS:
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
        # refusing the scene's connection meanwhile.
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
    raise RuntimeError(f"no free display among :{DISPLAYS.start} to :{DISPLAYS.stop - 1}")


def start_session_bus(processes, environment):
    bus = processes.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=environment)
    address = bus.stdout.readline().strip()
    if not address:
        raise RuntimeError("the D-Bus session bus did not start")
    return address


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, condition, message):
        print(("ok    " if condition else "FAIL  ") + message)
        if not condition:
            self.failures.append(message)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    scene_program = sys.argv[1]
    for program in ("Xvfb", "dbus-daemon"):
        if not shutil.which(program):
            skip(f"{program} is not installed (Debian: xvfb, dbus)")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        skip("the accessibility bus is not installed (Debian: at-spi2-core)")
    try:
        import gi  # noqa: F401  (pyatspi needs it; imported here to tell a missing module apart)
    except ImportError:
        skip("python3-gi is not installed")

    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix="reelwarden-atspi-")
    try:
        display = start_display(processes)
        environment = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime.name)
        environment["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(processes, environment)
        processes.start([BUS_LAUNCHER, "--launch-immediately"], env=environment,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # pyatspi finds the accessibility bus through the session bus of this process.
        os.environ.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=environment["DBUS_SESSION_BUS_ADDRESS"],
                          XDG_RUNTIME_DIR=runtime.name)
        try:
            import pyatspi
        except ImportError:
            skip("python3-pyatspi is not installed")
        scene_environment = dict(environment, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        processes.start([scene_program, "light"], env=scene_environment, stdout=subprocess.DEVNULL)
        return drive(pyatspi)
    finally:
        processes.stop_all()
        runtime.cleanup()


def drive(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)

    def scene_application():
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == "widget_scene":
                return application
        return None

    application = wait_for(scene_application, "the scene on the accessibility bus")

    def nodes():
        found = []

        def walk(node):
            found.append(node)
            for index in range(node.childCount):
                child = node.getChildAtIndex(index)
                if child is not None:
                    walk(child)

        walk(application)
        return found

    def all_of(role, name=None):
        return [n for n in nodes() if n.getRoleName() == role and (name is None or n.name == name)]

    wait_for(lambda: all_of("radio button"), "the scene's controls")

    def state(node, which):
        return node.getState().contains(which)

    def act(node, action):
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if action not in names:
            raise RuntimeError(f"{node.getRoleName()} {node.name!r} offers no {action} (only {names})")
        actions.doAction(names.index(action))

    def value(node):
        return node.queryValue().currentValue

    def settled(read, expected):
        """What `read` gives once the scene has answered (at most a few seconds for `expected`)."""
        deadline = time.monotonic() + 3
        result = read()
        while result != expected and time.monotonic() < deadline:
            time.sleep(0.1)
            result = read()
        return result

    checks = Checks()

    # A radio group whose host keeps one choice.
    radios = [all_of("radio button", name)[0] for name in ("Transfer", "Source", "Both")]
    def checked():
        return [state(r, pyatspi.STATE_CHECKED) for r in radios]

    act(radios[1], "Toggle")
    seen = settled(checked, [False, True, False])
    checks.expect(seen == [False, True, False], f"Toggle on a radio button leaves only it checked: {seen}")
    act(radios[0], "Press")
    seen = settled(checked, [True, False, False])
    checks.expect(seen == [True, False, False], f"Press on another leaves only that one checked: {seen}")

    # Ratings: the first has a host, the one showing 0 has none.
    ratings = all_of("slider", "Rating")
    hosted_rating = ratings[0]
    lone_rating = [r for r in ratings if value(r) == 0][0]
    before = value(hosted_rating)
    act(hosted_rating, "Increase")
    seen = settled(lambda: value(hosted_rating), before + 1)
    checks.expect(seen == before + 1, f"Increase reaches the rating's host: {before} -> {seen}")
    act(lone_rating, "Increase")
    time.sleep(0.3)
    checks.expect(value(lone_rating) == 0, "Increase on a rating without a host changes nothing")
    hosted_rating.queryValue().currentValue = 2
    seen = settled(lambda: value(hosted_rating), 2)
    checks.expect(seen == 2, f"a rating written through the bus is stored by its host: {seen}")

    # Sliders: the scene's hosted one shows 200, the one without a host 130 (both 96..256).
    sliders = [s for s in all_of("slider") if s.name != "Rating"]
    hosted_slider = [s for s in sliders if value(s) == 200][0]
    lone_slider = [s for s in sliders if value(s) == 130][0]
    act(hosted_slider, "Increase")
    seen = settled(lambda: value(hosted_slider), 201)
    checks.expect(seen == 201, f"Increase reaches the slider's host: {seen}")
    act(lone_slider, "Increase")
    hosted_slider.queryValue().currentValue = 999
    seen = settled(lambda: value(hosted_slider), 256)
    checks.expect(seen == 256, f"a value past the range is stored at its end: {seen}")
    lone_slider.queryValue().currentValue = 999
    time.sleep(0.3)
    checks.expect(value(lone_slider) == 130, "Increase and a value written to a slider without a host change nothing")
    limits = hosted_slider.queryValue()
    checks.expect((limits.minimumValue, limits.maximumValue) == (96, 256), "the slider reports its range")

    # Disabled controls are neither enabled nor sensitive; their enabled twins are.
    def sensitive(node):
        return state(node, pyatspi.STATE_SENSITIVE) or state(node, pyatspi.STATE_ENABLED)

    disabled = [all_of("push button", "Button")[2], all_of("push button", "Disabled")[0],
                all_of("check box", "Disabled")[0], all_of("radio button", "Off")[0],
                all_of("combo box", "Disabled")[0]]
    disabled += [f for f in all_of("password text") if not sensitive(f)]
    checks.expect(len(disabled) == 6, f"the scene has the six disabled controls: {len(disabled)}")
    for node in disabled:
        checks.expect(not sensitive(node), f"disabled {node.getRoleName()} {node.name!r} is reported not sensitive")
    for node in (all_of("push button", "Button")[0], all_of("check box", "Eject")[0], radios[0]):
        checks.expect(sensitive(node), f"enabled {node.getRoleName()} {node.name!r} is reported sensitive")

    # The secret field: the password-text role and no text at all.
    secrets = [f for f in all_of("password text") if sensitive(f)]
    checks.expect(len(secrets) == 1, f"the scene has one enabled secret field: {len(secrets)}")
    for field in secrets:
        text = field.queryText()
        checks.expect(text.getText(0, -1) == "" and text.characterCount == 0,
                      f"the secret field's text reads empty: {text.getText(0, -1)!r}")
        checks.expect(field.name == "", f"the secret field has no name that holds it: {field.name!r}")

    if checks.failures:
        print(f"{len(checks.failures)} check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
