#!/usr/bin/python3
"""Drives the widget scene through the desktop accessibility bus (AT-SPI), as a screen reader would.

Usage: scene_through_atspi.py <widget_scene program>

Starts a virtual display, a private D-Bus session with its own accessibility bus, and the scene
(one colour scheme), then checks what assistive technology sees and does: actions and value writes
reach the hosts, disabled controls are not sensitive, and a secret field exposes no text. Every
process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is
missing.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktop_session import (AccessibleApplication, Checks, Processes, import_pyatspi,  # noqa: E402
                             require_desktop_facilities, start_desktop, wait_for)

DISPLAYS = range(130, 140)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    scene_program = sys.argv[1]
    require_desktop_facilities()
    processes = Processes()
    runtime = tempfile.TemporaryDirectory(prefix="reelwarden-atspi-")
    try:
        environment = start_desktop(processes, DISPLAYS, runtime.name)
        pyatspi = import_pyatspi()
        scene_environment = dict(environment, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        processes.start([scene_program, "light"], env=scene_environment, stdout=subprocess.DEVNULL)
        return drive(pyatspi)
    finally:
        processes.stop_all()
        runtime.cleanup()


def drive(pyatspi):
    scene = AccessibleApplication(pyatspi, "widget_scene")
    all_of, state, act = scene.all_of, scene.has_state, scene.act
    wait_for(lambda: all_of("radio button"), "the scene's controls")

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

    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
