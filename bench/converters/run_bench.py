#!/usr/bin/env python3
"""Varnex against io_lib's convert_trace: 1,000 ABI reads converted one process per file.

The 16 real ABI reads of ../shared/testdata (abi/ without fake.ab1, and sanger-pairs/) are copied
round-robin into 1,000 files. Each tool converts every file in its own process, from a bash loop
as users script it, into a fresh output folder; the two tools alternate, --repeat rounds, and the
best wall time counts. Targets: FASTA (convert_trace has no FASTA writer; its plain-sequence
format "pln" is the nearest) and SCF.

    python3 bench/converters/run_bench.py --varnex build/bin/Varnex
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TESTDATA = os.path.normpath(os.path.join(HERE, "..", "..", "..", "shared", "testdata"))


def real_reads():
    reads = []
    for folder in ("abi", "sanger-pairs"):
        path = os.path.join(TESTDATA, folder)
        reads += [os.path.join(path, f) for f in sorted(os.listdir(path))
                  if f.endswith(".ab1") and f != "fake.ab1"]
    return reads


def timed_loop(script, work):
    """Wall seconds of one bash loop; its exit status must be 0."""
    path = os.path.join(work, "loop.sh")
    with open(path, "w") as f:
        f.write(script)
    start = time.perf_counter()
    proc = subprocess.run(["bash", path], cwd=work)
    seconds = time.perf_counter() - start
    if proc.returncode != 0:
        sys.exit("failed:\n" + script)
    return seconds


def count_outputs(folder):
    return sum(1 for f in os.listdir(folder) if os.path.getsize(os.path.join(folder, f)) > 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--varnex", default="build/bin/Varnex")
    parser.add_argument("--convert-trace", default="convert_trace")
    parser.add_argument("--files", type=int, default=1000)
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    varnex = os.path.abspath(args.varnex)

    reads = real_reads()
    if len(reads) != 16:
        sys.exit(f"expected 16 real ABI reads, found {len(reads)}")
    with tempfile.TemporaryDirectory() as work:
        inputs = os.path.join(work, "in")
        os.mkdir(inputs)
        for i in range(args.files):
            source = reads[i % len(reads)]
            shutil.copyfile(source, os.path.join(inputs, f"r{i:04d}_{os.path.basename(source)}"))
        subprocess.run(["cat"] + [os.path.join(inputs, f) for f in os.listdir(inputs)],
                       stdout=subprocess.DEVNULL)  # page cache

        rows = []
        for name, varnex_format, io_format in (("FASTA", "FASTA", "pln"), ("SCF", "SCF", "scf")):
            varnex_loop = (f'set -e\nrm -rf outV; mkdir outV\nfor f in in/*.ab1; do\n'
                           f'  "{varnex}" --InputFile="$f" --OutputFormat={varnex_format} '
                           f'--OutputFolder=outV\ndone\n')
            io_loop = (f'set -e\nrm -rf outC; mkdir outC\nfor f in in/*.ab1; do\n'
                       f'  b=${{f##*/}}; "{args.convert_trace}" abi {io_format} < "$f" > '
                       f'"outC/${{b%.ab1}}.{io_format}"\ndone\n')
            v_times, c_times = [], []
            for _ in range(args.repeat):
                c_times.append(timed_loop(io_loop, work))
                v_times.append(timed_loop(varnex_loop, work))
            for folder in ("outV", "outC"):
                made = count_outputs(os.path.join(work, folder))
                if made != args.files:
                    sys.exit(f"{name}: {folder} holds {made} outputs, not {args.files}")
            # Replacing the outputs of the last round: every file goes through a temporary file,
            # fsync and rename.
            replace_loop = varnex_loop.replace("rm -rf outV; mkdir outV\n", "")
            replace = timed_loop(replace_loop, work)
            rows.append((name, min(c_times), min(v_times), replace))

    print(f"{args.files} files, one process per file, best of {args.repeat} rounds\n")
    print("| target | convert_trace files/s | Varnex files/s | ratio | Varnex replacing files/s |")
    print("|---|---|---|---|---|")
    for name, c, v, r in rows:
        print(f"| {name} | {args.files / c:.0f} | {args.files / v:.0f} | {c / v:.2f}x | "
              f"{args.files / r:.0f} |")


if __name__ == "__main__":
    main()
