#!/usr/bin/env python3
"""Writes a synthetic FASTQ file of Illumina-like reads for the read-format benchmark.

Names in the Illumina 1.8 form with a comment ("@M0001:12:FC1AB:1:<tile>:<x>:<y> 1:N:0:ATCACG"),
random bases with a few N, Sanger-encoded qualities that stay high and then fall off towards the
3' end at a random point (so that quality trimming has work to do).

    python3 bench/ngs/make_fastq.py OUT.fastq [--reads 1200000] [--length 150] [--seed 1]
"""
import argparse
import random



def table(chars: bytes) -> bytes:
    return bytes(chars[i % len(chars)] for i in range(256))


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--reads", type=int, default=1_200_000)
    parser.add_argument("--length", type=int, default=150)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    bases = table(b"ACGT" * 63 + b"N")
    high = table(b"FFGGHHIIIIJJJJ?@AB")  # Phred 30-41 mostly
    low = table(b"##$%&'()*+,-./012345")  # Phred 2-20
    length = args.length
    chunk = 10_000
    with open(args.out, "wb") as out:
        written = 0
        while written < args.reads:
            n = min(chunk, args.reads - written)
            seq = rng.randbytes(n * length).translate(bases)
            good = rng.randbytes(n * length).translate(high)
            bad = rng.randbytes(n * length).translate(low)
            records = []
            for i in range(n):
                k = written + i
                lo, hi = i * length, (i + 1) * length
                cut = lo + rng.randrange(length // 2, length + 1)
                name = b"@M0001:12:FC1AB:1:%d:%d:%d 1:N:0:ATCACG" % (
                    1101 + k % 20, 1000 + k % 29000, 1000 + k // 29 % 29000)
                records.append(b"%s\n%s\n+\n%s%s\n" % (name, seq[lo:hi], good[lo:cut], bad[cut:hi]))
            out.write(b"".join(records))
            written += n


if __name__ == "__main__":
    main()
