#!/usr/bin/python3
"""The menus, the folder dialog and modal dialogs of the real program, used over AT-SPI alone.

Usage: menus_and_dialogs_through_atspi.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

The program starts with its Ingest window, in a mount namespace of its own on a virtual display
without a window manager, with a folder source, the primary destination "Shuttle A" (a folder) and the
backup destination on a drive "BACKUP" (an ext4 image mounted for it alone) in its settings; nothing
is clicked and no key is sent. In the Ingest window "Choose folder…", "Choose source folder…" opens
the folder dialog, where Press on the breadcrumb "shoot" shows that folder, Press on its entry "other"
chooses it and Press on "Open" makes it the source; while the dialog is open a Press on the window
behind it opens nothing. The cards' menu entries run on Press: "Check health…" shows the primary
drive's health, "Eject 'BACKUP'" ejects the backup drive, "Remove from destinations" empties the
primary card. The main window's menu titles must be menu items whose Press opens their menu, and an
entry's Press must run it: File, "Open Folder…" opens the folder dialog, whose "Cancel" closes it;
Help, "About Reelwarden" brings up the About window; Tools, "Options…" Preferences, where six Presses
of "Import…" open one dialog only, and that dialog's Cancel closes it. With --shots the folder dialog is
photographed. Every process it starts is stopped again, also when a check fails. Exits 77 (skipped)
when a facility is missing.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, came, photograph, program_options,  # noqa: E402
                             require_desktop_facilities, require_programs, run_in_fake_home, start_program,
                             wait_for, write_config)
from private_volumes import in_own_mount_namespace, make_image, require_volume_facilities  # noqa: E402

DISPLAYS = range(390, 400)


def write_home(home, dark):
    """The folders "shoot/later" and "shoot/other", "Shuttle A", the drive image BACKUP; the config folder."""
    for folder in ("later", "other"):
        os.makedirs(os.path.join(home, "shoot", folder))
    os.makedirs(os.path.join(home, "Shuttle A"))
    os.makedirs(os.path.join(home, "backup"))
    make_image(os.path.join(home, "backup.img"), "BACKUP", os.path.join(home, "backup"), megabytes=128)
    return write_config(home, {"preferences": {"appearance": "Dark" if dark else "Light"},
                               "ingest": {"source_mode": "Folders",
                                          "last_folder_source": os.path.join(home, "shoot", "later"),
                                          "dest_primary": os.path.join(home, "Shuttle A"),
                                          "dest_backup": backup_root(home)}})


def backup_root(home):
    return os.path.join(home, "media", "BACKUP")


def main():
    options = program_options()
    require_desktop_facilities()
    require_volume_facilities()
    require_programs("import", "mountpoint")
    dark = options.scheme == "dark"
    return run_in_fake_home("reelwarden-menus", DISPLAYS, lambda home: write_home(home, dark),
                            lambda *session: drive(*session, options))


def start_with_the_drive(processes, program_environment, home, program):
    """The program with its Ingest window, in a mount namespace of its own, where the drive is mounted
    before it starts."""
    root = backup_root(home)
    os.makedirs(root)
    mount_then_run = 'mount -o loop "$1" "$2" && exec "$3" --ingest'
    return start_program(processes, program_environment,
                         in_own_mount_namespace(["sh", "-c", mount_then_run, "sh", os.path.join(home, "backup.img"),
                                                 root, program]))


def mounted_for(running, root):
    return subprocess.run(["nsenter", "--target", str(running.pid), "--mount", "mountpoint", "-q", root]).returncode == 0


def press(program, role, name, what):
    """Press on the object `role` `name` once it shows; whether it showed and offered Press."""
    if not came(lambda: program.showing(role, name), what, seconds=10):
        print(f"      no {role} {name!r} shows")
        return False
    try:
        program.act(program.showing(role, name)[-1], "Press")
    except (RuntimeError, IndexError) as refused:
        print(f"      {refused}")
        return False
    return True


def chosen(program, opener, entry, shows, what):
    """Press on `opener`, then on the entry `entry` (both as (role, name)); whether `shows` then holds."""
    return press(program, *opener, opener[1]) and press(program, *entry, f'the entry "{entry[1]}"') and came(shows, what)


def under(program, node, name, role=None):
    """The first object under `node` that shows and is named `name` (of `role`), or, for a role of
    "list item", holds a label so named; None while there is none (or the tree changes)."""
    found = []

    def walk(at):
        if at is None or found or not program.has_state(at, program.pyatspi.STATE_SHOWING):
            return
        children = [at.getChildAtIndex(index) for index in range(at.childCount)]
        if role is None and at.name == name:
            found.append(at)
        elif role == "list item" and at.getRoleName() == role and any(c is not None and c.name == name for c in children):
            found.append(at)
        for child in children:
            walk(child)

    try:
        walk(node)
    except Exception:  # the tree changed under the walk
        return None
    return found[0] if found else None


def press_under(program, node, name, role=None):
    """Press on the object `name` under `node` (as `under` finds it) once it shows; whether it did."""
    if not came(lambda: under(program, node, name, role), f"{name!r} in the dialog", seconds=10):
        print(f"      no {name!r} shows in the dialog")
        return False
    try:
        program.act(under(program, node, name, role), "Press")
    except RuntimeError as refused:
        print(f"      {refused}")
        return False
    return True


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    running = start_with_the_drive(processes, program_environment, home, options.program)
    program = AccessibleApplication(pyatspi, "Reelwarden")
    title = entry = lambda name: ("menu item", name)  # noqa: E731

    wait_for(lambda: program.showing("push button", "Backup options"), "the Ingest window with its cards")

    # The folder dialog, modal in the Ingest window.
    folder_dialog = ("dialog", "Folder to ingest")
    checks.expect(chosen(program, ("push button", "Choose folder…"), ("menu item", "Choose source folder…"),
                         lambda: program.showing(*folder_dialog), "the folder dialog"),
                  '"Choose folder…", "Choose source folder…" opens the folder dialog')
    dialogs = program.showing(*folder_dialog)
    if dialogs:
        dialog = dialogs[0]
        if options.shots:
            time.sleep(0.3)
            photograph(environment, os.path.join(options.shots, f"folder-dialog-{options.scheme}.png"))
        behind = program.showing("push button", "Backup options")
        behind_answered = bool(behind) and press(program, "push button", "Backup options", "the card behind")
        checks.expect(not came(lambda: program.showing("menu item", "Check health…"), "a menu behind", seconds=2),
                      f"a Press behind the open folder dialog opens nothing (Press offered: {behind_answered})")
        checks.expect(press_under(program, dialog, "shoot") and
                      came(lambda: under(program, dialog, "other", "list item"), "the dialog in shoot"),
                      'Press on the folder dialog\'s breadcrumb "shoot" shows that folder')
        checks.expect(press_under(program, dialog, "other", "list item") and press_under(program, dialog, "Open") and
                      came(lambda: not program.showing(*folder_dialog), "the dialog closed"),
                      'Press on the entry "other" and on "Open" closes the folder dialog')
        checks.expect(came(lambda: program.showing("label", "other"), "other as the source"),
                      'the folder chosen by Press in the dialog, "other", is the source')

    # The cards' menus.
    checks.expect(chosen(program, ("push button", "Destination options"), entry("Check health…"),
                         lambda: program.showing("label", "Health of 'Shuttle A'"), "the health popup"),
                  'Press on the primary card\'s "Check health…" shows the health of its drive')
    press(program, "push button", "Done", "the health popup's Done")
    came(lambda: not program.showing("label", "Health of 'Shuttle A'"), "the health popup closed")
    checks.expect(chosen(program, ("push button", "Backup options"), entry("Eject 'BACKUP'"),
                         lambda: program.showing("label", "BACKUP was ejected."), "the note of the eject")
                  and came(lambda: not mounted_for(running, backup_root(home)), "the drive unmounted"),
                  'Press on the backup card\'s "Eject \'BACKUP\'" ejects the drive')
    checks.expect(chosen(program, ("push button", "Destination options"), entry("Remove from destinations"),
                         lambda: not program.showing("label", "Shuttle A"), "the primary card emptied"),
                  'Press on the primary card\'s "Remove from destinations" empties the card')

    # The main window's menus, and a modal dialog over Preferences.
    open_dialog = ("dialog", "Open folder")
    checks.expect(chosen(program, title("File"), entry("Open Folder…"), lambda: program.showing(*open_dialog),
                         'the dialog "Open folder"'),
                  'Press on the menu title File and on its entry "Open Folder…" opens the folder dialog')
    shown = program.showing(*open_dialog)
    checks.expect(bool(shown) and press_under(program, shown[0], "Cancel") and
                  came(lambda: not program.showing(*open_dialog), "the dialog closed"),
                  'Press on the folder dialog\'s "Cancel" closes it')
    checks.expect(chosen(program, title("Help"), entry("About Reelwarden"), lambda: program.showing("frame", "About Reelwarden"),
                         "the About window"),
                  'Press on Help and on "About Reelwarden" brings up the About window')
    checks.expect(chosen(program, title("Tools"), entry("Options…"), lambda: program.showing("frame", "General"),
                         "Preferences"),
                  'Press on Tools and on "Options…" brings up Preferences')
    if came(lambda: program.showing("push button", "Import…"), '"Import…"'):
        importer = program.showing("push button", "Import…")[0]
        import_dialog = ("dialog", "Import settings")
        for _ in range(6):
            program.act(importer, "Press")
            came(lambda: program.showing(*import_dialog), "the import dialog", seconds=5)
        came(lambda: len(program.showing(*import_dialog)) > 1, "a second dialog", seconds=2)
        shown = program.showing(*import_dialog)
        checks.expect(len(shown) == 1, f'six Presses of "Import…" open one dialog ({len(shown)})')
        checks.expect(bool(shown) and press_under(program, shown[0], "Cancel") and
                      came(lambda: not program.showing(*import_dialog), "no dialog left", seconds=5),
                      "the dialog's Cancel closes it and leaves no other")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
