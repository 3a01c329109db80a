#!/usr/bin/env python3
"""Runs a command several times after one warm-up run and prints the median
wall time in seconds, measured on the monotonic clock.

usage: timeit.py RUNS FOLDER STDIN-FILE|- COMMAND [ARG...]
  the command runs in FOLDER with STDIN-FILE (or nothing) on its standard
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
    folder, stdin_path, command = sys.argv[2], sys.argv[3], sys.argv[4:]
    run_once(folder, stdin_path, command)
    times = [run_once(folder, stdin_path, command) for _ in range(runs)]
    print("%.4f" % statistics.median(times))


if __name__ == "__main__":
    main()
