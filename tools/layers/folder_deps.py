#!/usr/bin/env python3
"""Prints which src/ folders include which, and the pairs that include each other.

Reads the #include "..." lines of every file below src/ (paths are relative to src/, as the
build sets them). Plain report, no exit status beyond usage errors: run it after moving code.

  tools/layers/folder_deps.py            the folder graph and the two-way pairs
  tools/layers/folder_deps.py --files    also the file-level includes behind each two-way pair
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
    root = os.path.normpath(root)
    show_files = "--files" in sys.argv[1:]
    edges = {}  # (from, to) -> [(file, include)]
    folders = set()
    for dirpath, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            src = rel.split(os.sep)[0]
            folders.add(src)
            with open(path, encoding="utf-8") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if "/" not in target or not os.path.exists(os.path.join(root, target)):
                        continue  # engine/ or same-folder include
                    dst = target.split("/")[0]
                    if dst != src:
                        edges.setdefault((src, dst), []).append((rel, target))
    print("folder -> folders it includes")
    for folder in sorted(folders):
        outs = sorted({d for (s, d) in edges if s == folder})
        print(f"  {folder:<13} -> {' '.join(outs) if outs else '(none)'}")
    pairs = sorted({tuple(sorted(p)) for p in edges if (p[1], p[0]) in edges})
    print("two-way pairs:" + ("" if pairs else " none"))
    for a, b in pairs:
        print(f"  {a} <-> {b}")
        if show_files:
            for s, d in ((a, b), (b, a)):
                for rel, target in edges[(s, d)]:
                    print(f"      {rel} -> {target}")


if __name__ == "__main__":
    main()
