#!/usr/bin/env python3
"""Read-format benchmark: ngsdump convert against Debian's seqtk on one FASTQ file.

Both programs run pinned to the same core, one after the other, with the input in the page
cache; each command runs --repeat times and the best wall time counts. Peak memory is each
process's maximum resident set. Checks that FASTQ -> FASTA output is byte-identical to
`seqtk seq -A`.

    python3 bench/ngs/make_fastq.py /tmp/reads.fastq
    python3 bench/ngs/run_bench.py --ngsdump build/bin/ngsdump /tmp/reads.fastq
"""
import argparse
import filecmp
import json
import os
import subprocess
import sys
import tempfile
import time


def run(cmd, stdout_path=None, core=None):
    """Wall seconds, peak memory in MB (GNU time's maximum resident set) and stdout (when not
    redirected) of one run."""
    with tempfile.NamedTemporaryFile("r") as stats:
        full = ["/usr/bin/time", "-o", stats.name, "-f", "%M"]
        if core is not None:
            full += ["taskset", "-c", str(core)]
        full += cmd
        out = open(stdout_path, "wb") if stdout_path else subprocess.PIPE
        start = time.perf_counter()
        proc = subprocess.run(full, stdout=out)
        seconds = time.perf_counter() - start
        if stdout_path:
            out.close()
        if proc.returncode != 0:
            sys.exit(f"failed: {' '.join(cmd)}")
        memory_mb = int(stats.read().split()[-1]) / 1024.0
    return seconds, memory_mb, proc.stdout or b""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("fastq")
    parser.add_argument("--ngsdump", default="build/bin/ngsdump")
    parser.add_argument("--seqtk", default="seqtk")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--core", type=int, default=1)
    args = parser.parse_args()

    with open(args.fastq, "rb") as f:  # warm the page cache
        while f.read(1 << 24):
            pass
    size_mb = os.path.getsize(args.fastq) / 1e6
    with tempfile.TemporaryDirectory() as work:
        fa_seqtk = os.path.join(work, "seqtk.fa")
        fa_ours = os.path.join(work, "ours.fa")
        fq_seqtk = os.path.join(work, "seqtk.trim.fq")
        fq_ours = os.path.join(work, "ours.trim.fastq")
        rows = []
        for name, seqtk_cmd, seqtk_out, ours_cmd in (
            ("FASTQ -> FASTA", [args.seqtk, "seq", "-A", args.fastq], fa_seqtk,
             [args.ngsdump, "convert", args.fastq, fa_ours]),
            ("FASTQ -> FASTQ, trimmed", [args.seqtk, "trimfq", args.fastq], fq_seqtk,
             [args.ngsdump, "convert", args.fastq, fq_ours, "--trim"]),
        ):
            # Alternate the two programs so that both see the same machine.
            seqtk_runs, ours_runs = [], []
            for _ in range(args.repeat):
                seqtk_runs.append(run(seqtk_cmd, seqtk_out, args.core))
                ours_runs.append(run(ours_cmd, None, args.core))
            report = json.loads(ours_runs[-1][2])
            if not report["ok"]:
                sys.exit(f"ngsdump failed: {report['log']}")
            s_time = min(r[0] for r in seqtk_runs)
            o_time = min(r[0] for r in ours_runs)
            rows.append((name, s_time, max(r[1] for r in seqtk_runs), o_time,
                         max(r[1] for r in ours_runs), report["reads"]))
        identical = filecmp.cmp(fa_seqtk, fa_ours, shallow=False)

    print(f"input: {args.fastq} ({size_mb:.0f} MB), best of {args.repeat}, core {args.core}")
    print(f"{'conversion':<26}{'seqtk s':>9}{'MB':>7}{'ngsdump s':>11}{'MB':>7}{'speed-up':>10}")
    for name, s_time, s_mem, o_time, o_mem, reads in rows:
        print(f"{name:<26}{s_time:9.2f}{s_mem:7.1f}{o_time:11.2f}{o_mem:7.1f}{s_time / o_time:9.2f}x")
    print(f"FASTA byte-identical to seqtk seq -A: {'yes' if identical else 'NO'}")
    if not identical:
        sys.exit(1)


if __name__ == "__main__":
    main()
