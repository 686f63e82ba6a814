#!/usr/bin/env python3
"""The licence list and the fixed notice texts, collected from the Debian packages the program loads.

generate: takes every library the licence probe (an empty program linked like reelwarden, every library
kept) loads, the libraries those load included, as the dynamic loader resolves them; finds each one's
package and reads the package's machine-readable copyright file (or its entry in overrides.json): the
paragraph of the library's own folder in the source ("libblkid/*") where there is one, else "Files: *".
It writes the component list as JSON plus a C++ file that embeds it with the fixed texts. Outputs are
rewritten only when their content changes, so the build stays incremental.

check: every library a built binary loads, the libraries of those included, is covered by the list, the
FFmpeg entry, the toolkit or the skipped system libraries.
"""
import argparse
import json
import os
import re
import subprocess
import sys
from collections import OrderedDict

COMMON_LICENCES = "/usr/share/common-licenses"


class BuildFailure(Exception):
    pass


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def libraries_of(binary, own_beside=True):
    """Every library the binary loads, those the libraries load included, as the dynamic loader resolves
    them (soname to file); the program's own libraries beside the binary are left out, not what they load
    (own_beside False: a system library, beside which lie others)."""
    out = subprocess.run(["ldd", binary], check=True, capture_output=True, text=True).stdout
    folder = os.path.dirname(os.path.abspath(binary)) if own_beside else None
    result = OrderedDict()
    for line in out.splitlines():
        found = re.match(r"\s*(\S+)\s+=>\s+(.+?)\s+\(0x[0-9a-f]+\)\s*$", line)
        if not found:
            if "not found" in line:
                raise BuildFailure(f"{binary}: {line.strip()}")
            continue  # the kernel's vDSO and the dynamic loader itself
        soname, path = found.groups()
        if os.path.dirname(os.path.abspath(path)) != folder:
            result[soname] = path
    return result


def soname_of(library):
    """The name a library file is loaded by."""
    out = subprocess.run(["readelf", "-d", library], check=True, capture_output=True, text=True).stdout
    found = re.search(r"\(SONAME\)\s+Library soname: \[(.+?)\]", out)
    if not found:
        raise BuildFailure(f"{library} has no soname")
    return found.group(1)


def packages_of(libraries):
    """Package of each library (soname to file): the one that installed that very file, the architecture
    suffix dropped."""
    if not libraries:
        return {}
    run = subprocess.run(["dpkg", "-S"] + ["*/" + s for s in libraries], capture_output=True, text=True)
    files = {s: os.path.realpath(p) for s, p in libraries.items()}
    found = {}
    for line in run.stdout.splitlines():
        if line.startswith("diversion by") or ": " not in line:
            continue
        owners, path = line.split(": ", 1)
        name = os.path.basename(path.strip())
        if name in files and name not in found and os.path.realpath(path.strip()) == files[name]:
            found[name] = owners.split(",")[0].strip().split(":")[0]
    missing = [s for s in libraries if s not in found]
    if missing:
        raise BuildFailure("no package holds " + ", ".join(missing))
    return found


def source_versions(packages):
    """'<source package> <upstream version>' of each binary package."""
    out = subprocess.run(
        ["dpkg-query", "-W", "-f=${Package}\t${source:Package}\t${source:Upstream-Version}\n"] + sorted(packages),
        check=True, capture_output=True, text=True).stdout
    result = {}
    for line in out.splitlines():
        package, source, version = line.split("\t")
        result[package.split(":")[0]] = f"{source} {version}"
    return result


def paragraphs(text):
    """The paragraphs of a copyright file: field name to (first line, continuation lines)."""
    result, current, last = [], OrderedDict(), None
    for line in text.splitlines():
        if not line.strip():
            if current:
                result.append(current)
            current, last = OrderedDict(), None
        elif line[0] in " \t" and last is not None:
            body = line[1:]
            current[last][1].append("" if body.strip() == "." else body)
        elif ":" in line:
            name, value = line.split(":", 1)
            last = name.strip()
            current[last] = (value.strip(), [])
    if current:
        result.append(current)
    return result


def split_expression(expression):
    """('and' | 'or', [names]); a single name is an 'and' of one."""
    if re.search(r"\s+or\s+", expression) and re.search(r"\s+and\s+", expression):
        raise BuildFailure(f"licence '{expression}' mixes 'and' and 'or'")
    if re.search(r"\s+or\s+", expression):
        return "or", [n.strip() for n in re.split(r"\s+or\s+", expression)]
    return "and", [n.strip() for n in re.split(r"\s+and\s+", expression)]


