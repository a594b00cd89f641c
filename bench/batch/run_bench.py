#!/usr/bin/env python3
"""Benchmark of the batch assembly by folders: 48 sets, each a forward/reverse pair of real ABI
reads (copies of ../shared/testdata/sanger-pairs, about 210 KB and 690 bases each), assembled one
set after another in assembly windows offscreen by build/bin/batchrun. Prints the wall time of
the whole run (process start to end) and of the batch itself for each window choice, with the
machine's load.

usage: run_bench.py [--batchrun build/bin/batchrun] [--threads 16] [--sets 48] [--work DIR]
"""
import argparse
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
PAIRS = ROOT.parent / "shared" / "testdata" / "sanger-pairs"


def make_master(folder, sets):
    names = sorted({f.name.rsplit("_", 2)[0] for f in PAIRS.glob("*.ab1")})
    for i in range(sets):
        name = names[i % len(names)]
        target = folder / f"set{i + 1:03d}"
        target.mkdir(parents=True)
        for end in ("_1_F.ab1", "_2_R.ab1"):
            shutil.copyfile(PAIRS / (name + end), target / (name + end))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--batchrun", default=str(ROOT / "build" / "bin" / "batchrun"))
    parser.add_argument("--threads", type=int, default=16)
    parser.add_argument("--sets", type=int, default=48)
    parser.add_argument("--work")
    args = parser.parse_args()
    work = pathlib.Path(args.work or tempfile.mkdtemp(prefix="batch-bench-"))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    print(f"load: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}, "
          f"cpus: {os.cpu_count()}")
    print("| windows | sets | contigs | batch | wall |")
    print("|---|---|---|---|---|")
    for windows in ("keep", "success", "all"):
        master = work / f"master-{windows}"
        shutil.rmtree(master, ignore_errors=True)
        make_master(master, args.sets)
        start = time.monotonic()
        done = subprocess.run([args.batchrun, "--threads", str(args.threads), "--windows", windows,
                               str(master)], env=env, capture_output=True, text=True)
        wall = time.monotonic() - start
        result = json.loads(done.stdout.strip().splitlines()[-1])
        print(f"| {windows} | {result['sets']} | {result['contigs']} | "
              f"{result['seconds']:.2f} s | {wall:.2f} s |")
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
