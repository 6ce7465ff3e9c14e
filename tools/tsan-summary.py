#!/usr/bin/env python3
"""Sorts ThreadSanitizer reports (files REPORTS/report.*) by the two places that raced.

Usage: tsan-summary.py REPORTS SOURCE_ROOT

A side of a report is named by the innermost frame of its access stack that lies in the source
tree (the program's sources, its generated meta-object code, the tests, the simulated
transmitter); interceptors, Qt and inline code from system headers above it are skipped, since
an access inside Qt is made on behalf of that frame. Reports whose two sides both name the
program's sources (src/) come first: a race there is real unless a Qt lock or a queued signal,
which ThreadSanitizer cannot see in an uninstrumented Qt, orders the two accesses. Then come
those with a side in the tests or the simulated transmitter, then those with a side that names
no code of the tree at all (Qt's own threads and locks).
"""
import collections
import glob
import os
import re
import sys

reports, root = sys.argv[1], sys.argv[2].rstrip("/") + "/"
frame_line = re.compile(r"^\s+#\d+ (.*?) (\S+) \((\S+?)\+0x[0-9a-f]+\)$")
access_line = re.compile(r"^\s*(Previous )?(write|read|atomic write|atomic read)", re.IGNORECASE)


def side(stack):
    for function, location, _module in stack:
        path = os.path.normpath(location.rsplit(":", 2)[0]) if ":" in location else ""
        if not path.startswith(root):
            continue
        where = path[len(root):]
        line = location[len(path):] if location.startswith(path) else ""
        generated = re.match(r"build[^/]*/src/", where)
        group = "program" if where.startswith("src/") or generated else "tests"
        return group, "%s %s%s" % (function, where, line)
    return "library", "?"


groups = {name: collections.Counter() for name in ("program", "tests", "library")}
for name in sorted(glob.glob(reports + "/report.*")):
    text = open(name, errors="replace").read()
    for block in text.split("WARNING: ThreadSanitizer: ")[1:]:
        kind = re.sub(r"\s*\(pid=\d+\)", "", block.splitlines()[0]).strip()
        stacks, current = [], None
        for line in block.splitlines()[1:]:
            if access_line.match(line):
                current = []
                stacks.append(current)
            elif current is not None and frame_line.match(line):
                current.append(frame_line.match(line).groups())
            elif not line.strip():
                current = None
        sides = [side(stack) for stack in stacks[:2]]
        kinds = {group for group, _ in sides}
        group = "library" if "library" in kinds or not sides else "tests" if "tests" in kinds else "program"
        groups[group][kind + "\n    " + "\n    ".join(where for _, where in sides)] += 1

titles = {
    "program": "both sides in the program's code",
    "tests": "a side in the tests or the simulated transmitter",
    "library": "a side that names no code of the tree (Qt's own threads and locks)",
}
for group, title in titles.items():
    print("== %s: %d" % (title, sum(groups[group].values())))
    for key, count in groups[group].most_common():
        print("%dx %s" % (count, key))
