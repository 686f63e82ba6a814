#!/usr/bin/python3
"""Where the keyboard lands in the real program: each window opens with it on its first control, and a
dialog that closes gives it back to the control that opened it, as heard on the accessibility bus.

Usage: keyboard_lands_through_atspi.py <reelwarden program>

The program runs on a virtual display without a window manager, with a listener on every class of the
bus's events, first with no folder open, then with a folder of three photos and deletes that are not
moved to the Trash. Each window below is brought up by keys alone (the Help menu by its accessible
Press); right after it shows, the control that has the keyboard, and the last object the listener heard
take the focus, must be its first control:
the main window at start with no folder (its first Tab stop) and with a folder (the contact sheet);
Preferences (the "General" tab); the cloud account editor (its address field), left by Escape and again
by its "Cancel", after which "Add…" that opened it has the keyboard back; the metadata template dialog
(its first field), closed by "Cancel" and again by Escape, after which "Edit template…" has it back; the save dialog of
Preferences › General › Export…, left by Escape, after which "Export…" has it back; the About window; the
Licences window, left by Escape, after which the About window's "Licences…" has it back; the transfer
window brought up by "Start ingest" (its "Files" tab); the confirmation of a delete ("Cancel"), after
which the contact sheet has it back; the message "Nothing to export" (its "OK", which reads the message
and is all of it that says it takes the keyboard), after which the contact sheet has it back. Every process it starts is stopped again, also when a check fails.
Exits 77 (skipped) when a facility is missing.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "browser"))
from browser_program import PHOTOS, make_photos, require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, focus_events, press_keys,  # noqa: E402
                             program_options, quit_program, run_in_fake_home, start_program, tab_until, wait_for,
                             write_config)

DISPLAYS = range(640, 650)
MAIN = "Reelwarden"


def write_home(home):
    shoot = os.path.join(home, "shoot")
    make_photos(shoot)
    for name in ("Shuttle A", "Shuttle B"):
        os.makedirs(os.path.join(home, name))
    return write_config(home, {"preferences": {"appearance": "Light", "delete_to_bin": False},
                               "ingest": {"source_mode": "Folders", "last_folder_source": shoot,
                                          "dest_primary": os.path.join(home, "Shuttle A"),
                                          "dest_backup": os.path.join(home, "Shuttle B")}})


def main():
    options = program_options()
    require_program_facilities()
    return run_in_fake_home("reelwarden-lands", DISPLAYS, write_home, lambda *session: drive(*session, options))


class Landing:
    """Checks of where the keyboard is, on the screen's tree and as the listener heard it."""

    def __init__(self, program, environment, checks):
        self.program, self.environment, self.checks = program, environment, checks
        self.since = 0

    def mark(self):
        """From here on, the focus events that count are those heard after this call."""
        self.since = len(focus_events())

    def heard_last(self):
        heard = focus_events()[self.since:]
        return heard[-1] if heard else None

    def expect(self, window, role, name, what):
        """The keyboard on `role` `name` in the window titled `window`, and that heard last on the bus."""
        wanted = (window, role, name)
        shown = lambda: (m := self.program.focus_mark()) and m[:3]  # noqa: E731
        settled = came(lambda: shown() == wanted and self.heard_last() == (role, name), f"the keyboard on {name}",
                       seconds=10)
        self.checks.expect(settled, f"{what}: the keyboard on {role} {name!r} in {window!r}, and heard there "
                                    f"(it is on {shown()}, heard last {self.heard_last()})")
        self.mark()
        return settled

    def tab_to(self, role, name):
        reached, passed = tab_until(self.program, self.environment, lambda r, n: (r, n) == (role, name))
        if not reached:
            raise RuntimeError(f"Tab never reaches {role} {name!r} (passed {passed})")

    def press(self, *keys):
        self.mark()
        press_keys(self.environment, *keys)


def press_help_entry(program, entry):
    program.act(wait_for(lambda: program.showing("menu item", "Help"), "the Help menu")[0], "Press")
    program.act(wait_for(lambda: program.showing("menu item", entry), f"its {entry!r} entry")[0], "Press")