def spdx_of(name, tables, package):
    if name not in tables["spdx"]:
        raise BuildFailure(f"{package}: licence '{name}' has no SPDX id in tables.json")
    return tables["spdx"][name]


def choose(names, tables, package):
    """Of 'A or B', the alternative that comes first in the preference list."""
    ids = [spdx_of(n, tables, package) for n in names]
    for preferred in tables["preference"]:
        if preferred in ids:
            return [names[ids.index(preferred)]]
    raise BuildFailure(f"{package}: no preference among {', '.join(ids)} in tables.json")


def licence_body(name, covering, all_paragraphs, package):
    """The licence paragraph's text, or the common licence file it points to."""
    first, rest = covering["License"]
    if first == name and rest:
        lines = rest
    else:
        standalone = [p for p in all_paragraphs if "Files" not in p and p.get("License", ("", []))[0] == name]
        if not standalone:
            raise BuildFailure(f"{package}: no text for licence '{name}' in its copyright file")
        lines = standalone[0]["License"][1]
    body = "\n".join(lines).strip("\n")
    pointer = re.search(re.escape(COMMON_LICENCES) + r"/([A-Za-z0-9+_-]+(?:\.[0-9]+)*)", body)
    if pointer:
        path = os.path.join(COMMON_LICENCES, pointer.group(1))
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                return f.read().rstrip("\n")
    return body


def copyright_lines(covering):
    first, rest = covering.get("Copyright", ("", []))
    lines = [l.strip() for l in [first] + rest if l.strip()]
    return "\n".join(l if re.match(r"(?i)(copyright|\(c\)|©)", l) else "Copyright " + l for l in lines)


def file_patterns(paragraph):
    """The patterns of a 'Files' paragraph, on its first line or the lines after."""
    first, rest = paragraph.get("Files", ("", []))
    return " ".join([first] + rest).split()


def whole_source_paragraph(all_paragraphs):
    """The paragraph that covers every file not named elsewhere: 'Files: *', else the header's licence."""
    star = next((p for p in all_paragraphs if file_patterns(p) == ["*"]), None)
    if star is None and all_paragraphs and "Format" in all_paragraphs[0] and "License" in all_paragraphs[0]:
        return all_paragraphs[0]
    return star


def library_name(soname):
    """"libblkid" of "libblkid.so.1"."""
    return soname.split(".so")[0]


def library_paragraph(soname, all_paragraphs, library_files):
    """The last 'Files' paragraph that names the library's own files in the source: its folder
    ("libblkid/*" for libblkid.so.1, also "blkid/*"), files named after it ("keyutils.*"), or the pattern
    tables.json gives for it (`library_files`). A source of several libraries, or of a library and
    programs, licenses the library there; the last matching paragraph is the one that applies. None when
    no paragraph names them."""
    name = library_name(soname)
    stems = {name} | ({name[3:]} if name.startswith("lib") else set())
    wanted = {stem + "/*" for stem in stems} | {stem + ".*" for stem in stems}
    if name in library_files:
        wanted = {library_files[name]}
    found = None
    for paragraph in all_paragraphs:
        if "License" in paragraph and wanted & set(file_patterns(paragraph)):
            found = paragraph
    return found


