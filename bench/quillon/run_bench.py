#!/usr/bin/env python3
"""Read workbench benchmark: the engine's statistics pass against fastp's QC report, and the
engine's conversion against seqkit fq2fa, on one FASTQ file.

Each pair of commands runs --repeat times, alternating, with the input in the page cache; the
best and the median wall times count. The load average of the machine is printed before and
after. The FASTA outputs must be byte-identical.

    python3 bench/ngs/make_fastq.py /tmp/reads.fastq          # 1.2 M x 150 bases, 422 MB
    python3 bench/quillon/run_bench.py /tmp/reads.fastq --ngsdump build/bin/ngsdump
"""
import argparse
import filecmp
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def timed(cmd):
    start = time.perf_counter()
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    if proc.returncode != 0:
        sys.exit(f"failed: {' '.join(cmd)}")
    return seconds, proc.stdout


def compare(name, ours_cmd, theirs_cmd, repeat):
    ours, theirs = [], []
    for _ in range(repeat):
        ours.append(timed(ours_cmd)[0])
        theirs.append(timed(theirs_cmd)[0])
    best = min(theirs) / min(ours)
    median = statistics.median(theirs) / statistics.median(ours)
    print(f"{name}: ours best {min(ours):.2f} s, median {statistics.median(ours):.2f} s; "
          f"theirs best {min(theirs):.2f} s, median {statistics.median(theirs):.2f} s; "
          f"speed-up best {best:.2f}x, median {median:.2f}x")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("fastq")
    parser.add_argument("--ngsdump", default="build/bin/ngsdump")
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()

    with open(args.fastq, "rb") as f:  # warm the page cache
        while f.read(1 << 24):
            pass
    print("load average before: %.1f %.1f %.1f" % os.getloadavg())
    with tempfile.TemporaryDirectory() as work:
        _, out = timed([args.ngsdump, "stats", args.fastq, "--dupes"])
        report = json.loads(out)
        if not report["ok"]:
            sys.exit(f"ngsdump failed: {report['log']}")
        print(f"{report['reads']} reads, {report['length']['sum']} bases")
        compare("statistics pass (ngsdump stats --dupes: the pass and 3 counting threads) vs fastp -w 8 QC report",
                [args.ngsdump, "stats", args.fastq, "--dupes"],
                ["fastp", "-w", "8", "-i", args.fastq, "-j", os.path.join(work, "f.json"),
                 "-h", os.path.join(work, "f.html")], args.repeat)
        ours_fa = os.path.join(work, "ours.fasta")
        theirs_fa = os.path.join(work, "seqkit.fa")
        compare("conversion FASTQ -> FASTA (ngsdump cut 1..all) vs seqkit fq2fa -j 1",
                [args.ngsdump, "cut", args.fastq, ours_fa, "1", "4294967295"],
                ["seqkit", "fq2fa", "-j", "1", "-w", "0", args.fastq, "-o", theirs_fa],
                args.repeat)
        print("FASTA byte-identical to seqkit fq2fa -w 0:",
              "yes" if filecmp.cmp(ours_fa, theirs_fa, shallow=False) else "NO")
    print("load average after: %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()