def without_a_folder(pyatspi, processes, environment, program_environment, home, options, checks):
    land = Landing(None, environment, checks)
    land.mark()
    # Run in the fake home: a dialog with no folder of its own lists the folder the program runs in.
    running = start_program(processes, program_environment, [options.program], cwd=home)
    program = land.program = AccessibleApplication(pyatspi, MAIN)
    wait_for(lambda: program.active(MAIN), "the main window with the keyboard")
    land.expect(MAIN, "combo box", "Sort favorites", "the main window at start with no folder open")

    land.press("ctrl+comma")
    land.expect("General", "page tab", "General", "Preferences on opening")
    land.tab_to("page tab", "Cloud")
    press_keys(environment, "space")
    wait_for(lambda: program.showing("push button", "Add…"), 'the Cloud page\'s "Add…"')
    land.tab_to("push button", "Add…")
    for leave in ("Escape", "Cancel"):
        land.press("space")
        land.expect("Cloud", "text", "Address", "the cloud account editor on opening")
        if leave == "Cancel":
            land.tab_to("push button", "Cancel")
            land.press("space")
        else:
            land.press("Escape")
        wait_for(lambda: not program.showing("text", "Bucket"), "the account editor closed")
        land.expect("Cloud", "push button", "Add…", f"Preferences after the account editor's {leave}")

    land.tab_to("page tab", "Metadata")
    press_keys(environment, "space")
    wait_for(lambda: program.showing("push button", "Edit template…"), "the Metadata page")
    land.tab_to("push button", "Edit template…")
    land.press("space")
    wait_for(lambda: program.active("Metadata template"), "the metadata template dialog with the keyboard")
    land.expect("Metadata template", *first_control(program, "Metadata template"),
                "the metadata template dialog on opening")
    land.tab_to("push button", "Cancel")
    land.press("space")
    wait_for(lambda: program.active("Metadata"), "Preferences with the keyboard again")
    land.expect("Metadata", "push button", "Edit template…", "Preferences after the metadata template's Cancel")
    land.press("space")
    wait_for(lambda: program.active("Metadata template"), "the metadata template dialog again")
    land.expect("Metadata template", *first_control(program, "Metadata template"),
                "the metadata template dialog opened again")
    land.press("Escape")
    checks.expect(came(lambda: program.active("Metadata"), "Preferences with the keyboard again", 10),
                  "Escape closes the metadata template dialog")
    land.expect("Metadata", "push button", "Edit template…", "Preferences after the metadata template's Escape")

    land.tab_to("page tab", "General")
    press_keys(environment, "space")
    wait_for(lambda: program.showing("push button", "Export…"), "the General page")
    land.tab_to("push button", "Export…")
    land.press("space")
    wait_for(lambda: program.showing("push button", "Save"), "the save dialog")
    dialog = wait_for(lambda: program.showing("dialog"), "the save dialog's part")[0]
    # The dialog is the toolkit's, which chooses its own control to start on, and lists its folder (the fake
    # home) in the background: the keyboard can go to the list's first entry only once the entries show, so
    # where it lands is read then, not while a loaded machine still lists them.
    wait_for(lambda: all(program.showing("list item", name) for name in ("Shuttle A", "Shuttle B", "shoot")),
             "the save dialog's listing of the home", seconds=60)
    inside = lambda: program.focused() in [control[2:] for control in controls_of(program, dialog)]  # noqa: E731
    checks.expect(came(inside, "the keyboard in the save dialog"), f"the save dialog on opening has the keyboard "
                                                                   f"({program.focused()})")
    land.expect("General", *program.focused() or (None, None), "the save dialog on opening")
    land.press("Escape")
    wait_for(lambda: program.active("General"), "Preferences with the keyboard again")
    land.expect("General", "push button", "Export…", "Preferences after the save dialog's Escape")
    land.press("Escape")
    wait_for(lambda: program.active(MAIN), "the main window again")

    about = "About Reelwarden"
    land.mark()
    press_help_entry(program, about)
    wait_for(lambda: program.active(about), "the About window with the keyboard")
    land.expect(about, *first_control(program, about), "the About window on opening")
    land.tab_to("push button", "Licences…")
    land.press("space")
    wait_for(lambda: program.active("Licences"), "the Licences window with the keyboard")
    land.expect("Licences", *first_control(program, "Licences"), "the Licences window on opening")
    land.press("Escape")
    wait_for(lambda: program.active(about), "the About window again")
    land.expect(about, "push button", "Licences…", "the About window after the Licences window's Escape")
    land.press("Escape")
    wait_for(lambda: program.active(MAIN), "the main window again")

    land.press("ctrl+i")
    wait_for(lambda: program.showing("push button", "Start ingest"), "the Ingest window")
    land.tab_to("push button", "Start ingest")
    land.press("Return")
    wait_for(lambda: program.showing("push button", "Close"), "the transfer window", seconds=30)
    land.expect("Ingest", "page tab", "Files", "the transfer window on opening")
    copies = [os.path.join(home, name) for name in ("Shuttle A", "Shuttle B")]
    wait_for(lambda: all(any(PHOTOS[0] in files for _, _, files in os.walk(root)) for root in copies),
             "the photos copied", seconds=60)
    land.tab_to("push button", "Close")
    land.press("space")
    wait_for(lambda: program.active(MAIN), "the main window again")
    # The ingest opened the copies as a contact sheet, which has the keyboard.
    land.expect(MAIN, "table", "Contact sheet", "the main window after the transfer window's Close")
    checks.expect(quit_program(environment, running), "the program ends cleanly")


