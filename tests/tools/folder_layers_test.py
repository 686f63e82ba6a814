#!/usr/bin/python3
"""The folder check: an include of a folder the including folder does not link, a folder that is no library
and a cycle of folders each fail it, named; a tree of layers passes; the window libraries inside ui/ are
layers of their own in the same check.

Usage: folder_layers_test.py
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import folder_layers  # noqa: E402

# Three layers: base at the bottom, plan on it, transfer on both.
LAYERS = {
    "base/text.h": '#pragma once\n#include <string>\n',
    "base/text.cpp": '#include "base/text.h"\n',
    "plan/plan.h": '#pragma once\n#include "base/text.h"\n',
    "plan/linux/plan_os.cpp": '#include "plan/plan.h"\n#include "base/text.h"\n',
    "transfer/run.h": '#pragma once\n#include <vector>\n\n#include "base/text.h"\n#include "plan/plan.h"\n',
    "transfer/run.cpp": '#include "transfer/run.h"\n#include "version.h"\n',
}
LINKS = "base:\nplan: base\ntransfer: base plan\n"


class FolderLayers(unittest.TestCase):
    def tree(self, changes=None, links=LINKS):
        top = tempfile.mkdtemp(prefix="folder-layers-")
        self.addCleanup(lambda: __import__("shutil").rmtree(top))
        src = os.path.join(top, "src")
        for name, text in {**LAYERS, **(changes or {})}.items():
            os.makedirs(os.path.dirname(os.path.join(src, name)), exist_ok=True)
            with open(os.path.join(src, name), "w", encoding="utf-8") as out:
                out.write(text)
        links_file = os.path.join(top, "folder_links.txt")
        with open(links_file, "w", encoding="utf-8") as out:
            out.write(links)
        return src, links_file

    def faults(self, changes=None, links=LINKS):
        src, links_file = self.tree(changes, links)
        return folder_layers.check(src, folder_layers.read_links(links_file))

    def test_layers_pass_and_come_bottom_up(self):
        src, links_file = self.tree()
        self.assertEqual(folder_layers.main(["folder_layers.py", "check", "--src", src, "--links", links_file]), 0)
        graph = {f: set(u) for f, u in folder_layers.includes_between_folders(src).items()}
        self.assertEqual(folder_layers.layer_order(graph), ["base", "plan", "transfer"])

    def test_each_fault_is_named(self):
        cases = [
            # A back edge: the plan includes the engine above it, which it does not link.
            ("back edge",
             {"plan/plan.cpp": '#include "plan/plan.h"\n\n#include "transfer/run.h"\n'}, LINKS,
             ["src/plan/plan.cpp:3: #include \"transfer/run.h\": plan does not link transfer",
              "the folders plan, transfer include each other in a cycle: plan -> transfer "
              "(src/plan/plan.cpp:3: #include \"transfer/run.h\"); "
              "transfer -> plan (src/transfer/run.h:5: #include \"plan/plan.h\")"]),
            # The same back edge linked as well: the cycle alone remains, and the libraries' cycle.
            ("linked back edge",
             {"plan/plan.cpp": '#include "transfer/run.h"\n'}, "base:\nplan: base transfer\ntransfer: base plan\n",
             ["the folders plan, transfer include each other in a cycle: plan -> transfer "
              "(src/plan/plan.cpp:1: #include \"transfer/run.h\"); "
              "transfer -> plan (src/transfer/run.h:5: #include \"plan/plan.h\")",
              "the libraries of plan, transfer link each other in a cycle"]),
            # Reaching a folder only through another is not linking it; the file in a subfolder is named.
            ("unlinked lower folder", {}, "base:\nplan:\ntransfer: base plan\n",
             ["src/plan/plan.h:2: #include \"base/text.h\": plan does not link base",
              "src/plan/linux/plan_os.cpp:2: #include \"base/text.h\": plan does not link base"]),
            ("folder without a library", {"cloud/s3.h": '#include "base/text.h"\n'}, LINKS,
             ["src/cloud/ is no library of its own (cmake/folders.cmake: reelwarden_folder)"]),
        ]
        for name, changes, links, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.faults(changes, links), expected)

    def test_a_cycle_through_three_folders_names_every_step(self):
        changes = {"base/text.cpp": '#include "base/text.h"\n#include "transfer/run.h"\n'}
        faults = self.faults(changes, "base: transfer\nplan: base\ntransfer: base plan\n")
        self.assertEqual(len(faults), 2)
        self.assertIn("the folders base, plan, transfer include each other in a cycle: "
                      "base -> transfer (src/base/text.cpp:2: #include \"transfer/run.h\"); "
                      "plan -> base (src/plan/plan.h:2: #include \"base/text.h\"); "
                      "transfer -> base (src/transfer/run.h:4: #include \"base/text.h\"); "
                      "transfer -> plan (src/transfer/run.h:5: #include \"plan/plan.h\")", faults)

    def test_window_libraries_inside_a_folder_are_layers_of_their_own(self):
        # The shared Qt-side pieces in ui/, the loupe's library on them, the browser's on both.
        windows = {
            "ui/theme.h": '#pragma once\n#include "base/text.h"\n',
            "ui/loupe/loupe_state.h": '#pragma once\n#include "ui/theme.h"\n',
            "ui/browser/browser_state.h": '#pragma once\n#include "ui/loupe/loupe_state.h"\n#include "ui/theme.h"\n',
        }
        links = LINKS + "ui: base\nui/loupe: ui\nui/browser: ui ui/loupe\n"
        self.assertEqual(self.faults(windows, links), [])
        src, links_file = self.tree(windows, links)
        graph = {f: set(u) for f, u in folder_layers.includes_between_folders(src, ["ui/loupe", "ui/browser"]).items()}
        self.assertEqual(folder_layers.layer_order(graph), ["base", "plan", "ui", "transfer", "ui/loupe", "ui/browser"])
        # A back edge: the loupe's controller reaches up into the browser's library.
        back = {**windows, "ui/loupe/loupe_controller.cpp": '#include "ui/loupe/loupe_state.h"\n'
                                                          '#include "ui/browser/browser_state.h"\n'}
        self.assertEqual(self.faults(back, links), [
            "src/ui/loupe/loupe_controller.cpp:2: #include \"ui/browser/browser_state.h\": ui/loupe does not link "
            "ui/browser",
            "the folders ui/browser, ui/loupe include each other in a cycle: ui/browser -> ui/loupe "
            "(src/ui/browser/browser_state.h:2: #include \"ui/loupe/loupe_state.h\"); "
            "ui/loupe -> ui/browser (src/ui/loupe/loupe_controller.cpp:2: #include \"ui/browser/browser_state.h\")"])
        # The shared pieces below the windows include none of them.
        up = {**windows, "ui/theme.cpp": '#include "ui/theme.h"\n#include "ui/browser/browser_state.h"\n'}
        self.assertIn("src/ui/theme.cpp:2: #include \"ui/browser/browser_state.h\": ui does not link ui/browser",
                      self.faults(up, links))


if __name__ == "__main__":
    unittest.main()
