#!/usr/bin/python3
"""One working session with the real program by keys alone: no pointer, no accessibility action.

Usage: keyboard_only_path.py <reelwarden program> [--shots FOLDER]

The program starts with no folder open, in a mount namespace of its own on a virtual display without a
window manager, with two destination folders in its settings, while a screen reader's listener takes
every event of the accessibility bus. By keys only, each step read back from the accessibility bus or
from the files it writes, and each key sent once what it acts on has the keyboard:
- the folder dialog's entries say their dates as their descriptions, and it shows no label that a screen
  reader would read out with it (three words or more);
- Ctrl+O and the folder dialog open the folder "shoot" (three FFmpeg-made photos taken in the order
  c_blue, a_red, b_green by their EXIF dates, and a clip without a capture date);
- sorted by capture time, c_blue.jpg comes first once the metadata has come; the cursor's cell has the
  keyboard, a list item named by its file, and each move of the cursor is heard as a focus event; 3
  gives it three stars (its sidecar and its cell say so); the sort drop-down is put on "Filename"
  (a_red.jpg first) and back on "Capture time" (c_blue.jpg first);
- Ctrl+O and Escape close the folder dialog again: the program lives on, the cell has the keyboard;
- a_red.jpg, chosen by Right, goes to the Trash by Space on the toolbar's "Move to Trash", which its
  press disables: the contact sheet takes the keyboard, where Right and Escape still work;
- the rating filter is put on "3 ★★★": one item is left;
- Return on the contact sheet opens the loupe with the keyboard on its picture; on its Metadata tab
  "Dusk" is typed into "Description/caption" and saved, and Save, disabled by its press, hands the
  keyboard to the picture; Tab into the field again puts the cursor after "Dusk": the sidecar holds
  "Dusk!" once saved again;
- F10 and the menu bar's Audio-Video menu export the metadata CSV, the folder typed into the save
  dialog's location: the file holds the clip, and no temporary file is left;
- a camera card mounted brings up the Ingest window with the keyboard on a control; the "Choose
  source folder…" dialog opened from its tile and closed with Escape leaves it the keyboard; Return on
  "Start ingest" copies the card into both destinations; Tab in the transfer window then reaches each
  of its controls (the sweep of keyboard_reach_through_atspi, for the one window it cannot bring up);
- the windows are closed (the transfer window's "Close", then File › Quit) and the program ends with 0.
Every process it starts is stopped again, also when a check fails. Exits 77 (skipped) when a facility
is missing.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from browser_program import make_photos, require_program_facilities  # noqa: E402
from desktop_session import (AccessibleApplication, Checks, came, focus_events, photograph,  # noqa: E402
                             press_keys, program_options, require_programs, run_in_fake_home, start_program,
                             tab_until, type_text, write_config)
from tab_sweep import sweep  # noqa: E402
from private_volumes import in_own_mount_namespace, make_image, mount_for, require_volume_facilities  # noqa: E402

DISPLAYS = range(450, 460)
GRID = ("table", "Contact sheet")
# Taken in this order, which is not the order of their names; the clip has no capture date and comes last.
TAKEN = (("c_blue.jpg", "2026:11:20 08:00:00"), ("a_red.jpg", "2026:11:20 09:00:00"),
         ("b_green.jpg", "2026:11:20 10:00:00"))


def write_home(home):
    """The folder project/shoot, the card image, the two destinations; the config folder."""
    shoot = os.path.join(home, "project", "shoot")
    make_photos(shoot)
    for name, taken in TAKEN:
        subprocess.run(["exiftool", "-q", "-overwrite_original", f"-DateTimeOriginal={taken}",
                        os.path.join(shoot, name)], check=True)
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "testsrc=d=1:s=160x120:r=25",
                    "-pix_fmt", "yuv420p", os.path.join(shoot, "d_clip.mp4")], check=True)
    card = os.path.join(home, "card", "DCIM", "100TEST")
    os.makedirs(card)
    subprocess.run(["ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "color=c=gray:s=64x48",
                    "-frames:v", "1", os.path.join(card, "IMG_0001.JPG")], check=True)
    make_image(os.path.join(home, "card.img"), "CARD", os.path.join(home, "card"))
    for name in ("Shuttle A", "Shuttle B"):
        os.makedirs(os.path.join(home, name))
    return write_config(home, {"preferences": {"appearance": "Light", "on_mount": "Ingest", "delete_to_bin": True},
                               "ingest": {"dest_primary": os.path.join(home, "Shuttle A"),
                                          "dest_backup": os.path.join(home, "Shuttle B")}})


def main():
    options = program_options()
    require_program_facilities()
    require_volume_facilities()
    require_programs("exiftool")
    return run_in_fake_home("reelwarden-keys-only", DISPLAYS, write_home, lambda *session: drive(*session, options))


class Keyboard:
    """Keys sent to the window that has the keyboard, and what they are seen to do on the bus."""

    def __init__(self, environment, program):
        self.environment = environment
        self.program = program

    def keys(self, *keys):
        press_keys(self.environment, *keys)

    def on(self, role, name, seconds=10):
        return came(lambda: self.program.focused() == (role, name), f"the keyboard on {role} {name!r}", seconds)

    def on_grid(self, seconds=10):
        """Whether the contact sheet has the keyboard: the list, or the cell of its cursor."""
        return came(lambda: self.grid_has_it(*(self.program.focused() or (None, None))), "the keyboard on the grid",
                    seconds)

    @staticmethod
    def grid_has_it(role, name):
        return (role, name) == GRID or (role == "list item" and (name or "").endswith((".jpg", ".mp4")))

    def press_until_on(self, key, role, name, limit=8):
        """Presses `key` one at a time, each once the focus has moved, until (role, name) has the keyboard."""
        for _ in range(limit):
            if self.program.focused() == (role, name):
                return True
            before = self.program.focus_mark()
            self.keys(key)
            came(lambda: self.program.focus_mark() not in (None, before), "the focus to move on", seconds=3)
        return self.program.focused() == (role, name)

    def tab_to(self, role, name, limit=60):
        return tab_until(self.program, self.environment, lambda *now: now == (role, name), limit)[0]

    def tab_to_grid(self, limit=60):
        return tab_until(self.program, self.environment, self.grid_has_it, limit)[0]

    def cell(self, name):
        """The contact sheet's cell of `name` on the bus, or None."""
        cells = self.program.showing("list item", name)
        return cells[0] if cells else None

    def where(self):
        return f"the keyboard on {self.program.focused()}"

    def first_cell(self):
        """The name of the photo or clip whose name label is leftmost on the top row of the grid."""
        names = [n for n in self.program.showing("label") if (n.name or "").endswith((".jpg", ".mp4"))]
        try:
            boxes = [(self.program.centre_on_screen(n), n.name) for n in names]
        except Exception:  # a cell went away meanwhile
            return None
        return min(boxes, key=lambda b: (b[0][1] // 50, b[0][0]))[1] if boxes else None

    def first_cell_is(self, name, seconds=20):
        return came(lambda: self.first_cell() == name, f"{name} first", seconds)


def file_holds(path, text, encoding="utf-8"):
    try:
        with open(path, encoding=encoding, errors="replace") as file:
            return text in file.read()
    except OSError:
        return False


def xmp_value(sidecar, tag):
    """The value of `tag` in an XMP sidecar as ExifTool reads it; "" when it has none."""
    if not os.path.exists(sidecar):
        return ""
    return subprocess.run(["exiftool", "-s3", f"-{tag}", sidecar], capture_output=True, text=True).stdout.strip()


def under(program, root, role):
    """The objects of `role` shown under `root`."""
    found = []

    def walk(node):
        if node is None or not program.has_state(node, program.pyatspi.STATE_SHOWING):
            return
        if node.getRoleName() == role:
            found.append(node)
        for at in range(node.childCount):
            walk(node.getChildAtIndex(at))
    walk(root)
    return found


def drive(pyatspi, processes, environment, program_environment, home, options):
    checks = Checks()
    running = start_program(processes, program_environment, in_own_mount_namespace([options.program]))
    program = AccessibleApplication(pyatspi, "Reelwarden")
    came(lambda: program.active("Reelwarden"), "the main window with the keyboard")
    kb = Keyboard(environment, program)
    shoot = os.path.join(home, "project", "shoot")
    sidecar = os.path.join(shoot, "c_blue.xmp")

    # The folder, through the folder dialog: its path typed, then "Open" takes the folder shown.
    kb.keys("ctrl+o")
    if came(lambda: program.showing("dialog", "Open folder"), "the folder dialog"):
        # A screen reader reads out with a dialog each label of three words or more that names nothing else:
        # an entry's date is its description, not a label of its own.
        dialog = program.showing("dialog", "Open folder")[0]
        came(lambda: under(program, dialog, "list item"), "the dialog's entries", seconds=10)
        entries = under(program, dialog, "list item")
        worded = [node.name for node in under(program, dialog, "label") if len((node.name or "").split()) >= 3]
        dates = [node.description for node in entries or []]
        checks.expect(entries and all(dates) and not worded,
                      f"the folder dialog's entries say their dates as their descriptions ({dates}), and it shows "
                      f"no label of three words or more ({worded})")
        kb.keys("ctrl+l")
        came(lambda: (program.focused() or ("",))[0] == "text", "the dialog's path field")
        type_text(environment, shoot + "\n")
        if kb.tab_to("push button", "Open", limit=12):
            kb.keys("space")
    checks.expect(came(lambda: program.labels_with("Selected: 0 of 4"), "the folder's four items", seconds=30),
                  'Ctrl+O and the folder dialog open "shoot" by keys')
    checks.expect(kb.on(*GRID), f"its contact sheet has the keyboard ({kb.where()})")

    # Sorted by capture time once the metadata has come; the cursor's cell has the keyboard, and is heard
    # taking it at each move; three stars for the first item.
    checks.expect(program.choice("Sort by") == "Capture time" and kb.first_cell_is("c_blue.jpg", seconds=30),
                  f"sorted by capture time, c_blue.jpg comes first ({kb.first_cell()})")
    kb.keys("Right")
    checks.expect(kb.on("list item", "c_blue.jpg"), f"Right puts the keyboard on the cell of c_blue.jpg ({kb.where()})")
    kb.keys("Right")
    checks.expect(kb.on("list item", "a_red.jpg"), f"Right again moves it to the cell of a_red.jpg ({kb.where()})")
    kb.keys("Left")
    checks.expect(kb.on("list item", "c_blue.jpg"), f"Left moves it back ({kb.where()})")
    heard = focus_events()
    checks.expect(came(lambda: [e for e in focus_events() if e[0] == "list item"][-3:] ==
                       [("list item", "c_blue.jpg"), ("list item", "a_red.jpg"), ("list item", "c_blue.jpg")],
                       "the moves heard"),
                  f"the screen reader hears each move as a focus event of the new cell ({focus_events()[len(heard) - 3:]})")
    kb.keys("3")
    checks.expect(came(lambda: xmp_value(sidecar, "XMP-xmp:Rating") == "3", "the rating written", seconds=20),
                  f"3 gives c_blue.jpg three stars in its sidecar ({xmp_value(sidecar, 'XMP-xmp:Rating')!r})")

    def cell_reads(name, description, selected):
        node = kb.cell(name)
        try:
            return (node is not None and node.description == description and
                    program.has_state(node, pyatspi.STATE_SELECTED) == selected)
        except Exception:  # a cell made again meanwhile
            return False
    checks.expect(came(lambda: cell_reads("c_blue.jpg", "3 stars, no color label", True), "the cell's marks"),
                  "its cell reads its three stars, no label, and that it is selected")
    checks.expect(cell_reads("a_red.jpg", "No rating, no color label", False),
                  "the cell of a_red.jpg reads no marks and not selected")

    # The folder dialog opened and closed with Escape: the program lives on and the cell has the keys.
    kb.keys("ctrl+o")
    if came(lambda: program.showing("dialog", "Open folder"), "the folder dialog"):
        kb.keys("Escape")
    checks.expect(came(lambda: not program.showing("dialog", "Open folder"), "the folder dialog closed") and
                  running.poll() is None and kb.on("list item", "c_blue.jpg"),
                  f"Ctrl+O and Escape close the folder dialog; the program lives on with the keyboard on the cell "
                  f"({kb.where()})")

    # The sort drop-down: Down on the closed field, then its list.
    checks.expect(kb.tab_to("combo box", "Sort by"), f"Tab reaches the sort drop-down ({kb.where()})")
    kb.keys("Down")
    checks.expect(kb.on("combo box", "Sort by") and program.choice("Sort by") == "Filename" and
                  kb.first_cell_is("a_red.jpg"),
                  f'Down on it sorts by "Filename": a_red.jpg first ({kb.first_cell()})')
    kb.keys("space")
    checks.expect(kb.on("list item", "Filename"), f"Space opens its list on the current choice ({kb.where()})")
    kb.keys("Up")
    checks.expect(kb.on("list item", "Capture time"), f'Up moves to "Capture time" ({kb.where()})')
    kb.keys("Return")
    checks.expect(kb.on("combo box", "Sort by") and program.choice("Sort by") == "Capture time" and
                  kb.first_cell_is("c_blue.jpg"),
                  f'Return sorts by "Capture time" again: c_blue.jpg first ({kb.first_cell()}, {kb.where()})')

    # A photo to the Trash by the toolbar's button, which goes disabled with the keyboard on it.
    checks.expect(kb.tab_to_grid(), f"Tab comes round to the contact sheet ({kb.where()})")
    kb.keys("Right")
    checks.expect(kb.on("list item", "a_red.jpg") and came(lambda: program.labels_with("Selected: 1 of 4"), "one"),
                  f"Right puts the cursor on a_red.jpg, the one selected ({kb.where()})")
    checks.expect(kb.tab_to("push button", "Move to Trash"), f'Tab reaches "Move to Trash" ({kb.where()})')
    kb.keys("space")
    trash = os.path.join(home, ".local", "share", "Trash", "files")
    checks.expect(came(lambda: os.path.isfile(os.path.join(trash, "a_red.jpg")), "a_red.jpg in the Trash") and
                  came(lambda: program.labels_with("Selected: 0 of 3"), "three items left"),
                  "Space on it moves a_red.jpg to the Trash, three items left")
    checks.expect(kb.on_grid(), f"the button, disabled by its press, hands the keyboard to the contact sheet "
                                f"({kb.where()})")
    kb.keys("Right")
    checks.expect(came(lambda: program.labels_with("Selected: 1 of 3"), "one selected") and kb.on_grid(),
                  f"Right moves the cursor there, selecting its item ({kb.where()})")
    kb.keys("Escape")
    checks.expect(came(lambda: program.labels_with("Selected: 0 of 3"), "none selected"),
                  f"and Escape clears the selection ({kb.where()})")

    # The rating filter on three stars.
    checks.expect(kb.tab_to("combo box", "Filter by rating"), f"Tab reaches the rating filter ({kb.where()})")
    kb.keys("space")
    checks.expect(kb.on("check box", "Any"), f'Space opens its list on "Any" ({kb.where()})')
    checks.expect(kb.press_until_on("Down", "check box", "3 \u2605\u2605\u2605"),
                  f'Down reaches "3 ★★★" ({kb.where()})')
    kb.keys("space")
    checks.expect(came(lambda: program.labels_with(" of 1 (") and kb.first_cell() == "c_blue.jpg", "one item left"),
                  f'Space on "3 ★★★" leaves the one photo with three stars ({kb.first_cell()})')
    kb.keys("Escape")
    checks.expect(kb.on("combo box", "Filter by rating") and program.choice("Filter by rating") == "Rating \u00b7 1",
                  f"Escape closes the list, the filter keeps the keyboard and shows the filter ({kb.where()})")

    # The loupe: a field edited and saved.
    checks.expect(kb.tab_to_grid(), f"Tab comes round to the contact sheet ({kb.where()})")
    kb.keys("Return")
    checks.expect(came(lambda: program.active("c_blue.jpg"), "the loupe"), "Return opens the loupe on c_blue.jpg")
    checks.expect(kb.on("image", "c_blue.jpg"), f"the loupe opens with the keyboard on its picture ({kb.where()})")
    checks.expect(kb.tab_to("page tab", "Metadata"), f"Tab reaches the loupe's Metadata tab ({kb.where()})")
    kb.keys("space")
    checks.expect(kb.tab_to("text", "Description/caption"), f'Tab reaches "Description/caption" ({kb.where()})')
    type_text(environment, "Dusk")
    checks.expect(kb.tab_to("push button", "Save"), f'Tab reaches "Save" ({kb.where()})')
    kb.keys("space")

    def caption():
        return xmp_value(sidecar, "XMP-dc:Description")
    checks.expect(came(lambda: caption() == "Dusk", "the sidecar written", seconds=20),
                  f"Space on Save writes the caption into the photo's sidecar ({caption()!r})")
    checks.expect(kb.on("image", "c_blue.jpg"),
                  f"Save, disabled once saved, hands the keyboard to the picture ({kb.where()})")
    checks.expect(kb.tab_to("text", "Description/caption"), f'Tab reaches "Description/caption" again ({kb.where()})')
    type_text(environment, "!")
    if kb.tab_to("push button", "Save"):
        kb.keys("space")
    checks.expect(came(lambda: caption() == "Dusk!", "the sidecar written again", seconds=20),
                  f"Tab into the field puts the cursor after its text: \"!\" comes last ({caption()!r})")
    if options.shots:
        photograph(environment, os.path.join(options.shots, "keyboard-only-loupe.png"))
    kb.keys("Escape")
    checks.expect(came(lambda: program.active("Reelwarden"), "the main window back") and
                  kb.on("list item", "c_blue.jpg"),
                  f"Escape closes the loupe, the cell of c_blue.jpg has the keyboard again ({kb.where()})")

    # The metadata CSV through the menu bar, its path typed into the save dialog.
    kb.keys("F10")
    checks.expect(kb.on("menu item", "Ingest…"), f"F10 opens File on \"Ingest…\" ({kb.where()})")
    checks.expect(kb.press_until_on("Right", "menu item", "Export Metadata for Resolve…"),
                  f'Right reaches Audio-Video\'s "Export Metadata for Resolve…" ({kb.where()})')
    kb.keys("Return")
    exported = os.path.join(shoot, "shoot metadata.csv")
    checks.expect(came(lambda: program.showing("dialog", "Export Metadata for Resolve"), "the save dialog"),
                  "Return on it opens the save dialog")
    kb.keys("ctrl+l")
    checks.expect(kb.on("text", "Location"), f"Ctrl+L puts the keyboard in the dialog's location ({kb.where()})")
    type_text(environment, shoot + "\n")
    checks.expect(kb.tab_to("text", "File name", limit=12), f'Tab reaches "File name" ({kb.where()})')
    kb.keys("Return")
    checks.expect(came(lambda: file_holds(exported, "d_clip.mp4", "utf-16"), "the CSV", seconds=20),
                  f'Return there exports "shoot metadata.csv" into the folder typed, with the clip ({kb.where()})')
    left = [name for name in os.listdir(shoot) if name.endswith(".tmp")]
    checks.expect(running.poll() is None and not left and kb.on_grid(),
                  f"the program lives on with the keyboard on the grid, no temporary file left ({left}, {kb.where()})")

    # A card's ingest.
    mount_for(running.pid, os.path.join(home, "card.img"), os.path.join(home, "media", "CARD"))
    checks.expect(came(lambda: program.active("Ingest"), "the Ingest window with the keyboard", seconds=30),
                  "the card's mount brings up the Ingest window with the keyboard")
    checks.expect(came(lambda: (program.focus_mark() or ("",))[0] == "Ingest", "a control with the keyboard"),
                  f"a control of the Ingest window has the keyboard as it opens ({kb.where()})")
    # The source folder dialog from the tile's menu, closed with Escape.
    if kb.tab_to("push button", "Choose folder…"):
        kb.keys("space")
        if kb.on("menu item", "Choose source folder…"):
            kb.keys("Return")
    checks.expect(came(lambda: program.showing("dialog"), "the source folder dialog"),
                  '"Choose source folder…" from the tile\'s menu opens the folder dialog')
    kb.keys("Escape")
    checks.expect(came(lambda: not program.showing("dialog"), "the dialog closed") and running.poll() is None and
                  came(lambda: program.active("Ingest") and (program.focus_mark() or ("",))[0] == "Ingest",
                       "the Ingest window's keyboard"),
                  f"Escape closes it; the program lives on with the keyboard in the Ingest window ({kb.where()})")
    checks.expect(kb.tab_to("push button", "Start ingest"), f'Tab reaches "Start ingest" ({kb.where()})')
    kb.keys("Return")
    copies = [os.path.join(home, name) for name in ("Shuttle A", "Shuttle B")]

    def copied():
        return all(any(f == "IMG_0001.JPG" for _, _, files in os.walk(root) for f in files) for root in copies)
    checks.expect(came(copied, "the card copied", seconds=60), "Return on it copies the card into both destinations")
    # The transfer window's reach, which the sweep over the other windows cannot bring up.
    transfer = program.showing("frame", "Ingest")
    checks.expect(bool(transfer), "the transfer window shows")
    if transfer:
        sweep(program, environment, checks, transfer[0], "the transfer window")

    # Every window closed by keys: the transfer window, then File › Quit.
    if kb.tab_to("push button", "Close", limit=20):
        kb.keys("space")
    checks.expect(came(lambda: program.active("Reelwarden"), "the main window with the keyboard"),
                  f'Space on "Close" closes the transfer window, the main window has the keyboard ({kb.where()})')
    # The run's photo folders open by themselves a moment after its end, taking the keyboard: the menu is
    # opened once they have, or their opening would close it.
    photo_folders = {os.path.basename(root) for root, _, files in os.walk(copies[0]) if "IMG_0001.JPG" in files}

    def photo_folder_open():
        def named(tab):
            try:
                return tab.name or ""
            except Exception:  # gone meanwhile
                return ""
        return any(folder in named(tab) for folder in photo_folders for tab in program.showing("page tab"))
    checks.expect(came(photo_folder_open, "the photo folder's tab", seconds=20),
                  f"the run's photo folder opens in a tab of its own ({sorted(photo_folders)})")
    kb.keys("F10")
    checks.expect(kb.on("menu item", "Ingest…") and kb.press_until_on("Down", "menu item", "Quit"),
                  f"F10 and Down reach File's Quit ({kb.where()})")
    kb.keys("Return")
    try:
        running.wait(timeout=30)
    except subprocess.TimeoutExpired:
        pass
    checks.expect(running.returncode == 0, f"the program ends with 0 ({running.returncode})")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
