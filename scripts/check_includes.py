#!/usr/bin/env python3
"""Checks every #include "..." of the project against src/layers.txt.

Fails (exit 1, one line per fault) when a file of src/ includes a header of
its own level or of a higher one, or when any file includes a header under
an internal/ folder of another layer. Usage: scripts/check_includes.py [root]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
TREES = ("src", "tests", "bench", "fuzz")


def read_levels(path):
    levels = {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(l for l in table if l.strip() and not l.startswith("#")):
            for layer in line.split():
                levels[layer] = number
    return levels


def layer_of(path, levels):
    """The longest layer folder `path` (relative to src/) lies in, or None."""
    best = None
    for layer in levels:
        if path.startswith(layer + "/") and (best is None or len(layer) > len(best)):
            best = layer
    return best


def resolve(root, including, header):
    """The included header relative to src/, or None when it is not the project's."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), header))
    if os.path.isfile(os.path.join(root, beside)):
        if beside.startswith("src/"):
            return beside[len("src/"):]
        return None  # a test's or a bench's own header
    if os.path.isfile(os.path.join(root, "src", header)):
        return os.path.normpath(header)
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    levels = read_levels(os.path.join(root, "src", "layers.txt"))
    for layer in levels:
        if not os.path.isdir(os.path.join(root, "src", layer)):
            print(f"src/layers.txt: no folder src/{layer}")
            return 1
    faults = []
    for tree in TREES:
        for folder, _, files in os.walk(os.path.join(root, tree)):
            for name in sorted(files):
                if not name.endswith((".h", ".hpp", ".c", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                inside = path.split("/", 1)[1]  # the path below src/, tests/, ...
                own = layer_of(inside, levels)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for match in INCLUDE.finditer(text):
                    header = resolve(root, path, match.group(1))
                    if header is None:
                        continue
                    target = layer_of(header, levels)
                    line = text.count("\n", 0, match.start()) + 1
                    where = f"{path}:{line}: {match.group(1)}"
                    if "/internal/" in "/" + header and target != own:
                        faults.append(f"{where}: internal header of {target}, included from "
                                      f"{own or 'outside the layers'}")
                    elif (tree == "src" and own and target and target != own
                          and levels[target] >= levels[own]):
                        faults.append(f"{where}: {own} (level {levels[own] + 1} of src/layers.txt) "
                                      f"includes {target} (level {levels[target] + 1})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
