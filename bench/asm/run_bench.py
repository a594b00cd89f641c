#!/usr/bin/env python3
"""Benchmark of the assembly run: 96, 300 and 600 reads of 800 bases (10 kb of genome per 100
reads, 1 % errors), each assembled by the fast path and by --exact. Prints the wall times, the
speed-up and whether both runs gave the same contig, log (apart from times) and project file.

usage: run_bench.py [--asmrun build/bin/asmrun] [--threads 16] [--sets 96,300,600] [--work DIR]
"""
import argparse
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_reads  # noqa: E402

# Texts that carry the clock: the time of a run and the date of its start banner.
TIME_TEXT = re.compile(r"^\s*(Time: .*sec\.|\d{1,4}[-./]\d{1,2}[-./]\d{1,4}.*)$")


def without_times(log):
    return [entry for entry in log if not TIME_TEXT.match(entry["text"].strip())]


def project_bytes(folder):
    """The project file with the clock's texts blanked, so that two runs can be compared."""
    folder = pathlib.Path(folder)
    project = folder / (folder.name + ".WeltoProj")
    if not project.exists():
        return None
    data = project.read_bytes()
    # Each log line is stored with its byte count in front: blank the count too.
    data = re.sub(rb"....#\d# +Time: [0-9.]+ sec\.", b"TIME", data, flags=re.DOTALL)
    return re.sub(rb"....#\d# +\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", b"DATE", data, flags=re.DOTALL)


def run(asmrun, files, out, extra):
    cmd = [asmrun, "--out", str(out), *extra, *files]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if not done.stdout.strip():
        raise SystemExit(f"asmrun gave no output: {done.stderr}")
    return json.loads(done.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--asmrun", default="build/bin/asmrun")
    parser.add_argument("--threads", type=int, default=16)
    parser.add_argument("--sets", default="96,300,600")
    parser.add_argument("--error-rate", type=float, default=0.01)
    parser.add_argument("--work", help="folder for the read sets and outputs (default: temporary)")
    args = parser.parse_args()
    work = pathlib.Path(args.work or tempfile.mkdtemp(prefix="asmbench-"))
    all_same = True
    print(f"{'reads':>6} {'fast s':>8} {'exact s':>9} {'speed-up':>9} {'contig':>7} same")
    for count in (int(n) for n in args.sets.split(",")):
        reads = work / f"reads{count}"
        region_length = count * 100
        if not reads.exists():
            rng_region = make_reads.random.Random(count * 7919)
            region = "".join(rng_region.choice("ACGT") for _ in range(region_length))
            make_reads.make_set(region, count, 800, args.error_rate, count, reads)
        files = sorted(str(p) for p in reads.glob("*.fasta"))
        # Both runs write into the same folder, so that the paths in their logs agree.
        out = work / f"set{count}"
        shutil.rmtree(out, ignore_errors=True)
        fast = run(args.asmrun, files, out, ["--threads", str(args.threads)])
        fast_project = project_bytes(out)
        shutil.rmtree(out)
        exact = run(args.asmrun, files, out, ["--exact"])
        same = (fast["ok"] == exact["ok"] and fast["contig"] == exact["contig"]
                and fast["set_aside"] == exact["set_aside"]
                and without_times(fast["log"]) == without_times(exact["log"])
                and fast_project is not None and fast_project == project_bytes(out))
        all_same &= same
        speedup = exact["seconds"] / fast["seconds"] if fast["seconds"] > 0 else float("inf")
        print(f"{count:>6} {fast['seconds']:>8.2f} {exact['seconds']:>9.2f} {speedup:>8.1f}x "
              f"{fast['contig_length']:>7} {'yes' if same else 'NO'}", flush=True)
    return 0 if all_same else 1


if __name__ == "__main__":
    sys.exit(main())
