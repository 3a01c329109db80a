#!/usr/bin/env python3
"""Prints the include graph between the parts of the code base and fails
when a file includes a header of a layer above its own, or when the parts
include each other in a cycle.

The layers, lowest first (a file may include headers of its own layer and
of the layers below it):
  decimal          decimal/
  records          files/record_*, files/*file_system*  (the record layer)
  source           the rest of files/ (line reader and writer, gatherer,
                   indent tables, run flow, options, console interface)
  ident_env        identification_environment/
  data             data_division/
  procedure        procedure_division/
  run              run/, engine/
  programs         programs/ and any other folder with sources
  tests            tests/, fuzz/ (may include anything)

usage: scripts/check_layers.py [--quiet]
"""
import fnmatch
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# (part name, layer rank, patterns relative to the root); first match wins.
PARTS = [
    ("decimal", 0, ["decimal/*"]),
    ("files(records)", 1, ["files/record_*", "files/*file_system*"]),
    ("files(source)", 2, ["files/*"]),
    ("identification_environment", 3, ["identification_environment/*"]),
    ("data_division", 4, ["data_division/*"]),
    ("procedure_division", 5, ["procedure_division/*"]),
    ("run", 6, ["run/*"]),
    ("engine", 6, ["engine/*"]),
    ("tests", 8, ["tests/*", "fuzz/*"]),
]
SKIP_DIRS = {".git", "build", "bench", "docs", "data", "sample", "scripts", ".ci"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def part_of(path):
    for name, rank, patterns in PARTS:
        if any(fnmatch.fnmatch(path, p) for p in patterns):
            return name, rank
    top = path.split("/", 1)[0] if "/" in path else "."
    return top, 7  # programs and other front ends


def sources():
    for folder, dirs, files in os.walk(ROOT):
        rel = os.path.relpath(folder, ROOT)
        dirs[:] = [d for d in dirs if not (rel == "." and (d in SKIP_DIRS or d.startswith("build")))]
        for f in files:
            if f.endswith((".cpp", ".h", ".hpp", ".cc")):
                yield os.path.normpath(os.path.join(rel, f)).replace(os.sep, "/")


def main():
    quiet = "--quiet" in sys.argv
    edges = {}
    upward = []
    for path in sorted(sources()):
        src_part, src_rank = part_of(path)
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            if not os.path.exists(os.path.join(ROOT, included)):
                continue  # a header beside the file or of a library
            dst_part, dst_rank = part_of(included)
            if dst_part != src_part:
                edges.setdefault((src_part, dst_part), []).append(path)
            if dst_rank > src_rank:
                upward.append((path, included))

    if not quiet:
        print("include graph (part -> part: files):")
        for (a, b), files in sorted(edges.items()):
            print(f"  {a} -> {b}: {len(files)}")

    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    cycles = []
    state = {}

    def visit(node, stack):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                cycles.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt, stack)
        stack.pop()
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            visit(node, [])

    for path, included in upward:
        print(f"upward include: {path} includes {included}", file=sys.stderr)
    for cycle in cycles:
        print("include cycle: " + " -> ".join(cycle), file=sys.stderr)
    if upward or cycles:
        return 1
    if not quiet:
        print("no upward include, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