def notice_of_library(package, soname, tables, overrides):
    """(SPDX expression, full name, text, library) of one library of a package (soname None: the package
    as a whole). `library` names the library when a paragraph of its own folder gave its licence, else None.
    An entry in overrides.json decides for a package whose copyright file cannot."""
    path = f"/usr/share/doc/{package}/copyright"
    text = ""
    if os.path.isfile(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    if package in overrides:
        entry = overrides[package]
        body = text if entry["text"] == "copyright-file" else entry["text"]
        return entry["licence"], entry["name"], body.rstrip(), None
    all_paragraphs = paragraphs(text) if text.startswith("Format:") else []
    own = library_paragraph(soname, all_paragraphs, tables.get("library_files", {})) if soname else None
    covering = own or whole_source_paragraph(all_paragraphs)
    if covering is None or "License" not in covering:
        raise BuildFailure(f"{package}: its copyright file has no 'Files: *' paragraph and "
                           "resources/licenses/overrides.json has no entry for it")
    kind, names = split_expression(covering["License"][0])
    if kind == "or":
        names = choose(names, tables, package)
    ids = [spdx_of(n, tables, package) for n in names]
    for i in ids:
        if i not in tables["names"]:
            raise BuildFailure(f"{package}: licence id '{i}' has no full name in tables.json")
    parts = [copyright_lines(covering)] + [licence_body(n, covering, all_paragraphs, package) for n in names]
    return (" AND ".join(ids), " and ".join(tables["names"][i] for i in ids), "\n\n".join(p for p in parts if p),
            library_name(soname) if own else None)


def component_label(source_version, library):
    """"util-linux 2.38.1", or "util-linux/libblkid 2.38.1" for a library licensed on its own."""
    if library is None:
        return source_version
    source, version = source_version.split(" ", 1)
    return f"{source}/{library} {version}"


def classify(soname, tables):
    for pattern in tables["skipped"]:
        if re.fullmatch(pattern, soname):
            return "skipped"
    for pattern in tables["ffmpeg"]:
        if re.fullmatch(pattern, soname):
            return "ffmpeg"
    for pattern in tables["toolkit"]:
        if re.fullmatch(pattern, soname):
            return "qt"
    return "component"


def components_of(libraries, tables, overrides, header_only=()):
    """(licences by SPDX expression, toolkit packages, versions) of the component libraries of
    `libraries` (soname to file) and the header-only packages."""
    kinds = {s: classify(s, tables) for s in libraries}
    owners = packages_of({s: p for s, p in libraries.items() if kinds[s] in ("component", "qt")})
    components = sorted((owners[s], s) for s in libraries if kinds[s] == "component") + [(p, None) for p in header_only]
    toolkit_packages = sorted({owners[s] for s in libraries if kinds[s] == "qt"})
    versions = source_versions({p for p, _ in components} | set(toolkit_packages))
    licences = {}
    for package, soname in components:
        spdx, name, text, library = notice_of_library(package, soname, tables, overrides)
        licence = licences.setdefault(spdx, {"name": name, "texts": OrderedDict()})
        licence["texts"].setdefault(text, set()).add(component_label(versions[package], library))
    return licences, toolkit_packages, versions


def component_list(probe, tables, overrides, header_only, qt_version):
    licences, toolkit_packages, versions = components_of(libraries_of(probe), tables, overrides, header_only)
    document = OrderedDict()
    document["licences"] = [
        OrderedDict([("id", spdx), ("name", licences[spdx]["name"]),
                     ("texts", [OrderedDict([("text", text), ("components", sorted(components))])
                                for text, components in licences[spdx]["texts"].items()])])
        for spdx in sorted(licences)]
    document["qt"] = sorted({f"qt {qt_version}"} | {versions[p] for p in toolkit_packages})
    return document


def document_text(document):
    return json.dumps(document, indent=2, ensure_ascii=False).replace("\n", "\r\n") + "\r\n"


def cpp_literal(text):
    """A C++ string literal in pieces of one source line each; every byte outside printable ASCII escaped."""
    data = text.encode("utf-8")
    pieces, current = [], []
    for byte in data:
        c = chr(byte)
        if c == "\\" or c == '"':
            current.append("\\" + c)
        elif c == "?":
            current.append("\\?")  # no trigraphs
        elif 32 <= byte < 127:
            current.append(c)
        else:
            current.append(f"\\{byte:03o}")
        if c == "\n" or len(current) > 120:
            pieces.append('"' + "".join(current) + '"')
            current = []
    if current or not pieces:
        pieces.append('"' + "".join(current) + '"')
    return "\n    ".join(pieces)


def exiftool_notice(tables):
    """ExifTool's notice from its copyright file: where it comes from, its copyright and its licences."""
    package = tables["exiftool_package"]
    with open(f"/usr/share/doc/{package}/copyright", encoding="utf-8") as f:
        all_paragraphs = paragraphs(f.read())
    header = all_paragraphs[0]
    files_star = next(p for p in all_paragraphs if p.get("Files", ("", []))[0] == "*")
    _, names = split_expression(files_star["License"][0])
    bodies = []
    for name in names:
        standalone = next(p for p in all_paragraphs if "Files" not in p and p.get("License", ("", []))[0] == name)
        bodies.append("\n".join(standalone["License"][1]).strip("\n"))
    lines = [header["Upstream-Name"][0] + " by " + re.sub(r"\s*\(.*\)", "", header["Upstream-Contact"][0]),
             header["Source"][0], copyright_lines(files_star), "",
             "This is free software; you can redistribute it and/or modify it under the same terms as Perl "
             "itself: " + files_star["License"][0] + "."]
    return "\n".join(lines) + "\n\n" + "\n\n".join(bodies)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def cpp_source(document, tables, licence_file):
    texts = OrderedDict([
        ("components_json", document_text(document)),
        ("exiftool_notice", exiftool_notice(tables)),
        ("gpl2_text", read(os.path.join(COMMON_LICENCES, "GPL-2"))),
        ("lgpl21_text", read(os.path.join(COMMON_LICENCES, "LGPL-2.1"))),
        ("gpl3_text", read(os.path.join(COMMON_LICENCES, "GPL-3"))),
        ("lgpl3_text", read(os.path.join(COMMON_LICENCES, "LGPL-3"))),
        ("project_licence", read(licence_file)),
    ])
    out = ["// Made by tools/gen_licences.py at build time; do not edit.",
           '#include "about_window/licence_data.h"', "", "namespace reelwarden::about_window::data {", ""]
    for name, text in texts.items():
        out.append(f"const std::string_view {name} =\n    {cpp_literal(text)};\n")
    out.append("}  // namespace reelwarden::about_window::data\n")
    return "\n".join(out)


def write_if_changed(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path) and read(path) == content:
        return
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="") as f:
        f.write(content)
    os.replace(tmp, path)


