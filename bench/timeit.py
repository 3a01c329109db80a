#!/usr/bin/env python3
"""Runs a command several times after one warm-up run and prints the median
wall time in seconds, measured on the monotonic clock. With a second command
after "--vs", the two run in turn (A B A B ...; one warm-up of each first),
so that both see the same machine load, and both medians are printed on one
line: first A's, then B's.

usage: timeit.py RUNS FOLDER STDIN-FILE|- COMMAND [ARG...]
                 [--vs STDIN-FILE|- COMMAND [ARG...]]
  a command runs in FOLDER with STDIN-FILE (or nothing) on its standard
  input and its standard output discarded; a run that fails stops the timing
  with that run's exit status.
"""
import statistics
import subprocess
import sys
import time


def run_once(folder, stdin_path, command):
    stdin = open(stdin_path, "rb") if stdin_path != "-" else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        done = subprocess.run(command, cwd=folder, stdin=stdin, stdout=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
    finally:
        if stdin_path != "-":
            stdin.close()
    if done.returncode != 0:
        print("command failed with status %d: %s" % (done.returncode, " ".join(command)), file=sys.stderr)
        sys.exit(done.returncode)
    return elapsed


def main():
    runs = int(sys.argv[1])
    folder = sys.argv[2]
    rest = sys.argv[3:]
    jobs = []
    while rest:
        cut = rest.index("--vs") if "--vs" in rest else len(rest)
        jobs.append((rest[0], rest[1:cut]))
        rest = rest[cut + 1:]
    for stdin_path, command in jobs:
        run_once(folder, stdin_path, command)
    times = [[] for _ in jobs]
    for _ in range(runs):
        for k, (stdin_path, command) in enumerate(jobs):
            times[k].append(run_once(folder, stdin_path, command))
    print(" ".join("%.4f" % statistics.median(t) for t in times))


if __name__ == "__main__":
    main()
