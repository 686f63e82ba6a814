"""The keyboard's reach over a part of a window, read on the accessibility bus: every control it shows that
takes a press, a toggle or a value, edits text, or is of a kind a person acts on (a button, a tab, a
drop-down, …) must be reached by the keyboard and have a name.

A control is reached when the keyboard focus lands on it, on a control inside it, or on a control it lies
in (the entries of a focused list, the cells of a focused grid, which their own keys move between), or, for
a radio button, on another of its group (whose arrows move between them).
Imported by the test scripts under tests/ (they put this folder on sys.path).
"""
import time

from desktop_session import came, press_keys, tab_until

ACTING = {"Press", "Toggle", "Increase", "Decrease", "ShowMenu"}
# What a person acts on by its kind, with or without an accessible action (a control that takes only
# clicks offers none).
ACTING_ROLES = {"push button", "toggle button", "check box", "radio button", "combo box", "page tab", "slider",
                "spin button", "link", "menu item", "list item"}
# A scroll bar is worked by the keys of what it scrolls, as on every desktop: it is no Tab stop; nor
# is a title of the menu bar, which F10 and Alt reach.
NOT_STOPS = {"scroll bar"}


def _children(node):
    return [node.getChildAtIndex(index) for index in range(node.childCount)]


def _address(node):
    """The node's place in its application's tree, as the indices from the top; None when it went away."""
    steps = []
    try:
        while node is not None and node.getRoleName() != "application":
            steps.append(node.getIndexInParent())
            node = node.parent
    except Exception:
        return None
    return tuple(reversed(steps))


def controls_under(program, top):
    """What `top` shows that a person acts on, as (address, role, name); disabled ones are left out. None
    while the tree changes under the walk."""
    pyatspi = program.pyatspi
    found = []

    def walk(node, address, menu_bar=False):
        state = node.getState()
        if not state.contains(pyatspi.STATE_SHOWING):
            return
        acting = False
        if state.contains(pyatspi.STATE_SENSITIVE) or state.contains(pyatspi.STATE_ENABLED):
            try:
                actions = node.queryAction()
                acting = bool(ACTING & {actions.getName(i) for i in range(actions.nActions)})
            except NotImplementedError:
                pass
            acting = acting or state.contains(pyatspi.STATE_EDITABLE) or node.getRoleName() in ACTING_ROLES
        if acting and node.getRoleName() not in NOT_STOPS and not menu_bar:
            found.append((address, node.getRoleName(), node.name or ""))
        for index, child in enumerate(_children(node)):
            if child is not None:
                walk(child, address + (index,), node.getRoleName() == "menu bar")

    try:
        walk(top, _address(top))
    except Exception:
        return None
    return found


def focus_address(program, top):
    """The address of the deepest object under `top` that shows and has the keyboard focus, or None."""
    pyatspi = program.pyatspi

    def walk(node, address):
        state = node.getState()
        if not state.contains(pyatspi.STATE_SHOWING):
            return None
        for index, child in enumerate(_children(node)):
            found = walk(child, address + (index,)) if child is not None else None
            if found:
                return found
        return address if state.contains(pyatspi.STATE_FOCUSED) else None

    try:
        return walk(top, _address(top))
    except Exception:
        return None


def window_of(node):
    """The window (frame) that holds `node`."""
    while node is not None and node.getRoleName() != "frame":
        node = node.parent
    return node


def keyboard_round(program, environment, top, key="Tab", limit=250):
    """The addresses, and their roles, the focus visits in the window of `top` as `key` is pressed, until
    it comes round again."""
    top = window_of(top) or top
    visited = []
    previous = focus_address(program, top)
    if previous:
        visited.append(previous)
    for _ in range(limit):
        press_keys(environment, key)
        deadline = time.monotonic() + 3
        now = focus_address(program, top)
        while now in (None, previous) and time.monotonic() < deadline:
            time.sleep(0.05)
            now = focus_address(program, top)
        if now in (None, previous) or now in visited:
            break
        visited.append(now)
        previous = now
    return visited


# An entry that has the focus stands for its list: its neighbours are reached by the list's keys. So
# does a page tab of a page tab list, whose arrows choose a tab (the tabs' buttons then follow it).
ENTRY_ROLES = {"list item", "table cell", "tree item"}


def _related(control, stop):
    shorter = min(len(control), len(stop))
    return control[:shorter] == stop[:shorter]


def _stands_for_its_list(program, address, role):
    if role in ENTRY_ROLES:
        return True
    return role == "page tab" and roles_at(program, [address[:-1]]) == ["page tab list"]


def unreached(program, controls, visited):
    """The controls of `controls_under` that no address of `visited` reaches, as (role, name)."""
    stops, groups = [], []
    for address, role in zip(visited, roles_at(program, visited)):
        stops.append(address[:-1] if _stands_for_its_list(program, address, role) else address)
        if role == "radio button":
            groups.append(address[:-1])
    return [(role, name) for address, role, name in controls
            if not any(_related(address, stop) for stop in stops)
            and not (role == "radio button" and address[:-1] in groups)]


