#!/usr/bin/python3
"""The folders of src/ as layers: each folder is a library that links the folders it includes, and no
folder reaches itself through its includes.

Usage: folder_layers.py check --src <src> --links <folder_links.txt>
       folder_layers.py order --src <src> [--links <folder_links.txt>]

`check` fails, naming the file, the line and the include, on every include of a folder that the including
folder's library does not link, on every folder of src/ that is no library, and on every cycle of folders.
`order` prints the folders bottom up, each with the folders it includes (the libraries inside a folder apart,
when the links file is given).
The links file is written by CMake (cmake/folders.cmake): one line "folder: used used ..." per library. A
library may be a folder inside a folder of src/ ("ui/browser: ui ui/shell", a window's library above the
shared pieces of ui/): its files and the includes of them count as that folder's, apart from the rest.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp")


class Include:
    def __init__(self, file, line, text):
        self.file = file
        self.line = line
        self.text = text

    def __str__(self):
        return f"{self.file}:{self.line}: #include \"{self.text}\""


def folders_of(src):
    return sorted(name for name in os.listdir(src) if os.path.isdir(os.path.join(src, name)))


def folder_of(path, folders, inner):
    """The folder a path below src/ ("ui/browser/state.h") belongs to: an inner library ("ui/browser") when it
    lies in one, else its folder of src/; none when it names no folder of src/."""
    parts = path.split("/")
    if len(parts) > 2 and "/".join(parts[:2]) in inner:
        return "/".join(parts[:2])
    return parts[0] if len(parts) > 1 and parts[0] in folders else None


def includes_between_folders(src, inner=()):
    """{folder: {included folder: [Include, ...]}} for every include that names another folder of src/;
    `inner` names the libraries inside a folder of src/ ("ui/browser"), each a folder of its own."""
    folders = set(folders_of(src))
    inner = {name for name in inner if os.path.isdir(os.path.join(src, name))}
    edges = {folder: {} for folder in folders | inner}
    for top in sorted(folders):
        for root, dirs, files in os.walk(os.path.join(src, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                folder = folder_of(os.path.relpath(path, src).replace(os.sep, "/"), folders, inner)
                shown = os.path.relpath(path, os.path.dirname(os.path.abspath(src)))
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        used = match and folder_of(match.group(1), folders, inner)
                        if not used or used == folder:
                            continue
                        edges[folder].setdefault(used, []).append(Include(shown, number, match.group(1)))
    return edges


def read_links(path):
    links = {}
    with open(path, encoding="utf-8") as text:
        for line in text:
            if ":" not in line:
                continue
            folder, used = line.split(":", 1)
            links[folder.strip()] = set(used.split())
    return links


def cycles(graph):
    """The strongly connected components of more than one folder (Tarjan), each sorted, in name order."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for used in sorted(graph.get(node, ())):
            if used not in index:
                visit(used)
                low[node] = min(low[node], low[used])
            elif used in on_stack:
                low[node] = min(low[node], index[used])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(found)


def layer_order(graph):
    """The folders bottom up: each after every folder it uses, ties in name order. Needs no cycle."""
    placed, order = set(), []
    remaining = set(graph)
    while remaining:
        ready = sorted(f for f in remaining if set(graph[f]) - {f} <= placed)
        if not ready:
            raise ValueError("the folders form a cycle")
        order.extend(ready)
        placed.update(ready)
        remaining.difference_update(ready)
    return order


def check(src, links):
    """The faults, one text each; none when the layers hold."""
    edges = includes_between_folders(src, [name for name in links if "/" in name])
    faults = []
    for folder in sorted(edges):
        if folder not in links:
            faults.append(f"src/{folder}/ is no library of its own (cmake/folders.cmake: reelwarden_folder)")
            continue
        for used in sorted(edges[folder]):
            if used in links[folder]:
                continue
            for include in edges[folder][used]:
                faults.append(f"{include}: {folder} does not link {used}")
    for component in cycles(edges):
        members = set(component)
        steps = [f"{a} -> {b} ({edges[a][b][0]})" for a in component for b in sorted(edges[a]) if b in members]
        faults.append("the folders " + ", ".join(component) + " include each other in a cycle: " + "; ".join(steps))
    link_graph = {folder: used & set(links) for folder, used in links.items()}
    for component in cycles(link_graph):
        faults.append("the libraries of " + ", ".join(component) + " link each other in a cycle")
    return faults


def main(argv):
    arguments = dict(zip(argv[2::2], argv[3::2]))
    if len(argv) < 2 or argv[1] not in ("check", "order") or "--src" not in arguments:
        print(__doc__, file=sys.stderr)
        return 2
    if argv[1] == "order":
        inner = [name for name in read_links(arguments["--links"]) if "/" in name] if "--links" in arguments else []
        graph = {folder: set(used) for folder, used in includes_between_folders(arguments["--src"], inner).items()}
        for folder in layer_order(graph):
            print(f"{folder}: {' '.join(sorted(graph[folder]))}")
        return 0
    faults = check(arguments["--src"], read_links(arguments["--links"]))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("the folders of src/ are layers: every include is of a linked folder, and no folder reaches itself")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
