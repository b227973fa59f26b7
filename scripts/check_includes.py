#!/usr/bin/env python3
"""Checks every #include "..." of the project against src/layers.txt.

Fails (exit 1, one line per fault) when an include resolves to no file,
when a file of src/ includes a header of its own level or of a higher one,
or when any file includes a header under an internal/ folder of another
layer. An include resolves as the compiler resolves it: beside the including
file, else under an include root of the build. The roots are the -I and
-iquote folders of the build's compile_commands.json that lie in the source
tree or the build tree (src/, src/apps/korva, the generated contracts
headers, ...), so BUILD must have been built for generated headers to exist.
Usage: scripts/check_includes.py ROOT BUILD
"""
import json
import os
import re
import shlex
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


def include_roots(root, build):
    """The include folders of the build's compile commands that are the project's, in order."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as commands:
        entries = json.load(commands)
    roots = []
    for entry in entries:
        args = entry.get("arguments") or shlex.split(entry["command"])
        for number, arg in enumerate(args):
            for flag in ("-iquote", "-I"):
                if arg == flag and number + 1 < len(args):
                    folder = args[number + 1]
                elif arg.startswith(flag) and arg != flag:
                    folder = arg[len(flag):]
                else:
                    continue
                folder = os.path.normpath(os.path.join(entry["directory"], folder))
                if folder not in roots and any(inside(folder, top) for top in (root, build)):
                    roots.append(folder)
                break
    return roots


def inside(path, folder):
    return os.path.commonpath([path, folder]) == folder


def resolve(root, build, roots, including, header):
    """Where the include of `header` in `including` leads: (found, layer path).

    found is False when no file answers. layer path is the header relative to
    src/ (a generated header: relative to its include root), or None when the
    header is not a layer's (a test's, a bench's or a fuzz target's own).
    """
    beside = os.path.normpath(os.path.join(root, os.path.dirname(including), header))
    candidates = [(beside, None)] + [(os.path.normpath(os.path.join(folder, header)), folder)
                                     for folder in roots]
    for path, folder in candidates:
        if not os.path.isfile(path):
            continue
        if inside(path, os.path.join(root, "src")):
            return True, os.path.relpath(path, os.path.join(root, "src"))
        if folder and inside(path, build):
            return True, os.path.relpath(path, folder)
        return True, None
    return False, None


def main():
    if len(sys.argv) != 3:
        print("usage: check_includes.py ROOT BUILD (BUILD: a configured and built build "
              "folder, whose compile_commands.json names the include roots)")
        return 2
    root, build = (os.path.abspath(arg) for arg in sys.argv[1:])
    roots = include_roots(root, build)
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
                    found, header = resolve(root, build, roots, path, match.group(1))
                    line = text.count("\n", 0, match.start()) + 1
                    where = f"{path}:{line}: {match.group(1)}"
                    if not found:
                        faults.append(f"{where}: no such file beside it nor under an include "
                                      f"root of {os.path.relpath(build, root)}")
                        continue
                    if header is None:
                        continue
                    target = layer_of(header, levels)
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
