#!/usr/bin/python3
"""The check that tests read none of the machine's own folders: a call that answers with them fails it,
named with its file and line, unless it stands in the test of its own source or says why it reads them.

Usage: machine_folders_test.py
"""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import machine_folders  # noqa: E402


class MachineFolders(unittest.TestCase):
    def found(self, files):
        tests = tempfile.mkdtemp(prefix="machine-folders-")
        self.addCleanup(lambda: shutil.rmtree(tests))
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(tests, name)), exist_ok=True)
            with open(os.path.join(tests, name), "w", encoding="utf-8") as out:
                out.write(text)
        return machine_folders.problems(tests)

    def test_a_call_of_a_test_elsewhere_is_named(self):
        cases = [
            ("color_profile_folders", "    auto folders = platform::color_profile_folders();\n"),
            ("known_folders", "    const auto base = platform::known_folders ();\n"),
            ("app_folders", "    auto folders = app::app_folders(app::product_name);\n"),
            ("QStandardPaths::", "    QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);\n"),
            ('getenv("HOME")', '    const char* home = std::getenv("HOME");\n'),
        ]
        for call, line in cases:
            with self.subTest(call):
                self.assertEqual(self.found({"ui/prefs/prefs_test.cpp": "TEST(A, B) {\n" + line + "}\n"}),
                                 [("ui/prefs/prefs_test.cpp", 2, call)])

    def test_the_test_of_its_own_source_and_a_stated_reason_pass(self):
        self.assertEqual(self.found({
            "platform/display_profile_test.cpp": "    EXPECT_EQ(platform::color_profile_folders(), x);\n",
            "app/app_folders_test.cpp": "    auto a = app_folders(product_name);\n",
            "ui/a_test.cpp": "    // Reads the machine's own profiles: it tests that they all load.\n"
                             "    // (a second comment line)\n"
                             "    auto folders = platform::color_profile_folders();\n",
            "ui/b_test.cpp": "    auto f = platform::known_folders();  // the machine's own, as the program sees it\n",
        }), [])

    def test_names_alone_do_not_count(self):
        self.assertEqual(self.found({
            "ui/c_test.cpp": '#include "platform/known_folders.h"\n'
                             "    // color_profile_folders() would read the system's\n"
                             "    std::vector<fs::path> my_color_profile_folders{dir};\n"
                             "    auto x = fake.app_folders_of(dir);\n",
            "ui/notes.txt": "app_folders(product)\n",
        }), [])

    def test_a_reason_must_be_right_above(self):
        self.assertEqual(self.found({
            "ui/d_test.cpp": "    // the machine's own\n"
                             "    int unrelated = 0;\n"
                             "    auto f = platform::color_profile_folders();\n",
        }), [("ui/d_test.cpp", 3, "color_profile_folders")])


if __name__ == "__main__":
    unittest.main()
