#!/usr/bin/env python3
"""Counts the test cases of CTest's JUnit report (ctest --output-junit) and
of GoogleTest's XML reports (--gtest_output=xml, GTEST_OUTPUT) into a counts
file, "N passed, N failed, N skipped".

Where CTest ran a whole GoogleTest program as one test (under wine, say),
the program's own report counts instead: a CTest test named as a GoogleTest
report (api_tests beside api_tests.xml) is replaced by that report's cases.
A report that is missing or unreadable is left out with a message; the
suite's exit status settles the rest (tools/record_counts.sh).

usage: tools/count_xml.py COUNTS_FILE REPORT...
"""
import os
import sys
import xml.etree.ElementTree as ElementTree


def outcome(case):
    """passed, failed or skipped, from either report's form of a case."""
    if case.find("failure") is not None or case.find("error") is not None:
        return "failed"
    if case.get("status") == "fail":
        return "failed"
    if case.find("skipped") is not None:
        return "skipped"
    if case.get("status") in ("notrun", "disabled"):
        return "skipped"
    if case.get("result") in ("skipped", "suppressed"):
        return "skipped"
    return "passed"


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    out, paths = argv[1], argv[2:]
    roots = []
    for path in paths:
        try:
            roots.append((path, ElementTree.parse(path).getroot()))
        except (OSError, ElementTree.ParseError) as error:
            sys.stderr.write("count_xml: %s left out: %s\n" % (path, error))
    # GoogleTest's reports have <testsuites> at the root, CTest's <testsuite>.
    programs = {os.path.splitext(os.path.basename(path))[0]
                for path, root in roots if root.tag == "testsuites"}
    counts = {"passed": 0, "failed": 0, "skipped": 0}
    for path, root in roots:
        for case in root.iter("testcase"):
            if root.tag == "testsuite" and case.get("name") in programs:
                continue
            counts[outcome(case)] += 1
    if not roots:
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out + ".tmp", "w") as stream:
        stream.write("%(passed)d passed, %(failed)d failed, %(skipped)d skipped\n" % counts)
    os.replace(out + ".tmp", out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
