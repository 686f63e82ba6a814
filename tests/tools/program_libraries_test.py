#!/usr/bin/python3
"""The list of the libraries the program's executable reads ahead: every library the loader brings with
the program's library, that library first, each path's bytes kept in the C string.

Usage: program_libraries_test.py <libreelwarden_program.so>
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import program_libraries  # noqa: E402

LIBRARY = None


def unescaped(literal):
    """The bytes a C compiler reads from the literal the tool writes (octal escapes only)."""
    body = literal[1:-1].encode("ascii")
    return re.sub(rb"\\([0-7]{3})", lambda m: bytes([int(m.group(1), 8)]), body)


class ProgramLibraries(unittest.TestCase):
    def test_a_path_keeps_its_bytes_in_the_string(self):
        for path in (b"/usr/lib/libQt6Core.so.6", b'/a"b\\c/d?e.so', "/m\u00e9dia/lib.so".encode(), b"/raw\xff\x01.so"):
            with self.subTest(path=path):
                literal = program_libraries.c_string(path)
                self.assertTrue(literal.startswith('"') and literal.endswith('"'))
                self.assertNotRegex(literal[1:-1], r'(?<!\\)"|\?\?')
                self.assertEqual(unescaped(literal), path)

    def test_the_program_library_first_then_what_the_loader_brings(self):
        found = program_libraries.loaded_with(LIBRARY)
        self.assertEqual(found[0], os.path.abspath(LIBRARY).encode())
        out = subprocess.run(["ldd", LIBRARY], check=True, capture_output=True).stdout
        resolved = re.findall(rb"=>\s+(/\S+)\s+\(0x", out)
        self.assertGreater(len(resolved), 20)
        self.assertEqual(found[1:], list(dict.fromkeys(resolved)))
        self.assertTrue(any(b"libQt6Quick.so" in path for path in found))

    def test_an_unchanged_list_is_not_written_again(self):
        with tempfile.TemporaryDirectory() as folder:
            output = os.path.join(folder, "list", "program_libraries.inc")
            sys.argv = ["program_libraries.py", LIBRARY, output]
            program_libraries.main()
            os.utime(output, (1, 1))
            program_libraries.main()
            self.assertEqual(os.stat(output).st_mtime, 1)
            with open(output, encoding="utf-8") as written:
                lines = written.read().splitlines()
            self.assertTrue(lines[0].startswith("// "))
            self.assertEqual(lines[1], program_libraries.c_string(os.path.abspath(LIBRARY).encode()) + ",")


if __name__ == "__main__":
    LIBRARY = sys.argv.pop(1)
    unittest.main()
