#!/usr/bin/env python3
"""The libraries the system's loader loads with the program's library, in the loader's order and with the
program's library first, as the lines of a C++ array of strings (src/launch.cpp reads them ahead).

Usage: program_libraries.py <library> <output>   (the output is rewritten only when it changes)"""
import os
import re
import subprocess
import sys


def c_string(path):
    """The path's bytes as a C string literal: printable ASCII as it is, every other byte escaped."""
    return '"' + "".join(chr(b) if 32 <= b < 127 and b not in b'"\\?' else f"\\{b:03o}" for b in path) + '"'


def loaded_with(library):
    out = subprocess.run(["ldd", library], check=True, capture_output=True).stdout
    found = [os.path.abspath(library).encode()]
    for line in out.splitlines():
        match = re.match(rb"\s*\S+\s+=>\s+(/.+?)\s+\(0x[0-9a-f]+\)\s*$", line)
        if match and match.group(1) not in found:
            found.append(match.group(1))
    return found


def main():
    library, output = sys.argv[1], sys.argv[2]
    text = (f"// Made at build time by tools/program_libraries.py from what `ldd {os.path.basename(library)}` lists.\n"
            + "".join(f"{c_string(path)},\n" for path in loaded_with(library)))
    if os.path.exists(output) and open(output, encoding="utf-8").read() == text:
        return 0
    os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output + ".tmp", "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(output + ".tmp", output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
