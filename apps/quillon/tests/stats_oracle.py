#!/usr/bin/env python3
"""Independent statistics of a FASTQ file, for comparison with the engine's.

    stats_oracle.py FILE [--offset 33]

Prints JSON: "reads", "length" {"min", "max", "sum"}, per position (1-based order) "mean" (the
integer part of the mean quality, negative values counted as 0) and "content" (percent of A, C,
G, T and of any other letter, upper-cased, among the bases at that position).
"""
import argparse
import json


def records(path):
    with open(path, "rb") as f:
        lines = [line.rstrip(b"\r\n") for line in f]
    i = 0
    while i < len(lines):
        if not lines[i]:
            i += 1
            continue
        i += 1
        seq = b""
        while not lines[i].startswith(b"+"):
            seq += lines[i]
            i += 1
        i += 1
        qual = b""
        while len(qual) < len(seq):
            qual += lines[i]
            i += 1
        yield seq, qual


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--offset", type=int, default=33)
    args = parser.parse_args()
    sums, counts, content = [], [], []
    lengths = []
    for seq, qual in records(args.file):
        lengths.append(len(seq))
        for p, (base, q) in enumerate(zip(seq.upper(), qual)):
            if p == len(sums):
                sums.append(0)
                counts.append(0)
                content.append({"A": 0, "C": 0, "G": 0, "T": 0, "N": 0})
            sums[p] += max(q - args.offset, 0)
            counts[p] += 1
            letter = chr(base)
            content[p][letter if letter in "ACGT" else "N"] += 1
    print(json.dumps({
        "reads": len(lengths),
        "length": {"min": min(lengths), "max": max(lengths), "sum": sum(lengths)},
        "mean": [s // c for s, c in zip(sums, counts)],
        "content": [{k: v * 100 / counts[p] for k, v in c.items()} for p, c in enumerate(content)],
    }))


if __name__ == "__main__":
    main()
