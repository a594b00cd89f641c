#!/usr/bin/env python3
"""How well a read set assembles: the share of its reads in the contig, the share of the region
the contig covers and the contig's identity with the region.

Read sets are the benchmark's (see run_bench.py: 100 reads of 800 bases per 10 kb of a random
region, 1 % errors, trace-less FASTA). The contig is placed on the region (either strand) by an
edit-distance alignment that must use the whole contig and may enter and leave the region
anywhere; coverage is the placed span over the region's length, identity is 1 - edits / the
longer of contig and span.

usage: check_contig.py [--asmrun build/bin/asmrun] [--sets 600] [--exact] [--work DIR]
                       [--seed 0] [--spacing 100] [--error-rate 0.01]
                       [--min-coverage 99.5] [--min-identity 99.9]
Exits 1 when a set misses a read or a limit.
"""
import argparse
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_reads  # noqa: E402

COMPLEMENT = str.maketrans("ACGTN", "TGCAN")


def semi_global(pattern, text):
    """Bit-parallel edit distance (Myers) of the whole pattern against any stretch of the text.
    Returns (distance, end), end exclusive in text."""
    m = len(pattern)
    if m == 0:
        return 0, 0
    peq = {}
    for i, c in enumerate(pattern):
        peq[c] = peq.get(c, 0) | (1 << i)
    mask = (1 << m) - 1
    high = 1 << (m - 1)
    pv, mv, score = mask, 0, m
    best, best_end = m, 0
    for j, c in enumerate(text):
        eq = peq.get(c, 0)
        xv = eq | mv
        xh = (((eq & pv) + pv) ^ pv) | eq
        ph = mv | (~(xh | pv) & mask)
        mh = pv & xh
        if ph & high:
            score += 1
        elif mh & high:
            score -= 1
        ph = (ph << 1) & mask
        mh = (mh << 1) & mask
        pv = mh | (~(xv | ph) & mask)
        mv = ph & xv
        if score < best:
            best, best_end = score, j + 1
    return best, best_end


def place(contig, region):
    """(edits, start, end) of the contig's best placement on the region, either strand."""
    best = None
    for strand in (contig, contig.translate(COMPLEMENT)[::-1]):
        edits, end = semi_global(strand, region)
        # The start: the same alignment read backwards from the end.
        _, back = semi_global(strand[::-1], region[:end][::-1])
        start = end - back
        if best is None or edits < best[0]:
            best = (edits, start, end)
    return best


def make_set(count, error_rate, seed, spacing, folder):
    """The benchmark's set for seed 0 and 100 bases of region per read."""
    rng = make_reads.random.Random(count * 7919 + seed)
    region = "".join(rng.choice("ACGT") for _ in range(count * spacing))
    if not folder.exists():
        make_reads.make_set(region, count, 800, error_rate, count + seed, folder)
    return region


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--asmrun", default="build/bin/asmrun")
    parser.add_argument("--sets", default="600")
    parser.add_argument("--error-rate", type=float, default=0.01)
    parser.add_argument("--seed", type=int, default=0, help="other sets of the same shape")
    parser.add_argument("--spacing", type=int, default=100, help="bases of region per read")
    parser.add_argument("--exact", action="store_true")
    parser.add_argument("--threads", type=int, default=0)
    parser.add_argument("--min-coverage", type=float, default=99.5)
    parser.add_argument("--min-identity", type=float, default=99.9)
    parser.add_argument("--work", help="folder for the read sets and outputs (default: temporary)")
    args = parser.parse_args()
    work = pathlib.Path(args.work or tempfile.mkdtemp(prefix="asmcheck-"))
    good = True
    print(f"{'reads':>6} {'assembled':>9} {'contig':>7} {'coverage %':>10} {'identity %':>10} ok")
    for count in (int(n) for n in args.sets.split(",")):
        reads = work / f"reads{count}-{args.seed}-{args.spacing}-{args.error_rate}"
        region = make_set(count, args.error_rate, args.seed, args.spacing, reads)
        files = sorted(str(p) for p in reads.glob("*.fasta"))
        out = work / f"check{count}"
        shutil.rmtree(out, ignore_errors=True)
        extra = ["--exact"] if args.exact else ["--threads", str(args.threads)]
        done = subprocess.run([args.asmrun, "--out", str(out), *extra, *files],
                              capture_output=True, text=True)
        result = json.loads(done.stdout)
        contig = result["contig"]
        edits, start, end = place(contig, region) if contig else (0, 0, 0)
        coverage = 100.0 * (end - start) / len(region)
        span = max(len(contig), end - start)
        identity = 100.0 * (1 - edits / span) if span else 0.0
        ok = (result["ok"] and result["assembled"] == count and coverage >= args.min_coverage
              and identity >= args.min_identity)
        good &= ok
        print(f"{count:>6} {result['assembled']:>9} {len(contig):>7} {coverage:>10.2f} "
              f"{identity:>10.3f} {'yes' if ok else 'NO'}", flush=True)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