def roles_at(program, addresses):
    """The role of the object at each address (None where it went away)."""
    roles = []
    for address in addresses:
        node = program.root
        try:
            for index in address:
                node = node.getChildAtIndex(index)
            roles.append(node.getRoleName())
        except Exception:
            roles.append(None)
    return roles


def unnamed(controls):
    return [(role, name) for _, role, name in controls if not name.strip()]


def sweep(program, environment, checks, top, what, key="Tab"):
    """Checks that the keyboard (`key` pressed over and over) reaches every control `top` shows and that
    each has a name; `what` names the part in the messages. Answers the addresses visited."""
    visited = keyboard_round(program, environment, top, key)
    controls = controls_under(program, top) or []
    checks.expect(bool(controls), f"{what}: shows controls on the accessibility bus ({len(controls)})")
    missed = unreached(program, controls, visited)
    checks.expect(not missed, f"{what}: {key} reaches every control ({len(visited)} stops; never: {missed})")
    nameless = unnamed(controls)
    checks.expect(not nameless, f"{what}: every control has a name (without: {nameless})")
    return visited


def focused_node(program, top):
    """The deepest object under `top` that shows and has the keyboard focus, or None."""
    address = focus_address(program, top)
    if address is None:
        return None
    node = program.root
    try:
        for index in address:
            node = node.getChildAtIndex(index)
    except Exception:
        return None
    return node


def sweep_open_list(program, environment, checks, window, what, key="Down"):
    """Checks that `key` reaches every entry of the menu or list open in `window` that has the keyboard
    (the object holding the focused entry), and that each has a name. False when no list has it."""
    entry = focused_node(program, window)
    holder = entry.parent if entry is not None else None
    checks.expect(holder is not None, f"{what}: opens with an entry under the keyboard")
    if holder is None:
        return False
    sweep(program, environment, checks, holder, what, key)
    return True


def _descendants(node, role):
    found = []
    for child in _children(node):
        if child is None:
            continue
        if child.getRoleName() == role:
            found.append(child)
        found.extend(_descendants(child, role))
    return found


def sweep_menu_bar(program, environment, checks, window):
    """F10 opens the first menu of `window`'s menu bar; each menu's entries must be reached by Down, and
    Right goes on to the next menu. Escape closes the last."""
    bars = [n for n in program.showing("menu bar") if _address(window_of(n)) == _address(window)]
    titles = [title.name for title in _descendants(bars[0], "menu item")] if bars else []
    checks.expect(bool(titles), f"the menu bar shows its menus ({titles})")
    press_keys(environment, "F10")
    for title in titles:
        opened = came(lambda: (program.focused() or ("",))[0] == "menu item", f"the {title} menu", seconds=5)
        if opened:
            sweep_open_list(program, environment, checks, window, f"the {title} menu")
        else:
            # A menu with nothing to choose (Image with no photo) has no entry to take the keyboard; Right
            # must still go on to the next menu, which the next round checks.
            entries = [n for n in program.showing("menu item") if n.name not in titles]
            choosable = [n.name for n in entries if n.getState().contains(program.pyatspi.STATE_ENABLED)]
            checks.expect(bool(entries) and not choosable,
                          f"the {title} menu opens by keys with an entry under the keyboard, or shows only "
                          f"entries that cannot be chosen (choosable: {choosable})")
            if choosable or not entries:
                break
        before = program.focus_mark()
        press_keys(environment, "Right")
        came(lambda: program.focus_mark() not in (None, before), "the next menu", seconds=5)
    press_keys(environment, "Escape")
    came(lambda: (program.focused() or ("",))[0] != "menu item", "the menus closed", seconds=5)


def sweep_drop_downs(program, environment, checks, window, what):
    """Each drop-down `window` shows, reached by Tab, opens with Space, and Down reaches every entry of its
    list; Escape closes it again."""
    pyatspi = program.pyatspi
    names = [n.name for n in program.showing("combo box")
             if _address(window_of(n)) == _address(window) and n.getState().contains(pyatspi.STATE_ENABLED)]
    for name in names:
        if not tab_until(program, environment, lambda role, now: (role, now) == ("combo box", name))[0]:
            continue  # the Tab sweep tells
        press_keys(environment, "space")
        opened = came(lambda: program.focused() not in (None, ("combo box", name)), f"the list of {name!r}",
                      seconds=5)
        checks.expect(opened, f"{what}: Space opens the drop-down {name!r} with an entry under the keyboard")
        if not opened:
            continue
        sweep_open_list(program, environment, checks, window, f"{what}: the list of the drop-down {name!r}")
        press_keys(environment, "Escape")
        came(lambda: program.focused() == ("combo box", name), f"the list of {name!r} closed", seconds=5)
