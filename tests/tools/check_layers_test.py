#!/usr/bin/env python3
"""scripts/check-layers on small trees: each case writes an order table and a few sources into a
fresh folder, runs the script over it and compares its status and report."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

ORDER = """# Architecture

| folder | what |
|---|---|
| `ignored/` | a table without an on column |

| folder | on | what |
|---|---|---|
| `engine/core/` | | |
| `engine/ui/` | `engine/core/` | |

| folder | on |
|---|---|
| `foundation` | `engine` |
| `gamedata` | `foundation` |
| `battle/td` | `gamedata` |
| `battle/vs` | `gamedata` |
| `tests` | `battle` |
"""

BASE = {
    "engine/core/object.h": "#pragma once\n",
    "engine/ui/canvas.h": '#pragma once\n#include "engine/core/object.h"\n',
    "foundation/popup.h": '#pragma once\n#include "engine/ui/canvas.h"\n',
    "gamedata/define.h": '#pragma once\n#include "foundation/popup.h"\n#include <vector>\n#include "generated.h"\n',
    "battle/td/td.h": '#pragma once\n#include "engine/core/object.h"\n',
    "battle/vs/vs.h": '#pragma once\n#include "gamedata/define.h"\n',
    "tests/vs_test.cpp": '#include "battle/vs/vs.h"\n#include "battle/td/td.h"\n',
}

CASES = [
    # name, files added to BASE, order text, status, report lines (stdout)
    ("downward, through rows, system and unknown headers pass", {}, ORDER, 0, []),
    ("a layer including a higher one",
     {"foundation/alert.cpp": '// An alert.\n\n#include "gamedata/define.h"\n'}, ORDER, 1,
     ['foundation/alert.cpp:3: includes "gamedata/define.h": `foundation` does not sit on `gamedata`']),
    ("an engine folder including a higher one",
     {"engine/core/engine.cpp": '#include "engine/core/object.h"\n#include "engine/ui/canvas.h"\n'}, ORDER, 1,
     ['engine/core/engine.cpp:2: includes "engine/ui/canvas.h": `engine/core` does not sit on `engine/ui`']),
    ("peers do not include each other",
     {"battle/td/td.cpp": '#include "battle/td/td.h"\n#include "battle/vs/vs.h"\n'}, ORDER, 1,
     ['battle/td/td.cpp:2: includes "battle/vs/vs.h": `battle/td` does not sit on `battle/vs`']),
    ("an include relative to the file's folder",
     {"foundation/sub/x.cpp": '#include "../../gamedata/define.h"\n#include "../popup.h"\n'}, ORDER, 1,
     ['foundation/sub/x.cpp:1: includes "../../gamedata/define.h": `foundation` does not sit on `gamedata`']),
    ("every upward include is reported",
     {"engine/ui/x.cpp": '#include "foundation/popup.h"\n#include "gamedata/define.h"\n'}, ORDER, 1,
     ['engine/ui/x.cpp:1: includes "foundation/popup.h": `engine/ui` does not sit on `foundation`',
      'engine/ui/x.cpp:2: includes "gamedata/define.h": `engine/ui` does not sit on `gamedata`']),
    ("a file in no row", {"app/main.cpp": "int main() {}\n"}, ORDER, 2, []),
    ("a cycle in the order", {}, ORDER.replace("| `foundation` | `engine` |", "| `foundation` | `engine`, `gamedata` |"), 2,
     []),
    ("a row on a folder no row names", {}, ORDER.replace("| `tests` | `battle` |", "| `tests` | `battel` |"), 2, []),
    ("a folder with two rows", {}, ORDER + "| `gamedata` | `engine` |\n", 2, []),
]


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, extra, order, status, report in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                files = dict(BASE, **extra)
                files["docs/architecture.md"] = order
                # Build folders are not sources.
                files["build/gen/upward.cpp"] = '#include "gamedata/define.h"\n'
                for path, text in files.items():
                    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                    with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                        f.write(text)
                run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                self.assertEqual(run.stdout.splitlines(), report)
                if status == 2:
                    self.assertIn("docs/architecture.md holds the order", run.stderr)


if __name__ == "__main__":
    unittest.main()