def generate(args):
    tables = load_json(os.path.join(args.resources, "tables.json"))
    overrides = load_json(os.path.join(args.resources, "overrides.json"))
    header_only = load_json(os.path.join(args.resources, "header_only.json"))
    document = component_list(args.probe, tables, overrides, header_only, args.qt_version)
    write_if_changed(args.json, document_text(document))
    write_if_changed(args.cpp, cpp_source(document, tables, args.licence_file))
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("")


def check(args):
    """Every library the binary loads, directly or through another, and those it loads when first used with
    what they bring, is named in the list under the licence of the paragraph that covers it, or is the FFmpeg
    entry's, or is the toolkit's, or is skipped."""
    tables = load_json(os.path.join(args.resources, "tables.json"))
    overrides = load_json(os.path.join(args.resources, "overrides.json"))
    document = json.loads(read(args.json))
    listed = {(licence["id"], c) for licence in document["licences"] for t in licence["texts"] for c in t["components"]}
    libraries = libraries_of(args.binary)
    for library in args.loaded_when_used:
        with open(library, "rb") as f:
            if f.read(4) != b"\x7fELF":
                continue  # a linker script (libm.so): the libraries it names are the C library's own
        libraries.update(libraries_of(library, own_beside=False))
        # A library file itself, by its name as the program asks for it (its soname).
        libraries.setdefault(soname_of(library), os.path.realpath(library))
    kinds = {s: classify(s, tables) for s in libraries}
    if not any(kind == "component" for kind in kinds.values()):
        raise BuildFailure(f"{args.binary} loads no library of a component: not the program")
    owners = packages_of({s: p for s, p in libraries.items() if kinds[s] in ("component", "qt")})
    versions = source_versions(set(owners.values()))
    uncovered = []
    for soname, kind in kinds.items():
        if kind == "qt" and versions[owners[soname]] not in document["qt"]:
            uncovered.append(f"{soname} ({versions[owners[soname]]}, the toolkit)")
        elif kind == "component":
            spdx, _, _, library = notice_of_library(owners[soname], soname, tables, overrides)
            label = component_label(versions[owners[soname]], library)
            if (spdx, label) not in listed:
                uncovered.append(f"{soname} ({label} under {spdx})")
    if uncovered:
        raise BuildFailure("not in the licence list: " + ", ".join(uncovered))
    print(f"{len(libraries)} libraries loaded, all covered")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    gen = sub.add_parser("generate")
    gen.add_argument("--probe", required=True)
    gen.add_argument("--resources", required=True)
    gen.add_argument("--licence-file", required=True)
    gen.add_argument("--qt-version", required=True)
    gen.add_argument("--json", required=True)
    gen.add_argument("--cpp", required=True)
    gen.add_argument("--stamp")
    chk = sub.add_parser("check")
    chk.add_argument("--binary", required=True)
    chk.add_argument("--loaded-when-used", nargs="*", default=[], help="library files the program loads itself")
    chk.add_argument("--resources", required=True)
    chk.add_argument("--json", required=True)
    args = parser.parse_args()
    try:
        generate(args) if args.command == "generate" else check(args)
    except (BuildFailure, subprocess.CalledProcessError, OSError, KeyError) as error:
        print(f"gen_licences: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
