#!/usr/bin/python3
"""The transfer window's Files and Log lists of the real program, after an ingest of more files than fit.

Usage: lists_through_atspi.py <reelwarden program> [--scheme light|dark] [--shots FOLDER]

A fake home holds settings.json with a folder source, two destination folders and CSV transfer logs (so the
copies keep the card's bytes in their names: an ASC MHL history would have them take their text). The source holds 150
photos (IMG_0001.JPG ...), two photos whose names are Latin-1 bytes (caf\\xE9.JPG, caf\\xE8.JPG) and one
whose name spells that escape (caf\\\\xE9.JPG), and 40 files that are no media, three of them named alike
in the same way. The program starts with --ingest on a virtual display; "Start ingest" is pressed over the
accessibility bus. Once the run ended, the Files list must show one scroll bar, down its side (two
destinations fit the window's width), start at the top and be a Tab stop, landing on a row of it, that
End scrolls, and the three photos must read apart as their escaped names, none as U+FFFD; so must the
Log list, where the three odd files that stay on the source are named apart. End moves no list that does not hold the keyboard. Every process it
starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility is missing.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_session import (AccessibleApplication, Checks, photograph, press_keys,  # noqa: E402
                             program_options, require_desktop_facilities, require_programs, run_in_fake_home,
                             start_program, tab_until, wait_for, write_config)

DISPLAYS = range(270, 280)
PHOTOS = 150
# The names as the program must show them (the escaped form), by the bytes of the file.
ODD_NAMES = {b"caf\xe9": "caf\\xE9", b"caf\xe8": "caf\\xE8", b"caf\\xE9": "caf\\\\xE9"}


def write_home(home, scheme):
    """The source, both destinations and settings.json; the config folder."""
    shoot = os.path.join(home, "Shoot")
    os.makedirs(shoot)
    first = os.path.join(shoot, "IMG_0001.JPG")
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=gray:s=64x48",
                    "-frames:v", "1", first], check=True)
    for number in range(2, PHOTOS + 1):
        shutil.copyfile(first, os.path.join(shoot, f"IMG_{number:04}.JPG"))
    for stem in ODD_NAMES:
        shutil.copyfile(first, os.path.join(os.fsencode(shoot), stem + b".JPG"))
        with open(os.path.join(os.fsencode(shoot), stem + b".txt"), "w") as file:
            file.write("notes\n")
    for number in range(1, 38):
        with open(os.path.join(shoot, f"notes_{number:02}.txt"), "w") as file:
            file.write("notes\n")
    primary, backup = os.path.join(home, "Shuttle A"), os.path.join(home, "Shuttle B")
    os.makedirs(primary)
    os.makedirs(backup)
    return write_config(home, {"preferences": {"appearance": scheme.capitalize()},
                               "ingest": {"source_mode": "Folders", "last_folder_source": shoot,
                                          "dest_primary": primary, "dest_backup": backup},
                               "transfers": {"log_format": "Csv"}})


def main():
    options = program_options()
    require_desktop_facilities()
    require_programs("xdotool", "ffmpeg")
    return run_in_fake_home("reelwarden-transfer-lists", DISPLAYS, lambda home: write_home(home, options.scheme),
                            lambda *session: drive(*session, options))


def comes(condition, what, seconds=20.0):
    try:
        return wait_for(condition, what, seconds)
    except RuntimeError:
        return None


def children(node):
    try:
        return [node.getChildAtIndex(index) for index in range(node.childCount)]
    except Exception:  # gone meanwhile
        return []


def scroll_bars(program, list_node):
    """The showing scroll bars the list holds."""
    return [child for child in children(list_node)
            if child is not None and child.getRoleName() == "scroll bar"
            and program.has_state(child, program.pyatspi.STATE_SHOWING)]


def shown_texts(program, list_node):
    """The texts the list's rows show on screen."""
    found = []

    def walk(node):
        for child in children(node):
            if child is None:
                continue
            try:
                if child.getRoleName() == "label" and program.has_state(child, program.pyatspi.STATE_SHOWING):
                    found.append(child.name)
            except Exception:  # gone meanwhile
                continue
            walk(child)

    walk(list_node)
    return found


