"""Write generated source files, or check that the committed ones are current.

Shared by the generators beside it: each renders its files' text, and
write_or_check() either writes them or, with --check, compares them with
what is committed (the test that a generated file is not stale).
"""

import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)


def write_or_check(outputs, argv, script):
    """outputs: (path, text) pairs. Returns the exit status."""
    if "--check" not in argv:
        for path, text in outputs:
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text)
        return 0
    status = 0
    for path, text in outputs:
        name = os.path.relpath(os.path.abspath(path), os.path.abspath(ROOT))
        try:
            with open(path, encoding="utf-8") as handle:
                current = handle.read()
        except FileNotFoundError:
            current = None
        if current == text:
            print("%s is current" % name)
        else:
            print("%s is stale: rerun data-raw/%s" % (name, os.path.basename(script)),
                  file=sys.stderr)
            status = 1
    return status
