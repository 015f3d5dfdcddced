#!/usr/bin/env python3
"""Whole-process times and memory of hostile inputs through every command that loads a page.

Inputs: the pages of shared/hostile (small pages that once took minutes), and where
nap_hostile_bench is given, its crafted pages and the mutants it makes of them and of corpus
pages (--save). Each input of up to 64 KB goes through four commands of the nap tool: the
vector load (`nap objects`), the raster load at 1024 x 800 (`nap render --size 1024x800`),
`nap svg` and the replay (`nap render --frames`), each run --runs times (the median counts).
Printed: a table of the shared/hostile pages, the worst time per input KB and the worst peak
memory (resident, above what an empty page takes) per input byte of each command, and every
input that took longer than a second. With --before OLD_NAP the shared/hostile pages also run
through OLD_NAP once (stopped at --timeout seconds) and the two tables stand side by side.
No timing is asserted: the figures are for reading.

  bench/hostile_times.py NAP [--hostile-bench BIN] [--mutants N] [--runs 3] [--before OLD_NAP]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

LIMIT_BYTES = 64 * 1024
COMMANDS = {
    "vector": lambda f, o: ["objects", f],
    "raster": lambda f, o: ["render", "-q", "--size", "1024x800", "-o", o + ".png", f],
    "svg": lambda f, o: ["svg", "-q", "-o", o + ".svg", f],
    "replay": lambda f, o: ["render", "-q", "--frames", "-o", o + ".webp", f],
}


def run_once(nap, command, path, scratch, timeout):
    """Seconds and peak resident KB of one run; seconds is None when it was stopped."""
    args = [nap] + COMMANDS[command](path, os.path.join(scratch, "out"))
    start = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = start + timeout
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid != 0:
            return time.monotonic() - start, usage.ru_maxrss
        if time.monotonic() > deadline:
            proc.kill()
            _, _, usage = os.wait4(proc.pid, 0)
            return None, usage.ru_maxrss
        time.sleep(0.002)


def measure(nap, command, path, scratch, runs, timeout):
    times, peak = [], 0
    for _ in range(runs):
        seconds, rss = run_once(nap, command, path, scratch, timeout)
        peak = max(peak, rss)
        if seconds is None:
            return None, peak
        times.append(seconds)
    return statistics.median(times), peak


def shown(seconds, timeout):
    return f">{timeout:g} s" if seconds is None else f"{seconds:.3f} s"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("nap")
    parser.add_argument("--hostile-bench", help="nap_hostile_bench, for its crafted pages and mutants")
    parser.add_argument("--mutants", type=int, default=200)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--before", help="an older nap, run over the shared/hostile pages once")
    args = parser.parse_args()

    here = os.path.dirname(os.path.abspath(__file__))
    shared = os.environ.get("NAP_SHARED_DIR", os.path.join(here, "..", "..", "shared"))
    hostile_dir = os.path.join(shared, "hostile")
    hostile = sorted(os.path.join(hostile_dir, n) for n in os.listdir(hostile_dir)
                     if n.endswith(".nap")) if os.path.isdir(hostile_dir) else []
    if not hostile:
        print(f"no {hostile_dir}: only the crafted pages and their mutants are measured")
    scratch = tempfile.mkdtemp(prefix="nap_hostile_times_")
    others = []
    if args.hostile_bench:
        saved = os.path.join(scratch, "saved")
        os.mkdir(saved)
        subprocess.run([args.hostile_bench, "--mutants", str(args.mutants), "--save", saved],
                       stdout=subprocess.DEVNULL, check=False)
        others = sorted(os.path.join(saved, n) for n in os.listdir(saved))
    inputs = [p for p in hostile + others if os.path.getsize(p) <= LIMIT_BYTES]
    empty = os.path.join(scratch, "empty.nap")
    open(empty, "wb").close()
    base = {c: measure(args.nap, c, empty, scratch, 1, args.timeout)[1] for c in COMMANDS}

    worst_time = {c: (0.0, "") for c in COMMANDS}
    worst_rss = {c: (0.0, "") for c in COMMANDS}
    slow = []
    table = {}
    for path in inputs:
        size = os.path.getsize(path)
        name = os.path.relpath(path, scratch) if path.startswith(scratch) else os.path.basename(path)
        for c in COMMANDS:
            seconds, rss = measure(args.nap, c, path, scratch, args.runs, args.timeout)
            if path in hostile:
                table[(os.path.basename(path), c)] = seconds
            per_kb = (args.timeout if seconds is None else seconds) / max(size / 1024, 1)
            if per_kb > worst_time[c][0]:
                worst_time[c] = (per_kb, f"{name}, {size} bytes, {shown(seconds, args.timeout)}")
            per_byte = max(rss - base[c], 0) * 1024 / max(size, 1)
            if per_byte > worst_rss[c][0]:
                worst_rss[c] = (per_byte, f"{name}, {size} bytes, {rss // 1024} MB resident")
            if seconds is None or seconds > 1:
                slow.append(f"  {name} ({size} bytes) {c}: {shown(seconds, args.timeout)}")

    before = {}
    if args.before:
        for path in hostile:
            for c in COMMANDS:
                before[(os.path.basename(path), c)] = measure(args.before, c, path, scratch, 1,
                                                              args.timeout)[0]
    if table:
        print(f"shared/hostile, median of {args.runs} (before: one run of --before)")
        print(f"  {'page':30} {'bytes':>6}  " + "  ".join(f"{c:>21}" for c in COMMANDS))
        for path in hostile:
            n = os.path.basename(path)
            cells = []
            for c in COMMANDS:
                after = shown(table[(n, c)], args.timeout)
                cells.append(f"{shown(before[(n, c)], args.timeout) + ' -> ' + after:>21}"
                             if before else f"{after:>21}")
            print(f"  {n:30} {os.path.getsize(path):6}  " + "  ".join(cells))
    print(f"worst over {len(inputs)} inputs of up to 64 KB:")
    for c in COMMANDS:
        print(f"  {c:7} time   {worst_time[c][0]:10.3f} s per input KB  ({worst_time[c][1]})")
        print(f"  {c:7} memory {worst_rss[c][0]:10.0f} resident bytes per input byte above an "
              f"empty page's  ({worst_rss[c][1]})")
    if before:
        for c in COMMANDS:
            old = max((args.timeout if before[(os.path.basename(p), c)] is None
                       else before[(os.path.basename(p), c)]) / (os.path.getsize(p) / 1024)
                      for p in hostile)
            new = max((args.timeout if table[(os.path.basename(p), c)] is None
                       else table[(os.path.basename(p), c)]) / (os.path.getsize(p) / 1024)
                      for p in hostile)
            print(f"  {c:7} shared/hostile worst time per KB: {old:.3f} s before (at least, where "
                  f"stopped), {new:.3f} s now: {old / new:.0f} x")
    print(f"inputs over 1 s: {len(slow)}")
    for line in slow:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
