#!/usr/bin/env python3
"""Synthetic read sets for the assembly benchmark.

Reads are cut from a region of a random or a given genome at evenly spread starts (with a little
jitter), every second one reverse-complemented, with substitution, insertion and deletion errors
in equal shares, and written as trace-less FASTA files (CR LF) into one folder.
"""
import argparse
import pathlib
import random

COMPLEMENT = str.maketrans("ACGTN", "TGCAN")


def read_genome(path):
    bases = []
    for line in pathlib.Path(path).read_text().splitlines():
        if not line.startswith(">"):
            bases.append(line.strip().upper())
    return "".join(bases)


def add_errors(read, rate, rng):
    out = []
    for base in read:
        if rng.random() >= rate:
            out.append(base)
            continue
        kind = rng.randrange(3)
        if kind == 0:
            out.append(rng.choice([b for b in "ACGT" if b != base]))
        elif kind == 1:
            out.append(base)
            out.append(rng.choice("ACGT"))
        # kind 2: the base is deleted
    return "".join(out)


def make_set(region, reads, length, error_rate, seed, folder, jitter_share=0.25):
    """jitter_share: how far a start may move either way, as a share of the step between starts."""
    rng = random.Random(seed)
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    span = len(region) - length
    step = span / max(1, reads - 1)
    jitter = int(step * jitter_share)
    files = []
    for k in range(reads):
        start = int(round(k * step))
        if 0 < k < reads - 1 and jitter > 0:
            start = min(span, max(0, start + rng.randint(-jitter, jitter)))
        read = region[start:start + length]
        if k % 2 == 1:
            read = read.translate(COMPLEMENT)[::-1]
        read = add_errors(read, error_rate, rng)
        name = folder / f"read{k:04d}.fasta"
        name.write_bytes(f">read{k:04d}\r\n{read}\r\n".encode())
        files.append(str(name))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--genome", help="FASTA file to cut the region from (default: random)")
    parser.add_argument("--region", type=int, default=60000, help="region length in bases")
    parser.add_argument("--start", type=int, default=0, help="region start in the genome")
    parser.add_argument("--reads", type=int, default=600)
    parser.add_argument("--length", type=int, default=800)
    parser.add_argument("--error-rate", type=float, default=0.01)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", required=True, help="folder for the reads and region.txt")
    args = parser.parse_args()
    if args.genome:
        region = read_genome(args.genome)[args.start:args.start + args.region]
    else:
        rng = random.Random(args.seed * 7919)
        region = "".join(rng.choice("ACGT") for _ in range(args.region))
    out = pathlib.Path(args.out)
    make_set(region, args.reads, args.length, args.error_rate, args.seed, out)
    (out.parent / (out.name + ".region.txt")).write_text(region)


if __name__ == "__main__":
    main()
