#!/usr/bin/env python3
"""Scaling benchmark of the assembly run, all figures from one command.

Assembles sets of 800-base reads (100 bases of a random region per read, 1 % errors) with
build/bin/asmrun on 16 threads and prints, per set, the wall time of StartAssembly, of its
placement of the reads on the finished precontig (fastest of the runs) and of the whole process,
the CPU time over the wall time (cores busy on average) and the machine's load; then the growth
exponent of the time between the smallest and the largest set (and a least-squares fit over all
of them), and whether the fast run gives exactly what --exact gives on the 96-read set (contig,
log apart from times, project file). Read starts move by up to a quarter of their spacing either
way; with --jitter 0.45 the walk leaves many reads behind at short overlaps, and the figures
include the passes that merge them after the walk.

usage: scale_bench.py [--asmrun build/bin/asmrun] [--threads 16] [--sets 300,600,1200,2400]
                      [--check 96] [--repeat 1] [--jitter 0.25] [--work DIR]
Exits 1 when the identity check fails.
"""
import argparse
import math
import os
import pathlib
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_reads  # noqa: E402
import run_bench  # noqa: E402


def read_set(work, count, error_rate, jitter=0.25):
    reads = work / (f"reads{count}" if jitter == 0.25 else f"reads{count}-jitter{jitter}")
    if not reads.exists():
        rng_region = make_reads.random.Random(count * 7919)
        region = "".join(rng_region.choice("ACGT") for _ in range(count * 100))
        make_reads.make_set(region, count, 800, error_rate, count, reads, jitter)
    return sorted(str(p) for p in reads.glob("*.fasta"))


def timed_run(asmrun, files, out, extra):
    """asmrun's JSON, the process's wall time and its CPU time (user + system)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    result = run_bench.run(asmrun, files, out, extra)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return result, wall, cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--asmrun", default="build/bin/asmrun")
    parser.add_argument("--threads", type=int, default=16)
    parser.add_argument("--sets", default="300,600,1200,2400")
    parser.add_argument("--check", type=int, default=96, help="read set checked against --exact")
    parser.add_argument("--repeat", type=int, default=1, help="runs per set; the fastest counts")
    parser.add_argument("--error-rate", type=float, default=0.01)
    parser.add_argument("--jitter", type=float, default=0.25,
                        help="how far read starts move either way, as a share of their spacing")
    parser.add_argument("--work", help="folder for the read sets and outputs (default: temporary)")
    args = parser.parse_args()
    work = pathlib.Path(args.work or tempfile.mkdtemp(prefix="asmscale-"))
    work.mkdir(parents=True, exist_ok=True)
    sizes = [int(n) for n in args.sets.split(",")]

    print(f"{'reads':>6} {'run s':>8} {'place s':>8} {'process s':>10} {'cpu s':>8} "
          f"{'cores busy':>11} {'load':>6} assembled")
    seconds = {}
    for count in sizes:
        files = read_set(work, count, args.error_rate, args.jitter)
        best = None
        place = None
        for _ in range(max(1, args.repeat)):
            out = work / "scale"
            shutil.rmtree(out, ignore_errors=True)
            result, wall, cpu = timed_run(args.asmrun, files, out, ["--threads", str(args.threads)])
            if best is None or result["seconds"] < best[0]["seconds"]:
                best = (result, wall, cpu)
            if "place_seconds" in result:
                place = min(math.inf if place is None else place, result["place_seconds"])
        result, wall, cpu = best
        seconds[count] = result["seconds"]
        place_text = "-" if place is None else f"{place:.3f}"
        print(f"{count:>6} {result['seconds']:>8.2f} {place_text:>8} {wall:>10.2f} {cpu:>8.2f} "
              f"{cpu / wall:>11.1f} {os.getloadavg()[0]:>6.1f} "
              f"{result['assembled']}/{count}", flush=True)

    if len(sizes) >= 2:
        lo, hi = min(sizes), max(sizes)
        exponent = math.log(seconds[hi] / seconds[lo]) / math.log(hi / lo)
        xs = [math.log(n) for n in sizes]
        ys = [math.log(seconds[n]) for n in sizes]
        mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
        fit = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
        print(f"growth exponent {lo} -> {hi} reads: {exponent:.2f} (least-squares fit {fit:.2f})")

    same = True
    if args.check > 0:
        files = read_set(work, args.check, args.error_rate)
        # Both runs write into the same folder, so that the paths in their logs agree.
        out = work / f"check{args.check}"
        shutil.rmtree(out, ignore_errors=True)
        fast = run_bench.run(args.asmrun, files, out, ["--threads", str(args.threads)])
        fast_project = run_bench.project_bytes(out)
        shutil.rmtree(out)
        exact = run_bench.run(args.asmrun, files, out, ["--exact"])
        same = (fast["ok"] == exact["ok"] and fast["contig"] == exact["contig"]
                and fast["set_aside"] == exact["set_aside"]
                and run_bench.without_times(fast["log"]) == run_bench.without_times(exact["log"])
                and fast_project is not None and fast_project == run_bench.project_bytes(out))
        print(f"identical to --exact on {args.check} reads: {'yes' if same else 'NO'} "
              f"(fast {fast['seconds']:.2f} s, exact {exact['seconds']:.2f} s)")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