def holds_focus(program, list_node):
    """Whether one of the list's rows has the keyboard focus."""
    return any(child is not None and program.has_state(child, program.pyatspi.STATE_FOCUSED)
               for child in children(list_node))


def the_list(program, name):
    """The list `name` (the Files list a table of its rows)."""
    shown = program.showing("table", name) or program.showing("list", name)
    return shown[0] if shown else None


def check_list(checks, program, environment, name, names, shots, shot_name):
    """The list `name`: one scroll bar shows, down its side; Tab reaches it; End moves it; between its top
    and its end it shows each of `names`. Answers what it showed at its top."""
    listed = comes(lambda: the_list(program, name), f"the {name} list")
    if not listed:
        checks.expect(False, f'the transfer window shows a list named "{name}"')
        return []
    bars = scroll_bars(program, listed)
    checks.expect(len(bars) == 1, f"the {name} list shows one scroll bar while its rows do not fit ({len(bars)})")
    if bars:
        box = bars[0].queryComponent().getExtents(program.pyatspi.DESKTOP_COORDS)
        checks.expect(box.height > box.width, f"the {name} list's scroll bar runs down its side ({box.width} x "
                                              f"{box.height})")
    top = shown_texts(program, listed)
    reached, passed = tab_until(program, environment, lambda role, shown: role == "list item" and holds_focus(program, listed))
    checks.expect(reached, f"Tab reaches the {name} list, on a row of it ({passed})")
    press_keys(environment, "End")
    end = comes(lambda: shown_texts(program, listed) if shown_texts(program, listed) != top else None,
                f"the {name} list scrolled")
    checks.expect(bool(end), f"End on the {name} list scrolls it")
    seen = set(top) | set(end or [])
    checks.expect(all(text in seen for text in names),
                  f"the {name} list names the odd files apart ({sorted(t for t in seen if 'caf' in t)})")
    checks.expect(not any("\ufffd" in text for text in seen), f"no name in the {name} list reads as U+FFFD")
    if shots:
        photograph(environment, os.path.join(shots, shot_name))
    return top


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    start_program(processes, program_environment, [options.program, "--ingest"], cwd=home)
    program = AccessibleApplication(pyatspi, "Reelwarden")

    def start_button():
        found = [n for n in program.showing("push button", "Start ingest")
                 if program.has_state(n, pyatspi.STATE_ENABLED)]
        return found[0] if found else None

    program.act(wait_for(start_button, "an enabled Start ingest", seconds=60), "Press")
    wait_for(lambda: program.showing("push button", "Close"), "the end of the run", seconds=120)

    files_tab = comes(lambda: program.showing("page tab", "Files"), 'the "Files" tab')
    if files_tab and not program.has_state(files_tab[0], pyatspi.STATE_SELECTED):
        program.act(files_tab[0], "Press")
    photos = [shown + ".JPG" for shown in ODD_NAMES.values()]
    top = check_list(checks, program, environment, "Files", photos, options.shots,
                     f"transfer-files-{options.scheme}.png")
    checks.expect("IMG_0001.JPG" in top, "the Files list starts at the top")

    log_tab = comes(lambda: program.showing("page tab", "Log"), 'the "Log" tab')
    if log_tab:
        program.act(log_tab[0], "Press")
    log = comes(lambda: the_list(program, "Log"), "the Log list")
    if log:
        before = shown_texts(program, log)
        press_keys(environment, "End")  # the keyboard is on no list: End moves none
        checks.expect(comes(lambda: shown_texts(program, log) == before, "the Log list where it was", 2),
                      "End moves no list that does not hold the keyboard")
    notes = [shown + ".txt" for shown in ODD_NAMES.values()]
    top = check_list(checks, program, environment, "Log", notes, options.shots, f"transfer-log-{options.scheme}.png")
    checks.expect("Stays on Shoot: no photo, video or audio." in top, "the Log names what stays on the source")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