def first_control(program, window):
    """The first control in reading order of the window titled `window`, as (role, name)."""
    found = controls_of(program, wait_for(lambda: program.showing("frame", window), f"the window {window!r}")[0])
    return min(found)[2:] if found else (None, None)


def controls_of(program, root):
    """What `root` shows that takes the keyboard, as (y, x, role, name) on the screen."""
    pyatspi = program.pyatspi
    found = []

    def walk(node):
        state = node.getState()
        if not state.contains(pyatspi.STATE_SHOWING):
            return
        if state.contains(pyatspi.STATE_FOCUSABLE) and node.getRoleName() != "frame":
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            found.append((box.y, box.x, node.getRoleName(), node.name))
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                walk(child)

    walk(root)
    return found


def with_a_folder(pyatspi, processes, environment, program_environment, home, options, checks):
    land = Landing(None, environment, checks)
    land.mark()
    running = start_program(processes, program_environment, [options.program, "--open", os.path.join(home, "shoot")])
    program = land.program = AccessibleApplication(pyatspi, MAIN)
    wait_for(lambda: program.labels_with("Selected: 0 of 3"), "the folder's three photos")
    grid = wait_for(lambda: program.focused(), "a control with the keyboard")
    land.expect(MAIN, *grid, "the main window at start with a folder open")
    press_keys(environment, "ctrl+a")
    wait_for(lambda: program.labels_with("Selected: 3 of 3"), "all three selected")
    land.press("ctrl+Delete")
    wait_for(lambda: program.active("Delete"), "the delete confirmation with the keyboard")
    land.expect("Delete", "push button", "Cancel", "the delete confirmation on opening")
    land.press("Escape")
    wait_for(lambda: program.active(MAIN), "the main window again")
    land.expect(MAIN, *grid, "the main window after the delete confirmation's Escape")
    checks.expect(len(os.listdir(os.path.join(home, "shoot"))) == 3, "Escape deletes nothing")

    # A message: the keyboard on its OK, which reads the message; no hidden Cancel takes the keyboard.
    program.act(wait_for(lambda: program.showing("menu item", "Audio-Video"), "the Audio-Video menu")[0], "Press")
    program.act(wait_for(lambda: program.showing("menu item", "Export Metadata for Resolve…"), "its entry")[0],
                "Press")
    wait_for(lambda: program.active("Nothing to export"), "the message with the keyboard")
    if land.expect("Nothing to export", "push button", "OK", "the message on opening"):
        ok = program.showing("push button", "OK")
        checks.expect(bool(ok) and ok[0].description == "This folder has no video or audio files.",
                      f"OK reads the message ({ok[0].description if ok else None!r})")
    def focusable_under(node):
        found = []
        if node.getState().contains(program.pyatspi.STATE_FOCUSABLE) and node.getRoleName() != "frame":
            found.append((node.getRoleName(), node.name))
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                found += focusable_under(child)
        return found
    window = program.showing("frame", "Nothing to export")
    takers = focusable_under(window[0]) if window else []
    checks.expect(takers == [("push button", "OK")],
                  f"OK alone of the message, shown or not, says it takes the keyboard ({takers})")
    land.press("Return")
    wait_for(lambda: program.active(MAIN), "the main window again")
    land.expect(MAIN, *grid, "the main window after the message's OK")
    checks.expect(quit_program(environment, running), "the program ends cleanly")


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    without_a_folder(pyatspi, processes, environment, program_environment, home, options, checks)
    with_a_folder(pyatspi, processes, environment, program_environment, home, options, checks)
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
