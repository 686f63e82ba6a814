#!/usr/bin/python3
"""The folders of src/ as layers: each folder is a library that links the folders it includes, and no
folder reaches itself through its includes.

Usage: folder_layers.py check --src <src> --links <folder_links.txt>
       folder_layers.py order --src <src>

`check` fails, naming the file, the line and the include, on every include of a folder that the including
folder's library does not link, on every folder of src/ that is no library, and on every cycle of folders.
`order` prints the folders bottom up, each with the folders it includes.
The links file is written by CMake (cmake/folders.cmake): one line "folder: used used ..." per library.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')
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


def includes_between_folders(src):
    """{folder: {included folder: [Include, ...]}} for every include that names another folder of src/."""
    folders = set(folders_of(src))
    edges = {folder: {} for folder in folders}
    for folder in sorted(folders):
        for root, dirs, files in os.walk(os.path.join(src, folder)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                shown = os.path.relpath(path, os.path.dirname(os.path.abspath(src)))
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match or match.group(1) == folder or match.group(1) not in folders:
                            continue
                        text = line.split('"')[1]
                        edges[folder].setdefault(match.group(1), []).append(Include(shown, number, text))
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
    edges = includes_between_folders(src)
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
        graph = {folder: set(used) for folder, used in includes_between_folders(arguments["--src"]).items()}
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
