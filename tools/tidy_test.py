#!/usr/bin/env python3
"""tools/tidy.py on a small project of its own, run after run: a finding is
reported on every run, whatever the cache holds, and a clean file is checked
again once anything that decides its result changes."""

import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TIDY = Path(__file__).with_name("tidy.py")
CHECK = "-config={Checks: '-*,cppcoreguidelines-pro-type-member-init', WarningsAsErrors: '*'}"

CLEAN_HEADER = "struct Point { int x = 0; };\n"
FIELD_WITHOUT_VALUE = "struct Point { Point() {} int x; };\n"

# Each step changes the project (files to write, the flags of view.cpp) and
# says what the run that follows reports: the files with findings and how
# many files were taken as clean from the cache.
STEPS = [
    ("first run checks both files", {}, None, [], 0),
    ("second run takes both from the cache", {}, None, [], 2),
    ("a header gains a field without a value", {"point.h": FIELD_WITHOUT_VALUE}, None, ["view.cpp"], 1),
    ("the finding is reported again, not cached", {}, None, ["view.cpp"], 1),
    ("the header mended: its old clean result holds", {"point.h": CLEAN_HEADER}, None, [], 2),
    ("a flag turns on code with a finding", {}, ["-DWITH_SIZE"], ["view.cpp"], 1),
    ("a suppression on the finding's line", {"view.cpp": "#include \"point.h\"\n"
        "struct Size { Size() {} int w; };  // NOLINT\n"}, ["-DWITH_SIZE"], [], 1),
    ("the suppression taken away: reported although the code is the same",
        {"view.cpp": "#include \"point.h\"\nstruct Size { Size() {} int w; };\n"}, ["-DWITH_SIZE"], ["view.cpp"], 1),
]

VIEW = "#include \"point.h\"\n#ifdef WITH_SIZE\nstruct Size { Size() {} int w; };\n#endif\n"
MODEL = "struct Model { int count = 0; };\n"


class TidyCacheTest(unittest.TestCase):
    def test_findings_are_never_taken_from_the_cache(self):
        with tempfile.TemporaryDirectory() as work:
            project, cache = Path(work, "project"), Path(work, "cache")
            project.mkdir()
            for name, text in {"point.h": CLEAN_HEADER, "view.cpp": VIEW, "model.cpp": MODEL}.items():
                (project / name).write_text(text)
            view_flags = []
            for what, files, flags, findings, from_cache in STEPS:
                with self.subTest(what):
                    for name, text in files.items():
                        (project / name).write_text(text)
                    if flags is not None:
                        view_flags = flags
                    self.write_commands(project, view_flags)
                    result = subprocess.run(
                        [sys.executable, TIDY, "-p", project, "-j", "2", "--cache", cache, r"\.cpp$", "--",
                         CHECK, "-extra-arg=-w", "-header-filter=.*"], capture_output=True, text=True)
                    reported = sorted(line[3:].rsplit("/", 1)[1] for line in result.stdout.splitlines()
                                      if line.startswith("== "))
                    self.assertEqual(reported, findings, result.stdout)
                    self.assertEqual(result.returncode, 1 if findings else 0, result.stdout)
                    self.assertIn(f"2 files, {from_cache} unchanged since a clean check", result.stdout)

    @staticmethod
    def write_commands(project, view_flags):
        commands = [{"directory": str(project), "file": str(project / name),
                     "arguments": ["clang++", "-std=c++20", *flags, "-c", name, "-o", name + ".o"]}
                    for name, flags in (("view.cpp", view_flags), ("model.cpp", []))]
        (project / "compile_commands.json").write_text(json.dumps(commands))


if __name__ == "__main__":
    unittest.main()
