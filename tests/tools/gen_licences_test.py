#!/usr/bin/python3
"""The licence list's generator: which copyright paragraph covers a library, and which libraries a
program loads.

Usage: gen_licences_test.py <reelwarden program>
"""
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import gen_licences  # noqa: E402

PROGRAM = None

# A source of programs and several libraries, as util-linux's and keyutils' copyright files give them.
SOURCE = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: tools

Files: *
Copyright: 2000 Someone
License: GPL-2+

Files: libuuid/*
Copyright: 2001 Someone
License: BSD-3-clause

Files: libmount/*
Copyright: 2002 Someone
License: LGPL-2.1+

Files: libmount/python/*
Copyright: 2003 Someone
License: LGPL-3+

Files:
 keyutils.*
Copyright: 2004 Someone
License: LGPL-2+

Files: libavcodec/one_file.c
 libavcodec/x86/*
Copyright: 2005 Someone
License: Expat

Files: *.c *.h
Copyright: 2006 Someone
License: LGPL-3+ or GPL-2+

Files: libblkid/*
Copyright: 2007 Someone
License: LGPL-2.1+

Files: libblkid/*
       libblkid/src/*
Copyright: 2008 Someone
License: LGPL-2+
"""

# A source whose only licence is the header's, as codec2's copyright file has it.
HEADER_ONLY = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: codec
Copyright: 2007 Someone
License: LGPL-2.1

Files: doc/* demo/*
Copyright: 2008 Someone
License: GPL-2
"""


def licence_of(paragraph):
    return paragraph["License"][0] if paragraph else None


class CoveringParagraph(unittest.TestCase):
    def test_a_library_takes_the_paragraph_of_its_own_files(self):
        paragraphs = gen_licences.paragraphs(SOURCE)
        cases = [
            ("libuuid.so.1", {}, "BSD-3-clause"),      # its folder
            ("libmount.so.1", {}, "LGPL-2.1+"),        # its folder, not a folder below it
            ("libkeyutils.so.1", {}, "LGPL-2+"),       # files named after it, on the line after "Files:"
            ("libblkid.so.1", {}, "LGPL-2+"),          # the last paragraph that names it applies
            ("libavcodec.so.59", {}, None),            # single files of its folder: the whole source's
            ("libother.so.2", {}, None),
            ("libidn2.so.0", {"libidn2": "*.c"}, "LGPL-3+ or GPL-2+"),  # the pattern the tables give
        ]
        for soname, library_files, licence in cases:
            with self.subTest(soname):
                self.assertEqual(licence_of(gen_licences.library_paragraph(soname, paragraphs, library_files)), licence)

    def test_the_whole_source_is_files_star_or_else_the_header(self):
        self.assertEqual(licence_of(gen_licences.whole_source_paragraph(gen_licences.paragraphs(SOURCE))), "GPL-2+")
        self.assertEqual(licence_of(gen_licences.whole_source_paragraph(gen_licences.paragraphs(HEADER_ONLY))),
                         "LGPL-2.1")

    def test_a_library_licensed_on_its_own_is_named_with_its_source(self):
        self.assertEqual(gen_licences.component_label("util-linux 2.38.1", "libblkid"), "util-linux/libblkid 2.38.1")
        self.assertEqual(gen_licences.component_label("zlib 1.2.13", None), "zlib 1.2.13")


class LoadedLibraries(unittest.TestCase):
    def test_the_closure_holds_what_the_libraries_load_and_not_the_programs_own(self):
        libraries = gen_licences.libraries_of(PROGRAM)
        folder = os.path.dirname(os.path.abspath(PROGRAM))
        own = [name for name in os.listdir(folder) if name.startswith("libreelwarden")]
        self.assertTrue(own, "the program's own libraries lie beside it")
        for name in own:
            self.assertNotIn(name, libraries)
        # zlib, ICU and libX11 come with the toolkit and the decoders, not from the program itself.
        needed = needed_of(PROGRAM)
        for prefix in ("libz.so.", "libicuuc.so.", "libX11.so."):
            with self.subTest(prefix):
                self.assertTrue(any(s.startswith(prefix) for s in libraries))
                self.assertFalse(any(s.startswith(prefix) for s in needed))
        owners = gen_licences.packages_of({s: libraries[s] for s in ("libz.so.1", "libblkid.so.1")})
        self.assertEqual(owners, {"libz.so.1": "zlib1g", "libblkid.so.1": "libblkid1"})


def needed_of(binary):
    """The program's own NEEDED entries, as readelf lists them."""
    out = subprocess.run(["readelf", "-d", binary], check=True, capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
